#pragma once
// Coordinate spaces of the design canvas. Pointer events arrive in canvas
// points; every hit test and stored gesture position is in spread pixels
// (device pixels from the top-left corner of the spread picture that the last
// paint placed); the rubber band and image toolbars use spread points (spread
// pixels divided by the display scale).
#include <QtGlobal>

namespace CanvasCoordinates {

struct SpreadPixel {
    qint64 X = 0;
    qint64 Y = 0;
};

// trunc((canvas − spreadOrigin) × retina): the offset is taken first, then
// scaled, then cut toward zero (−0.9 gives 0, never −1).
qint64 toSpreadPixel(double canvas, double spreadOrigin, double retina);

// Both axes of a pointer position, with the placement of the last paint.
SpreadPixel toSpreadPixels(int x, int y, double spreadRTLeft, double spreadRTTop, double retina);

// A spread pixel as a spread point: trunc(pixel / retina).
qint64 toSpreadPoint(qint64 pixel, double retina);

} // namespace CanvasCoordinates
