#include "editor/groups/GroupResize.h"

#include <algorithm>

namespace GroupEditing {

bool resizeToDesign(ZeelGroup& group, double albumWidth, double albumHeight)
{
    if (group.isCentered())
        group.shouldCenterAfterPositioning = true;
    if (group.isCenteredToSpread())
        group.shouldCenterToSpreadAfterPositioning = true;
    const double largest = std::max({group.height(), group.width(), group.oldWidth});
    const double centreX = group.left + group.width() / 2;
    const double centreY = group.top + group.height() / 2;
    group.loadFullsizeTemplate();
    if (group.t)
        group.t->maxWidth = largest;
    const LayerPtr base = group.getOutputSizes(false);
    if (!base || base->Height <= 0)
        return false;

    const double ratio = base->Width / base->Height;
    double width = 0;
    double height = 0;
    if (ratio > 1) {
        width = std::min(albumWidth, largest);
        height = width / ratio;
        if (height > albumHeight) {
            height = albumHeight;
            width = height * ratio;
        }
    } else {
        height = std::min(albumHeight, largest);
        width = height * ratio;
        if (width > albumWidth) {
            width = albumWidth;
            height = width / ratio;
        }
    }
    group.setWidth(width);
    group.setHeight(height);
    if (width > group.oldWidth)
        group.oldWidth = width;

    group.left = centreX - width / 2;
    group.top = centreY - height / 2;
    if (group.left < 0)
        group.left = 0;
    else if (group.left > albumWidth - width)
        group.left = albumWidth - width;
    if (group.top < 0)
        group.top = 0;
    else if (group.top > albumHeight - height)
        group.top = albumHeight - height;
    return true;
}

} // namespace GroupEditing
