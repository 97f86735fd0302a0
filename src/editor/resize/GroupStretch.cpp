// The press snapshot, the pointer stretches of edges and corners, and the
// exact-edge stretches of the snapping.
#include "editor/resize/GroupStretch.h"

#include "editor/resize/ImageRefit.h"

#include <cmath>

namespace GroupStretch {

namespace {

using ImageRefit::Request;

bool usableScale(double scale)
{
    return std::isfinite(scale) && scale > 0;
}

// A stretch needs the snapshot and a scale it can divide by.
bool ready(const ZeelGroup& group, double scale)
{
    return group.mousedownZG && usableScale(scale);
}

Request widthChange(const ZeelGroup& group, double scale, bool live)
{
    Request r;
    r.dW = group.width() - group.mousedownZG->width();
    r.liveHeight = live;
    r.scale = scale;
    return r;
}

// live: the second half of a two-axis step, whose crops start from the width
// refit of the group's present width.
Request heightChange(const ZeelGroup& group, double scale, bool live)
{
    Request r;
    r.dH = group.height() - group.mousedownZG->height();
    if (live)
        r.widthReference = group.width() - group.mousedownZG->width();
    r.scale = scale;
    return r;
}

bool bothFixed(const ZeelGroup& group)
{
    return group.hasResizeAnchorX && group.hasResizeAnchorY;
}

} // namespace

void setMouseDown(ZeelGroup& group)
{
    group.clonePictures = true;
    ZeelGroupPtr snapshot = ZeelGroup::create(&group);
    group.clonePictures = false;
    snapshot->runtimeRight = group.runTimeLeft() + group.runTimeWidth();
    snapshot->runtimeBottom = group.runTimeTop() + group.runTimeHeight();
    if (snapshot->baseLayer && group.baseLayer) {
        const auto& live = group.baseLayer->sublayers;
        auto& copies = snapshot->baseLayer->sublayers;
        for (qint64 i = 0; i < copies.size() && i < live.size(); ++i) {
            if (!copies[i] || !live[i])
                continue;
            copies[i]->setPwithoutshanking(live[i]->origPicture());
            copies[i]->hasChanged = true;
        }
    }
    group.mousedownZG = snapshot;
    snapshot->getOutputSizes(true);
}

void stretchRight(ZeelGroup& group, qint64 x, double scale)
{
    if (!group.hasResizeAnchorX || !ready(group, scale))
        return;
    const double extent = double(x - group.currentResizeAnchorX);
    if (extent / scale < kMinimumSize)
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setRunTimeWidth(extent);
    group.setWidth(group.runTimeWidth() / scale);
    if (ImageRefit::applyOrRestore(group, before, widthChange(group, scale, false)))
        group.shouldSetDimensions = false;
}

void stretchLeft(ZeelGroup& group, qint64 x, double scale, double width)
{
    if (!group.hasResizeAnchorX || !ready(group, scale))
        return;
    const double extent = double(group.currentResizeAnchorX - x);
    if (extent / scale < kMinimumSize || (width != 0 && width < kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setRunTimeWidth(extent);
    group.setWidth(group.runTimeWidth() / scale);
    group.left = double(x) / scale;
    ImageRefit::applyOrRestore(group, before, widthChange(group, scale, false));
}

void stretchBottom(ZeelGroup& group, qint64 y, double scale, bool corner)
{
    if (!group.hasResizeAnchorY || !ready(group, scale))
        return;
    const double extent = double(y - group.currentResizeAnchorY);
    if (extent / scale < kMinimumSize)
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setRunTimeHeight(extent);
    group.setHeight(group.runTimeHeight() / scale);
    group.setDrawMaxVert(false);
    ImageRefit::applyOrRestore(group, before, heightChange(group, scale, corner));
}

void stretchTop(ZeelGroup& group, qint64 y, double scale, bool corner, double fixedHeight)
{
    if (!group.hasResizeAnchorY || !ready(group, scale))
        return;
    const double newTop = double(y) / scale;
    const double newHeight = fixedHeight != 0 ? fixedHeight : group.mousedownZG->Bottom() - newTop;
    if (!(newHeight >= kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.top = newTop;
    group.setHeight(newHeight);
    group.setDrawMaxVert(false);
    ImageRefit::applyOrRestore(group, before, heightChange(group, scale, corner));
}

void stretchLeftTop(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchLeft(group, x, scale, 0.0);
    stretchTop(group, y, scale, true, 0.0);
}

void stretchRightTop(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchRight(group, x, scale);
    stretchTop(group, y, scale, true, 0.0);
}

void stretchLeftBottom(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchLeft(group, x, scale, 0.0);
    stretchBottom(group, y, scale, true);
}

void stretchRightBottom(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!bothFixed(group))
        return;
    stretchRight(group, x, scale);
    stretchBottom(group, y, scale, true);
}

void stretchBottom2(ZeelGroup& group, qint64 x, qint64 y, double scale)
{
    if (!group.hasResizeAnchorX || !ready(group, scale))
        return;
    const double width = double(x - group.currentResizeAnchorX);
    if (width / scale >= kMinimumSize) {
        const ImageRefit::Box before = ImageRefit::boxOf(group);
        group.setRunTimeWidth(width);
        group.setWidth(group.runTimeWidth() / scale);
        Request r = widthChange(group, scale, false);
        r.missing = ImageRefit::Missing::Fail;
        if (ImageRefit::applyOrRestore(group, before, r))
            group.shouldSetDimensions = false;
    }
    if (!group.hasResizeAnchorY)
        return;
    const double height = double(y - group.currentResizeAnchorY);
    if (height / scale < kMinimumSize)
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setRunTimeHeight(height);
    group.setHeight(group.runTimeHeight() / scale);
    group.setDrawMaxVert(false);
    Request r = heightChange(group, scale, true);
    r.missing = ImageRefit::Missing::Fail;
    ImageRefit::applyOrRestore(group, before, r);
}

void stretchLeftReal(ZeelGroup& group, double newLeft, double scale, bool live)
{
    if (!group.hasResizeAnchorX || !ready(group, scale))
        return;
    const double width = group.mousedownZG->Right() - newLeft;
    if (!(width >= kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setWidth(width);
    group.left = newLeft;
    ImageRefit::applyOrRestore(group, before, widthChange(group, scale, live));
}

void stretchRightreal(ZeelGroup& group, double newWidth, double scale, bool live)
{
    if (!ready(group, scale) || !(newWidth >= kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setWidth(newWidth);
    ImageRefit::applyOrRestore(group, before, widthChange(group, scale, live));
}

void stretchBottomreal(ZeelGroup& group, double newHeight, double scale, bool live)
{
    if (!ready(group, scale) || !(newHeight >= kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setHeight(newHeight);
    group.setDrawMaxVert(false);
    ImageRefit::applyOrRestore(group, before, heightChange(group, scale, live));
}

void stretchTopReal(ZeelGroup& group, double newTop, double scale, bool live)
{
    if (!ready(group, scale))
        return;
    const double height = group.mousedownZG->Bottom() - newTop;
    if (!(height >= kMinimumSize))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setHeight(height);
    group.top = newTop;
    group.setDrawMaxVert(false);
    ImageRefit::applyOrRestore(group, before, heightChange(group, scale, live));
}

} // namespace GroupStretch
