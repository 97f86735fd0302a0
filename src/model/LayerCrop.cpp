// The crop of a layer: its fractions, its 1280-pixel basis, keeping it across
// picture sizes, refitting it to the frame, and zoom.
#include "model/Layer.h"

#include "model/PictureOps.h"

#include <QRect>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kBasisSide = 1280;

bool isUsableCrop(double w, double h)
{
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}
} // namespace

bool Layer::fractionBase(double& w, double& h) const
{
    if (mp.isNull())
        return false;
    // A released picture's crop is still in the released picture's pixels,
    // not in those of the placeholder standing in for it.
    if (mpRestore && mpRestoreWidth > 0 && mpRestoreHeight > 0) {
        w = double(mpRestoreWidth);
        h = double(mpRestoreHeight);
    } else {
        w = mp.width();
        h = mp.height();
    }
    return true;
}

double Layer::cpl() const
{
    double w, h;
    return fractionBase(w, h) ? pictureCropLeft / w : 0;
}

double Layer::cpt() const
{
    double w, h;
    return fractionBase(w, h) ? pictureCropTop / h : 0;
}

double Layer::cpw() const
{
    double w, h;
    return fractionBase(w, h) ? pictureCropWidth / w : 0;
}

double Layer::cph() const
{
    double w, h;
    return fractionBase(w, h) ? pictureCropHeight / h : 1;
}

bool Layer::cropIsTakenUnchanged()
{
    // In this order: the file-size tests may open the file.
    if (ImagePath.contains(kColorLayerMarker) && colorpic)
        return true;
    if (ImagePath.contains(kFileMissing) || photoMissing())
        return true;
    if (imagefilewidth() == 0)
        return true;
    if (imagefileheight() == 0)
        return true;
    return false;
}

void Layer::basisSize(double& bw, double& bh)
{
    const double w = double(imagefilewidth());
    const double h = double(imagefileheight());
    bw = PictureOps::fitWidth(w, h, kBasisSide, kBasisSide);
    bh = PictureOps::fitHeight(w, h, kBasisSide, kBasisSide);
}

bool Layer::cropHasArea() const
{
    return isUsableCrop(pictureCropWidth, pictureCropHeight);
}

QRectF Layer::partForEmptyCrop(double bw, double bh, QSizeF upright) const
{
    const QSizeF& cell = m_cellShapeAsStored;
    if (!isUsableCrop(cell.width(), cell.height()))
        return QRectF(0, 0, 1, 1);
    // Fractions of the upright photo. What the file gives of the crop (its
    // left, top and width) stays where the height the cell's shape asks
    // for keeps it on the photo.
    const double aspect = cell.width() / cell.height();
    constexpr double kSlack = 1e-9;
    const double left = pictureCropLeft / bw;
    const double top = pictureCropTop / bh;
    const double width = pictureCropWidth / bw;
    const double height = width * upright.width() / aspect / upright.height();
    if (std::isfinite(left) && std::isfinite(top) && width > 0 && height > 0 && left >= 0 && top >= 0
        && left + width <= 1 + kSlack && top + height <= 1 + kSlack)
        return QRectF(left, top, width, height);
    // Otherwise the largest part of that shape, in the middle.
    const double photoAspect = upright.width() / upright.height();
    const double partWidth = aspect >= photoAspect ? 1.0 : aspect / photoAspect;
    const double partHeight = aspect >= photoAspect ? photoAspect / aspect : 1.0;
    return QRectF((1 - partWidth) / 2, (1 - partHeight) / 2, partWidth, partHeight);
}

