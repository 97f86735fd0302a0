#pragma once
// The fixed point of a handle resize, recorded at the press: the corner
// opposite the pressed handle, or for an edge handle the opposite edge's
// coordinate alone (the other stays as it was). Spread pixels.
#include <QString>

namespace PressAnchor {

struct AnchorPoint {
    qint64 x = 0;
    qint64 y = 0;
    // Whether the handle fixes that axis (a fixed side may lie off the
    // spread, at a negative coordinate).
    bool fixedX = false;
    bool fixedY = false;
};

// L, T, W, H: the group's canvas rectangle; current: the anchor point it had.
AnchorPoint forHandle(const QString& anchor, double L, double T, double W, double H, AnchorPoint current);

} // namespace PressAnchor
