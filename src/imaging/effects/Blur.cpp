#include "imaging/effects/ImagePlayEffectsLibrary.h"

#include "imaging/pipeline/PictureForms.h"

#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

namespace {
// A mask of grey 127 draws a layer at an opacity of 128/255.
constexpr double kHalfOpacity = 128.0 / 255.0;

std::array<QPoint, 4> shifts(int n, int orthogonal)
{
    if (orthogonal != 0)
        return {QPoint(-n, 0), QPoint(n, 0), QPoint(0, -n), QPoint(0, n)};
    return {QPoint(-n, -n), QPoint(-n, n), QPoint(n, n), QPoint(n, -n)};
}

// Lays a half-transparent copy of the picture over itself, shifted by n in
// four directions, for n from the radius down to 1.
void blurDirect(QImage& work, double radius, int orthogonal)
{
    const int passes = int(std::trunc(std::fabs(radius)));
    for (int n = passes; n >= 1; --n) {
        for (const QPoint& shift : shifts(n, orthogonal)) {
            const QImage layer = work.copy();
            QPainter painter(&work);
            painter.setOpacity(kHalfOpacity);
            painter.drawImage(shift, layer);
        }
    }
}

QImage blurReduced(const QImage& work, double radius, int method, int orthogonal)
{
    using namespace ImagePlayEffectsLibrary;
    const double k = std::round(0.4 * radius);
    const int q = int(std::trunc(radius - k));
    if (method == kBlurModeQuarterSize && radius > 5) {
        const QImage quarter = Resize(work, 25.0);
        const QImage quarterBlurred = Blur(quarter, q * 0.5, kBlurModeDirect, orthogonal, false);
        const QImage half = Resize(quarterBlurred, 200.0);
        const QImage halfBlurred = Blur(half, std::max(0.4 * radius, 1.0), kBlurModeDirect, orthogonal, false);
        return Resize(halfBlurred, work.width(), work.height(), kResizeModeExact);
    }
    const QImage half = Resize(work, 50.0);
    const QImage halfBlurred = Blur(half, q, kBlurModeDirect, orthogonal, false);
    QImage result = Resize(halfBlurred, work.width(), work.height(), kResizeModeExact);
    if (method == kBlurModeHalfSize)
        result = Blur(result, 1, kBlurModeDirect, orthogonal, false);
    return result;
}
} // namespace

QImage ImagePlayEffectsLibrary::Blur(const QImage& picture, double radius, int method)
{
    return Blur(picture, radius, method, 0, false, false);
}

QImage ImagePlayEffectsLibrary::Blur(const QImage& picture, double radius, int method, int orthogonal, bool mixUnblurred)
{
    return Blur(picture, radius, method, orthogonal, mixUnblurred, false);
}

QImage ImagePlayEffectsLibrary::Blur(const QImage& picture, double radius, int method, int orthogonal,
                                     bool mixUnblurred, bool expandCanvas)
{
    if (radius == 0)
        return picture;
    if (picture.isNull())
        return {};
    const int margin = expandCanvas ? int(std::trunc(3.3 * radius)) : 0;
    QImage work = PictureForms::newMaskedPicture(picture.width() + 2 * margin, picture.height() + 2 * margin);
    {
        QPainter painter(&work);
        painter.drawImage(margin, margin, picture);
    }
    QImage result;
    if ((method == kBlurModeHalfSize || method == kBlurModeQuarterSize) && radius > 1) {
        result = blurReduced(work, radius, method, orthogonal);
    } else {
        blurDirect(work, radius, orthogonal);
        result = work;
    }
    if (mixUnblurred) {
        QImage layer = PictureForms::newMaskedPicture(picture.width(), picture.height());
        {
            QPainter painter(&layer);
            painter.drawImage(0, 0, picture);
        }
        QPainter painter(&result);
        painter.setOpacity(kHalfOpacity);
        painter.drawImage(margin, margin, layer);
    }
    return result;
}
