#include "model/GroupMaximise.h"

#include "model/Layer.h"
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
// Some photo of the group takes the shape its cell has in the group as
// stored, worked out when the album was read: its file does not tell it
// (gone, or another picture under its name), or its crop holds no area.
// Worked out again from the size the group was saved at, that shape gives
// the size back but for the rounding of the layout's whole pixels.
bool shapesFromTheGroupAsStored(const ZeelGroup& group)
{
    if (!group.baseLayer)
        return false;
    for (const LayerPtr& item : group.baseLayer->sublayers) {
        if (!item)
            continue;
        const bool photo = !item->isColorLayer() && !item->isTextLayer();
        if (item->takesShapeAsStored() || item->anotherPictureOfUnknownShape() || (photo && !item->cropHasArea()))
            return true;
    }
    return false;
}

// The group fills the target on the side that governs its fit: as wide as
// the target and no higher than the page, or as high as the page and no
// wider than the target.
bool standsAtTarget(const ZeelGroup& group, double width, const OpenAlbum::Size& album)
{
    return (std::abs(group.width() - width) <= kThereWithin && group.height() <= album.height + kThereWithin)
           || (std::abs(group.height() - album.height) <= kThereWithin && group.width() <= width + kThereWithin);
}

void fitTo(ZeelGroup& group, double width, const OpenAlbum::Size& album)
{
    // A photo whose shape was worked out from this very size gives it back
    // but for the rounding of a layout to other whole pixels: a group
    // standing at its target already keeps its size, so an album saved and
    // read again holds the size it was saved with.
    if (standsAtTarget(group, width, album) && shapesFromTheGroupAsStored(group))
        return;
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
