// The crop of a layer: the crop of record on its basis, what it stands for
// and how it is shown, the commands that write it, and zoom.
#include "model/Layer.h"

#include "model/FrameEvidence.h"
#include "model/PhotoFrameGuesses.h"
#include "model/PictureOps.h"
#include "model/PictureSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double kBasisSide = 1280;

bool isUsableCrop(double w, double h)
{
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0;
}

bool isUsable(const QRectF& r)
{
    return std::isfinite(r.left()) && std::isfinite(r.top()) && isUsableCrop(r.width(), r.height());
}

// The same four numbers (a value that is not a number equals itself): the
// record a refit or another picture was made for, to the last bit.
bool sameValues(const QRectF& a, const QRectF& b)
{
    const double x[4] = {a.left(), a.top(), a.width(), a.height()};
    const double y[4] = {b.left(), b.top(), b.width(), b.height()};
    return std::memcmp(x, y, sizeof x) == 0;
}

QRectF scaled(const QRectF& r, double sx, double sy)
{
    return QRectF(r.left() * sx, r.top() * sy, r.width() * sx, r.height() * sy);
}

// Divided, not scaled by the reciprocal: a side divided by itself is 1.
QRectF divided(const QRectF& r, double w, double h)
{
    return QRectF(r.left() / w, r.top() / h, r.width() / w, r.height() / h);
}

