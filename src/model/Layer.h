#pragma once
// One item of an image group: an image file, a colour box or a text item; also
// a group's base layer (its sublayers are the group's items) and a spread's
// background layer. It holds the frame in output pixels relative to its
// group, its crop of record, its pictures and their caches, and the
// editor's per-item state.
//
// Layers are shared objects (LayerPtr). A copy is made only through the
// constructor that takes a source layer; it carries pictures only while the
// source's clonePictures is set.
//
// The crop of record (pictureCropLeft … pictureCropHeight) is what the
// project file and the undo states hold, on the layer's crop basis
// (cropBasis): for a photo the frame its file stores, not turned by its
// orientation tag, fitted into 1280 x 1280 (a frame longer than 2560 : 1,
// which that fit would flatten to nothing, as it is); for a colour box the pixels of
// its drawn picture; for an item whose file gives no frame (a text item, a
// photo never read) the pixels of the picture it holds. Its fractions are of
// the upright picture: for a photo stored on its side the basis rectangle
// and the picture have exchanged shapes, so a crop's shape is only read
// through its fractions (cropFractions, cropShape). No picture the layer is
// given changes the record: the crop a picture is cut at is worked out from
// it (cropOnPicture), never the other way round, and only a command writes
// it (setCrop, setCropIn, setCropOnPicture, setZoom, the refits).
#include "app/ImageFileSizes.h"
#include "app/PhotoFault.h"
#include "model/ColorPicture.h"
#include "model/TextPicture.h"

#include <QImage>
#include <QList>
#include <QRect>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <limits>
#include <optional>

class Template;
class Layer;
using LayerPtr = std::shared_ptr<Layer>;
using LayerList = QList<LayerPtr>;

class Layer {
public:
    // Pseudo paths of the items that are not image files.
    static inline const QString kColorLayerMarker = QStringLiteral("THISISACOLORLAYER=");
    static inline const QString kTextLayerMarker = QStringLiteral("THISISATEXTLAYER=");
    static inline const QString kFileMissing = QStringLiteral("FILE MISSING");

    // Whether path holds marker anywhere, as QString::contains tells: looked
    // for only where the marker's first letter stands (a quick search for one
    // letter), as a layout asks it of each of thousands of photos many times.
    static bool pathHolds(const QString& path, QStringView marker)
    {
        const QStringView in(path);
        const QChar first = marker.front();
        for (qsizetype at = in.indexOf(first); at >= 0 && in.size() - at >= marker.size();
             at = in.indexOf(first, at + 1))
            if (in.sliced(at).startsWith(marker))
                return true;
        return false;
    }

    // A copy of other (see clonePictures), or a fresh layer when other is null.
    explicit Layer(const Layer* other = nullptr);
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    static LayerPtr create(const Layer* other = nullptr) { return std::make_shared<Layer>(other); }
    static LayerPtr create(const LayerPtr& other) { return std::make_shared<Layer>(other.get()); }

    // --- Frame (output pixels from the group's top left corner)
    double left = 0;
    double top = 0;
    double Width = 0;
    double Height = 0;

    // --- Item and content
    QString ImagePath;
    ColorPicturePtr colorpic;
    TextPicturePtr txtpic;
    LayerList sublayers; // the group's items when this is a base layer
    QString warning;     // "FILE MISSING" when the image file was not found

    bool isColorLayer() const { return pathHolds(ImagePath, u"THISISACOLORLAYER"); }