void Layer::settleEmptyCrop()
{
    if (!mp.isNull() || isUsableCrop(pictureCropWidth, pictureCropHeight) || cropIsTakenUnchanged())
        return;
    double bw, bh;
    basisSize(bw, bh);
    const QSize upright = uprightFileSize();
    if (!(bw > 0) || !(bh > 0) || upright.isEmpty())
        return;
    const QRectF part = partForEmptyCrop(bw, bh, QSizeF(upright));
    const EmptyCropMemo read{pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight};
    pictureCropLeft = part.left() * bw;
    pictureCropTop = part.top() * bh;
    pictureCropWidth = part.width() * bw;
    pictureCropHeight = part.height() * bh;
    if (isUsableCrop(m_cellShapeAsStored.width(), m_cellShapeAsStored.height()))
        m_emptyCrop = EmptyCropMemo{read.readLeft,   read.readTop,  read.readWidth,  read.readHeight, pictureCropLeft,
                                    pictureCropTop, pictureCropWidth, pictureCropHeight, true};
}

bool Layer::emptyCropMemoApplies() const
{
    const EmptyCropMemo& m = m_emptyCrop;
    return m.valid && mp.isNull() && m.left == pictureCropLeft && m.top == pictureCropTop
           && m.width == pictureCropWidth && m.height == pictureCropHeight;
}

std::optional<QRectF> Layer::cropOnUprightFile()
{
    // A missing photo whose size is known (its header reads, or it was read
    // before it went) has its crop measured on it as if it were there, so
    // its cell keeps the shape it has with the photo.
    if (photoMissing() ? (imagefilewidth() == 0 || imagefileheight() == 0) : cropIsTakenUnchanged())
        return std::nullopt;
    settleEmptyCrop();
    const QSize upright = uprightFileSize();
    if (upright.isEmpty() || !isUsableCrop(pictureCropWidth, pictureCropHeight) || !std::isfinite(pictureCropLeft)
        || !std::isfinite(pictureCropTop))
        return std::nullopt;
    // The fractions of the upright picture: against the loaded picture, or,
    // with none, against the basis the crop is then held on. The basis is
    // the stored frame's, so for a photo stored on its side its width
    // divides the upright picture's width although it is the stored width.
    double w, h;
    if (!fractionBase(w, h))
        basisSize(w, h);
    if (!(w > 0) || !(h > 0))
        return std::nullopt;
    return QRectF(pictureCropLeft / w * upright.width(), pictureCropTop / h * upright.height(),
                  pictureCropWidth / w * upright.width(), pictureCropHeight / h * upright.height());
}

QSizeF Layer::cropShape()
{
    // A photo that gives no picture and whose shape its file does not tell
    // lays out at the shape its group as stored gives it, once known.
    if ((photoMissing() || mp.isNull()) && hasShapeAsStored() && uprightFileSize().isEmpty())
        return m_shapeAsStored;
    if (anotherPictureAsShown())
        return m_another.shape;
    // On the upright file wherever its size is known: the picture held is
    // the file fitted into whole pixels at one size or another, and a shape
    // read off it would lay the group out a fraction of a pixel otherwise
    // with each size held (the canvas, the print, an album saved after a
    // drop and after reopening).
    if (const std::optional<QRectF> crop = cropOnUprightFile())
        return crop->size();
    if (!mp.isNull())
        return QSizeF(pictureCropWidth, pictureCropHeight);
    // A missing photo's crop without area has no shape to lay out: it takes
    // the one its cell has in the group as stored where that was worked
    // out, else the whole photo's where that is known (as it would with the
    // photo), a square cell rather than none where not.
    if (!isUsableCrop(pictureCropWidth, pictureCropHeight)) {
        if (isUsableCrop(m_cellShapeAsStored.width(), m_cellShapeAsStored.height()))
            return m_cellShapeAsStored;
        const QSize upright = photoMissing() ? uprightFileSize() : QSize();
        return upright.isEmpty() ? QSizeF(1, 1) : QSizeF(upright);
    }
    return QSizeF(pictureCropWidth, pictureCropHeight);
}

bool Layer::hasShapeAsStored() const
{
    return isUsableCrop(m_shapeAsStored.width(), m_shapeAsStored.height());
}

bool Layer::shapeUnknown()
{
    // A photo without a picture whose file gives no frame is one that gives
    // no picture either, whether a load has found that out yet or not: what
    // the layout takes of it must not hang on when its load comes.
    if (!photoMissing() && (!mp.isNull() || isColorLayer() || isTextLayer() || ImagePath.isEmpty()))
        return false;
    return !hasShapeAsStored() && uprightFileSize().isEmpty();
}

