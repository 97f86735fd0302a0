#pragma once
// An image group: a framed box on a spread whose items (the sublayers of its
// base layer) are fitted into the columns or rows of its layout string by
// their aspect ratios, on whole pixels, and rendered with border, margins,
// strokes, rounded corners and transparency.
//
// Units: left, top, width and height are output pixels of the spread; the
// runTime values are canvas pixels of the editor's last drawing. Groups are
// shared objects (ZeelGroupPtr); a copy is made only through the constructor
// that takes a source group. The template t is shared by a group and its
// copies.
//
// The layout string a run follows is passed to it: getOutputSizes and the
// picture at a given size follow the group's own LayoutCode; callers that lay
// a group out by another string (the designs grid) pass it to
// generateOutput / OneToRuleThemAll.
#include "model/Color.h"
#include "model/Layer.h"
#include "model/OpenAlbum.h"
#include "model/PictureCache.h"
#include "model/Template.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRect>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class SelectedMargin;
class ZeelGroup;
using ZeelGroupPtr = std::shared_ptr<ZeelGroup>;

class ZeelGroup {
public:
    // A copy of source (sharing its template), or a new group with the
    // defaults and a fresh UniqueId when source is null.
    explicit ZeelGroup(const ZeelGroup* source = nullptr);
    ZeelGroup(const ZeelGroup&) = delete;
    ZeelGroup& operator=(const ZeelGroup&) = delete;
    static ZeelGroupPtr create(const ZeelGroup* source = nullptr) { return std::make_shared<ZeelGroup>(source); }
    static ZeelGroupPtr create(const ZeelGroupPtr& source) { return std::make_shared<ZeelGroup>(source.get()); }

    // The number of items of the group (0 without a base layer).
    qsizetype itemCount() const { return baseLayer ? baseLayer->sublayers.size() : 0; }

    // --- Geometry on the spread (output pixels)
    double left = 0;
    double top = 0;
    double width() const { return mwidth; }
    void setWidth(double value) { mwidth = value; }
    double height() const { return mheight; }
    void setHeight(double value) { mheight = value; }
    double Bottom() const { return top + mheight; }
    // An earlier width of the group: resizing to a new design never makes
    // the group smaller than the largest of its sides and this.
    double oldWidth = 0;
    double CenterHorizontal() const { return left + mwidth / 2; }
    double CenterVertical() const { return top + mheight / 2; }
    double Right() const { return left + mwidth; }

    // --- Layout
    QString LayoutCode;
    // The group's height governs the layout (computed on transposed sizes).
    bool drawMaxVert() const { return mdrawMaxVert; }
    void setDrawMaxVert(bool value) { mdrawMaxVert = value; }
    // Free-size mode: positions keep their fractions and the group takes the
    // size of its laid-out content.
    bool shouldSetDimensions = false;
    LayerPtr baseLayer;
    TemplatePtr t;

    // --- Style (copied into t by loadFullsizeTemplate)
    double border = 0;
    double margin = 0;
    Color marginColor{0, 0, 0, 0};
    bool transparentMargin = true;
    double strokewidth = 0;
    Color strokeColor{0, 0, 0, 0};
    qint64 insideStrokeWidth = 0;
    double roundedCorner = 0;
    double overallTransparency = 0;

    // --- Identity and place
    QString UniqueId;
    qint64 spreadIndex = 0;

    // --- Placement requests
    bool persistMaxPage = false;
    bool persistMaxSpread = false;
    bool persistbleedpageleft = false;
    bool persistbleedpageright = false;
    bool persistbleedspread = false;
    bool shouldCenterAfterPositioning = false;
    bool shouldCenterToSpreadAfterPositioning = false;

    // --- Editor canvas placement (canvas pixels); the setters round
    double runTimeLeft() const { return mrunTimeLeft; }
    void setRunTimeLeft(double value);
    double runTimeTop() const { return mrunTimeTop; }
    void setRunTimeTop(double value);
    double runTimeWidth() const { return mrunTimeWidth; }
    void setRunTimeWidth(double value);
    double runTimeHeight() const { return mrunTimeHeight; }
    void setRunTimeHeight(double value);
    double runTimeScale() const { return mrunTimeScale; }
    void setRunTimeScale(double value) { mrunTimeScale = value; }
    double runtimeRight = -1;
    double runtimeBottom = -1;

