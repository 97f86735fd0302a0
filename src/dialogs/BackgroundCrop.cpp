#include "dialogs/BackgroundCrop.h"

#include <algorithm>
#include <cmath>

namespace BackgroundCrop {

bool WidthMaxesOutFirst(double spreadWidth, double spreadHeight, QSize picture)
{
    return !(spreadWidth / spreadHeight >= double(picture.width()) / double(picture.height()));
}

QRectF initialCrop(double spreadWidth, double spreadHeight, QSize picture)
{
    const double ratio = spreadWidth / spreadHeight;
    if (WidthMaxesOutFirst(spreadWidth, spreadHeight, picture)) {
        const double h = picture.height();
        return QRectF(0, 0, h * ratio, h);
    }
    const double w = picture.width();
    return QRectF(0, 0, w, w / ratio);
}

QRectF panned(const QRectF& start, double dx, double dy, QSizeF sample, QSize picture)
{
    const double sx = sample.width() / start.width();
    const double sy = sample.height() / start.height();
    double left = start.left() - dx / sx;
    double top = start.top() - dy / sy;
    if (start.width() + left > picture.width())
        left = picture.width() - start.width();
    if (start.height() + top > picture.height())
        top = picture.height() - start.height();
    left = std::max(0.0, left);
    top = std::max(0.0, top);
    return QRectF(left, top, start.width(), start.height());
}

double zoomForPointer(double x, double stripLeft, double sampleWidth)
{
    const double half = sampleWidth / 2;
    const double trackStart = stripLeft + (sampleWidth - half) / 2;
    const double f = std::clamp((x - trackStart) / half, 0.0, 1.0);
    return (1 - f) * 100;
}

SliderGeometry slider(QSize canvas, QSize sample, double zoomValue)
{
    SliderGeometry g;
    const int W = sample.width();
    g.strip = QRect(int((canvas.width() - W) / 2.0), int((canvas.height() - sample.height()) / 2.0), W, 20);
    const int T = int(W / 2.0);
    const double f = 1 - zoomValue / 100;
    const int trackLeft = g.strip.left() + int((g.strip.width() - T) / 2.0);
    g.track = QRect(trackLeft, g.strip.top() + int((20 - 2) / 2.0), T, 2);
    g.fillWidth = int(std::ceil(T * f));
    const int knobLeft = int(trackLeft + T * f);
    g.knob = QRect(knobLeft, g.strip.top() + int((20 - 14) / 2.0), 14, 14);
    return g;
}

} // namespace BackgroundCrop
