#pragma once
// Where a point of the screen lies on the spread that a main window's
// editor shows, in device pixels from the spread picture's top-left corner:
// -1 when there is no window, no editor or no spread in it.
#include <QPoint>

class WindowMain;

namespace Globals {
int spreadMouseX(const WindowMain* window, const QPoint& globalPointer);
int spreadMouseY(const WindowMain* window, const QPoint& globalPointer);
} // namespace Globals
