#include "model/PictureOps.h"

#include "app/FormatConversion.h"
#include "app/TextHelpers.h"
#include "model/ColorPicture.h"

#include "app/SmoothScaling.h"
#include "app/PictureMemory.h"

#include <QPainter>
#include <cmath>

namespace PictureOps {

bool isInvalidCrop(const QRectF& crop, double w, double h)
{
    using Globals::isAFreakingNumber;
    return crop.width() > w || crop.width() < 1 || !isAFreakingNumber(crop.left()) || !isAFreakingNumber(crop.width())
           || crop.height() > h || crop.height() < 1 || !isAFreakingNumber(crop.top())
           || !isAFreakingNumber(crop.height());
}

namespace {
double roundHalfAway(double x) { return std::round(x); }
} // namespace

double fitWidth(double a, double b, double c, double d)
{
    if (a == 0 || b == 0)
        return 0;
    if (a < b) {
        const double w = roundHalfAway(d * (a / b));
        return w > c ? c : w;
    }
    const double h = roundHalfAway(c * (b / a));
    return h > d ? roundHalfAway(d * (a / b)) : c;
}

double fitHeight(double a, double b, double c, double d)
{
    if (a == 0 || b == 0)
        return 0;
    if (a < b) {
        const double w = roundHalfAway(d * (a / b));
        return w > c ? roundHalfAway(c * (b / a)) : d;
    }
    const double h = roundHalfAway(c * (b / a));
    return h > d ? d : h;
}

QImage cloneImage(const QImage& source)
{
    if (source.isNull())
        return QImage();
    // A deep copy: the same pixels, not shared with the source.
    return source.copy();
}

QImage smartCreateNewPicture(QImage& old, qint64 w, qint64 h)
{
    if (w <= 0 || h <= 0)
        return QImage();
    if (!old.isNull() && old.width() == w && old.height() == h) {
        old.fill(Qt::transparent);
        return old;
    }
    if (w > kLargestPictureSide || h > kLargestPictureSide)
        return QImage();
    // All bytes 0: transparent.
    return PictureMemory::newZeroedPicture(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
}

QImage newFramePicture(qint64 w, qint64 h, bool opaque)
{
    if (!opaque)
        return smartCreateNewPicture(QImage(), w, h);
    if (w <= 0 || h <= 0 || w > kLargestPictureSide || h > kLargestPictureSide)
        return QImage();
    return PictureMemory::newPicture(int(w), int(h), QImage::Format_RGB32);
}

QImage regionView(const QImage& picture, const QRect& area)
{
    if (picture.isNull() || area.isEmpty() || !picture.rect().contains(area) || picture.depth() != 32)
        return QImage();
    // The view holds a shallow copy of the picture, let go with the view.
    auto* owner = new QImage(picture);
    const uchar* first = owner->constScanLine(area.y()) + qsizetype(area.x()) * 4;
    QImage view(first, area.width(), area.height(), owner->bytesPerLine(), owner->format(),
                [](void* held) { delete static_cast<QImage*>(held); }, owner);
    if (view.isNull())
        delete owner;
    return view;
}

QImage smartCreateNewPicture(const QImage& old, qint64 w, qint64 h)
{
    QImage copy = old;
    return smartCreateNewPicture(copy, w, h);
}

void drawPictureBetter(QImage& target, const QImage& pic, int dx, int dy, int dw, int dh,
                       int sx, int sy, int sw, int sh)
{
    if (target.isNull() || pic.isNull())
        return;
    if (dw < 1)
        dw = pic.width();
    if (dh < 1)
        dh = pic.height();
    if (sw < 1)
        sw = pic.width();
    if (sh < 1)
        sh = pic.height();
    if (sx < 0)
        sx = 0;
    if (sy < 0)
        sy = 0;
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, dw != sw || dh != sh);
    // Keep the source's own pixels where it lies inside the picture; what
    // falls outside it stays as the target was.
    const QRect source(sx, sy, sw, sh);
    const QRect inside = source.intersected(pic.rect());
    if (inside.isEmpty())
        return;
    const double scaleX = double(dw) / sw;
    const double scaleY = double(dh) / sh;
    const QRectF destination(dx + (inside.x() - sx) * scaleX, dy + (inside.y() - sy) * scaleY,
                             inside.width() * scaleX, inside.height() * scaleY);
    painter.drawImage(destination, pic, QRectF(inside));
}

namespace {
// The box's own size, a side of 0 counting as 100; empty when a side lies
// out of range.
QSize colourBoxSize(const ColorPicture* box)
{
    if (!box)
        return QSize();
    const qint64 w = box->width == 0 ? 100 : box->width;
    const qint64 h = box->height == 0 ? 100 : box->height;
    if (w < 0 || h < 0 || w > kLargestPictureSide || h > kLargestPictureSide)
        return QSize();
    return QSize(int(w), int(h));
}

qint64 halvedSide(qint64 side, int halvings)
{
    return (side + (qint64(1) << halvings) - 1) >> halvings;
}

int colourBoxHalvings(QSize size)
{
    int halvings = 0;
    while (halvedSide(size.width(), halvings) * halvedSide(size.height(), halvings) > kMostColourBoxPixels)
        ++halvings;
    return halvings;
}
} // namespace

double colourBoxScale(const ColorPicture* box)
{
    const QSize size = colourBoxSize(box);
    return size.isEmpty() ? 1.0 : std::ldexp(1.0, -colourBoxHalvings(size));
}

QSize colourPictureSize(const ColorPicture* box)
{
    const QSize size = colourBoxSize(box);
    if (size.isEmpty())
        return QSize();
    const int halvings = colourBoxHalvings(size);
    return QSize(int(halvedSide(size.width(), halvings)), int(halvedSide(size.height(), halvings)));
}

QImage drawColorPicture(const ColorPicture* box)
{
    const QSize size = colourPictureSize(box);
    if (size.isEmpty())
        return QImage();
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    picture.fill(box->bgCol.toQColor());
    return picture;
}

QImage scaleDown(qint64 size, const QImage& picture, bool keepMask)
{
    if (picture.isNull())
        return QImage();
    const double w = picture.width();
    const double h = picture.height();
    double newW;
    double newH;
    if (w >= h) {
        newW = double(size);
        newH = std::round(h / w * double(size));
    } else {
        newH = double(size);
        newW = std::round(w / h * double(size));
    }
    if (newW <= 0 || newH <= 0 || newW > 32000 || newH > 32000)
        return QImage();
    QImage scaled = SmoothScaling::scaled(picture, int(newW), int(newH));
    if (keepMask)
        return FormatConversion::converted(scaled, QImage::Format_ARGB32_Premultiplied);
    // Without the mask the copy is opaque: what was transparent shows white.
    QImage opaque(scaled.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, scaled);
    return opaque;
}

QImage transparentPixel()
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(Qt::transparent);
    return pixel;
}

} // namespace PictureOps
