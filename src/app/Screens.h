#pragma once
// Which screen holds a point or a window, and where the pointer lies on the
// spread shown in the editor. Screens are given as their full rectangles in
// global coordinates, in the system's order.
#include <QList>
#include <QRect>

namespace Globals {

// The first screen whose rectangle holds the point, both edges included
// (left <= x <= left + width); -1 when none does.
int ScreenIndexOfPoint(const QList<QRect>& screens, int x, int y);

// The screen that holds more than half of the window, else the one with the
// largest overlap (ties go to the screen under the window's top-left + 10
// for a document window, else to the first); -1 when no overlap or an empty
// window.
int ScreenIndex(const QRect& window, bool documentWindow, const QList<QRect>& screens);

// The pointer's position on the spread picture in device pixels, along one
// axis: (pointer - window - panel - canvas - spreadOffset) * retina, cut
// toward zero. Nothing is clamped.
int spreadMouseCoordinate(int pointer, int windowOrigin, int panelOrigin, int canvasOrigin,
                          double spreadOffset, double retina);

// The full rectangles of the screens of this computer.
QList<QRect> screenRects();

} // namespace Globals