// The largest crop of the frame's aspect on a picture w x h pixels, centred
// where `crop` was and kept on the picture (a frame without a side takes the
// whole picture).
QRectF cropFittedToFrame(QSizeF frame, const QRectF& crop, double w, double h, double zoom = 100)
{
    double nw = w;
    double nh = h;
    if (!(frame.width() < 1 || frame.height() < 1)) {
        nw = PictureOps::fitWidth(frame.width(), frame.height(), w, h);
        nh = PictureOps::fitHeight(frame.width(), frame.height(), w, h);
    }
    // A crop zoomed in keeps its zoom in the frame's shape: the part of the
    // picture shown is as much smaller than the largest as the crop is (one
    // the picture cannot be cut at is refitted at the largest).
    if (std::isfinite(zoom) && zoom > 0 && zoom < 100) {
        nw *= zoom / 100;
        nh *= zoom / 100;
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

// The largest part of the frame's aspect inside `crop`, in its middle.
QRectF fittedInside(QSizeF frame, const QRectF& crop)
{
    if (frame.width() < 1 || frame.height() < 1 || !isUsable(crop))
        return crop;
    const double nw = PictureOps::fitWidth(frame.width(), frame.height(), crop.width(), crop.height());
    const double nh = PictureOps::fitHeight(frame.width(), frame.height(), crop.width(), crop.height());
    if (!(nw > 0) || !(nh > 0))
        return crop;
    return QRectF(crop.left() + (crop.width() - nw) / 2, crop.top() + (crop.height() - nh) / 2, nw, nh);
}

// The largest part of `shape` on the upright picture `upright`, as
// fractions, centred on `centre` (fractions) and kept on the picture.
QRectF partOfShape(QSizeF shape, QSizeF upright, QPointF centre)
{
    const double w = PictureOps::fitWidth(shape.width(), shape.height(), upright.width(), upright.height());
    const double h = PictureOps::fitHeight(shape.width(), shape.height(), upright.width(), upright.height());
    const double fw = w / upright.width();
    const double fh = h / upright.height();
    const double left = std::clamp(centre.x() - fw / 2, 0.0, std::max(0.0, 1 - fw));
    const double top = std::clamp(centre.y() - fh / 2, 0.0, std::max(0.0, 1 - fh));
    return QRectF(left, top, fw, fh);
}

// The zoom of a crop given as fractions: the largest crop of its shape
// reaches the picture's edges on the side the crop is relatively longer.
double zoomOf(const std::optional<QRectF>& fractions)
{
    if (!fractions || !isUsableCrop(fractions->width(), fractions->height()))
        return 100;
    return std::max(fractions->width(), fractions->height()) * 100;
}
} // namespace

// --- The basis and the fractions

QSizeF Layer::basisOfFrame(QSize stored)
{
    if (stored.width() <= 0 || stored.height() <= 0)
        return QSizeF();
    const double w = stored.width();
    const double h = stored.height();
    const QSizeF basis(PictureOps::fitWidth(w, h, kBasisSide, kBasisSide),
                       PictureOps::fitHeight(w, h, kBasisSide, kBasisSide));
    // A frame whose shorter side the 1280 fit rounds to nothing (longer than
    // 2560 : 1) is its own basis: its crop keeps its place on the photo in
    // the file's pixels, never on a picture held of it.
    return basis.width() > 0 && basis.height() > 0 ? basis : QSizeF(w, h);
}

QSizeF Layer::fileBasis() const
{
    return basisOfFrame(QSize(int(std::min<qint64>(imagefilewidth(), std::numeric_limits<int>::max())),
                              int(std::min<qint64>(imagefileheight(), std::numeric_limits<int>::max()))));
}

QSizeF Layer::pictureSize() const
{
    if (mp.isNull())
        return QSizeF();
    // A released picture's crop is cut from the released picture, not from
    // the placeholder standing in for it.
    if (mpRestore && mpRestoreWidth > 0 && mpRestoreHeight > 0)
        return QSizeF(double(mpRestoreWidth), double(mpRestoreHeight));
    return QSizeF(mp.size());
}

QSizeF Layer::cropBasis() const
{
    if (isColorLayer() && colorpic)
        return QSizeF(PictureOps::colourPictureSize(colorpic.get()));
    if (m_another.valid && m_another.designedFrame.isValid())
        return basisOfFrame(m_another.designedFrame.stored);
    if (!isTextLayer() && !pathHolds(ImagePath, kFileMissing)) {
        const QSizeF basis = fileBasis();
        if (!basis.isEmpty())
            return basis;
    }
    return pictureSize();
}

std::optional<QRectF> Layer::recordFractions() const
{
    const QSizeF basis = cropBasis();
    if (basis.isEmpty())
        return std::nullopt;
    const QRectF r = crop();
    if (!std::isfinite(r.left()) || !std::isfinite(r.top()) || !std::isfinite(r.width())
        || !std::isfinite(r.height()))
        return std::nullopt;
    return divided(r, basis.width(), basis.height());
}

bool Layer::cropHasArea() const
{
    return isUsableCrop(pictureCropWidth, pictureCropHeight);
}

QRectF Layer::partForEmptyCrop(QSizeF basis, QSizeF upright) const
{
    const QSizeF& cell = m_cellShapeAsStored;
    if (!isUsableCrop(cell.width(), cell.height()))
        return QRectF(0, 0, 1, 1);
    // Fractions of the upright photo. What the file gives of the crop (its
    // left, top and width) stays where the height the cell's shape asks
    // for keeps it on the photo.
    const double aspect = cell.width() / cell.height();
    constexpr double kSlack = 1e-9;
    const double left = pictureCropLeft / basis.width();
    const double top = pictureCropTop / basis.height();
    const double width = pictureCropWidth / basis.width();
    const double height = width * upright.width() / aspect / upright.height();
    if (std::isfinite(left) && std::isfinite(top) && width > 0 && height > 0 && left >= 0 && top >= 0
        && left + width <= 1 + kSlack && top + height <= 1 + kSlack)
        return QRectF(left, top, width, height);
    // Otherwise the largest part of that shape, in the middle.
    return partOfShape(cell, upright, QPointF(0.5, 0.5));
}

std::optional<QRectF> Layer::cropStandsFor() const
{
    // Another picture in the photo's cell shows the part of it in the
    // cell's shape a new picture given to an item keeping its crop's shape
    // shows (setPictureAndCropShape): as large as it can be, in its middle.
    // The crop of record was made on another picture: its place on this
    // one means nothing.
    if (anotherPictureAsShown()) {
        QSizeF upright = QSizeF(uprightFileSize());
        if (upright.isEmpty())
            upright = pictureSize();
        if (upright.isEmpty())
            return std::nullopt;
        return partOfShape(anotherPictureShape(), upright, QPointF(0.5, 0.5));
    }
    const std::optional<QRectF> fractions = recordFractions();
    if (!fractions || cropHasArea())
        return fractions;
    // A crop without area stands for a part of the photo once the photo's
    // size is known: every path lays it out and cuts it the same.
    QSizeF upright = isColorLayer() || isTextLayer() ? QSizeF() : QSizeF(uprightFileSize());
    if (upright.isEmpty())
        upright = pictureSize();
    if (upright.isEmpty())
        return std::nullopt;
    return partForEmptyCrop(cropBasis(), upright);
}

bool Layer::fitApplies() const
{
    return m_fit.valid && sameValues(m_fit.record, crop());
}

bool Layer::releasedCutIsShownFit() const
{
    return mpRestore && m_releasedFit.valid && fitApplies() && m_fit.frame == m_releasedFit.frame
           && sameValues(m_releasedFit.record, m_fit.record);
}

bool Layer::holdsCutFittedTo(QSizeF frame) const
{
    return releasedCutIsShownFit() && m_fit.frame == frame && !bufferedCroppedPicture.isNull();
}

std::optional<QRectF> Layer::cropFractions() const
{
    std::optional<QRectF> fractions = cropStandsFor();
    if (!fitApplies())
        return fractions;
    const QSizeF space = cropSpace();
    if (space.isEmpty())
        return fractions;
    const QRectF onSpace = fractions ? scaled(*fractions, space.width(), space.height())
                                     : QRectF(qQNaN(), qQNaN(), qQNaN(), qQNaN());
    // A released picture is cut from the cut it holds: the refit is the
    // largest part of the frame's shape inside the crop.
    const QRectF fitted = mpRestore && fractions
                              ? fittedInside(m_fit.frame, onSpace)
                              : cropFittedToFrame(m_fit.frame, onSpace, space.width(), space.height(),
                                                  PictureOps::isInvalidCrop(onSpace, space.width(), space.height())
                                                      ? 100
                                                      : zoomOf(fractions));
    return divided(fitted, space.width(), space.height());
}

double Layer::cpl() const
{
    const auto f = cropFractions();
    return f ? f->left() : 0;
}

double Layer::cpt() const
{
    const auto f = cropFractions();
    return f ? f->top() : 0;
}

double Layer::cpw() const
{
    const auto f = cropFractions();
    return f ? f->width() : 0;
}

double Layer::cph() const
{
    const auto f = cropFractions();
    return f ? f->height() : 1;
}

QSizeF Layer::cropSpace() const
{
    if (!isColorLayer() && !isTextLayer() && !pathHolds(ImagePath, kFileMissing)) {
        const QSize upright = uprightFileSize();
        if (!upright.isEmpty())
            return QSizeF(upright);
    }
    const QSizeF picture = pictureSize();
    return picture.isEmpty() ? cropBasis() : picture;
}

std::optional<QRectF> Layer::cropIn(QSizeF size, bool asStored) const
{
    if (size.isEmpty())
        return std::nullopt;
    // The record itself, scaled from its basis: on a picture of the basis's
    // own size (a colour box's, an item's whose crop is on its picture) it
    // is the record's very numbers.
    if (cropHasArea() && !anotherPictureAsShown() && (asStored || !fitApplies())) {
        const QSizeF basis = cropBasis();
        const QRectF record = crop();
        if (basis.isEmpty() || !std::isfinite(record.left()) || !std::isfinite(record.top()))
            return std::nullopt;
        return scaled(record, size.width() / basis.width(), size.height() / basis.height());
    }
    const std::optional<QRectF> fractions = asStored ? cropStandsFor() : cropFractions();
    if (!fractions)
        return std::nullopt;
    return scaled(*fractions, size.width(), size.height());
}

QRectF Layer::cropOnPicture() const
{
    return cropIn(pictureSize()).value_or(QRectF());
}

// --- The one write of the crop of record

void Layer::shownCropChanged()
{
    hasChanged = true;
}

void Layer::setCrop(const QRectF& onBasis)
{
    m_another.valid = false;
    m_fit.valid = false;
    pictureCropLeft = onBasis.left();
    pictureCropTop = onBasis.top();
    pictureCropWidth = onBasis.width();
    pictureCropHeight = onBasis.height();
    recordMeasuredFrame();
    shownCropChanged();
}

void Layer::writeFractions(const QRectF& fractions)
{
    writeScaled(fractions, QSizeF(1, 1));
}

void Layer::writeScaled(const QRectF& rect, QSizeF size)
{
    // A missing photo keeps its crop as read whatever crop tool comes its
    // way: nothing shows what it would change.
    if (photoMissing() || size.isEmpty())
        return;
    // The photographer's crop is on the basis of the file now held (another
    // picture in the photo's cell becomes the photo's picture).
    if (m_another.valid)
        endAnotherPicture();
    const QSizeF basis = cropBasis();
    if (basis.isEmpty())
        return;
    setCrop(scaled(rect, basis.width() / size.width(), basis.height() / size.height()));
}

void Layer::setCropIn(const QRectF& rect, QSizeF size)
{
    writeScaled(rect, size);
}

void Layer::refitCropIn(const QRectF& rect, QSizeF size)
{
    if (!photoMissing()) {
        writeScaled(rect, size);
        return;
    }
    const QSizeF basis = cropBasis();
    if (size.isEmpty() || basis.isEmpty())
        return;
    setCrop(scaled(rect, basis.width() / size.width(), basis.height() / size.height()));
}

QSizeF Layer::designFrameSpace() const
{
    if (anotherPictureAsShown())
        return m_another.designedFrame.isValid() ? QSizeF(m_another.designedFrame.upright()) : QSizeF();
    return cropSpace();
}

std::optional<QRectF> Layer::cropOnDesignFrame(QSizeF size) const
{
    // The record itself, not the part of another picture shown in its cell.
    // Scaled from its basis as cropIn scales it: the same numbers as with
    // the photo there.
    if (anotherPictureAsShown()) {
        const QSizeF basis = cropBasis();
        const QRectF record = crop();
        if (size.isEmpty() || basis.isEmpty() || !cropHasArea() || !std::isfinite(record.left())
            || !std::isfinite(record.top()))
            return std::nullopt;
        return scaled(record, size.width() / basis.width(), size.height() / basis.height());
    }
    return cropIn(size, true);
}

void Layer::refitCropOnDesignFrame(const QRectF& rect, QSizeF size)
{
    if (!anotherPictureAsShown() && !photoMissing()) {
        writeScaled(rect, size);
        return;
    }
    if (anotherPictureAsShown() && !m_another.designedFrame.isValid())
        return;
    const QSizeF basis = cropBasis();
    if (size.isEmpty() || basis.isEmpty())
        return;
    const QRectF onBasis = scaled(rect, basis.width() / size.width(), basis.height() / size.height());
    if (!anotherPictureAsShown()) {
        setCrop(onBasis);
        return;
    }
    // Another picture keeps its place in the photo's cell, now of the shape
    // and zoom the new crop has on the frame the design was made with.
    pictureCropLeft = onBasis.left();
    pictureCropTop = onBasis.top();
    pictureCropWidth = onBasis.width();
    pictureCropHeight = onBasis.height();
    m_fit.valid = false;
    m_another.record = crop();
    m_another.shape = scaled(crop(), size.width() / basis.width(), size.height() / basis.height()).size();
    m_another.zoom = zoomOnBasis();
    shownCropChanged();
}

void Layer::setCropOnPicture(const QRectF& pixels)
{
    setCropIn(pixels, pictureSize());
}

void Layer::setWholeCrop()
{
    writeFractions(QRectF(0, 0, 1, 1));
}

void Layer::readCrop(const QRectF& onBasis, double zoom)
{
    pictureCropLeft = onBasis.left();
    pictureCropTop = onBasis.top();
    pictureCropWidth = onBasis.width();
    pictureCropHeight = onBasis.height();
    zoomAsRead = zoom;
    m_cropAsRead = onBasis;
    m_readFromFile = true;
}

// --- A drawing's refit

void Layer::showFittedTo(QSizeF frame)
{
    if (m_fit.valid && sameValues(m_fit.record, crop()) && m_fit.frame == frame)
        return;
    m_fit = DrawingFit{crop(), frame, true};
    shownCropChanged();
}

void Layer::showAsStored()
{
    if (!m_fit.valid)
        return;
    m_fit.valid = false;
    shownCropChanged();
}

// --- Pictures given

void Layer::setPwithoutshanking(const QImage& picture)
{
    if (picture.isNull()) {
        setLoadedPicture(QImage());
        return;
    }
    // Nothing stands in for a missing photo.
    if (photoMissing())
        return;
    // A file of another frame than the album recorded is another picture
    // before any picture of it is cut.
    judgeByRecordedFrame();
    if (takeAnotherPicture(picture))
        return;
    // An item whose crop is on the picture it holds (its file gives no
    // frame) keeps its crop on the same part of the new one.
    const bool onPicture = !(isColorLayer() && colorpic) && !m_another.valid
                           && (isTextLayer() || pathHolds(ImagePath, kFileMissing) || fileBasis().isEmpty());
    const QSizeF before = pictureSize();
    setLoadedPicture(picture);
    const QSizeF after = pictureSize();
    if (onPicture && !before.isEmpty() && before != after) {
        const QRectF r = scaled(crop(), after.width() / before.width(), after.height() / before.height());
        pictureCropLeft = r.left();
        pictureCropTop = r.top();
        pictureCropWidth = r.width();
        pictureCropHeight = r.height();
    }
}

void Layer::setPictureAndCropShape(const QImage& picture, QSizeF shape)
{
    if (picture.isNull()) {
        setLoadedPicture(QImage());
        return;
    }
    if (photoMissing())
        return;
    setLoadedPicture(picture);
    const QSizeF space = cropSpace();
    if (space.isEmpty() || !isUsableCrop(shape.width(), shape.height()))
        return;
    writeFractions(partOfShape(shape, space, QPointF(0.5, 0.5)));
}

// --- Commands on the crop

void Layer::setCropToLayer()
{
    setCropToFrame(QSizeF(Width, Height));
}

void Layer::setCropToFrame(QSizeF frame)
{
    const QSizeF space = cropSpace();
    if (space.isEmpty())
        return;
    // From the crop as shown, worked out in the upright photo's pixels: held
    // as the same fractions of any picture. A released picture is cut from
    // the cut it holds: the refit is the largest part of the frame's shape
    // inside the crop.
    const std::optional<QRectF> shown = cropIn(space);
    const QRectF from = shown ? *shown : QRectF(qQNaN(), qQNaN(), qQNaN(), qQNaN());
    setCropIn(mpRestore && shown ? fittedInside(frame, from)
                                 : cropFittedToFrame(frame, from, space.width(), space.height()),
              space);
}

void Layer::setZoom(double percent)
{
    percent = std::clamp(percent, 10.0, 100.0);
    // The crop as it stands, not a drawing's fit of it to its frame: the
    // group lays its frames out from the crop's shape, which a zoom keeps;
    // the drawing fits the frame inside the new crop.
    const std::optional<QRectF> f = cropStandsFor();
    if (!f || !isUsable(*f))
        return;
    // The largest crop of its shape spans the photo on its relatively longer
    // side; its fractions keep their proportion.
    const double largest = std::max(f->width(), f->height());
    const double width = f->width() / largest * (percent / 100);
    const double height = f->height() / largest * (percent / 100);
    double left = f->left() + f->width() / 2 - width / 2;
    if (1 < width + left)
        left = 1 - width;
    if (left < 0)
        left = 0;
    double top = f->top() + f->height() / 2 - height / 2;
    if (1 < top + height)
        top = 1 - height;
    if (top < 0)
        top = 0;
    writeFractions(QRectF(left, top, width, height));
}

double Layer::zoomValue() const
{
    return zoomOf(cropFractions());
}

double Layer::zoomOnBasis() const
{
    const std::optional<QRectF> record = recordFractions();
    if (!record || cropHasArea() || m_another.valid)
        return zoomOf(record);
    // A crop without area: the part of the photo it stands for.
    QSizeF upright = isColorLayer() || isTextLayer() ? QSizeF() : QSizeF(uprightFileSize());
    if (upright.isEmpty())
        upright = pictureSize();
    return upright.isEmpty() ? 100 : zoomOf(partForEmptyCrop(cropBasis(), upright));
}

std::optional<double> Layer::zoomReadWithCrop() const
{
    if (m_readFromFile && std::isfinite(zoomAsRead) && sameValues(crop(), m_cropAsRead))
        return zoomAsRead;
    return std::nullopt;
}

bool Layer::cropIsAsRead() const
{
    return m_readFromFile && sameValues(crop(), m_cropAsRead);
}

double Layer::zoomToWrite() const
{
    if (const std::optional<double> read = zoomReadWithCrop())
        return *read;
    if (m_another.valid && sameValues(m_another.record, crop()))
        return m_another.zoom;
    return zoomOnBasis();
}

// --- The shape the layout takes

std::optional<QRectF> Layer::cropOnUprightFile(bool asStored) const
{
    if (isColorLayer() || isTextLayer() || pathHolds(ImagePath, kFileMissing))
        return std::nullopt;
    // A missing photo whose size is known (its header reads, or it was read
    // before it went) has its crop measured on it as if it were there, so
    // its cell keeps the shape it has with the photo.
    return cropOnUpright(uprightFileSize(), asStored);
}

std::optional<QRectF> Layer::cropOnFilePixels(bool asStored) const
{
    if (isColorLayer() || isTextLayer() || pathHolds(ImagePath, kFileMissing))
        return std::nullopt;
    return cropOnUpright(uprightPixels(), asStored);
}

std::optional<QRectF> Layer::cropOnUpright(QSize upright, bool asStored) const
{
    if (upright.isEmpty())
        return std::nullopt;
    const std::optional<QRectF> onFile = cropIn(QSizeF(upright), asStored);
    if (!onFile || !isUsable(*onFile))
        return std::nullopt;
    return onFile;
}

QSizeF Layer::cropShape()
{
    // A photo that gives no picture and whose shape its file does not tell
    // lays out at the shape its group as stored gives it, once known.
    if (takesShapeAsStored())
        return m_shapeAsStored;
    if (anotherPictureAsShown()) {
        // Found by its group as stored: laid out as a photo whose file tells
        // no shape, from the same guess (its crop's own values) to the same
        // shape its group as stored gives it.
        if (!m_another.designedFrame.isValid() && !hasShapeAsStored() && cropHasArea())
            return QSizeF(pictureCropWidth, pictureCropHeight);
        return anotherPictureShape();
    }
    // On the upright file wherever its size is known: the picture held is
    // the file fitted into whole pixels at one size or another, and a shape
    // read off it would lay the group out a fraction of a pixel otherwise
    // with each size held.
    if (const std::optional<QRectF> crop = cropOnUprightFile(true))
        return crop->size();
    if (const std::optional<QRectF> onPicture = cropIn(pictureSize(), true); onPicture && isUsable(*onPicture))
        return onPicture->size();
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

bool Layer::takesShapeAsStored() const
{
    return (photoMissing() || mp.isNull()) && hasShapeAsStored() && uprightFileSize().isEmpty();
}

bool Layer::hasShapeAsStored() const
{
    return isUsableCrop(m_shapeAsStored.width(), m_shapeAsStored.height());
}

bool Layer::shapeUnknown()
{
    // Another picture than the design was made with, found by its group as
    // stored: its shape is the one the group as stored gives it, once known.
    if (anotherPictureAsShown() && !m_another.designedFrame.isValid() && !photoMissing())
        return !hasShapeAsStored();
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

// --- A photo's state

void Layer::markPhotoMissing(PhotoFault fault)
{
    m_fault = fault == PhotoFault::None ? PhotoFault::Missing : fault;
    if (m_another.valid && m_another.designedFrame.isValid()) {
        // Measured on the frame the design was made with, as it was read.
        setImageFileFrame(m_another.designedFrame);
        m_another.valid = false;
    }
    // One its group found holding another picture keeps the shape its group
    // gave it: the frame learned of its file is not the design's. One
    // measured on its record keeps it. What its file stored then is past.
    m_frameOffRecord.reset();
    m_fileAsRead.reset();
    warning = kFileMissing;
    setLoadedPicture(QImage());
    bufferedCroppedPicture = QImage();
    m_cutKey = 0;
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
    m_fileAsRead.reset();
    hasChanged = true;
}

// --- Another picture under the photo's name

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
    return m_another.valid && sameValues(m_another.record, crop());
}

bool Layer::takeAnotherPicture(const QImage& picture)
{
    if (isColorLayer() || isTextLayer() || ImagePath.isEmpty() || mpRestore)
        return false;
    // Shown in its cell as the group as stored has it: whatever picture the
    // file gives now is cut to that cell.
    if (anotherPictureAsShown() && !m_another.designedFrame.isValid()) {
        setLoadedPicture(picture);
        shownCropChanged();
        return true;
    }
    if (m_another.valid) {
        const QSize now = uprightFileSize();
        const bool ofTheFileNow = !now.isEmpty() && sameShape(QSizeF(picture.size()), QSizeF(now));
        if (sameShape(QSizeF(picture.size()), QSizeF(m_another.designedFrame.upright())) && !ofTheFileNow) {
            // A picture of the frame the design was made with: the file back
            // (its crop as it was), or a picture of the file as it was, kept
            // somewhere, which it does not give any more.
            const ImageFrame frameNow = PictureSource::imageFileFrame(ImagePath);
            const ImageFrame designed = m_another.designedFrame;
            if (frameNow.isValid() && !FrameEvidence::samePictureAtAnotherSize(frameNow.upright(), designed.upright()))
                return true;
            measureOn(designed, frameNow.isValid() ? frameNow : designed);
            endAnotherPicture();
            shownCropChanged();
            return false;
        }
        if (!anotherPictureAsShown())
            return false; // the photographer's crop now: the usual way
        setLoadedPicture(picture);
        shownCropChanged();
        return true;
    }
    // Only a photo measured on a frame it held a picture of can tell.
    if (mp.isNull() || mimagefilewidth <= 0 || mimagefileheight <= 0)
        return false;
    const QSize upright = uprightFileSize();
    if (upright.isEmpty() || sameShape(QSizeF(picture.size()), QSizeF(upright))
        || !sameShape(pictureSize(), QSizeF(upright)))
        return false;
    // A picture of what the file held before, kept somewhere (a strip's
    // thumbnail, a decode asked for before the file was put back), while
    // the file gives the picture it was measured on: not taken.
    if (const ImageFrame fileNow = fileFrameNow();
        fileNow.isValid() && FrameEvidence::samePictureAtAnotherSize(fileNow.upright(), upright))
        return true;
    // Another picture under the photo's name: the design as it was, then
    // the new file's frame.
    AnotherPicture a;
    a.designedFrame = ImageFrame{QSize(int(mimagefilewidth), int(mimagefileheight)), mimageSideways,
                                 mimageOrientationUnreadable};
    a.shape = cropShape();
    a.record = crop();
    a.zoom = zoomToWrite();
    if (!isUsableCrop(a.shape.width(), a.shape.height()))
        return false;
    a.valid = true;
    m_another = a;
    mimagefilewidth = 0;
    mimagefileheight = 0;
    mimageSideways = false;
    mimageOrientationUnreadable = false;
    m_fileAsRead.reset();
    setLoadedPicture(picture);
    shownCropChanged();
    return true;
}

void Layer::showInStoredCell(QSizeF shape)
{
    if (!isUsableCrop(shape.width(), shape.height()) || photoMissing() || isColorLayer() || isTextLayer())
        return;
    AnotherPicture a;
    a.shape = shape;
    a.record = crop();
    a.zoom = zoomToWrite();
    a.valid = true;
    m_another = a;
    // Its group settles the shape it lays out at, as for a photo whose file
    // tells none.
    m_shapeAsStored = QSizeF();
    shownCropChanged();
}

void Layer::showInCellMadeOn(const ImageFrame& made, QSizeF shape)
{
    // Its crop may have told first of the same picture at another size or
    // turned, and the file been measured on that frame: another picture is
    // measured as its file is, as with the record.
    if (!m_recordedFrame && m_fileAsRead && !photoMissing())
        setImageFileFrame(*m_fileAsRead);
    const std::optional<ImageFrame> measured = measuredFrame();
    if (!made.isValid() || !measured || m_recordedFrame) {
        showInStoredCell(shape);
        return;
    }
    if (!isUsableCrop(shape.width(), shape.height()) || photoMissing() || isColorLayer() || isTextLayer())
        return;
    // As judgeByRecordedFrame lays it out: its cell keeps the shape its crop
    // has on the frame it was made on, its crop of record on that frame's
    // basis; the file stays measured as it is. The shape is worked out as
    // the photo's own would be on that frame (a guess may have been made on
    // a basis rounded otherwise), so that the group lays out and re-crops
    // as with the photo there.
    AnotherPicture a;
    a.designedFrame = ImageFrame{made.stored, made.sideways, false};
    const QSizeF basis = basisOfFrame(made.stored);
    const QSizeF upright(made.upright());
    a.shape = cropHasArea() && !basis.isEmpty()
                  ? scaled(crop(), upright.width() / basis.width(), upright.height() / basis.height()).size()
                  : shape;
    a.record = crop();
    a.zoom = zoomToWrite();
    a.againstRecord = true;
    a.valid = true;
    m_another = a;
    m_shapeAsStored = QSizeF();
    shownCropChanged();
}

bool Layer::takeFileFrameNow(const ImageFrame& now)
{
    if (!now.isValid() || isColorLayer() || isTextLayer() || ImagePath.isEmpty() || photoMissing())
        return false;
    if (judgeByRecordedFrame())
        return true;
    if (anotherPictureOfUnknownShape()) {
        const std::optional<ImageFrame> measured = measuredFrame();
        if (measured && now == *measured)
            return false;
        // Saved over again: whether its group holds with the picture it
        // gives now is for the group to find out anew.
        endAnotherPicture();
        setImageFileFrame(now);
        dropPictures();
        return true;
    }
    if (m_another.valid && m_another.designedFrame.isValid()) {
        const ImageFrame designed = m_another.designedFrame;
        if (FrameEvidence::samePictureAtAnotherSize(now.upright(), designed.upright())) {
            // The file the design was made with is back (turned losslessly
            // meanwhile, perhaps, or exported at another size): measured on
            // the frame known of it, its crop keeps its place.
            measureOn(frameBackOf(designed, now), now);
            endAnotherPicture();
            dropPictures();
            return true;
        }
        if (!m_recordedFrame && now.sideways == designed.sideways
            && sameShape(QSizeF(now.upright()), QSizeF(designed.upright()))) {
            // A picture of its shape where the album recorded no frame.
            setImageFileFrame(now);
            endAnotherPicture();
            dropPictures();
            return true;
        }
        // Saved over once more: the picture it gives now.
        const bool moved = !(measuredFrame() == std::optional<ImageFrame>(now));
        setImageFileFrame(now);
        if (moved)
            dropPictures();
        return false;
    }
    // The file as it was last read: nothing to take. A file back at the
    // frame the photo is measured on after it held that picture at another
    // size is taken below: its own pixels are counted again.
    const std::optional<ImageFrame> measuredNow = measuredFrame();
    if (!measuredNow || fileFrame() == std::optional<ImageFrame>(now))
        return false;
    const ImageFrame measured = *measuredNow;
    // The same upright picture, its pixels turned and its tag cleared (or
    // the other way round) by another program, or exported at another
    // size: it stays measured on the frame its crop is on, and a picture of
    // other pixels is loaded anew.
    if (FrameEvidence::samePictureAtAnotherSize(now.upright(), measured.upright())) {
        const bool otherPixels = uprightPixels() != now.upright();
        measureOn(measured, now);
        if (otherPixels)
            dropPictures();
        return false;
    }
    // Without a record the crop tells: made on the frame its file gives
    // now and not on the one it was measured on, it is the crop the design
    // made on this file. Another picture stood under its name when the
    // album was read, and the photo is back: its group looks at its cells
    // again. A crop as the file gave it that was made on both, of the shape
    // its cell has on either, is a crop of either: the file now is the photo
    // as much as the one it was measured on (which the album never proved
    // to be the photo).
    const auto shapeOn = [this](const ImageFrame& frame) {
        return FrameEvidence::shapeOn(crop(), basisOfFrame(frame.stored), QSizeF(frame.upright()));
    };
    if (!m_recordedFrame && PhotoFrameGuesses::cropMadeOn(*this, now.stored)
        && (!PhotoFrameGuesses::cropMadeOn(*this, measured.stored)
            || (cropIsAsRead() && PhotoFrameGuesses::sameShape(shapeOn(now), shapeOn(measured))))) {
        setImageFileFrame(now);
        dropPictures();
        return true;
    }
    if (!m_recordedFrame && now.sideways == measured.sideways
        && sameShape(QSizeF(now.upright()), QSizeF(measured.upright()))) {
        // Another picture of the same shape where the album recorded no
        // frame: the design takes it as it is.
        setImageFileFrame(now);
        dropPictures();
        return false;
    }
    // Saved over since it was measured: another picture, shown in the cell
    // the design gives it.
    AnotherPicture a;
    a.designedFrame = measured;
    a.shape = cropShape();
    a.record = crop();
    a.zoom = zoomToWrite();
    if (!isUsableCrop(a.shape.width(), a.shape.height()))
        return false;
    a.valid = true;
    m_another = a;
    setImageFileFrame(now);
    dropPictures();
    return true;
}

bool Layer::takeFileAsKnownBy(const Layer& live)
{
    const std::optional<ImageFrame> now = live.fileFrame();
    if (live.photoMissing() || !now)
        return false;
    // The frame the design is made with, as the editor knows it now; none
    // while its group takes the file for another picture of unknown shape.
    std::optional<ImageFrame> designed = live.measuredFrame();
    if (live.m_another.valid)
        designed = live.m_another.designedFrame.isValid() ? std::optional(live.m_another.designedFrame) : std::nullopt;
    const std::optional<ImageFrame> measured = measuredFrame();
    return takeFileAsReadNow(*now, !designed || !measured || *measured == *designed);
}

bool Layer::takeFileAsReadNow(const ImageFrame& now, bool judged)
{
    if (!now.isValid() || isColorLayer() || isTextLayer() || ImagePath.isEmpty() || photoMissing())
        return false;
    const std::optional<ImageFrame> mine = fileFrame();
    if (!mine || *mine == now)
        return false;
    if (judged || m_recordedFrame || m_another.valid)
        return takeFileFrameNow(now);
    setImageFileFrame(now);
    dropPictures();
    return true;
}

std::optional<ImageFrame> Layer::measuredFrame() const
{
    if (mimagefilewidth <= 0 || mimagefileheight <= 0)
        return std::nullopt;
    return ImageFrame{QSize(int(mimagefilewidth), int(mimagefileheight)), mimageSideways, mimageOrientationUnreadable};
}

bool Layer::changedSinceMeasured() const
{
    return anotherPictureAsShown() && m_another.designedFrame.isValid() && !m_another.againstRecord;
}

// --- The frame the album recorded

void Layer::readRecordedFrame(const ImageFrame& frame)
{
    if (!frame.isValid())
        return;
    m_recordedFrame = ImageFrame{frame.stored, frame.sideways, false};
}

std::optional<ImageFrame> Layer::knownFrameOf(const ImageFrame& read) const
{
    if (m_recordedFrame)
        return m_recordedFrame;
    // Without a record, the crop as read tells: the frame it was made on,
    // where that is the file's picture turned or at another size.
    if (!m_readFromFile || !sameValues(crop(), m_cropAsRead))
        return std::nullopt;
    return PhotoFrameGuesses::samePictureMadeOn(*this, read);
}

ImageFrame Layer::frameBackOf(const ImageFrame& designed, const ImageFrame& now) const
{
    // Without a record, the frame the design was judged on may be the one
    // its crop told at another size; the file back is measured on what its
    // crop tells of it now, as a read of it would measure it.
    if (m_recordedFrame || !m_readFromFile || !sameValues(crop(), m_cropAsRead))
        return designed;
    if (const std::optional<ImageFrame> known = PhotoFrameGuesses::samePictureMadeOn(*this, now))
        return *known;
    return PhotoFrameGuesses::cropMadeOn(*this, now.stored) ? now : designed;
}

void Layer::measureAgainstRecord(const ImageFrame& read) const
{
    m_frameOffRecord.reset();
    // A file whose orientation cannot be read is judged by its group.
    const std::optional<ImageFrame> known = read.orientationUnreadable ? std::nullopt : knownFrameOf(read);
    if (!known) {
        measureOn(read, read);
        return;
    }
    // The known picture, turned losslessly or exported at another size, is
    // measured on the frame known of it: its crop covers the same part of
    // it and its cell keeps its shape (a background's too). Only another
    // upright shape is another picture.
    if (FrameEvidence::samePictureAtAnotherSize(read.upright(), known->upright())) {
        measureOn(*known, read);
        return;
    }
    // A background has no cell to keep: a file of another shape under its
    // name is measured as itself, and its next crop records that frame.
    if (type == QLatin1String("Background")) {
        measureOn(read, read);
        return;
    }
    m_frameOffRecord = read;
    measureOn(*m_recordedFrame, *m_recordedFrame);
}

bool Layer::judgeByRecordedFrame()
{
    if (!m_recordedFrame || isColorLayer() || isTextLayer() || ImagePath.isEmpty() || photoMissing())
        return false;
    imagefilewidth(); // the file's header, read once
    if (!m_frameOffRecord)
        return false;
    // The file may have been put back since its frame was read (before its
    // group was first laid out): it is judged as it is now.
    if (const ImageFrame current = fileFrameNow(); current.isValid() && !(current == *m_frameOffRecord)) {
        measureAgainstRecord(current);
        if (!m_frameOffRecord)
            return false;
    }
    const ImageFrame now = *m_frameOffRecord;
    m_frameOffRecord.reset();
    if (m_another.valid)
        return false;
    // Laid out at the shape its crop has on the recorded frame, its crop on
    // that frame's basis, as with the photo there.
    AnotherPicture a;
    a.designedFrame = *m_recordedFrame;
    a.shape = cropShape();
    a.record = crop();
    a.zoom = zoomToWrite();
    a.againstRecord = true;
    if (!isUsableCrop(a.shape.width(), a.shape.height())) {
        setImageFileFrame(now);
        return false;
    }
    a.valid = true;
    m_another = a;
    setImageFileFrame(now);
    dropPictures();
    return true;
}

void Layer::recordMeasuredFrame()
{
    if (isColorLayer() || isTextLayer() || ImagePath.isEmpty() || pathHolds(ImagePath, kFileMissing) || photoMissing()
        || m_another.valid)
        return;
    if (mimagefilewidth <= 0 || mimagefileheight <= 0 || mimageOrientationUnreadable)
        return;
    m_recordedFrame = ImageFrame{QSize(int(mimagefilewidth), int(mimagefileheight)), mimageSideways, false};
    m_frameOffRecord.reset();
}

std::optional<QSizeF> Layer::cropShapeTurnedBack()
{
    if (m_recordedFrame || photoMissing() || m_another.valid || isColorLayer() || isTextLayer())
        return std::nullopt;
    const std::optional<ImageFrame> measured = measuredFrame();
    if (!measured || measured->orientationUnreadable || measured->stored.width() == measured->stored.height())
        return std::nullopt;
    const QSizeF basis = basisOfFrame(measured->stored.transposed());
    const QRectF r = crop();
    if (basis.isEmpty() || !isUsable(r))
        return std::nullopt;
    // The crop reaches off the basis of the frame the file stores now and
    // lies on the turned one's (to their rounding): it was made on that.
    constexpr double kSlack = 0.5;
    const auto liesOn = [&r](QSizeF on) {
        return r.left() >= -kSlack && r.top() >= -kSlack && r.right() <= on.width() + kSlack
               && r.bottom() <= on.height() + kSlack;
    };
    if (!liesOn(basis) || liesOn(fileBasis()))
        return std::nullopt;
    const QSize upright = measured->upright();
    return QSizeF(r.width() / basis.width() * upright.width(), r.height() / basis.height() * upright.height());
}

void Layer::measureTurnedBack()
{
    const std::optional<ImageFrame> measured = measuredFrame();
    if (!measured)
        return;
    // The design is measured on the picture turned back; the file still
    // stores it as read, and a decode or a print counts its pixels there.
    const ImageFrame file = fileFrame().value_or(*measured);
    measureOn(ImageFrame{measured->stored.transposed(), !measured->sideways, false}, file);
    dropPictures();
}

std::optional<QSizeF> Layer::shapeFoundMadeFor() const
{
    if (!anotherPictureOfUnknownShape() || !isUsableCrop(m_another.shape.width(), m_another.shape.height()))
        return std::nullopt;
    return m_another.shape;
}

QSizeF Layer::anotherPictureShape() const
{
    if (!m_another.designedFrame.isValid() && hasShapeAsStored())
        return m_shapeAsStored;
    return m_another.shape;
}

void Layer::endAnotherPicture()
{
    if (!m_another.valid)
        return;
    m_another.valid = false;
    // The shape its group as stored gave it was the shape of another
    // picture's place; the photo's own is its crop's again.
    if (!photoMissing())
        m_shapeAsStored = QSizeF();
}

void Layer::dropPictures()
{
    setLoadedPicture(QImage());
    bufferedCroppedPicture = QImage();
    m_cutKey = 0;
    hasChanged = true;
}
