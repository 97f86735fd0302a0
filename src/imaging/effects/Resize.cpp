#include "imaging/effects/ImagePlayEffectsLibrary.h"

#include "app/Answers.h"
#include "imaging/pipeline/PictureForms.h"

#include <QPainter>
#include <cmath>
#include <vector>

namespace {
QImage newOpaque(int width, int height)
{
    return PictureForms::newMaskedPicture(width, height);
}

void drawScaled(QImage& target, const QRect& targetRect, const QImage& source, const QRect& sourceRect)
{
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(targetRect, source, sourceRect);
}

int autoResample(double factor)
{
    using namespace ImagePlayEffectsLibrary;
    if (factor < 0.11)
        return kResampleModeNearest;
    if (factor < 0.5)
        return kResampleModeRows;
    return kResampleModeDraw;
}

QImage byRows(const QImage& source, int width, int height)
{
    QImage result = newOpaque(width, height);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < height; ++i) {
        const int sourceRow = int(qint64(i) * source.height() / height);
        painter.drawImage(QRect(0, i, width, 1), source, QRect(0, sourceRow, source.width(), 1));
    }
    return result;
}

QImage byNearest(const QImage& picture, int width, int height)
{
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage result = newOpaque(width, height);
    std::vector<int> columns(static_cast<size_t>(width));
    for (int k = 0; k < width; ++k)
        columns[size_t(k)] = int(qint64(k) * source.width() / width);
    for (int j = 0; j < height; ++j) {
        const int row = int(qint64(j) * source.height() / height);
        const QRgb* in = reinterpret_cast<const QRgb*>(source.constScanLine(row));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(j));
        for (int k = 0; k < width; ++k)
            out[k] = in[columns[size_t(k)]] | 0xFF000000u;
    }
    return result;
}
} // namespace

QImage ImagePlayEffectsLibrary::Resize(const QImage& picture, double percent)
{
    QImage copy = picture;
    return Resize(copy, percent, kResampleModeDraw, false);
}

QImage ImagePlayEffectsLibrary::Resize(QImage& picture, double percent, int resample, bool keepSize)
{
    if (picture.isNull() || percent == 100)
        return picture;
    const double factor = percent / 100;
    const double scaledWidth = picture.width() * factor;
    const double scaledHeight = picture.height() * factor;
    if (scaledWidth == 0 || scaledHeight == 0)
        return picture;
    const bool keep = keepSize && percent > 100;
    const int width = int(std::trunc(scaledWidth));
    const int height = int(std::trunc(scaledHeight));
    const int W = picture.width();
    const int H = picture.height();

    if (resample == kResampleModeAverage) {
        const QImage scaled = ScalePicture(picture, width, height);
        if (!keep)
            return scaled;
        QPainter painter(&picture);
        painter.drawImage((W - scaled.width()) / 2, (H - scaled.height()) / 2, scaled);
        painter.end();
        return picture;
    }
    if (resample == kResampleModeAuto)
        resample = autoResample(factor);
    if (keep) {
        QImage result = newOpaque(W, H);
        const int left = int(std::trunc(W - scaledWidth)) / 2;
        const int top = int(std::trunc(H - scaledHeight)) / 2;
        drawScaled(result, QRect(left, top, width, height), picture, picture.rect());
        return result;
    }
    if (resample == kResampleModeRows)
        return byRows(picture, width, height);
    if (resample == kResampleModeNearest)
        return byNearest(picture, width, height);
    QImage result = newOpaque(width, height);
    drawScaled(result, result.rect(), picture, picture.rect());
    return result;
}

QImage ImagePlayEffectsLibrary::Resize(const QImage& picture, int width, int height, int mode)
{
    if (picture.isNull())
        return {};
    const double W = picture.width();
    const double H = picture.height();
    int targetWidth = 0, targetHeight = 0;
    switch (mode) {
    case kResizeModeExact:
        targetWidth = width;
        targetHeight = height;
        break;
    case kResizeModePercent:
        targetWidth = int(std::trunc(W * width / 100));
        targetHeight = int(std::trunc(H * height / 100));
        break;
    case kResizeModeRestrictToSize: {
        double cw = W, ch = H;
        while ((width < cw || height < ch) && cw > 0 && ch > 0) {
            const double s = width < cw ? width / cw : height / ch;
            cw = std::trunc(cw * s);
            ch = std::trunc(ch * s);
        }
        targetWidth = int(cw);
        targetHeight = int(ch);
        break;
    }
    case kResizeModeRestrictToPercent:
        MessageSink::show(QStringLiteral("kResizeModeRestrictToPercent not implemented."));
        return {};
    default:
        break;
    }
    if (targetWidth == 0 && targetHeight == 0)
        return picture;
    QImage result = newOpaque(targetWidth, targetHeight);
    drawScaled(result, result.rect(), picture, picture.rect());
    return result;
}

QImage ImagePlayEffectsLibrary::ScalePicture(const QImage& picture, int width, int height)
{
    if (picture.isNull())
        return {};
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    QImage result = newOpaque(width, height);
    const int W = source.width();
    const int H = source.height();
    const auto sampling = [](double factor, double& step, double& offset) {
        if (factor > 0.5) {
            step = 0.5;
            offset = 0.45;
        } else if (factor < 0.5) {
            step = 2;
            offset = 0.75;
        } else {
            step = 1;
            offset = 0;
        }
    };
    double stepX, offsetX, stepY, offsetY;
    sampling(double(width) / W, stepX, offsetX);
    sampling(double(height) / H, stepY, offsetY);
    // A sample past the last column or row (enlargements of 20 times and
    // more) reads the edge pixel.
    const auto clampColumn = [W](double u) { return qBound(0, int(std::trunc(u)), W - 1); };
    const auto clampRow = [H](double v) { return qBound(0, int(std::trunc(v)), H - 1); };
    std::vector<int> left(static_cast<size_t>(width)), right(static_cast<size_t>(width));
    for (int k = 0; k < width; ++k) {
        const double u = double(k) * W / width - offsetX;
        left[size_t(k)] = clampColumn(u);
        right[size_t(k)] = clampColumn(u + stepX);
    }
    for (int j = 0; j < height; ++j) {
        const double v = double(j) * H / height - offsetY;
        const QRgb* top = reinterpret_cast<const QRgb*>(source.constScanLine(clampRow(v)));
        const QRgb* bottom = reinterpret_cast<const QRgb*>(source.constScanLine(clampRow(v + stepY)));
        QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(j));
        for (int k = 0; k < width; ++k) {
            const QRgb a = top[left[size_t(k)]], b = top[right[size_t(k)]];
            const QRgb c = bottom[left[size_t(k)]], d = bottom[right[size_t(k)]];
            out[k] = qRgb((qRed(a) + qRed(b) + qRed(c) + qRed(d)) / 4, (qGreen(a) + qGreen(b) + qGreen(c) + qGreen(d)) / 4,
                          (qBlue(a) + qBlue(b) + qBlue(c) + qBlue(d)) / 4);
        }
    }
    return result;
}
