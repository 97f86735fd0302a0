#include "widgets/grid/GridPictures.h"

#include <QPainter>
#include <cmath>

namespace GridPictures {

void drawPictureBetter(QPainter* g, const QImage& picture, int x, int y, int width, int height,
                       int sourceX, int sourceY, int sourceWidth, int sourceHeight)
{
    if (!g || picture.isNull())
        return;
    if (width < 1)
        width = picture.width();
    if (height < 1)
        height = picture.height();
    if (sourceX < 0)
        sourceX = 0;
    if (sourceY < 0)
        sourceY = 0;
    if (sourceWidth < 1)
        sourceWidth = picture.width();
    if (sourceHeight < 1)
        sourceHeight = picture.height();
    g->drawImage(QRect(x, y, width, height), picture, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}

QImage scaleDown(int size, const QImage& picture)
{
    if (picture.isNull() || picture.width() < 1 || picture.height() < 1)
        return {};
    const double width = picture.width();
    const double height = picture.height();
    long newWidth;
    long newHeight;
    if (width < height) {
        newWidth = std::lround(width / height * size);
        newHeight = size;
    } else {
        newWidth = size;
        newHeight = std::lround(height / width * size);
    }
    if (newWidth <= 0 || newHeight <= 0 || newWidth > 32000 || newHeight > 32000)
        return {};
    return picture.scaled(static_cast<int>(newWidth), static_cast<int>(newHeight), Qt::IgnoreAspectRatio,
                          Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace GridPictures
