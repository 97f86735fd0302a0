#include "imaging/pipeline/PicturePrimitives.h"

#include "app/FormatConversion.h"
#include "app/PaintInBands.h"
#include "app/SideBySide.h"
#include "app/SmoothScaling.h"
#include "app/Exceptions.h"
#include "imaging/pipeline/PictureForms.h"

#include <QPainter>
#include <cmath>
#include <new>
#include <utility>

namespace {
constexpr int kScaleDownMaxSide = 32000;

// A masked picture (Format_ARGB32) whose colour is the picture composited over
// white and whose mask is the picture's own opacity.
QImage overWhiteKeepingAlpha(const QImage& picture)
{
    const QImage premultiplied = FormatConversion::converted(picture, QImage::Format_ARGB32_Premultiplied);
    QImage result(premultiplied.size(), QImage::Format_ARGB32);
    if (result.isNull())
        throw std::bad_alloc();
    for (int y = 0; y < premultiplied.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(premultiplied.constScanLine(y));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < premultiplied.width(); ++x) {
            const QRgb p = in[x];
            const int a = qAlpha(p);
            const int behind = 255 - a;
            out[x] = qRgba(qRed(p) + behind, qGreen(p) + behind, qBlue(p) + behind, a);
        }
    }
    return result;
}

// The picture drawn over white, without any transparency.
QImage overWhite(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return FormatConversion::converted(picture, QImage::Format_RGB32);
    QImage result = PictureForms::newMaskedPicture(picture.width(), picture.height());
    QPainter painter(&result);
    painter.drawImage(0, 0, picture);
    return result;
}

std::pair<double, double> fitIntoBox(double w, double h, double boxW, double boxH)
{
    if (w == 0 || h == 0)
        return {0, 0};
    double width, height;
    if (w >= h) {
        width = boxW;
        height = std::round(boxW * (h / w));
        if (height > boxH) {
            height = boxH;
            width = std::round(boxH * (w / h));
        }
    } else {
        height = boxH;
        width = std::round(boxH * (w / h));
        if (width > boxW) {
            width = boxW;
            height = std::round(boxW * (h / w));
        }
    }
    return {width, height};
}
} // namespace

QImage ModuleImage::SmartCreateNewPicture(QImage& picture, int width, int height)
{
    if (width < 1 || height < 1)
        return {};
    if (!picture.isNull() && picture.width() == width && picture.height() == height) {
        if (!PictureForms::isAlphaPicture(picture))
            FormatConversion::convert(picture, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        return picture;
    }
    if (width > PictureForms::kMaxSide || height > PictureForms::kMaxSide)
        return {};
    try {
        return PictureForms::newAlphaPicture(width, height);
    } catch (const std::bad_alloc&) {
        return {};
    }
}

QImage ModuleImage::cloneImage(const QImage& source)
{
    if (source.isNull())
        return {};
    QImage clone = PictureForms::newAlphaPicture(source.width(), source.height());
    QPainter painter(&clone);
    painter.drawImage(0, 0, source);
    return clone;
}

QImage ModuleImage::scaleDown(int n, const QImage& source, bool carryMask)
{
    if (source.isNull())
        return {};
    const double w = source.width();
    const double h = source.height();
    long newWidth, newHeight;
    if (w < h) {
        newHeight = n;
        newWidth = std::lround((w / h) * n);
    } else {
        newWidth = n;
        newHeight = std::lround((h / w) * n);
    }
    if (newWidth == 0 || newHeight == 0 || newWidth > kScaleDownMaxSide || newHeight > kScaleDownMaxSide)
        return {};
    try {
        // Refuses a negative size exactly as making the new picture would.
        PictureForms::checkSides(int(newWidth), int(newHeight));
        const QImage scaled = SmoothScaling::scaled(source, int(newWidth), int(newHeight));
        if (scaled.isNull())
            throw std::bad_alloc();
        if (carryMask && source.hasAlphaChannel())
            return overWhiteKeepingAlpha(scaled);
        QImage result = overWhite(scaled);
        if (carryMask)
            PictureForms::ensureMask(result);
        return result;
    } catch (const OutOfBoundsException&) {
        return source;
    }
}

QImage ModuleImage::swapTransparency(const QImage& source)
{
    if (source.isNull())
        return {};
    if (PictureForms::isAlphaPicture(source))
        return overWhiteKeepingAlpha(source);
    return FormatConversion::converted(source, QImage::Format_ARGB32_Premultiplied);
}

void ModuleImage::DrawPictureBetter(QPainter* g, const QImage& picture, int dx, int dy, int dw, int dh,
                                    int sx, int sy, int sw, int sh, bool)
{
    if (!g || picture.isNull())
        return;
    if (dw < 1)
        dw = picture.width();
    if (dh < 1)
        dh = picture.height();
    if (sx < 1)
        sx = 0;
    if (sy < 1)
        sy = 0;
    if (sw < 1)
        sw = picture.width();
    if (sh < 1)
        sh = picture.height();
    const QRect target(dx, dy, dw, dh);
    const QRect source(sx, sy, sw, sh);
    // On the GUI thread a picture drawn over many rows would wait for Qt's
    // shared pool, which the workers' own scaling fills.
    if (target.height() > PaintInBands::kRows && SideBySide::forTheGuiThread()) {
        PaintInBands::paint(*g, target, [&] { g->drawImage(target, picture, source); });
        return;
    }
    g->drawImage(target, picture, source);
}

double ModuleImage::getAspectRatioWidth(double w, double h, double boxW, double boxH)
{
    return fitIntoBox(w, h, boxW, boxH).first;
}

double ModuleImage::getAspectRatioHeight(double w, double h, double boxW, double boxH)
{
    return fitIntoBox(w, h, boxW, boxH).second;
}
