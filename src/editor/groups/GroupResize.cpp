#include "editor/groups/GroupResize.h"

#include <algorithm>

namespace GroupEditing {

DesignFrame fitToDesign(const DesignFrame& before, double ratio, double albumWidth, double albumHeight)
{
    const double largest = std::max({before.height, before.width, before.oldWidth});
    const double centreX = before.left + before.width / 2;
    const double centreY = before.top + before.height / 2;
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

    const DesignFrame after = fitToDesign(before, base->Width / base->Height, albumWidth, albumHeight);
    group.setWidth(after.width);
    group.setHeight(after.height);
    group.oldWidth = after.oldWidth;
    group.left = after.left;
    group.top = after.top;
    return true;
}

} // namespace GroupEditing