    // The photo is missing or gives no picture (gone, empty, no scan data, cut
    // before its first scan), as a load of it or the editor's check found.
    // Such a layer holds no picture and keeps its crop, frame and place as
    // read, on the 1280 basis, whatever pictures are offered to it: its group
    // is laid out from that crop as if the photo were there, p() is the
    // missing-file picture at the crop's size, and the writer and the undo
    // copies take the crop unchanged.
    bool photoMissing() const { return warning.contains(kFileMissing, Qt::CaseInsensitive); }
    // The size of a missing photo's picture as p() gives it (the group's
    // drawing makes that picture only when it draws the item's frame).
    QSize missingPictureSize();
    // Why the photo gives no picture while photoMissing(): not there, not a
    // regular file, no permission to read it, no picture in it, another
    // kind of picture, or its orientation cannot be read (PhotoFault.h).
    PhotoFault photoFault() const { return photoMissing() ? (m_fault == PhotoFault::None ? PhotoFault::Missing : m_fault) : PhotoFault::None; }
    // A missing photo whose size and orientation are not known (never read,
    // or its file gives no frame, or its orientation cannot be read), or a
    // photo holding no picture whose file gives no frame (its load will find
    // it gives no picture): the
    // shape of its crop is not known (the basis it is stored on is the stored
    // frame's, the other way round for a photo stored on its side). Its
    // group is laid out from the crops of the others, its cell taking the
    // share they leave; its crop is kept as read. False once the shape its
    // cell has in the group as stored is known (setShapeAsStored).
    bool shapeUnknown();
    // The shape the cell of a photo of unknown shape has where its group is
    // laid out as the album stores it (ZeelGroup::settleShapesAsStored):
    // from then on it lays out at that shape in every run, an edit's too,
    // as it would with its file there. Forgotten when the photo is back.
    void setShapeAsStored(QSizeF shape) { m_shapeAsStored = shape; }
    bool hasShapeAsStored() const;
    // cropShape() gives that shape: the photo gives no picture now and its
    // file tells no shape. The shape is exact, never rounded to whole pixels.
    bool takesShapeAsStored() const;
    // The photo's file has an EXIF block from which its orientation cannot
    // be read, and whether the album's design was made with it as it stands
    // in the file has not been found out yet (settleShapesAsStored finds
    // out: the design either holds with it, or the photo gives no picture,
    // PhotoFault::NoOrientation).
    bool orientationUnsure();
    // The photo is taken as its file gives it, without an orientation: the
    // album's design holds with it, or the photographer pointed it at this
    // file.
    void takeOrientationAsGiven() { m_orientationAsGiven = true; }
    // Marks the photo missing, or giving no picture for `fault`: the
    // pictures are let go; the crop stays as it is.
    void markPhotoMissing(PhotoFault fault = PhotoFault::Missing);
    // The photo is there again (relinked, or found at its path): the mark
    // and what was learned of the file go; the next picture is cut at the
    // crop of record.
    void forgetPhotoMissing();
    bool isTextLayer() const { return pathHolds(ImagePath, u"THISISATEXTLAYER"); }

    // --- Crop
    // The crop of record on the crop basis (see above): plain values, never
    // rounded or clamped on write, and never changed by a picture.
    double pictureCropLeft = 0;
    double pictureCropTop = 0;
    double pictureCropWidth = 0;
    double pictureCropHeight = 0;
    bool lockCrop = true;

    // The crop of record as a rectangle.
    QRectF crop() const { return QRectF(pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight); }
    // A command's crop: the record becomes `onBasis`; what a drawing made
    // of the former one (refitting it to its frame, another picture shown
    // in its cell) is over.
    void setCrop(const QRectF& onBasis);
    // A command's crop given on an upright picture of `size` pixels (the
    // photo's, cropSpace(), or one it holds), or in the pixels of the
    // picture the layer holds: put on the basis. Nothing without a basis.
    void setCropIn(const QRectF& rect, QSizeF size);
    void setCropOnPicture(const QRectF& pixels);
    // A command's refit of the crop to a shape it determines (a new album
    // size re-cropping a background), given on the upright photo of `size`
    // pixels: put on the basis of the stored frame whether or not the file
    // gives a picture now, once its frame is known; nothing otherwise.
    void refitCropIn(const QRectF& rect, QSizeF size);
    // The upright frame a command that re-crops the photo to a new cell's
    // shape works on, and the crop of record on it: the photo's as the
    // album knows it whether or not its file gives it now (a missing
    // photo's as it was measured, the frame the design was made with while
    // another picture is shown in its cell), so that the group it writes
    // holds with every crop and the real file put back changes nothing.
    // Empty (none) where the album knows no frame of it: a missing photo
    // never measured, another picture whose group found the shape of its
    // cell; such a photo keeps its crop while its cell changes.
    QSizeF designFrameSpace() const;
    std::optional<QRectF> cropOnDesignFrame(QSizeF size) const;
    // That command's crop, given on the upright frame of `size`
    // designFrameSpace() gave: the record moves on that frame's basis as it
    // would with the photo there; another picture stays shown in the new
    // cell. No frame is recorded of a file that does not give it.
    void refitCropOnDesignFrame(const QRectF& rect, QSizeF size);
    // A command's crop of the whole photo.
    void setWholeCrop();
    // The crop as the file read it, with the zoom it gave (not a number
    // when it gave none): the zoom is written back as read while the crop
    // is the one read.
    void readCrop(const QRectF& onBasis, double zoom);