    // --- Pointer and editing state (not stored, not copied)
    bool selected = false;
    bool hover = false;
    bool isWithinLayerTools = false;
    bool dragHoverAddImage = false;
    bool dragHoverAddImageFromSpread = false;
    double DragPointOffsetX = 0;
    double DragPointOffsetY = 0;
    QString currentResizeAnchor;
    // The canvas x of the side and the y of the edge that stay put while a
    // handle is dragged; each counts only while its flag says the pressed
    // handle fixes that axis (the value may be negative: a group reaching
    // past the spread's left or top edge).
    qint64 currentResizeAnchorX = -1;
    qint64 currentResizeAnchorY = -1;
    bool hasResizeAnchorX = false;
    bool hasResizeAnchorY = false;
    bool bleedPageClicked = false;
    bool bleedSpreadClicked = false;
    ZeelGroupPtr mousedownZG;
    std::shared_ptr<SelectedMargin> sm;
    bool clonePictures = false;

    // --- Caches
    QList<pictureCache> runtimePictureCache;
    QImage previewPictureFrame;

    // --- Record
    // Copies the style fields and the width into t.
    void loadFullsizeTemplate();

    // --- Items
    // Appends one item (an image file or a colour box) and lays the group out
    // again within the height bounds 100 … page height.
    void addImage(const QImage& picture, const QString& path, const QString& sizeName,
                  const TextPicturePtr& text, const ColorPicturePtr& colour);
    // A photo to append: its picture, its file and the frame the file's
    // header gives (invalid when not known: it is read when asked).
    struct NewImage {
        QImage picture;
        QString path;
        ImageFrame frame;
    };
    // Appends the photos in order, as addImage does each, and lays the group
    // out once for them all: the group takes the default layout of its new
    // number of items, at its width, its height held within the bounds.
    void addImages(const QList<NewImage>& images);
    // Gives the item its picture back from runtimePictureCache or the image
    // strip; false (item unchanged) when neither has it.
    bool restoreRuntimeCache(const LayerPtr& layer);

    // --- Layout
    // The layout run over `layers` by `layout`; nothing when it met an index
    // out of range (the caller then keeps its list).
    std::optional<LayerList> OneToRuleThemAll(const LayerList& layers, const QString& layout);
    // Whether the last OneToRuleThemAll gave every item a whole frame of its
    // own: the frames it left are then no function of the frames the items
    // had before.
    bool lastLayoutFramedEvery() const { return m_lastLayoutFramedEvery; }
    LayerList positionNimagesInARow(const LayerList& layers, Template* templ);
    double roundgospel(double x) const;
    std::vector<double> getColumnWidths(const LayerList& layers, Template* templ, const QStringList& counts);
    std::vector<double> adjustColumnWidths(const std::vector<double>& widths, double total) const;
    // Throws OutOfBoundsException when the counts cover more images than the
    // group has.
    void adjustLayerHeights(bool rows, const QStringList& counts);
    void adjustLayerWidths(bool adjust, const LayerList& layers, double total);
    // Lays the group out by its LayoutCode and measures it; null when there is
    // nothing to lay out.
    LayerPtr getOutputSizes(bool reloadTemplate);
    double getAdjustedTotalHeight(const LayerPtr& base, const LayerPtr& image) const;
    double getAdjustedTotalWidth(const LayerPtr& base, const LayerPtr& image) const;
    // Lays out at the current width; a height outside [minimum, maximum] is
    // clamped and the group laid out again with its height governing.
    void SetWidthAndCheckZGHeightBounds(double minimum, double maximum);

