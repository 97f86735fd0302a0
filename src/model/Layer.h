#pragma once
// One item of an image group: an image file, a colour box or a text item; also
// a group's base layer (its sublayers are the group's items) and a spread's
// background layer. It holds the frame in output pixels relative to its
// group, the crop in pixels of its loaded picture, its pictures and their
// caches, and the editor's per-item state.
//
// Layers are shared objects (LayerPtr). A copy is made only through the
// constructor that takes a source layer; it carries pictures only while the
// source's clonePictures is set.
//
// Crop units: while the layer holds a loaded picture the crop is in its
// pixels; a layer read from a project file or an undo state holds none and
// keeps its crop on the 1280-pixel basis until its first picture arrives
// through setPwithoutshanking. The basis is the frame the file stores, not
// turned by its orientation tag, fitted into 1280 x 1280, while the crop's
// fractions are of the upright picture: for a photo stored on its side the
// basis rectangle and the picture have exchanged shapes, so a crop's shape is
// only read from basis values through its fractions (cropOnUprightFile).
#include "app/ImageFileSizes.h"
#include "app/PhotoFault.h"
#include "model/ColorPicture.h"
#include "model/TextPicture.h"

#include <QImage>
#include <QList>
#include <QRect>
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

    bool isColorLayer() const { return ImagePath.contains(QLatin1String("THISISACOLORLAYER")); }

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
    // Marks the photo missing, or giving no picture for `fault`: a crop held
    // in the pixels of a picture goes back to the basis it stands for, and
    // the pictures are let go.
    void markPhotoMissing(PhotoFault fault = PhotoFault::Missing);
    // The photo is there again (relinked, or found at its path): the mark
    // and what was learned of the file go, and the next picture given
    // through setPwithoutshanking takes the crop from the basis.
    void forgetPhotoMissing();
    bool isTextLayer() const { return ImagePath.contains(QLatin1String("THISISATEXTLAYER")); }

    // --- Crop (plain values, never rounded or clamped on write)
    double pictureCropLeft = 0;
    double pictureCropTop = 0;
    double pictureCropWidth = 0;
    double pictureCropHeight = 0;
    bool lockCrop = true;

    // The crop is a number on both sides and has an area.
    bool cropHasArea() const;
    // The shape the cell of a crop read without area has where its group
    // lays it out as the file stores it (ZeelGroup::workOutCropsWithoutArea).
    // Once the photo's size is known such a crop stands for the part of the
    // photo in that shape: the left, top and width the file gives where they
    // fit, else the largest part, in the middle. Without a cell's shape it
    // stands for the whole photo.
    void setCellShapeAsStored(QSizeF shape) { m_cellShapeAsStored = shape; }

    // The crop as fractions of the loaded picture; 0, 0, 0 and 1 without one.
    double cpl() const;
    double cpt() const;
    double cpw() const;
    double cph() const;

    // One crop value ("CropLeft", "CropTop", "CropWidth", "CropHeight", any
    // letter case) on the 1280-pixel basis, as files and undo states keep it;
    // 0 for any other name.
    double convertPictureCrop1280(const QString& name);

    // Gives the layer a new loaded picture keeping the crop's place on the
    // image. Does not touch hasChanged or the cropped picture.
    void setPwithoutshanking(const QImage& picture);
    // Gives the layer a new loaded picture keeping only the crop's shape, as
    // large as the picture allows and centred on it.
    void setPwithoutshanking1(const QImage& picture);
    // Refits the crop to the frame's aspect, centred where it was. Once the
    // full picture is released (freeMPmemory) only the cropped picture is
    // left: the crop becomes the largest part of the frame's aspect inside
    // it, centred, cut from the cropped picture.
    void setCropToLayer();
    // Refits the crop to the aspect of `frame` as setCropToLayer does, worked
    // out on the upright file's pixels wherever its size is known: the same
    // crop whichever size of the photo is held (the canvas's or the print's),
    // so a refit the canvas makes and saves is the one the print makes.
    void setCropToFrame(QSizeF frame);
    // Sets the crop to percent (10..100) of the largest crop of its aspect.
    void setZoom(double percent);
    // The current zoom in per cent; 100 when the crop is as large as it can be.
    double zoomValue() const;
    // The zoom a project file gave (not a number when it gave none).
    double zoomAsRead = std::numeric_limits<double>::quiet_NaN();
    // The zoom as the project file keeps it: of the crop on the 1280 basis,
    // so it does not depend on the size at which the picture happens to be
    // held. zoomValue() where there is no basis (a colour box, a missing
    // file, a file size that reads 0).
    double zoomOnBasis();
    // The zoom a project file is to keep: zoomOnBasis() of the picture held,
    // or, with none to measure it on (never shown, or a missing photo), the
    // zoom as read.
    double zoomToWrite();

    // --- Pictures
    // The cropped picture, loading the picture on first use and rebuilding
    // the cropped picture only when something changed. Never null.
    QImage p();
    // A new loaded picture with a whole-picture crop (a null picture drops
    // the loaded one and keeps the crop).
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
    // its size so the crop can be rescaled later.
    void freeMPmemory();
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
    qint64 imagefilewidth();
    qint64 imagefileheight();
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
    // its side. Empty when the file's size is not known.
    QSize uprightFileSize();
    // The crop in pixels of the upright full-size picture of the file, from
    // the loaded picture's fractions or, with none loaded, from the 1280
    // basis; empty when the file's size or a usable crop is not known.
    std::optional<QRectF> cropOnUprightFile();
    // The crop's width and height as a shape: on the upright full-size
    // picture (cropOnUprightFile) wherever the file's size is known, whatever
    // picture is held; otherwise in the loaded picture's pixels, or the
    // crop's own values when neither is known.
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
    // Centre of the crop in loaded-picture pixels, kept where a crop of the
    // current size stays inside the picture; 0 without a loaded picture.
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
    // The crop is a number on every side, at least one pixel each way and no
    // larger than the loaded picture (false without one).
    bool cropFitsPicture() const;