    // The crop is a number on both sides and has an area.
    bool cropHasArea() const;
    // The shape the cell of a crop read without area has where its group
    // lays it out as the file stores it (ZeelGroup::workOutCropsWithoutArea).
    // Once the photo's size is known such a crop stands for the part of the
    // photo in that shape: the left, top and width the file gives where they
    // fit, else the largest part, in the middle. Without a cell's shape it
    // stands for the whole photo.
    void setCellShapeAsStored(QSizeF shape) { m_cellShapeAsStored = shape; }

    // The rectangle the crop of record is on: the photo's stored frame fitted
    // into 1280 x 1280 (the frame the design was made with while another
    // picture is shown in its cell), a colour box's drawn picture, or, for
    // an item whose file gives no frame, the picture it holds (its size
    // before it was let go). Empty when none is known.
    QSizeF cropBasis() const;
    // The crop as shown, as fractions of the upright picture: the record;
    // for a record without area the part of the photo it stands for; for
    // another picture shown in the photo's cell the part of it cut to that
    // cell; refitted to its frame where a drawing found it misfits it
    // (showFittedTo). Empty without a basis or a usable crop.
    std::optional<QRectF> cropFractions() const;
    // The same fractions without the drawing's refit: what the record
    // stands for, and what the layout and the commands take.
    std::optional<QRectF> cropStandsFor() const;
    // The shown crop as fractions; 0, 0, 0 and 1 without one.
    double cpl() const;
    double cpt() const;
    double cpw() const;
    double cph() const;
    // The upright pixels a command works a crop out in, the same whatever
    // picture is held: the photo's as its file gives them where known, else
    // the picture's the layer holds (its size before it was let go), else
    // the basis. Empty when none is known.
    QSizeF cropSpace() const;
    // The shown crop on an upright picture of `size` (cropStandsFor with
    // `asStored`); empty without one.
    std::optional<QRectF> cropIn(QSizeF size, bool asStored = false) const;
    // The shown crop in the pixels of the picture held (of its size before
    // it was let go); an empty rectangle without a picture or a crop.
    QRectF cropOnPicture() const;