    // --- Rendering
    // The group laid out by `layout` and drawn into one picture of its total
    // size; null without items or template, or when the background cannot be
    // made (the failure goes to the warnings).
    QImage generateOutput(const QString& layout);
    QImage generateOutput() { return generateOutput(LayoutCode); }
    // The next drawing is made anew even when the group is drawn exactly as
    // it was last (generateOutput otherwise takes the picture it holds).
    void forgetDrawing();
    // The group's picture w pixels wide for a target height h, with its style
    // in proportion; the cached picture while fresh is false.
    QImage DrawPreviewPictureFrame(qint64 w, qint64 h, bool fresh);
    // Lays the items out as DrawPreviewPictureFrame(w, h, true) does, without
    // drawing: each item's frame is then in the pixels of that picture (at w =
    // the group's width, in output pixels). False when there is nothing to
    // lay out or an item is missing.
    bool layOutAt(qint64 w, qint64 h);
    // After nothing but the pictures some items hold changed since the
    // group's last whole DrawPreviewPictureFrame: its picture drawn again
    // within each of `areas` (in that picture's pixels), the background
    // there and every item meeting it in the items' order, the same pixels
    // as drawing the whole group again, nothing laid out. The areas drawn
    // (the bands of their union, cut to the picture); none (nothing
    // changed) when the picture held is
    // not the one that drawing left or an area cannot be drawn.
    std::optional<QList<QRect>> redrawAreas(const QList<QRect>& areas);
    // The frame each item would get from layOutAt(w, h), worked out from the
    // items' crops alone: nothing is loaded and no item moves, so a run can
    // learn how large each picture prints before it decodes any. Empty when
    // there is nothing to lay out.
    QHash<const Layer*, QSizeF> printCells(qint64 w, qint64 h);
    // Before a print loads the group's photos: each photo whose crop misfits
    // the frame it gets at the group's own size is shown refitted to that
    // frame (Layer::showFittedTo), as drawing the group would show it. Its
    // print picture is then cut once, at the refit, and the drawing takes
    // that cut as it is. Loads nothing; no stored value changes.
    void showRefitsForPrint();
    // Gives each item whose crop has no area (a hand-edited file) the shape
    // its cell has where the group is laid out at its own size from the
    // others' crops (Layer::setCellShapeAsStored): its crop, once the photo's
    // size is known, takes that shape and the others keep theirs. Called as
    // the file is read; reads the photos' headers, loads nothing.
    void workOutCropsWithoutArea();
    // Holds the design as stored for the photos whose file does not tell
    // their shape: each photo of unknown shape (missing, or its file gives
    // no picture, and never measured) is given the shape its cell has where
    // the group is laid out at its own size from the others' crops
    // (Layer::setShapeAsStored; two or more share what the others leave by
    // one factor on their crops' shapes), which every later run and edit
    // lays it out at; a photo whose orientation cannot be read is taken as its file
    // stores it when the group as stored holds with it, and otherwise gives
    // no picture (PhotoFault::NoOrientation) and keeps its cell as stored.
    // First, each photo whose frame the album recorded is judged by that
    // record alone (Layer::judgeByRecordedFrame): its upright frame of the
    // recorded shape, at any size, it is the photo the design was made
    // with; of another shape, another picture, laid out at the shape its
    // crop has on the recorded frame. Where every other photo's shape is
    // known, the photos without a record are judged by what their crops and
    // zooms tell (findPhotoOffItsCell, ZeelGroupPhotosOff.cpp): a crop made
    // on another frame than its file's holds another picture, shown in its
    // cell (Layer::showInStoredCell); one made on its file turned is the
    // photo turned losslessly where the group holds so, and measured so;
    // one, two or three photos whose other pictures make the group as
    // stored hold are found where only one set of them does. Where the
    // crops tell nothing, nothing is changed and nothing said. No file time
    // decides anything. Found once for a group of at most 24 photos.
    // Nothing to do (and no file read) once each is settled. The drawing
    // of a group calls it first; so does a command that changes groups it
    // has not drawn (a new album size), before it changes them.
    void settleShapesAsStored();
    // Whether the group as stored holds with its crops: laid out at its own
    // size from the crops alone (its photos of unknown shape sharing what
    // the others leave), every other item gets a cell of its crop's shape
    // by the rule a drawing refits crops by. What every design a command
    // writes gives; loads nothing and moves no item.
    bool holdsWithCrops();
    // The photos of unknown shape whose shapes the file does not tell one by
    // one: two or more whose crops do not all lie on the basis of the one
    // frame their shared shape stands for. Each is laid out at a shape that
    // may not be its own until its file is back (said at an edit); empty
    // when the file tells them.
    const QStringList& photosOfSharedShape() const { return m_photosOfSharedShape; }
    // Its photos were judged against the group as stored on the frames they
    // are measured on (settleShapesAsStored): a copy made before (an undo
    // state's) holds readings of its files no layout has taken.
    bool cellsAsStoredJudged() const { return m_cellsAsStoredChecked; }
    // At a save: each photo the album held no frame record of whose frame
    // the album proves records it, so the file written is judged by its
    // records when read again: its crop and zoom as read prove the frame it
    // is measured on (PhotoFrameGuesses::cropProvesItsFrame), and the group
    // as stored holds with every crop on its photo as measured and not with
    // that photo turned the other way by its tag (which only the group
    // tells). Nothing else is proof: a photo taken for the one its design was
    // made with because its crop happens to fit its file records nothing,
    // nor another picture, a photo of unknown shape or orientation, a file
    // `otherPictures` names (another picture in some group of the album),
    // any photo of a group that holds another picture or does not hold with
    // its crops, one of a group not judged yet, or of a group too large to
    // be judged. Each photo that may record now is added to `recorded` (a
    // failed save forgets them).
    void recordJudgedFrames(LayerList& recorded, const QSet<QString>& otherPictures);
    // A photo's file began or ended holding another picture: the next
    // settleShapesAsStored checks the group as stored anew.
    void lookAtCellsAgain()
    {
        m_cellsAsStoredChecked = false;
        forgetDrawing();
    }