private:
    // True when the crop must be taken as it stands (no basis to convert
    // from): a colour box, a missing file, or a file size that reads 0.
    bool cropIsTakenUnchanged();
    // The 1280-pixel basis of the image file.
    void basisSize(double& bw, double& bh);
    // Size against which the crop's fractions are taken.
    bool fractionBase(double& w, double& h) const;
    void loadMissingPicture();
    QImage missingPhotoPicture();
    void fitReleasedCropToFrame(QSizeF frame);
    // The crop refitted to the aspect of `frame` on the picture held, or, with
    // `onUprightFile`, worked out on the upright file's pixels where its size
    // is known (setCropToLayer, setCropToFrame).
    void refitCrop(QSizeF frame, bool onUprightFile);
    void setLoadedPicture(const QImage& picture);

    QImage mp;
    // Where bufferedCroppedPicture was last cut from: the picture (its cache
    // key), the part of it and the cut's own cache key. A cut asked for again
    // with all three unchanged is the same pixels and is not cut anew.
    qint64 m_cutFromKey = 0;
    QRect m_cutRect;
    qint64 m_cutKey = 0;
    // The missing-file picture last drawn into bufferedCroppedPicture.
    qint64 m_missingPictureKey = 0;
    qint64 mimagefilewidth = 0;
    qint64 mimagefileheight = 0;
    bool mimageSideways = false;
    bool mimageOrientationUnreadable = false;
    PhotoFault m_fault = PhotoFault::None;
    QSizeF m_shapeAsStored;
    bool m_orientationAsGiven = false;

    // The crop values on the 1280 basis a crop in picture pixels came from
    // (a file, an undo state) or went back to, with that crop and the size
    // it was measured against. While the crop and the size are unchanged the
    // same basis values are given back exactly: a file read and written
    // again keeps its numbers, with no rounding drift from the way through
    // pixels.
    struct BasisMemo {
        double left = 0, top = 0, width = 0, height = 0; // on the basis
        double cropLeft = 0, cropTop = 0, cropWidth = 0, cropHeight = 0; // in picture pixels
        double pictureWidth = 0, pictureHeight = 0; // what the fractions are taken against
        double basisWidth = 0, basisHeight = 0;
        bool valid = false;
    };
    BasisMemo m_basisMemo;
    // Remembers the basis values (bl, bt, bw, bh) for the crop as it now
    // stands, measured against a picture of w x h.
    void rememberBasis(double bl, double bt, double bw, double bh, double w, double h);
    bool basisMemoApplies();
    void readImageFileFrame();
    // A crop read without area (no height, say) on the basis stands for a
    // part of the photo once the photo's size is known (see
    // setCellShapeAsStored): every path lays it out and cuts it the same.
    // Nothing while a picture is held.
    void settleEmptyCrop();
    // The part of the upright photo (as fractions) a crop without area
    // stands for, on a basis of bw x bh.
    QRectF partForEmptyCrop(double bw, double bh, QSizeF upright) const;
    QSizeF m_cellShapeAsStored;
    // A crop read without area that its group worked out, and the part of
    // the photo it was settled to (both on the basis): while the crop is
    // that part, it is written back as read, so the file keeps what it
    // said and every opening works the part out again.
    struct EmptyCropMemo {
        double readLeft = 0, readTop = 0, readWidth = 0, readHeight = 0;
        double left = 0, top = 0, width = 0, height = 0;
        bool valid = false;
    };
    EmptyCropMemo m_emptyCrop;
    bool emptyCropMemoApplies() const;

    // The file gave a picture of another shape than the one the design was
    // made with (another photo was saved under its name while the album is
    // open): the photo keeps its cell and shows the picture there, cut to the
    // cell's shape, while what the album stores of it stays as it was, until
    // the photographer changes its crop or the file the design was made
    // with is back.
    struct AnotherPicture {
        ImageFrame designedFrame;                          // the frame the design was made with
        QSizeF shape;                                      // its cell's shape then
        double left = 0, top = 0, width = 0, height = 0;   // its crop then, on the basis
        double zoom = 100;                                 // and its zoom
        double centreX = 0.5, centreY = 0.5;               // its crop's centre, as fractions
        double cropLeft = 0, cropTop = 0, cropWidth = 0, cropHeight = 0; // the cut shown now
        bool valid = false;
    };
    AnotherPicture m_another;
    // Takes a picture the file gives now: false when it is of the shape the
    // design was made with (then the usual way takes it; a file back in
    // place ends the state above), true when it was taken as another one.
    bool takeAnotherPicture(const QImage& picture);
    bool anotherPictureAsShown() const;
    void fitAnotherPicture();
};