    // A drawing's refit of a crop that misfits its frame: the crop is shown
    // and cut as the largest part of the frame's shape about its centre
    // (setCropToFrame's rule) while the record stays as it is. showAsStored
    // ends it. Neither is a change of the design: nothing of it is written.
    void showFittedTo(QSizeF frame);
    void showAsStored();
    // The photo's picture is not of the shape the design was made with: its
    // group as stored holds with every other crop only with this photo at
    // `shape` (another picture saved under its name between two openings,
    // or the photo turned by another program; ZeelGroup::settleShapesAsStored).
    // It counts as a photo of unknown shape: its group settles the shape it
    // lays out at, as for a photo whose file tells none, in every run and
    // edit. It shows the largest part of its picture in that shape, in its
    // middle, and its crop of record stays as it is: the commands on its
    // group keep it (as a missing photo's); the photographer's own crop,
    // relink or picture ends the state.
    void showInStoredCell(QSizeF shape);
    // The same where its group found the frame the crop was made on
    // (`made`, the photo's frame as the album holds it, no record telling
    // it): laid out on that frame as on a recorded one, at the shape its
    // crop has there, so that its group's other photos and every command
    // on the group are as they are with the record.
    void showInCellMadeOn(const ImageFrame& made, QSizeF shape);
    // The photo shows another picture than the design was made with cut to
    // its cell (showInStoredCell, or another photo saved under its name
    // while the album is open), its crop of record kept.
    bool shownInStoredCell() const { return anotherPictureAsShown(); }
    // The file's frame as a header read gives it now (PictureSource): a
    // photo measured on another frame was saved over since, and shows the
    // picture it gives now cut to the cell the design gives it, its crop of
    // record and zoom kept (on the basis of the frame it was measured on);
    // a picture of the shape it was measured on back ends that; one its
    // group found holding another picture (showInStoredCell) saved over
    // again ends it too, for its group to judge anew. The pictures it held
    // go, to be loaded again. True when the photo began or ended showing
    // another picture (its group then looks at its cells again,
    // ZeelGroup::lookAtCellsAgain).
    bool takeFileFrameNow(const ImageFrame& now);
    // The frame the photo is measured on now, as its file gave it when it
    // was read; none before its header was read or where it gave none.
    std::optional<ImageFrame> measuredFrame() const;
    // Shown in its cell because its file was saved over with a picture of
    // another frame since it was measured (takeFileFrameNow, or such a
    // picture given to it).
    bool changedSinceMeasured() const;
    // A copy of this photo made earlier (an undo state's) takes what `live`,
    // the photo of the same file in the design on show, knows of the file
    // now: a past reading of the file gives way to the editor's. Measured on
    // the frame the design is made with (as `live` knows it), it takes the
    // file as takeFileFrameNow does; a reading of another picture that stood
    // under the name when the copy was made, before its group judged it, is
    // replaced by the file as read now, for its group to judge. True when
    // its group is to look at its cells again.
    bool takeFileAsKnownBy(const Layer& live);
    // The same for a file no photo on show knows (its group deleted since),
    // read as it is now: a copy whose group had judged its photos takes it
    // as takeFileFrameNow does; a reading of another picture made before
    // then is replaced by the file as read now, for its group to judge.
    // True when its group is to look at its cells again.
    bool takeFileAsReadNow(const ImageFrame& now, bool judged);
    // Shown in its cell because its group as stored does not hold with the
    // picture its file gives (showInStoredCell): laid out as a photo whose
    // file tells no shape, at the shape its group as stored gives it.
    bool anotherPictureOfUnknownShape() const { return anotherPictureAsShown() && !m_another.designedFrame.isValid(); }
    // The shape its group found the crop of such a photo made for (the one
    // showInStoredCell was given): how several of them share the room their
    // group as stored leaves them. None for any other photo.
    std::optional<QSizeF> shapeFoundMadeFor() const;
    // Shown in its cell because its file gives another frame than the album
    // recorded (judgeByRecordedFrame): laid out as with the photo gone, at
    // the shape its crop has on the recorded frame.
    bool anotherPictureThanRecorded() const { return anotherPictureAsShown() && m_another.againstRecord; }

    // --- The frame the album recorded of the photo
    // The photo's frame as the album recorded it: its upright pixel size and
    // whether its file stored it on its side (the crop of record is on the
    // basis of that stored frame). Taken whenever a command writes the crop
    // of record of a photo whose file's frame is read (a photo added, a crop,
    // a refit, the crops a layout command gives), read from the project
    // file, copied with the layer (an undo state too); nothing that only
    // looks at the album sets it, and a file without it keeps none until a
    // command writes the photo's crop. A file whose upright frame is the
    // recorded one's shape, at any size, holds the photo the design was made
    // with, whatever its time, bytes or orientation tag: the photo is
    // measured on the recorded frame, so its crop keeps its place on the
    // picture after a lossless turn or an export at another size (and the
    // file's own pixels are kept beside it, uprightPixels). A file of
    // another upright shape holds another picture (judgeByRecordedFrame).
    std::optional<ImageFrame> recordedFrame() const { return m_recordedFrame; }
    void readRecordedFrame(const ImageFrame& frame);
    // Records the frame measured now: a command wrote the crop of record on
    // it, or a save writes what was judged of the photo. Nothing for a
    // photo missing, showing another picture or of unreadable orientation.
    void recordMeasuredFrame();
    // The photographer pointed the photo at another file (a relink): what
    // was recorded of the former one no longer tells of it. The next
    // command that writes its crop records the new file's frame.
    void forgetRecordedFrame()
    {
        m_recordedFrame.reset();
        m_frameOffRecord.reset();
    }
    // Once the file's frame was read against the record: a file of another
    // upright frame makes the photo show that picture cut to the cell its
    // crop has on the recorded frame, keeping its crop, named as found when
    // the album was read. True when it began to.
    bool judgeByRecordedFrame();
    // The shape of what the crop of record stands for on the file's stored
    // frame turned to its other side with its upright frame kept: the
    // photo's stored frame before another program turned its pixels and
    // cleared its orientation tag (or the other way round). None for a photo
    // with a record (the record tells), whose frame is not read, or whose
    // crop does not reach off the basis of the frame stored now while lying
    // on that turned frame's.
    std::optional<QSizeF> cropShapeTurnedBack();
    // The same upright picture, turned losslessly: measured on that turned
    // frame from now on, so its crop keeps its place on it; its file's own
    // frame stays the one read.
    void measureTurnedBack();
    // A drawing judged the crop against its frame: refitted to it where it
    // misfits, else shown as stored, unless the picture held cannot be cut
    // there (then refitted to the item's own frame, as p() shows it).
    void showJudgedAgainst(QSizeF frame, bool misfits);
    // The crop is shown refitted by a drawing (showFittedTo) to the crop of
    // record as it stands.
    bool showsRefit() const { return fitApplies(); }
    // The released picture's cut is the photo cut at the refit to `frame`
    // shown now: drawn in that frame, it needs the photo no more.
    bool holdsCutFittedTo(QSizeF frame) const;

