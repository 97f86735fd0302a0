#pragma once
// One double page of the album: its image groups in stacking order (index 0
// at the back), its free text boxes, an optional background image and a
// background colour; its place in the album, its undo history, its state on
// the proofing service, and the editor's and renderer's working fields.
//
// Spreads are shared objects owned by their album (FolvaneProject::Spreads).
// The constructor that takes a source makes a snapshot of it: new groups,
// text boxes, background layer and comments, without pictures, sharing the
// album, the group templates and the undo history list.
#include "model/Color.h"
#include "model/Comment.h"
#include "model/Layer.h"
#include "model/TextPicture.h"
#include "model/UndoHistory.h"
#include "model/ZeelGroup.h"

#include <QImage>
#include <QList>
#include <QString>
#include <memory>

class FolvaneProject;
class HttpCURLSMBS;
class Spread;
using SpreadPtr = std::shared_ptr<Spread>;

class Spread {
public:
    // A snapshot of other (see above), or a fresh spread when other is null.
    explicit Spread(const Spread* other = nullptr);
    Spread(const Spread&) = delete;
    Spread& operator=(const Spread&) = delete;
    static SpreadPtr create(const Spread* other = nullptr) { return std::make_shared<Spread>(other); }

    // Puts other's design into this spread as fresh copies: album,
    // background colour and layer, groups, text boxes, Order,
    // CurrentStateIndex and History; empties dropZone. Comments, proofing
    // state, sync flag and working fields stay. A source without background
    // layer removes this spread's. Nothing happens for null.
    void copyValues(const Spread* other);
    // Exchanges this spread's design (album, background colour and layer,
    // groups, text boxes) with staged's without copying anything, and
    // empties dropZone: staged then holds the design this spread had, so a
    // second exchange puts it back. Order, the undo history and cursor, the
    // proofing state and the working fields stay. Cannot fail.
    void swapDesignWith(Spread& staged) noexcept;

    // --- Design
    FolvaneProject* vqp = nullptr; // the album; not owned
    Color bgColor{255, 255, 255, 0};
    LayerPtr BGimage; // background image layer, or none
    QList<ZeelGroupPtr> ZeelGroups;
    QList<TextPicturePtr> txt;

    // --- Place in the album
    qint64 Order = 0;
    // "Spread " followed by Order + 1. Assigning a name has no effect.
    QString Name() const;
    void setName(const QString&) {}

    // --- Undo
    UndoHistory History;
    qint64 CurrentStateIndex = 0;

    // --- Proofing service
    qint64 GalvoSpreadNumber() const { return mGalvoSpreadNumber; }
    void setGalvoSpreadNumber(qint64 value) { mGalvoSpreadNumber = value; }
    double commentAGE = -1; // seconds of the clock at the last fetch; -1 never
    QList<CommentPtr> comments;
    bool hasGalvoComments = false;
    bool needsSynch = false;
    // Counts the edits that set needsSynch, so that the reply to an upload
    // sent before an edit does not clear the flag that edit set.
    quint64 synchEdits = 0;
    std::shared_ptr<HttpCURLSMBS> spreadsocket; // never copied
    // Puts this spread alone on the proofing service (before the photographer
    // comments on it); returns at once, the reply comes to
    // HandleSynchResponse. Carried out by the installed proofing link.
    void SynchToGalvo();
    void HandleSynchResponse(HttpCURLSMBS* client, const QString& reply);

    // --- Editor and renderer working state (never copied)
    QImage buffer;
    QImage bufferThumbnail;
    bool changedHover = false;
    qint64 currentHoveredLayer = -1;
    QString currentHoveredZGUniqueId;
    // "west coast", "north prairies", "prairies", "east coast" or empty.
    QString dropZone;
    double spreadRTHeight = 0;
    double spreadRTLeft = 0; // canvas points
    double spreadRTScale = 0;
    double spreadRTTop = 0;  // canvas points
    double spreadRTWidth = 0;

    // --- Group upkeep and drop zones
    // Re-fits the groups kept maximised to their spread or page and, with
    // `markCentred`, marks the centred ones to stay centred (what the read
    // and a command do; a drawing marks nothing). Needs the open album for
    // both.
    void handleZGPersists(bool markCentred = true);
    // Sets every group's spreadIndex to its place in ZeelGroups: a command
    // that changes their order does so.
    void ResetZGIndexes();
    // The group's place in ZeelGroups, found by its identity (the object,
    // else its UniqueId) whatever number it was last given: a number read
    // from a file is kept as read; -1 when the spread does not hold it.
    qsizetype placeOf(const ZeelGroupPtr& group) const;
    // Puts group in place of every entry with its UniqueId (any letter case).
    void setZeelGroup(const ZeelGroupPtr& group);
    // The drop zone of a point on the spread picture last drawn.
    void setDropZone(double x, double y);

