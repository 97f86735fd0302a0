#include "editor/groups/GroupResize.h"

#include "model/GroupLayoutBridge.h"

#include <algorithm>

namespace GroupEditing {

DesignFrame fitToDesign(const DesignFrame& before, double ratio, double albumWidth, double albumHeight)
{
    const double largest = std::max({before.height, before.width, before.oldWidth});
    DesignFrame after = before;
    if (ratio > 1) {
        after.width = std::min(albumWidth, largest);
        after.height = after.width / ratio;
        if (after.height > albumHeight) {
            after.height = albumHeight;
            after.width = after.height * ratio;
        }
    } else {
        after.height = std::min(albumHeight, largest);
        after.width = after.height * ratio;
        if (after.width > albumWidth) {
            after.width = albumWidth;
            after.height = after.width / ratio;
        }
    }
    after.oldWidth = std::max({before.oldWidth, before.width, after.width});
    return keptOnAlbum(before, after, albumWidth, albumHeight);
}

DesignFrame keptOnAlbum(const DesignFrame& before, const DesignFrame& sized, double albumWidth, double albumHeight)
{
    const double centreX = before.left + before.width / 2;
    const double centreY = before.top + before.height / 2;
    DesignFrame after = sized;
    after.left = centreX - after.width / 2;
    after.top = centreY - after.height / 2;
    if (after.left < 0)
        after.left = 0;
    else if (after.left > albumWidth - after.width)
        after.left = albumWidth - after.width;
    if (after.top < 0)
        after.top = 0;
    else if (after.top > albumHeight - after.height)
        after.top = albumHeight - after.height;
    return after;
}

bool resizeToDesign(ZeelGroup& group, double albumWidth, double albumHeight)
{
    // From the design alone (each photo at its crop's shape, its size from
    // its header): a photo whose picture has not come yet is not decoded
    // here, and the design is the same whenever the pictures come.
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    if (group.isCentered())
        group.shouldCenterAfterPositioning = true;
    if (group.isCenteredToSpread())
        group.shouldCenterToSpreadAfterPositioning = true;
    const DesignFrame before{group.left, group.top, group.width(), group.height(), group.oldWidth};
    group.loadFullsizeTemplate();
    if (group.t)
        group.t->maxWidth = std::max({before.height, before.width, before.oldWidth});
    const LayerPtr base = group.getOutputSizes(false);
    if (!base || base->Height <= 0)
        return false;

    const DesignFrame fitted = fitToDesign(before, base->Width / base->Height, albumWidth, albumHeight);
    // Laid out anew at the width the arrangement's shape gives it: its
    // margins and whole-pixel cells keep their size at any width, so the
    // arrangement scaled to that width would not hold with its crops. Its
    // height is the one the crops give there, held to the album's.
    group.setDrawMaxVert(false);
    group.setWidth(fitted.width);
    group.SetWidthAndCheckZGHeightBounds(0, albumHeight);
    group.setDrawMaxVert(false);
    DesignFrame laidOut = fitted;
    laidOut.width = group.width();
    laidOut.height = group.height();
    const DesignFrame after = keptOnAlbum(before, laidOut, albumWidth, albumHeight);
    group.oldWidth = std::max(fitted.oldWidth, after.width);
    group.left = after.left;
    group.top = after.top;
    return true;
}

} // namespace GroupEditing
