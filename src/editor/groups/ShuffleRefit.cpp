#include "editor/groups/ShuffleRefit.h"

namespace GroupEditing {

void refitInPlace(ZeelGroup& group, double albumHeight)
{
    if (group.isCentered())
        group.shouldCenterAfterPositioning = true;
    group.SetWidthAndCheckZGHeightBounds(kShuffleMinimumHeight, albumHeight);
}

void refitAboutCentre(ZeelGroup& group, double albumWidth, double albumHeight)
{
    const double cx = group.left + group.width() / 2.0;
    const double cy = group.top + group.height() / 2.0;
    refitInPlace(group, albumHeight);
    group.left = cx - group.width() / 2.0;
    group.top = cy - group.height() / 2.0;
    if (group.left < 0)
        group.left = 0;
    else if (group.left > albumWidth - group.width())
        group.left = albumWidth - group.width();
    if (group.top < 0)
        group.top = 0;
    else if (group.top > albumHeight - group.height())
        group.top = albumHeight - group.height();
}

} // namespace GroupEditing
