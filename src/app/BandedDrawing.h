#pragma once
// Drawing pictures unscaled onto a large one with its rows cut into bands
// drawn side by side (app/SideBySide): a print-size group or spread is
// composed on every core instead of one. Each band paints, on the target's
// own memory, its rows of the same pictures in the same order as one painter
// drawing them in turn, so the pixels are the same on any number of cores.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QSize>

namespace BandedDrawing {

// A picture, or in place of a null one a rectangle of `fillSize` filled
// with the opaque pixel `fill` (at full opacity the same pixels as a picture
// of that one colour drawn there, without the picture).
struct Placed {
    QPoint at;
    QImage picture;
    QSize fillSize;
    QRgb fill = 0;
};

// Draws each picture (null ones without a fill are passed over) with its top
// left corner at its place, clipped to the target, composed over what is
// there at `opacity`, as QPainter::drawImage does. A 32-bit target is drawn
// in bands on its own memory: held nowhere else (its pixels are written
// where they are), and a painter open on it must not draw meanwhile. Any
// other target is drawn by one painter of its own, so none may be open on it.
void draw(QImage& target, const QList<Placed>& pictures, double opacity = 1.0);

// Draws the `from` rectangle of the source scaled into the `into` rectangle
// of the target, smoothly when the sizes differ, as one painter's drawImage
// does (the same pixels: each band's painter maps its rows as the whole
// picture's painter maps them). The target as above.
void drawScaled(QImage& target, const QImage& source, const QRectF& into, const QRectF& from);

} // namespace BandedDrawing
