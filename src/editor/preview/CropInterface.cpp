#include "editor/preview/CropInterface.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QPainter>

namespace CropInterface {

namespace {
constexpr int kLargestPicture = 32767;

// Half of a whole-number length, cut toward zero (an odd pixel goes right or
// down).
int half(int length)
{
    return static_cast<int>(length / 2.0);
}
} // namespace

Placement place(int pictureW, int pictureH, int boxW, int boxH)
{
    const auto w = static_cast<int>(ModuleImage::getAspectRatioWidth(pictureW, pictureH, boxW, boxH));
    const auto h = static_cast<int>(ModuleImage::getAspectRatioHeight(pictureW, pictureH, boxW, boxH));
    const int x = half(boxW - w);
    const int y = half(boxH - h);
    const int right = x + w - kHandleSide;
    const int bottom = y + h - kHandleSide;
    const int middleY = y + half(h - kHandleSide);
    const int middleX = x + half(w) - kHandleSide / 2;
    return {QRect(x, y, w, h),
            {QPoint(x, y), QPoint(right, y), QPoint(x, bottom), QPoint(right, bottom), QPoint(x, middleY),
             QPoint(right, middleY), QPoint(middleX, y), QPoint(middleX, bottom)}};
}

QImage draw(const QImage& source, int canvasW, int canvasH)
{
    if (source.isNull())
        throw NilObjectException(QStringLiteral("There is no picture to crop."));
    const int boxW = canvasW - kCanvasInset;
    const int boxH = canvasH - kCanvasInset;
    if (boxW < 1 || boxH < 1 || boxW > kLargestPicture || boxH > kLargestPicture)
        throw OutOfBoundsException(QStringLiteral("A picture of %1 x %2 pixels cannot be made.").arg(boxW).arg(boxH));
    const Placement at = place(source.width(), source.height(), boxW, boxH);

    QImage picture(boxW, boxH, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter g(&picture);
    ModuleImage::DrawPictureBetter(&g, source, at.image.x(), at.image.y(), at.image.width(), at.image.height(), 0,
                                   0, source.width(), source.height(), false);
    for (const QPoint& corner : at.handles)
        g.fillRect(QRect(corner, QSize(kHandleSide, kHandleSide)), Qt::white);
    // The outline as four one-pixel strips, so that it covers exactly the
    // handle's 8 x 8 square (a stroked rectangle reaches one pixel further).
    for (const QPoint& corner : at.handles) {
        const QRect square(corner, QSize(kHandleSide, kHandleSide));
        g.fillRect(QRect(square.left(), square.top(), kHandleSide, 1), Qt::black);
        g.fillRect(QRect(square.left(), square.bottom(), kHandleSide, 1), Qt::black);
        g.fillRect(QRect(square.left(), square.top(), 1, kHandleSide), Qt::black);
        g.fillRect(QRect(square.right(), square.top(), 1, kHandleSide), Qt::black);
    }
    return picture;
}

} // namespace CropInterface
