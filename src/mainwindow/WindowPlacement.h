#pragma once
// Where the main window stands at start-up: the stored size, raised to at
// least 1280 x 768, against the available area of the main screen. A size
// that comes within 45 pixels of the area both ways is maximised; otherwise
// it is clamped to the area (25 pixels kept free below its top) and centred,
// pushed down by 25 pixels.
#include <QRect>

struct WindowPlacement {
    bool maximised = false;
    QRect frame; // left, top, width, height; empty when maximised
};

WindowPlacement placeMainWindow(int storedWidth, int storedHeight, const QRect& available);