    // --- Picture levels
    // Back to the editor's run-time pictures after a render: from each
    // group's cache or the image strip, else "Small" from the file.
    void restoreForRuntime(bool quiet, bool clearBuffers);
    // The editor moves to another spread and keeps this one at hand: its
    // items keep their loaded pictures, while everything drawn from them
    // goes (the canvas-size picture, the text pictures, each group's frame
    // picture and picture cache, the items' cropped pictures); it is all
    // drawn again when the spread is shown. Its thumbnail stays.
    void leaveScreen();
    // The editor keeps this spread no longer at hand: as leaveScreen, and
    // every image item and the background go down to a picture no larger
    // than "Small" (the image strip's thumbnail of their file, shared with
    // the strip, or their own picture scaled down), their crops kept on the
    // image; colour items are drawn again from their colour when read. So an
    // album's memory does not grow with the spreads looked at. Reads no file.
    // With `toScale` given, an item whose own picture would be scaled down
    // keeps it and is added there instead, for the caller to scale it where
    // the work does not hold the window (releasedPicture, takeReleased).
    void releasePictures(LayerList* toScale = nullptr);
    // The picture no larger than "Small" an item goes down to from `held`,
    // its own picture (null when there is nothing to scale).
    static QImage releasedPicture(const QImage& held);
    // The item takes `small`, scaled from its picture by releasedPicture,
    // its crop kept on the image.
    static void takeReleased(Layer& item, const QImage& small);
    // Raises image items and the background to "Medium" pictures.
    void prepareForDisplay(bool markForSharpening, const LayerList& layersToSkip = {});
    // Fills every group's cache with "Medium" pictures of the items that
    // hold a picture.
    void populateRuntimePictureCache();
    // A print takes each photo as its file is when it reads it: a photo held
    // as giving no picture whose file is there to be read now (the
    // photographer put it back, gave the permission back, or the file only
    // looks like a JPEG file that still fails) is taken as any photo not yet
    // loaded, so that its print plan, its layout and its load see the file
    // as it is; its load then gives its picture, or marks it again with the
    // cause it has now. For the copies a print draws, before it plans them;
    // the editor's spreads learn of it from the print (reads no picture, a
    // look at each such file's state and first bytes). A photo whose file
    // was saved over with a picture of another frame since it was measured
    // shows that picture cut to the cell its design gives it
    // (Layer::takeFileFrameNow: a look at each file's state, and a read of
    // the header of a file saved over).
    void takePhotoFilesAsTheyAreNow();
    // Raises the spread to "Full" pictures for the output render and
    // reports pixelation and missing colour profiles as warning lines
    // (MessageSink). The groups are laid out at their size in output pixels
    // to measure the enlargement, so no earlier rendering is needed (a
    // worker's copy has none). Off the GUI thread every load is quiet.
    // Returns false when it stopped early; the "Zeel Error!" line has then
    // been reported. `unloaded`, when given, counts the photos, the
    // background included, that gave no full picture (missing or giving
    // none: the loader or the design check has named each by its cause);
    // they print their missing-file picture, or, when the load failed for
    // another reason, the pictures they had.
    bool prepareForZeel(bool quiet, int* unloaded = nullptr);
    // One group's image items raised to their print pictures as
    // prepareForZeel raises them, without its checks and leaving the sharpen
    // marks as they are: for a print that loads each group's photos only
    // when it draws that group.
    // Without `raisePhotos` only the group is made ready (the shapes its
    // photos lay out at, the refits shown), each photo then raised alone
    // (raiseItemForPrint) when it is drawn.
    static void prepareGroupForZeel(ZeelGroup& group, bool quiet, bool raisePhotos = true);
    // One image item raised as prepareGroupForZeel raises each. False when
    // it took no picture.
    static bool raiseItemForPrint(Layer& item, bool quiet);
    // Gives an image item its picture for the print ("Full", reduced and cut
    // to rows as its decode plan allows; every row when `wholePhoto`), the
    // crop kept as a share of the picture. False when the file gave none.
    static bool givePrintPicture(Layer& item, bool quiet, bool wholePhoto = false);
    // The line an output run reports for a spread it could not prepare.
    QString zeelErrorLine() const;

private:
    qint64 mGalvoSpreadNumber = -1;
};