bool Layer::orientationUnsure()
{
    if (photoMissing() || m_orientationAsGiven || isColorLayer() || isTextLayer() || ImagePath.isEmpty())
        return false;
    // The frame (and with it whether its orientation reads) comes from the
    // header, read once.
    return imagefilewidth() > 0 && mimageOrientationUnreadable;
}

void Layer::markPhotoMissing(PhotoFault fault)
{
    m_fault = fault == PhotoFault::None ? PhotoFault::Missing : fault;
    if (!mp.isNull() && !photoMissing() && !ImagePath.contains(kFileMissing)) {
        // The crop is in the picture's pixels: back to the basis it stands
        // for, as it would be saved now.
        const double height = convertPictureCrop1280(QStringLiteral("CropHeight"));
        const double left = convertPictureCrop1280(QStringLiteral("CropLeft"));
        const double top = convertPictureCrop1280(QStringLiteral("CropTop"));
        const double width = convertPictureCrop1280(QStringLiteral("CropWidth"));
        pictureCropHeight = height;
        pictureCropLeft = left;
        pictureCropTop = top;
        pictureCropWidth = width;
    }
    if (m_another.valid) {
        // Measured on the frame the design was made with, as it was read.
        setImageFileFrame(m_another.designedFrame);
        m_another.valid = false;
    }
    warning = kFileMissing;
    setLoadedPicture(QImage());
    bufferedCroppedPicture = QImage();
    m_cutKey = 0;
    m_basisMemo.valid = false;
    hasChanged = true;
}

void Layer::forgetPhotoMissing()
{
    if (!photoMissing())
        return;
    warning.clear();
    m_fault = PhotoFault::None;
    m_shapeAsStored = QSizeF();
    setLoadedPicture(QImage());
    bufferedCroppedPicture = QImage();
    m_cutKey = 0;
    // The file may be another one now: its size is read again.
    mimagefilewidth = 0;
    mimagefileheight = 0;
    mimageSideways = false;
    mimageOrientationUnreadable = false;
    hasChanged = true;
}

double Layer::zoomToWrite()
{
    if (anotherPictureAsShown())
        return m_another.zoom;
    if (mp.isNull() && std::isfinite(zoomAsRead))
        return zoomAsRead;
    return zoomOnBasis();
}

void Layer::rememberBasis(double bl, double bt, double bw, double bh, double w, double h)
{
    double basisW, basisH;
    basisSize(basisW, basisH);
    m_basisMemo = BasisMemo{bl,  bt,  bw,    bh,    pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight,
                            w,   h,   basisW, basisH, true};
}

bool Layer::basisMemoApplies()
{
    const BasisMemo& m = m_basisMemo;
    double w, h;
    if (!m.valid || !fractionBase(w, h))
        return false;
    if (m.cropLeft != pictureCropLeft || m.cropTop != pictureCropTop || m.cropWidth != pictureCropWidth
        || m.cropHeight != pictureCropHeight || m.pictureWidth != w || m.pictureHeight != h)
        return false;
    double basisW, basisH;
    basisSize(basisW, basisH);
    return m.basisWidth == basisW && m.basisHeight == basisH;
}