    // Gives the layer a new loaded picture. The crop of record is kept; the
    // picture is cut where the record says. Does not touch hasChanged or the
    // cropped picture.
    void setPwithoutshanking(const QImage& picture);
    // Gives the layer a new loaded picture with a command's crop: of the
    // shape `shape` (the former photo's cropShape(), say), as large as the
    // photo allows and centred on it. The item's file and frame are set
    // before: the crop is on their basis.
    void setPictureAndCropShape(const QImage& picture, QSizeF shape);
    // A command's refit of the crop to the frame's aspect, centred where it
    // was (kept on the photo), worked out on the upright photo's pixels
    // (cropSpace): the same crop whichever picture is held. setCropToLayer
    // refits it to the layer's own frame.
    void setCropToLayer();
    void setCropToFrame(QSizeF frame);
    // A command's zoom: the crop as it stands (cropStandsFor, whatever a
    // drawing fits of it to the frame) becomes percent (10..100) of the
    // largest crop of its shape, about its centre, kept on the photo.
    void setZoom(double percent);
    // The zoom of the shown crop in per cent; 100 when the crop is as large
    // as it can be or there is none.
    double zoomValue() const;
    // The zoom a project file gave (not a number when it gave none).
    double zoomAsRead = std::numeric_limits<double>::quiet_NaN();
    // That zoom while the crop is the one read with it: what the program
    // that wrote the file measured the crop at on the photo it had.
    std::optional<double> zoomReadWithCrop() const;
    // The crop of record is still the one the project file gave.
    bool cropIsAsRead() const;
    // The zoom of what the crop of record stands for, on the basis: the
    // same whatever picture is held. 100 without a basis.
    double zoomOnBasis() const;
    // The zoom a project file is to keep: the zoom read while the crop is
    // the one read, else zoomOnBasis() (while another picture is shown in
    // the photo's cell, the zoom it had).
    double zoomToWrite() const;

    // --- Pictures
    // The cropped picture, loading the picture on first use and rebuilding
    // the cropped picture only when something changed. Never null.
    QImage p();
    // A new loaded picture and a command's whole-photo crop (a null picture
    // drops the loaded one and keeps the crop). An item's file, frame and
    // kind are set before: the whole crop is on their basis.
    void setP(const QImage& picture);
    // The loaded picture as held, without loading anything.
    QImage origPicture() const { return mp; }
    // Takes other's loaded and cropped pictures as they are, keeping this
    // layer's crop: the pixels are shared until either layer changes them,
    // so a copy that soon replaces them costs no copy of a photo.
    void sharePicturesOf(const Layer& other);
    // The pixel (as the picture holds it) every pixel of p() is, when the
    // layer is a colour box whose crop lies wholly on its picture: its frame
    // is that pixel at any size, drawn with no picture to scale from.
    std::optional<QRgb> plainFill() const;
    // The cached cropped picture (null while none is built).
    QImage bufferedCroppedPicture;
    bool hasChanged = false;
    // Releases a loaded full picture once its cropped picture exists, keeping
    // its size: the cropped picture stands for the crop from then on.
    void freeMPmemory();
    // Gives the layer only a picture of its crop (a copy that is drawn, not
    // cut): it is held as the cropped picture of a released one, the
    // crop of record unchanged.
    void holdCutOnly(const QImage& cut);
    // True while the crop is unlocked and the loaded picture reaches beyond it.
    bool needsOpaquenessDrawn() const;
    // Drops both pictures; the crop stays.
    void blowAwayPics();

