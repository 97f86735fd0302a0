#pragma once
// The framing of a background image in the background dialog: the initial
// crop of the spread's shape, the pan of a drag, the zoom from the slider's
// pointer position and the slider's drawn geometry. Crops are in pixels of
// the layer's loaded picture; the sample is W × H pixels.
#include <QRect>
#include <QRectF>
#include <QSize>

namespace BackgroundCrop {

// True when the picture is relatively wider than the spread: the initial
// crop then spans the picture's full height. Equal shapes give false.
bool WidthMaxesOutFirst(double spreadWidth, double spreadHeight, QSize picture);
// The largest crop of the spread's shape that fits the picture, at its top
// left corner.
QRectF initialCrop(double spreadWidth, double spreadHeight, QSize picture);
// The crop moved by a drag of (dx, dy) sample pixels from `start`, kept
// inside the picture (far edge first, then the near edge at 0).
QRectF panned(const QRectF& start, double dx, double dy, QSizeF sample, QSize picture);
// The zoom percentage (before the layer's 10 % floor) for a pointer at x on
// the slider strip that starts at stripLeft and is `sampleWidth` wide.
double zoomForPointer(double x, double stripLeft, double sampleWidth);

struct SliderGeometry {
    QRect strip;   // the dark strip over the sample's top edge
    QRect track;   // the white track
    int fillWidth; // the part of the track drawn in the brand colour
    QRect knob;    // 14 × 14
};
// The slider for a sample of W × H centred in a canvas, at `zoomValue`.
SliderGeometry slider(QSize canvas, QSize sample, double zoomValue);

} // namespace BackgroundCrop