double Layer::convertPictureCrop1280(const QString& name)
{
    enum class Part { Left, Top, Width, Height, None };
    Part part = Part::None;
    if (name.compare(QLatin1String("CropLeft"), Qt::CaseInsensitive) == 0)
        part = Part::Left;
    else if (name.compare(QLatin1String("CropTop"), Qt::CaseInsensitive) == 0)
        part = Part::Top;
    else if (name.compare(QLatin1String("CropWidth"), Qt::CaseInsensitive) == 0)
        part = Part::Width;
    else if (name.compare(QLatin1String("CropHeight"), Qt::CaseInsensitive) == 0)
        part = Part::Height;
    if (part == Part::None)
        return 0;

    auto pick = [part](double l, double t, double w, double h) {
        switch (part) {
        case Part::Left: return l;
        case Part::Top: return t;
        case Part::Width: return w;
        case Part::Height: return h;
        case Part::None: break;
        }
        return 0.0;
    };
    const auto stored = [&] {
        return pick(pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight);
    };

    if (ImagePath.contains(kColorLayerMarker) && colorpic)
        return stored();
    if (ImagePath.contains(kFileMissing) || photoMissing())
        return stored();
    // Another picture shown in the photo's cell: the album keeps the crop
    // the design was made with while the cut shown is the one fitted.
    if (anotherPictureAsShown())
        return pick(m_another.left, m_another.top, m_another.width, m_another.height);

    if (mp.isNull()) {
        // Without a loaded picture the crop is already on the basis (it came
        // from a file or an undo state). A crop with no area stands for a
        // part of the photo: one its group worked out is written back as
        // read (every opening works it out again), any other as that part.
        settleEmptyCrop();
        if (emptyCropMemoApplies())
            return pick(m_emptyCrop.readLeft, m_emptyCrop.readTop, m_emptyCrop.readWidth, m_emptyCrop.readHeight);
        return stored();
    }

    if (imagefilewidth() == 0 || imagefileheight() == 0)
        return stored();
    if (basisMemoApplies())
        return pick(m_basisMemo.left, m_basisMemo.top, m_basisMemo.width, m_basisMemo.height);
    double bw, bh;
    basisSize(bw, bh);
    const double w = cpw() * bw;
    const double h = cph() * bh;
    if (!isUsableCrop(w, h) && bw > 0 && bh > 0)
        return pick(0, 0, bw, bh);
    return pick(cpl() * bw, cpt() * bh, w, h);
}

void Layer::setPwithoutshanking(const QImage& picture)
{
    if (picture.isNull()) {
        setLoadedPicture(QImage());
        return;
    }
    // Nothing stands in for a missing photo: its crop stays on the basis.
    if (photoMissing())
        return;
    if (takeAnotherPicture(picture))
        return;

    double fl = 0, ft = 0, fw = 0, fh = 0;
    // The basis values the new crop stands for: those the crop came from
    // when it was on the basis, or those it kept through earlier pictures.
    std::optional<BasisMemo> basis;
    if (!mp.isNull()) {
        // What a save writes for the crop now, it writes with the new picture
        // too, to the last digit (the way through its pixels would round).
        basis = basisMemoApplies() ? m_basisMemo
                                   : BasisMemo{convertPictureCrop1280(QStringLiteral("CropLeft")),
                                               convertPictureCrop1280(QStringLiteral("CropTop")),
                                               convertPictureCrop1280(QStringLiteral("CropWidth")),
                                               convertPictureCrop1280(QStringLiteral("CropHeight"))};
        double w, h;
        fractionBase(w, h);
        fl = pictureCropLeft / w;
        ft = pictureCropTop / h;
        fw = pictureCropWidth / w;
        fh = pictureCropHeight / h;
    } else {
        if (cropIsTakenUnchanged()) {
            setLoadedPicture(picture);
            return;
        }
        settleEmptyCrop();
        double bw, bh;
        basisSize(bw, bh);
        if (bw > 0 && bh > 0) {
            fl = pictureCropLeft / bw;
            ft = pictureCropTop / bh;
            fw = pictureCropWidth / bw;
            fh = pictureCropHeight / bh;
            // A crop read without area keeps standing for what was read.
            if (emptyCropMemoApplies())
                basis = BasisMemo{m_emptyCrop.readLeft, m_emptyCrop.readTop, m_emptyCrop.readWidth,
                                  m_emptyCrop.readHeight};
            else
                basis = BasisMemo{pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight};
        }
    }

    setLoadedPicture(picture);

    const double w = picture.width();
    const double h = picture.height();
    pictureCropHeight = h * fh;
    pictureCropWidth = w * fw;
    pictureCropLeft = w * fl;
    pictureCropTop = h * ft;
    if (basis)
        rememberBasis(basis->left, basis->top, basis->width, basis->height, w, h);
}

