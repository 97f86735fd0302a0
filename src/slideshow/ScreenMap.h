#pragma once
// The display chooser's map as pure arithmetic: where each display is drawn
// in the chooser's picture, and which drawn display a pointer lies on.
#include "slideshow/ZSScreen.h"

#include <QList>
#include <QRect>
#include <QSize>

namespace ScreenMap {

// The picture's pixel size for a canvas of `canvas` points at `retina`:
// each side multiplied and cut toward zero.
QSize pictureSize(QSize canvas, double retina);

// One record per display (rectangles in the system's order), sorted from
// the leftmost to the rightmost (equal lefts keep the system's order), with
// the drawn rectangles filled in. The scale follows the canvas width and the
// horizontal extent alone (50 points of room per display and 50 more), the
// map is centred in the picture, and every display after the first is moved
// right by the horizontal margin divided by the retina. Stacked displays can
// therefore overflow the picture; the rectangles are kept as computed.
// Empty for fewer than two displays.
QList<ZSScreenRef> layout(const QList<QRect>& displays, QSize canvas, double retina);

// A pointer position in canvas points as picture pixels (cut toward zero).
int toPixels(int points, double retina);

// The first record whose drawn rectangle strictly holds the pixel (its first
// column and row and those just past it are outside); null when none.
ZSScreenRef hit(const QList<ZSScreenRef>& screens, int px, int py);

} // namespace ScreenMap
