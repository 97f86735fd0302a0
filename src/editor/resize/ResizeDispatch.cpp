#include "editor/resize/ResizeDispatch.h"

#include "editor/resize/GroupStretch.h"

#include <algorithm>
#include <cmath>

namespace ResizeDispatch {

namespace {
// Handle names compare without regard to case, as every name does.
bool is(const QString& anchor, const char* name)
{
    return anchor.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
} // namespace

StretchCall cornerOrEdge(const QString& anchor, double x, double y, double spreadWidth, double spreadHeight)
{
    x = std::clamp(x, 0.0, std::max(0.0, spreadWidth));
    y = std::clamp(y, 0.0, std::max(0.0, spreadHeight));
    StretchCall call{Stretch::None, static_cast<qint64>(std::trunc(x)), static_cast<qint64>(std::trunc(y))};
    if (is(anchor, "TopLeft"))
        call.stretch = Stretch::LeftTop;
    else if (is(anchor, "TopRight"))
        call.stretch = Stretch::RightTop;
    else if (is(anchor, "BottomLeft"))
        call.stretch = Stretch::LeftBottom;
    else if (is(anchor, "BottomRight"))
        call.stretch = Stretch::RightBottom;
    else if (is(anchor, "RightCenter"))
        call.stretch = Stretch::Right;
    else if (is(anchor, "BottomCenter"))
        call.stretch = Stretch::Bottom;
    else if (is(anchor, "TopCenter"))
        call.stretch = Stretch::Top;
    else if (is(anchor, "LeftCenter"))
        call.stretch = Stretch::Left;
    return call;
}

CornerWidth shiftCornerWidth(const QString& anchor, double x, qint64 anchorX, double runTimeLeft,
                             double spreadWidth, double scale, double albumWidth)
{
    CornerWidth result;
    if (is(anchor, "TopLeft") || is(anchor, "BottomLeft")) {
        result.canvasWidth = std::min(double(anchorX) - x, double(anchorX));
    } else if (is(anchor, "TopRight") || is(anchor, "BottomRight")) {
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

void adjustZGSizeFromCornerOREdge(ZeelGroup& group, qint64 x, qint64 y, double scale, double spreadWidth,
                                  double spreadHeight)
{
    const StretchCall call = cornerOrEdge(group.currentResizeAnchor, double(x), double(y), spreadWidth, spreadHeight);
    switch (call.stretch) {
    case Stretch::LeftTop:
        return GroupStretch::stretchLeftTop(group, call.x, call.y, scale);
    case Stretch::RightTop:
        return GroupStretch::stretchRightTop(group, call.x, call.y, scale);
    case Stretch::LeftBottom:
        return GroupStretch::stretchLeftBottom(group, call.x, call.y, scale);
    case Stretch::RightBottom:
        return GroupStretch::stretchRightBottom(group, call.x, call.y, scale);
    case Stretch::Right:
        return GroupStretch::stretchRight(group, call.x, scale);
    case Stretch::Bottom:
        return GroupStretch::stretchBottom(group, call.y, scale, false);
    case Stretch::Top:
        return GroupStretch::stretchTop(group, call.y, scale, false, 0.0);
    case Stretch::Left:
        return GroupStretch::stretchLeft(group, call.x, scale, 0.0);
    case Stretch::None:
        return;
    }
}

void adjustZGSizeFromCorner(ZeelGroup& group, qint64 x, double scale, double spreadWidth, double albumWidth,
                            double albumHeight)
{
    const QString& anchor = group.currentResizeAnchor;
    const bool leftCorner = is(anchor, "TopLeft") || is(anchor, "BottomLeft");
    const bool topCorner = is(anchor, "TopLeft") || is(anchor, "TopRight");
    const CornerWidth corner = shiftCornerWidth(anchor, double(x), group.currentResizeAnchorX, group.runTimeLeft(),
                                                spreadWidth, scale, albumWidth);
    if (corner.applies) {
        const double right = group.Right();
        const double bottom = group.Bottom();
        group.setRunTimeWidth(corner.canvasWidth);
        group.setWidth(std::max(std::min(albumWidth, group.runTimeWidth() / scale), kMinimumSize));
        group.SetWidthAndCheckZGHeightBounds(kMinimumSize, topCorner ? bottom : albumHeight - group.top);
        if (leftCorner)
            group.left = right - group.width();
        if (topCorner)
            group.top = bottom - group.height();
    }
    group.shouldSetDimensions = false;
}

} // namespace ResizeDispatch