    bool mpRestore = false;
    qint64 mpRestoreWidth = 0;
    qint64 mpRestoreHeight = 0;

    // Pixel size of the frame the image file stores, as its header gives it
    // and not turned by its orientation tag (PictureSource::imageFileFrame),
    // read from the file when first asked (0 when it cannot be read; a 0 is
    // tried again next time). The crop's 1280 basis is this frame fitted into
    // 1280 x 1280.
    qint64 imagefilewidth() const;
    qint64 imagefileheight() const;
    // While one lives on a thread, a file whose frame could not be read there
    // is not tried again on that thread until the outermost one ends: one
    // layout or drawing of a group of many missing photos looks for each of
    // their files once, not at every query of every item (the next layout
    // tries again).
    class FrameReadsOnce {
    public:
        FrameReadsOnce();
        ~FrameReadsOnce();
        FrameReadsOnce(const FrameReadsOnce&) = delete;
        FrameReadsOnce& operator=(const FrameReadsOnce&) = delete;
    };
    void setImagefilewidth(qint64 value) { mimagefilewidth = value; }
    void setImagefileheight(qint64 value) { mimagefileheight = value; }
    // The stored frame and its turn at once, as a header read gave them.
    void setImageFileFrame(const ImageFrame& frame);
    // The size of the file's full picture once turned upright: the stored
    // frame with its sides exchanged when the orientation tag turns it on
    // its side. Empty when the file's size is not known. This is the frame
    // the photo is measured on (the design's: its crop basis, its shape).
    QSize uprightFileSize() const;
    // The upright and the stored pixel size of the file as it was read: the
    // frame the photo is measured on, or the file's own where that is the
    // same upright picture stored otherwise (turned losslessly, or exported
    // at another size: fileFrame). What a decode of the file gives, and the
    // pixels and rows a print reads of it, are counted in these.
    QSize uprightPixels() const;
    QSize storedPixels() const;
    // The frame the file gave when it was last read: the one the photo is
    // measured on, or its own where that is the same picture otherwise
    // stored. None before its header was read or where it gave none.
    std::optional<ImageFrame> fileFrame() const;
    // The shown crop in pixels of the upright full-size picture of the file
    // (what the record stands for with `asStored`); empty when the file's
    // size or a usable crop is not known.
    std::optional<QRectF> cropOnUprightFile(bool asStored = false) const;
    // The same in the upright pixels of the file as read (uprightPixels).
    std::optional<QRectF> cropOnFilePixels(bool asStored = false) const;
    // The shape of what the crop of record stands for, as the layout takes
    // it: on the upright full-size picture wherever the file's size is
    // known, whatever picture is held; otherwise on the picture held, or
    // the crop's own values when neither is known.
    QSizeF cropShape();
    // The reduction (1, 2, 4 or 8) the next "Full" load for print may
    // decode at; set by an output run for its own copy of the spread.
    int printReduction = 1;
    // The rows of the upright photo at its stored size that the print cuts
    // [from, to), set with printReduction; equal: all rows.
    double printRowsFrom = 0;
    double printRowsTo = 0;
    // Set when the loaded picture still holds the colours of this embedded
    // profile: the frame drawn from it is converted into pendingColourTarget
    // (GroupHooks::convertColour). Cleared by every new picture.
    QByteArray pendingColourProfile;
    QString pendingColourTarget;

    bool shouldSharpen = false;

