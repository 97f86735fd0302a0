#pragma once
// The arithmetic of the sharpening preview's comparison canvas and its
// navigator, apart from the widgets: where the fitted picture lies, how far
// the divider may go, and how a drag pans the 100 % view. Sizes of the canvas
// and the navigator are in points, the album and the 100 % offsets in output
// pixels.
#include <QRect>
#include <QSize>
#include <QtGlobal>

namespace PreviewGeometry {

// The picture rectangle of a paint: the whole canvas in the 100 % view;
// otherwise the unsharpened rendering (`picture` pixels) fitted into the
// canvas at its aspect ratio and centred.
QRect pictureRect(bool at100, QSize canvas, QSize picture);

// The divider's bounds while it is dragged: the canvas's edges in the 100 %
// view, else the fitted picture's (`pictureWidth` pixels at `retina` device
// pixels per point).
struct Bounds {
    qint64 left = 0;
    qint64 right = 0;
};
Bounds dividerBounds(bool at100, int canvasWidth, int pictureWidth, double retina);

// A 100 % offset kept inside the album: at least 0, at most
// max(0, album - canvas).
qint64 clampOffset(qint64 offset, double album, int canvas);

// One pan step on the comparison canvas: the view moves against the
// pointer, scaled so that a drag across the whole canvas crosses the whole
// album; clamped.
qint64 panOnCanvas(qint64 offset, double album, int canvas, qint64 lastPointer, qint64 pointer);

// Where the overview sits in the navigator: the unsharpened rendering's
// shape fitted in, flush with the bottom-right corner.
struct Overview {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
};
Overview overview(QSize picture, QSize navigator);

// The outline of the part the 100 % view shows, in navigator points.
QRect outline(const Overview& view, QSizeF album, QSize canvas, qint64 offsetX, qint64 offsetY);

// One pan step on the navigator: the view follows the pointer at the
// overview's scale; clamped.
qint64 panOnNavigator(qint64 offset, double album, int overviewSide, int canvas, qint64 lastPointer,
                      qint64 pointer);

} // namespace PreviewGeometry
