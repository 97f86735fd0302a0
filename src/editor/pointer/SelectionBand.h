#pragma once
// The rubber band of the canvas, held in spread points: (x1, y1) is the press
// point, (l, t, w, h) the rectangle spanning it and the pointer, w and h never
// negative. Written as templates over the band record so that the spread
// model's selection rectangle and a plain test record both fit.
#include "editor/pointer/CanvasCoordinates.h"

#include <QRect>
#include <cmath>

namespace SelectionBand {

// A new band at the press point X, Y (spread pixels), of no size.
template <class Band>
void start(Band& band, qint64 X, qint64 Y, double retina)
{
    band.x1 = band.l = CanvasCoordinates::toSpreadPoint(X, retina);
    band.y1 = band.t = CanvasCoordinates::toSpreadPoint(Y, retina);
    band.w = 0;
    band.h = 0;
}

// Stretches the band from its anchor to the pointer X, Y (spread pixels).
template <class Band>
void grow(Band& band, qint64 X, qint64 Y, double retina)
{
    const qint64 px = CanvasCoordinates::toSpreadPoint(X, retina);
    const qint64 py = CanvasCoordinates::toSpreadPoint(Y, retina);
    if (px < band.x1) {
        band.w = band.x1 - px;
        band.l = px;
    } else {
        band.w = px - band.x1;
        band.l = band.x1;
    }
    if (py < band.y1) {
        band.h = band.y1 - py;
        band.t = py;
    } else {
        band.h = py - band.y1;
        band.t = band.y1;
    }
}

// Where the paint draws the band, in canvas points.
template <class Band>
QRect canvasRect(const Band& band, double spreadRTLeft, double spreadRTTop)
{
    return QRect(int(std::trunc(spreadRTLeft + double(band.l))), int(std::trunc(spreadRTTop + double(band.t))),
                 int(band.w), int(band.h));
}

} // namespace SelectionBand
