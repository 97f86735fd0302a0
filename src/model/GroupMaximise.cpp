#include "model/GroupMaximise.h"

#include "model/ZeelGroup.h"

#include <cmath>

namespace GroupMaximise {

namespace {
constexpr double kLeastHeight = 100;
// How near its target size a group kept maximised already counts as there.
constexpr double kThereWithin = 0.5;

// The group laid out at the width, its height held between the least
// height and the page's. A group that stands at the size this gives, to
// within half a pixel, keeps its own: fitted again at every redraw, a
// layout worked out to other whole pixels (the canvas's, the print's) would
// move it by that fraction each time.
void fitTo(ZeelGroup& group, double width, const OpenAlbum::Size& album)
{
    const double oldWidth = group.width();
    const double oldHeight = group.height();
    const bool oldMaxVert = group.drawMaxVert();
    group.setWidth(width);
    group.SetWidthAndCheckZGHeightBounds(kLeastHeight, album.height);
    if (std::abs(group.width() - oldWidth) <= kThereWithin && std::abs(group.height() - oldHeight) <= kThereWithin) {
        group.setWidth(oldWidth);
        group.setHeight(oldHeight);
        group.setDrawMaxVert(oldMaxVert);
    }
}
} // namespace

void toSpread(ZeelGroup& group, const OpenAlbum::Size& album)
{
    fitTo(group, album.width, album);
    group.shouldCenterToSpreadAfterPositioning = true;
    group.persistMaxSpread = true;
    group.shouldCenterAfterPositioning = false;
    group.persistMaxPage = false;
}

void toPage(ZeelGroup& group, const OpenAlbum::Size& album)
{
    fitTo(group, album.width / 2, album);
    group.shouldCenterAfterPositioning = true;
    group.persistMaxPage = true;
    group.shouldCenterToSpreadAfterPositioning = false;
    group.persistMaxSpread = false;
}

} // namespace GroupMaximise