void Layer::setPwithoutshanking1(const QImage& picture)
{
    if (picture.isNull()) {
        setLoadedPicture(QImage());
        return;
    }
    if (photoMissing())
        return;
    if (mp.isNull() && cropIsTakenUnchanged()) {
        setLoadedPicture(picture);
        return;
    }
    setLoadedPicture(picture);
    const double w = picture.width();
    const double h = picture.height();
    const double w0 = pictureCropWidth;
    const double h0 = pictureCropHeight;
    pictureCropWidth = PictureOps::fitWidth(w0, h0, w, h);
    pictureCropHeight = PictureOps::fitHeight(w0, h0, w, h);
    pictureCropLeft = (w - pictureCropWidth) / 2;
    pictureCropTop = (h - pictureCropHeight) / 2;
}

void Layer::fitReleasedCropToFrame(QSizeF frame)
{
    if (frame.width() < 1 || frame.height() < 1 || !(pictureCropWidth > 0) || !(pictureCropHeight > 0))
        return;
    const double w0 = pictureCropWidth;
    const double h0 = pictureCropHeight;
    const double nw = PictureOps::fitWidth(frame.width(), frame.height(), w0, h0);
    const double nh = PictureOps::fitHeight(frame.width(), frame.height(), w0, h0);
    if (!(nw > 0) || !(nh > 0))
        return;
    // The cropped picture holds the crop at its own pixel scale.
    const QImage& cut = bufferedCroppedPicture;
    const double sx = cut.width() / w0;
    const double sy = cut.height() / h0;
    const QRect part(int(std::lround((w0 - nw) / 2 * sx)), int(std::lround((h0 - nh) / 2 * sy)),
                     std::max(1, int(std::lround(nw * sx))), std::max(1, int(std::lround(nh * sy))));
    bufferedCroppedPicture = cut.copy(part.intersected(cut.rect()));
    pictureCropLeft += (w0 - nw) / 2;
    pictureCropTop += (h0 - nh) / 2;
    pictureCropWidth = nw;
    pictureCropHeight = nh;
    hasChanged = false;
}

namespace {
// The largest crop of the frame's aspect on a picture w x h pixels, centred
// where `crop` was and kept on the picture (a frame without a side takes the
// whole picture).
QRectF cropFittedToFrame(QSizeF frame, const QRectF& crop, double w, double h)
{
    double nw = w;
    double nh = h;
    if (!(frame.width() < 1 || frame.height() < 1)) {
        nw = PictureOps::fitWidth(frame.width(), frame.height(), w, h);
        nh = PictureOps::fitHeight(frame.width(), frame.height(), w, h);
    }
    double left = w * ((crop.width() / 2 + crop.left()) / w) - nw / 2;
    double top = h * ((crop.height() / 2 + crop.top()) / h) - nh / 2;
    // A crop that was not a number has no centre to keep.
    if (!std::isfinite(left))
        left = (w - nw) / 2;
    if (!std::isfinite(top))
        top = (h - nh) / 2;

    if (w < nw + left)
        left = w - nw;
    if (left < 0)
        left = 0;
    if (h < top + nh)
        top = h - nh;
    if (top < 0)
        top = 0;
    return QRectF(left, top, nw, nh);
}
} // namespace

void Layer::setCropToLayer()
{
    refitCrop(QSizeF(Width, Height), false);
}

void Layer::setCropToFrame(QSizeF frame)
{
    refitCrop(frame, true);
}

