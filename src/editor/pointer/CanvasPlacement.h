#pragma once
// Where the canvas paint puts the prepared spread picture: fitted into the
// canvas less 25 points each way, aspect kept, centred. The placement is what
// every pointer event converts its coordinates with.
#include <QRect>

namespace CanvasPlacement {

struct Placement {
    double W = 0;    // drawn width, canvas points
    double H = 0;    // drawn height
    double left = 0; // spreadRTLeft: may end in .5
    double top = 0;  // spreadRTTop
    // The rectangle the picture and its overlays are drawn into.
    QRect drawRect() const;
};

Placement fit(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight);

// The highlight of an inner gap (spread pixels l, t, w, h) in canvas points:
// each value divided by retina and rounded half away from zero, left and top
// after adding the placement.
QRect gapHighlight(const Placement& placement, double l, double t, double w, double h, double retina);

} // namespace CanvasPlacement