    // --- Output and editor state
    qint64 opaqueness = 0; // background layer: transparency 0 (opaque) … 100
    QString type;          // "Background" for a spread's background layer
    qint64 pixelationPercent = 0;
    bool hover = false;
    bool buttonCrop = false;
    bool buttonDelete = false;
    bool buttonLockCrop = false;
    bool buttonMore = false;
    bool buttonOut = false;
    bool adjustingCropSlider = false;
    qint64 toolsLeft = 0;
    qint64 toolsTop = 0;
    qint64 toolsWidth = 0;
    qint64 toolsHeight = 0;
    bool clonePictures = false;

    // --- Geometry
    // Content height and width of a base layer: the item with the greatest
    // top (left) plus the template's frame sizes; 1.0 without items.
    // getTotalHeight answers 0 for a null template or item; getTotalWidth
    // throws NilObjectException for them.
    double getTotalHeight(const Template* t) const;
    double getTotalWidth(const Template* t) const;
    // Centre of the shown crop in loaded-picture pixels, kept where a crop of
    // the current size stays inside the picture; 0 without a loaded picture.
    double midpointX() const;
    double midpointY() const;
    // The same rule on one side: the centre of a crop of `size` starting at
    // `start` on a picture side of `side` pixels (half the side when the crop
    // spans it), moved back so the crop stays on the picture.
    static double keptCentre(double side, double size, double start);
    // The frame contains the point (group coordinates), edges included.
    bool withinMyBoundsSimple(double x, double y) const;

    // Where a picture p() returned came from, such that two pictures with
    // equal sources hold the same pixels: the picture it was cut from and the
    // part cut, when `picture` is that cut; otherwise the picture itself (its
    // cache key changes with its pixels) and an empty part.
    struct PictureOrigin {
        qint64 key = 0;
        QRect part;
    };
    PictureOrigin originOf(const QImage& picture) const;
    // The shown crop is a number on every side, at least one pixel each way
    // and no larger than the loaded picture (false without one).
    bool cropFitsPicture() const;

    // The 1280 basis of a stored frame: the frame fitted into 1280 x 1280;
    // a frame longer than 2560 : 1 (whose shorter side the fit rounds to
    // nothing) is its own.
    static QSizeF basisOfFrame(QSize stored);

private:
    // The basis of the file's frame.
    QSizeF fileBasis() const;
    // The size the picture held stands for: its own, or its size before it
    // was let go. Empty without a picture.
    QSizeF pictureSize() const;
    // The record as fractions of its basis (empty without a basis or a
    // record that is a number on every side), and what it stands for
    // before a drawing's refit.
    std::optional<QRectF> recordFractions() const;
    // The part of the upright photo (as fractions) a crop without area
    // stands for, once the photo's upright size is known.
    QRectF partForEmptyCrop(QSizeF basis, QSizeF upright) const;
    // Puts `fractions` of the upright picture on the record's basis: the one
    // write of the crop of record (every command's).
    void writeFractions(const QRectF& fractions);
    // The same for a rectangle on an upright picture of `size`.
    void writeScaled(const QRectF& rect, QSizeF size);
    void loadMissingPicture();
    QImage missingPhotoPicture();
    void setLoadedPicture(const QImage& picture);
    // The shown crop changed: the cut is made anew.
    void shownCropChanged();
    // A drawing's refit is for the crop of record as it stands.
    bool fitApplies() const;
    // The cut a released picture holds, cut again inside itself where the
    // crop shown moved inside it since.
    QImage releasedCut();

    QImage mp;
    // Where bufferedCroppedPicture was last cut from: the picture (its cache
    // key), the part of it and the cut's own cache key. A cut asked for again
    // with all three unchanged is the same pixels and is not cut anew.
    qint64 m_cutFromKey = 0;
    QRect m_cutRect;
    qint64 m_cutKey = 0;
    // The fractions of the upright picture a released picture's cut shows.
    QRectF m_releasedCut;
    // The missing-file picture last drawn into bufferedCroppedPicture.
    qint64 m_missingPictureKey = 0;
    // The file's frame, read once when first asked (cached on a const query).
    mutable qint64 mimagefilewidth = 0;
    mutable qint64 mimagefileheight = 0;
    mutable bool mimageSideways = false;
    mutable bool mimageOrientationUnreadable = false;
    PhotoFault m_fault = PhotoFault::None;
    QSizeF m_shapeAsStored;
    bool m_orientationAsGiven = false;
    void readImageFileFrame() const;
    // The FrameReadsOnce span of this thread in which the file gave no frame
    // (0: none): asked again within it, the layer answers at once, without
    // a look at the span's list of paths.
    mutable quint64 m_frameFailedIn = 0;
    QSizeF m_cellShapeAsStored;

