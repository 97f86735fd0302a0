#include "editor/resize/ResizeDispatch.h"

#include <algorithm>
#include <cmath>

namespace ResizeDispatch {

StretchCall cornerOrEdge(const QString& anchor, double x, double y, double spreadWidth, double spreadHeight)
{
    x = std::clamp(x, 0.0, std::max(0.0, spreadWidth));
    y = std::clamp(y, 0.0, std::max(0.0, spreadHeight));
    StretchCall call{Stretch::None, static_cast<qint64>(std::trunc(x)), static_cast<qint64>(std::trunc(y))};
    if (anchor == QLatin1String("TopLeft"))
        call.stretch = Stretch::LeftTop;
    else if (anchor == QLatin1String("TopRight"))
        call.stretch = Stretch::RightTop;
    else if (anchor == QLatin1String("BottomLeft"))
        call.stretch = Stretch::LeftBottom;
    else if (anchor == QLatin1String("BottomRight"))
        call.stretch = Stretch::RightBottom;
    else if (anchor == QLatin1String("RightCenter"))
        call.stretch = Stretch::Right;
    else if (anchor == QLatin1String("BottomCenter"))
        call.stretch = Stretch::Bottom;
    else if (anchor == QLatin1String("TopCenter"))
        call.stretch = Stretch::Top;
    else if (anchor == QLatin1String("LeftCenter"))
        call.stretch = Stretch::Left;
    return call;
}

CornerWidth shiftCornerWidth(const QString& anchor, double x, qint64 anchorX, double runTimeLeft,
                             double spreadWidth, double scale, double albumWidth)
{
    CornerWidth result;
    if (anchor == QLatin1String("TopLeft") || anchor == QLatin1String("BottomLeft")) {
        result.canvasWidth = std::min(double(anchorX) - x, double(anchorX));
    } else if (anchor == QLatin1String("TopRight") || anchor == QLatin1String("BottomRight")) {
        result.canvasWidth = std::min(x - runTimeLeft, spreadWidth - runTimeLeft);
    } else {
        return result;
    }
    if (scale <= 0)
        return result;
    result.applies = true;
    result.albumWidth = std::max(std::min(result.canvasWidth / scale, albumWidth), kMinimumSize);
    return result;
}

} // namespace ResizeDispatch