    // --- Placement tests (they need the open album, OpenAlbum.h)
    bool InRows() const;
    bool isCenteredVertically(double tol) const;
    bool isCenteredLeftHorizontally(double tol) const;
    bool isCenteredRightHorizontally(double tol) const;
    bool isCenteredToSpread() const;
    bool isCentered() const;
    bool isFullBleed(const QString& which, double tol) const;
    bool isMaxPage() const;
    bool isMaxSpread() const;
    bool isTextZG() const { return false; }
    void FixLeftAndTopBounds(double boundWidth, double boundHeight);
    // A group higher or wider than the album (or, held to one page, wider
    // than the page) is made to fit it: placed at its edge and cut to its
    // height and width, every bound at once. True when the size changed
    // (the group must be laid out again).
    bool holdWithinAlbum(const OpenAlbum::Size& album);
    // Whether holdWithinAlbum would leave the group as it is.
    bool withinAlbum(const OpenAlbum::Size& album) const;
    // Carries out a standing centring request on an album of the given size:
    // centred on the spread while shouldCenterToSpreadAfterPositioning is
    // set, otherwise on its page while shouldCenterAfterPositioning is. The
    // request stays (the commands that move the group clear it), and a
    // group already within half a pixel of where it puts it is not moved:
    // carrying a request out again moves nothing. True when the group moved.
    bool centreAsRequested(const OpenAlbum::Size& album);
    // Where centreAsRequested would move the group's top left corner; none
    // when it would not move it.
    std::optional<QPointF> centredCorner(const OpenAlbum::Size& album) const;

private:
    // The default layout for the items now held, laid out at the width.
    void layOutAfterAdding();
    QImage drawNewStroke(QImage frame, Template* templ);
    // generateOutput, each crop that misfits its frame judged and refitted
    // against its frame in `refitFrames` where that holds one.
    QImage drawLaidOut(const QString& layout, const QHash<const Layer*, QSizeF>& refitFrames);
    // The base layer's picture as drawn last, when `key` is the key it was
    // drawn under and nothing has drawn over it since.
    QImage drawnAsBefore(const QByteArray& key) const;
    void rememberDrawing(const QByteArray& key, const QImage& picture);
    LayerPtr maximiseOneLayer(const LayerPtr& layer, Template* templ, bool realFrame);
    double centringShift() const;

    // Finds the photo whose picture is not of the shape the group as stored
    // was made with (settleShapesAsStored, once).
    void findPhotoOffItsCell();
    bool m_cellsAsStoredChecked = false;
    // While findPhotoOffItsCell runs on this group; a copy made then
    // judges its own photos.
    bool m_judgingCells = false;
    QStringList m_photosOfSharedShape;

    bool m_lastLayoutFramedEvery = false;
    // The key of the picture the base layer holds (see rememberDrawing).
    QByteArray m_drawnKey;
    qint64 m_drawnPictureKey = 0;
    // What the last whole DrawPreviewPictureFrame drew at, for redrawAreas:
    // the size, the frames its crops were judged against, its picture.
    struct WholeDrawing {
        qint64 width = 0;
        qint64 height = 0;
        QHash<const Layer*, QSizeF> ownFrames;
        qint64 pictureKey = 0;
    };
    std::optional<WholeDrawing> m_wholeDrawing;

    double mwidth = 0;
    double mheight = 0;
    bool mdrawMaxVert = false;
    double mrunTimeLeft = 0;
    double mrunTimeTop = 0;
    double mrunTimeWidth = 0;
    double mrunTimeHeight = 0;
    double mrunTimeScale = 0;
};
