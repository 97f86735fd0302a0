#include "editor/pointer/PressAnchor.h"

#include <cmath>

namespace PressAnchor {

namespace {
qint64 cut(double v)
{
    return static_cast<qint64>(std::trunc(v));
}
} // namespace

AnchorPoint forHandle(const QString& anchor, double L, double T, double W, double H, AnchorPoint current)
{
    AnchorPoint p = current;
    const bool left = anchor == QLatin1String("TopLeft") || anchor == QLatin1String("BottomLeft")
        || anchor == QLatin1String("LeftCenter");
    const bool right = anchor == QLatin1String("TopRight") || anchor == QLatin1String("BottomRight")
        || anchor == QLatin1String("RightCenter");
    const bool top = anchor == QLatin1String("TopLeft") || anchor == QLatin1String("TopRight")
        || anchor == QLatin1String("TopCenter");
    const bool bottom = anchor == QLatin1String("BottomLeft") || anchor == QLatin1String("BottomRight")
        || anchor == QLatin1String("BottomCenter");
    if (left)
        p.x = cut(L + W);
    if (right)
        p.x = cut(L);
    if (top)
        p.y = cut(T + H);
    if (bottom)
        p.y = cut(T);
    p.fixedX = left || right;
    p.fixedY = top || bottom;
    return p;
}

} // namespace PressAnchor
