#pragma once
// Where a gallery dialog goes: centred in the available area of the screen
// that holds the gallery window, each offset cut toward zero. Screens are
// given as their full rectangles (to find the screen) and their available
// areas (to centre in), in the system's order.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace DialogPlacement {
// The dialog's top-left corner. With no screen holding the window, the
// first screen; with no screens at all, the origin.
QPoint centred(const QRect& galleryWindow, const QSize& dialog, const QList<QRect>& screens,
               const QList<QRect>& availableAreas);
// The same with this computer's screens.
QPoint centredOnScreens(const QRect& galleryWindow, const QSize& dialog);
} // namespace DialogPlacement
