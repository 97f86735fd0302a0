#pragma once
// Where a small window goes when nothing else places it: centred on the
// window it was opened from (the main window), kept inside the available
// area of that window's screen, so it never opens in a corner of the screen
// away from the work.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace WindowCentring {
// Top-left corner of a frame of the given size centred on `over` and moved
// inside `area`; a frame larger than the area keeps its top-left corner on
// the area's. An empty area does not constrain.
QPoint centredOn(const QRect& over, const QSize& frame, const QRect& area);
// Moves the top-level `window` so that its frame is centred on `over`'s.
// Does nothing when either is missing.
void centreOn(QWidget* window, const QWidget* over);
// Top-left corner of the client area (what QWidget::setGeometry places) of
// a window of `client` size inside the window manager's `frame` margins
// (title bar, borders), placed so that the whole frame is centred across
// `over`, its top at `top` (so what lies above it in `over` stays in sight),
// and moved inside `area` as centredOn does: on a screen too low for it the
// frame rises over `top`.
QPoint centredBelow(const QRect& over, int top, const QSize& client, const QMargins& frame, const QRect& area);
// Moves the top-level `window` centred across `below`'s window, its frame
// (title bar included) starting under `below`'s bottom edge (a header that
// stays in sight). Until the window manager has framed `window`, the frame
// of `below`'s window stands in for its own; once the real frame is known
// after showing, a different one places the window again, once.
void placeBelow(QWidget* window, const QWidget* below);
} // namespace WindowCentring
