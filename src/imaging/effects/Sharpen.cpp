#include "imaging/effects/ImagePlayEffectsLibrary.h"

#include <array>
#include <cmath>

void ImagePlayEffectsLibrary::Sharpen(QImage& picture, double amount, double radius)
{
    if (picture.isNull() || amount == 0)
        return;
    if (radius < 1)
        radius = 1;
    if (picture.format() != QImage::Format_RGB32)
        picture.convertTo(QImage::Format_RGB32);
    const QImage blurred = Blur(picture, radius, kBlurModeHalfSize).convertToFormat(QImage::Format_RGB32);
    if (blurred.isNull())
        return;
    // t[i]: the share of a brightness difference of i - 255.
    std::array<int, 511> delta{};
    for (int i = 0; i < 511; ++i)
        delta[size_t(i)] = int(std::trunc((i - 255) * amount / 100));
    const int width = qMin(picture.width(), blurred.width());
    const int height = qMin(picture.height(), blurred.height());
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const QRgb* soft = reinterpret_cast<const QRgb*>(blurred.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb o = line[x];
            const QRgb b = soft[x];
            const int mo = (qRed(o) + qGreen(o) + qBlue(o)) / 3;
            const int mb = (qRed(b) + qGreen(b) + qBlue(b)) / 3;
            const int d = delta[size_t(mo - mb + 255)];
            line[x] = qRgb(qBound(0, qRed(o) + d, 255), qBound(0, qGreen(o) + d, 255), qBound(0, qBlue(o) + d, 255));
        }
    }
}
