#include "output/preview/PreviewGeometry.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <algorithm>
#include <cmath>

namespace PreviewGeometry {

namespace {
qint64 cut(double value)
{
    return static_cast<qint64>(std::trunc(value));
}
} // namespace

QRect pictureRect(bool at100, QSize canvas, QSize picture)
{
    if (at100)
        return QRect(0, 0, canvas.width(), canvas.height());
    const double pw = picture.width(), ph = picture.height();
    const int w = int(cut(ModuleImage::getAspectRatioWidth(pw, ph, canvas.width(), canvas.height())));
    const int h = int(cut(ModuleImage::getAspectRatioHeight(pw, ph, canvas.width(), canvas.height())));
    return QRect(int(cut((canvas.width() - w) / 2.0)), int(cut((canvas.height() - h) / 2.0)), w, h);
}

Bounds dividerBounds(bool at100, int canvasWidth, int pictureWidth, double retina)
{
    if (at100)
        return {0, canvasWidth};
    const double p = pictureWidth / (retina > 0 ? retina : 1.0);
    const qint64 left = cut((canvasWidth - p) / 2.0);
    return {left, cut(p + double(left))};
}

qint64 clampOffset(qint64 offset, double album, int canvas)
{
    const qint64 highest = std::max<qint64>(0, cut(album - canvas));
    return std::clamp<qint64>(offset, 0, highest);
}

qint64 panOnCanvas(qint64 offset, double album, int canvas, qint64 lastPointer, qint64 pointer)
{
    if (pointer != lastPointer && canvas > 0)
        offset = cut(double(offset) + (album / canvas) * double(lastPointer - pointer));
    return clampOffset(offset, album, canvas);
}

Overview overview(QSize picture, QSize navigator)
{
    const double pw = picture.width(), ph = picture.height();
    Overview view;
    view.width = int(cut(ModuleImage::getAspectRatioWidth(pw, ph, navigator.width(), navigator.height())));
    view.height = int(cut(ModuleImage::getAspectRatioHeight(pw, ph, navigator.width(), navigator.height())));
    view.left = navigator.width() - view.width;
    view.top = navigator.height() - view.height;
    return view;
}

QRect outline(const Overview& view, QSizeF album, QSize canvas, qint64 offsetX, qint64 offsetY)
{
    if (album.width() <= 0 || album.height() <= 0)
        return QRect();
    const int x = int(cut(view.left + double(offsetX) / album.width() * view.width));
    const int y = int(cut(view.top + double(offsetY) / album.height() * view.height));
    const int w = int(cut(canvas.width() / album.width() * view.width + 1));
    const int h = int(cut(canvas.height() / album.height() * view.height + 1));
    return QRect(x, y, w, h);
}

qint64 panOnNavigator(qint64 offset, double album, int overviewSide, int canvas, qint64 lastPointer,
                      qint64 pointer)
{
    if (pointer != lastPointer && overviewSide > 0)
        offset = cut(album / overviewSide * double(pointer - lastPointer) + double(offset));
    return clampOffset(offset, album, canvas);
}

} // namespace PreviewGeometry
