#include "model/GroupMaximise.h"

#include "model/ZeelGroup.h"

namespace GroupMaximise {

namespace {
constexpr double kLeastHeight = 100;
}

void toSpread(ZeelGroup& group, const OpenAlbum::Size& album)
{
    group.setWidth(album.width);
    group.SetWidthAndCheckZGHeightBounds(kLeastHeight, album.height);
    group.shouldCenterToSpreadAfterPositioning = true;
    group.persistMaxSpread = true;
    group.shouldCenterAfterPositioning = false;
    group.persistMaxPage = false;
}

void toPage(ZeelGroup& group, const OpenAlbum::Size& album)
{
    group.setWidth(album.width / 2);
    group.SetWidthAndCheckZGHeightBounds(kLeastHeight, album.height);
    group.shouldCenterAfterPositioning = true;
    group.persistMaxPage = true;
    group.shouldCenterToSpreadAfterPositioning = false;
    group.persistMaxSpread = false;
}

} // namespace GroupMaximise
