// Fitting a group to a whole box in one step (the paste-dimension and fill
// commands), and fitting it to the album again after the album's size
// changed.
#include "editor/resize/GroupStretch.h"

#include "editor/resize/ImageRefit.h"

#include <algorithm>
#include <cmath>

namespace GroupStretch {

namespace {

bool usable(double v)
{
    return std::isfinite(v) && v > 0;
}

// Both axes at once: each image's width half, then its height half starting
// from it. A group that lost images since the snapshot fails once the images
// before the gap are written.
ImageRefit::Request boxRequest(double dW, double dH, double scale)
{
    ImageRefit::Request r;
    r.dW = dW;
    r.dH = dH;
    r.scale = scale;
    r.missing = ImageRefit::Missing::Fail;
    return r;
}

} // namespace

void stretchGeneric(ZeelGroup& group, double scale, double left, double top, double width, double height)
{
    if (!group.mousedownZG || !usable(scale) || !usable(width) || !usable(height) || !std::isfinite(left)
        || !std::isfinite(top))
        return;
    const double dW = width - group.width();
    const double dH = height - group.height();
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.left = left;
    group.top = top;
    group.setHeight(height);
    group.setWidth(width);
    group.setRunTimeWidth(width * scale);
    group.setRunTimeHeight(height * scale);
    if (!ImageRefit::applyOrRestore(group, before, boxRequest(dW, dH, scale)))
        return;
    group.shouldSetDimensions = false;
    group.persistMaxPage = false;
    group.persistMaxSpread = false;
}

void stretchPageSpread(ZeelGroup& group, double scale, double left, double width, double height)
{
    if (!group.mousedownZG || !usable(scale) || !usable(width) || !usable(height) || !std::isfinite(left))
        return;
    const ImageRefit::Box before = ImageRefit::boxOf(group);
    group.setWidth(width);
    const double dW = width - group.mousedownZG->width();
    group.left = left;
    group.top = 0;
    group.setHeight(height);
    const double dH = height - group.mousedownZG->height();
    if (ImageRefit::applyOrRestore(group, before, boxRequest(dW, dH, scale)))
        group.shouldSetDimensions = false;
}

void RepairAfterResize(ZeelGroup& group, double spreadWidth, double spreadHeight, double k)
{
    if (!(spreadWidth > 0) || !(spreadHeight > 0))
        return;
    // Without a spread on the canvas there is no scale to fit a bleeding
    // group by; it is narrowed like any other and keeps its bleed mark.
    const bool refit = usable(k);
    const auto fitTo = [&](double left, double width) {
        group.persistMaxSpread = false;
        group.persistMaxPage = false;
        setMouseDown(group);
        stretchPageSpread(group, k, left, width, spreadHeight);
    };
    if (group.persistbleedspread && refit) {
        fitTo(0, spreadWidth);
        group.persistbleedspread = false;
    } else if (group.persistbleedpageleft && refit) {
        fitTo(0, spreadWidth / 2);
        group.shouldCenterToSpreadAfterPositioning = false;
        group.shouldCenterAfterPositioning = true;
        group.persistbleedpageleft = false;
    } else if (group.persistbleedpageright && refit) {
        fitTo(spreadWidth / 2, spreadWidth / 2);
        group.shouldCenterToSpreadAfterPositioning = false;
        group.shouldCenterAfterPositioning = true;
        group.persistbleedpageright = false;
    } else {
        if (group.persistMaxPage)
            group.setWidth(spreadWidth / 2);
        else if (group.persistMaxSpread)
            group.setWidth(spreadWidth);
        else
            group.setWidth(std::min(group.width(), spreadWidth));
        group.SetWidthAndCheckZGHeightBounds(100, spreadHeight);
        group.FixLeftAndTopBounds(spreadWidth, spreadHeight);
    }
}

} // namespace GroupStretch