void Layer::refitCrop(QSizeF frame, bool onUprightFile)
{
    if (mp.isNull())
        return;
    // The placeholder that stands for a released picture is no picture to
    // refit a crop on.
    if (mpRestore && !bufferedCroppedPicture.isNull()) {
        fitReleasedCropToFrame(frame);
        return;
    }
    QRectF crop(pictureCropLeft, pictureCropTop, pictureCropWidth, pictureCropHeight);
    QSizeF basis = mp.size();
    double sx = 1;
    double sy = 1;
    // The picture held is the file fitted into whole pixels at some size: a
    // crop worked out in its pixels would round with that size. Worked out
    // in the file's, it is held as the same fractions of any picture.
    const QSize upright = onUprightFile && !mpRestore ? uprightFileSize() : QSize();
    if (!upright.isEmpty())
        if (const std::optional<QRectF> onFile = cropOnUprightFile()) {
            crop = *onFile;
            basis = upright;
            sx = mp.width() / double(upright.width());
            sy = mp.height() / double(upright.height());
        }
    const QRectF fitted = cropFittedToFrame(frame, crop, basis.width(), basis.height());
    pictureCropLeft = fitted.left() * sx;
    pictureCropTop = fitted.top() * sy;
    pictureCropWidth = fitted.width() * sx;
    pictureCropHeight = fitted.height() * sy;
    hasChanged = true;
}

void Layer::setZoom(double percent)
{
    if (percent < 10)
        percent = 10;
    if (percent > 100)
        percent = 100;
    if (mp.isNull())
        return;
    const double w = mp.width();
    const double h = mp.height();
    const double w0 = pictureCropWidth;
    const double l0 = pictureCropLeft;
    const double h0 = pictureCropHeight;
    const double t0 = pictureCropTop;

    const double mw = PictureOps::fitWidth(w0, h0, w, h);
    const double mh = PictureOps::fitHeight(w0, h0, w, h);
    pictureCropWidth = mw * (percent / 100);
    pictureCropHeight = mh * (percent / 100);

    pictureCropLeft = w0 / 2 + l0 - pictureCropWidth / 2;
    if (w < pictureCropWidth + pictureCropLeft)
        pictureCropLeft = w - pictureCropWidth;
    if (pictureCropLeft < 0)
        pictureCropLeft = 0;

    pictureCropTop = t0 + h0 / 2 - pictureCropHeight / 2;
    if (h < pictureCropTop + pictureCropHeight)
        pictureCropTop = h - pictureCropHeight;
    if (pictureCropTop < 0)
        pictureCropTop = 0;
    hasChanged = true;
}

double Layer::zoomOnBasis()
{
    if (cropIsTakenUnchanged())
        return zoomValue();
    double bw, bh;
    basisSize(bw, bh);
    const double w = convertPictureCrop1280(QStringLiteral("CropWidth"));
    const double h = convertPictureCrop1280(QStringLiteral("CropHeight"));
    if (!(bw > 0) || !(bh > 0) || !isUsableCrop(w, h))
        return zoomValue();
    // The largest crop of its shape reaches the basis's edges on the side
    // the crop is relatively longer.
    return std::max(w / bw, h / bh) * 100;
}

double Layer::zoomValue() const
{
    if (mp.isNull())
        return 100;
    const double mw = PictureOps::fitWidth(pictureCropWidth, pictureCropHeight, mp.width(), mp.height());
    if (pictureCropWidth > 0 && mw > 0)
        return pictureCropWidth / mw * 100;
    return 100;
}

namespace {
// A picture of `picture` pixels is of the shape `frame`, but for the whole
// pixels it was scaled to (a thumbnail of a long panorama is a few pixels
// high): each of its sides is within a pixel and a half of what the other
// side and the frame's shape make of it, or the shapes within 1 %.
bool sameShape(QSizeF picture, QSizeF frame)
{
    if (!(picture.width() > 0) || !(picture.height() > 0) || !(frame.width() > 0) || !(frame.height() > 0))
        return true;
    const double heightFromWidth = picture.width() * frame.height() / frame.width();
    const double widthFromHeight = picture.height() * frame.width() / frame.height();
    if (std::abs(picture.height() - heightFromWidth) <= 1.5 || std::abs(picture.width() - widthFromHeight) <= 1.5)
        return true;
    const double ra = picture.width() / picture.height();
    const double rb = frame.width() / frame.height();
    return std::abs(ra - rb) <= 0.01 * std::max(ra, rb);
}
} // namespace