    // The crop and the zoom as the file read them: the zoom is written back
    // while the crop is still the one read.
    QRectF m_cropAsRead;
    bool m_readFromFile = false;

    // A drawing's refit (showFittedTo): the record it refits and the frame's
    // shape it fits.
    struct DrawingFit {
        QRectF record;
        QSizeF frame;
        bool valid = false;
    };
    DrawingFit m_fit;
    // The refit a released picture's cut was cut at from the photo (invalid
    // when it was cut at the crop as stored). Not copied with the layer, as
    // the refit is not.
    DrawingFit m_releasedFit;
    // The cut held is the one of the refit shown now.
    bool releasedCutIsShownFit() const;

    // The file gave a picture of another shape than the one the design was
    // made with (another photo was saved under its name while the album is
    // open): the photo keeps its cell and shows the picture there, the
    // largest part of it in the cell's shape, in its middle, while the crop
    // of record (on the
    // basis of the frame the design was made with) stays as it was, until
    // the photographer changes its crop or the file the design was made
    // with is back.
    struct AnotherPicture {
        ImageFrame designedFrame; // the frame the design was made with
        QSizeF shape;             // its cell's shape then
        QRectF record;            // the crop of record it shows in place of
        double zoom = 100;        // the zoom then
        bool valid = false;
        // Found as the album was read, against the album's record of its
        // frame or the frame its crop tells it was made on, not saved over
        // while it is open.
        bool againstRecord = false;
    };
    AnotherPicture m_another;
    // Takes a picture the file gives now: false when it is of the shape the
    // design was made with (then the usual way takes it; a file back in
    // place ends the state above), true when it was taken as another one.
    bool takeAnotherPicture(const QImage& picture);
    bool anotherPictureAsShown() const;
    // The shape of the cell another picture is shown in: the one its group
    // as stored settled, or the one the photo had when it was saved over.
    QSizeF anotherPictureShape() const;
    // The photographer's crop or the file the design was made with back.
    void endAnotherPicture();
    // Lets go of the loaded and the cut picture (the crop stays).
    void dropPictures();

    std::optional<ImageFrame> m_recordedFrame;
    // The file's own frame as read, where the photo is measured on another
    // frame of the same upright picture (its recorded frame, or the frame
    // it was measured on when its file was saved over with that picture
    // turned losslessly or at another size): the design is measured on the
    // one, a decode and a print count pixels in the other.
    mutable std::optional<ImageFrame> m_fileAsRead;
    // The frame a header read of the file gives as it is now (read once for
    // each state of the file).
    ImageFrame fileFrameNow() const;
    // Measures the photo on `design` while its file stores `file`.
    void measureOn(const ImageFrame& design, const ImageFrame& file) const;
    std::optional<QRectF> cropOnUpright(QSize upright, bool asStored) const;
    // The file's frame as read, when its upright frame is not the recorded
    // one: the photo is measured on the record until judgeByRecordedFrame.
    mutable std::optional<ImageFrame> m_frameOffRecord;
    // The file's frame as read now, measured on the frame known of the
    // photo where one is known (knownFrameOf).
    void measureAgainstRecord(const ImageFrame& read) const;
    // What the album knows of the photo's frame, for its file as `read`:
    // the record; without one, the frame its crop as read was made on where
    // that is the file's picture turned or at another size (none where it
    // was made on the file's own frame, or the crop tells nothing).
    std::optional<ImageFrame> knownFrameOf(const ImageFrame& read) const;
    // The frame a file back as `now` after another picture stood under its
    // name is measured on, where the design was measured on `designed`.
    ImageFrame frameBackOf(const ImageFrame& designed, const ImageFrame& now) const;
};