bool Layer::anotherPictureAsShown() const
{
    const AnotherPicture& a = m_another;
    return a.valid && !mp.isNull() && pictureCropLeft == a.cropLeft && pictureCropTop == a.cropTop
           && pictureCropWidth == a.cropWidth && pictureCropHeight == a.cropHeight;
}

void Layer::fitAnotherPicture()
{
    AnotherPicture& a = m_another;
    const double w = mp.width();
    const double h = mp.height();
    pictureCropWidth = PictureOps::fitWidth(a.shape.width(), a.shape.height(), w, h);
    pictureCropHeight = PictureOps::fitHeight(a.shape.width(), a.shape.height(), w, h);
    pictureCropLeft = std::clamp(a.centreX * w - pictureCropWidth / 2, 0.0, std::max(0.0, w - pictureCropWidth));
    pictureCropTop = std::clamp(a.centreY * h - pictureCropHeight / 2, 0.0, std::max(0.0, h - pictureCropHeight));
    a.cropLeft = pictureCropLeft;
    a.cropTop = pictureCropTop;
    a.cropWidth = pictureCropWidth;
    a.cropHeight = pictureCropHeight;
    hasChanged = true;
}

bool Layer::takeAnotherPicture(const QImage& picture)
{
    if (isColorLayer() || isTextLayer() || ImagePath.isEmpty() || mpRestore)
        return false;
    if (m_another.valid) {
        const QSize now = uprightFileSize();
        const bool ofTheFileNow = !now.isEmpty() && sameShape(QSizeF(picture.size()), QSizeF(now));
        if (sameShape(QSizeF(picture.size()), QSizeF(m_another.designedFrame.upright())) && !ofTheFileNow) {
            // The file the design was made with is back: its crop as it was.
            setImageFileFrame(m_another.designedFrame);
            const bool shown = anotherPictureAsShown();
            if (shown) {
                pictureCropLeft = m_another.left;
                pictureCropTop = m_another.top;
                pictureCropWidth = m_another.width;
                pictureCropHeight = m_another.height;
                setLoadedPicture(QImage());
                bufferedCroppedPicture = QImage();
                m_cutKey = 0;
            }
            m_another.valid = false;
            return false;
        }
        if (!anotherPictureAsShown())
            return false; // the photographer's crop now: the usual way
        setLoadedPicture(picture);
        fitAnotherPicture();
        return true;
    }
    // Only a photo measured on a frame it held a picture of can tell.
    if (mp.isNull() || mimagefilewidth <= 0 || mimagefileheight <= 0)
        return false;
    const QSize upright = uprightFileSize();
    if (upright.isEmpty() || sameShape(QSizeF(picture.size()), QSizeF(upright))
        || !sameShape(QSizeF(mp.size()), QSizeF(upright)))
        return false;
    // Another picture under the photo's name: the design as it was, then
    // the new file's frame.
    AnotherPicture a;
    a.designedFrame = ImageFrame{QSize(int(mimagefilewidth), int(mimagefileheight)), mimageSideways,
                                 mimageOrientationUnreadable};
    a.shape = cropShape();
    a.left = convertPictureCrop1280(QStringLiteral("CropLeft"));
    a.top = convertPictureCrop1280(QStringLiteral("CropTop"));
    a.width = convertPictureCrop1280(QStringLiteral("CropWidth"));
    a.height = convertPictureCrop1280(QStringLiteral("CropHeight"));
    a.zoom = zoomToWrite();
    double w, h;
    if (fractionBase(w, h)) {
        a.centreX = (pictureCropLeft + pictureCropWidth / 2) / w;
        a.centreY = (pictureCropTop + pictureCropHeight / 2) / h;
    }
    if (!isUsableCrop(a.shape.width(), a.shape.height()))
        return false;
    a.valid = true;
    m_another = a;
    mimagefilewidth = 0;
    mimagefileheight = 0;
    mimageSideways = false;
    mimageOrientationUnreadable = false;
    m_basisMemo.valid = false;
    setLoadedPicture(picture);
    fitAnotherPicture();
    return true;
}
