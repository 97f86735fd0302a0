#include "editor/groups/CommandPlacement.h"

#include "model/GroupLayoutBridge.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/ZeelGroup.h"

#include <QHash>
#include <QRectF>
#include <utility>

namespace GroupEditing {

namespace {

// Where each group stands, and the frames its items were last laid out in.
struct Placed {
    QRectF group;
    QHash<const Layer*, QRectF> items;
};

QRectF placeOf(const ZeelGroup& group)
{
    return QRectF(group.left, group.top, group.width(), group.height());
}

Placed placedNow(const ZeelGroup& group)
{
    Placed p;
    p.group = placeOf(group);
    if (group.baseLayer)
        for (const LayerPtr& item : group.baseLayer->sublayers)
            if (item)
                p.items.insert(item.get(), QRectF(item->left, item->top, item->Width, item->Height));
    return p;
}

QList<Placed> placedNow(const Spread& spread)
{
    QList<Placed> placed;
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        placed << (group ? placedNow(*group) : Placed());
    return placed;
}

void putBack(ZeelGroup& group, const Placed& placed)
{
    if (!group.baseLayer)
        return;
    for (const LayerPtr& item : group.baseLayer->sublayers) {
        if (!item)
            continue;
        const auto was = placed.items.constFind(item.get());
        if (was == placed.items.constEnd())
            continue;
        item->left = was->left();
        item->top = was->top();
        item->Width = was->width();
        item->Height = was->height();
    }
}

} // namespace

bool settlePlacement(Spread& spread, const OpenAlbum::Size& album)
{
    const QList<Placed> before = placedNow(spread);
    {
        // Measured on this album, from the crops' shapes and the photos'
        // headers: a drawing would derive the side from its own layout at
        // the canvas's scale, which follows the window's size.
        const OpenAlbum::StandIn sized(album);
        const GroupLayoutBridge::LoadingNone fromTheDesign;
        for (const ZeelGroupPtr& group : spread.ZeelGroups) {
            if (!group || !group->shouldSetDimensions)
                continue;
            if (group->baseLayer && !group->baseLayer->sublayers.isEmpty() && group->t)
                group->getOutputSizes(true);
            group->shouldSetDimensions = false;
        }
    }
    SpreadPlacement::settle(spread, album);
    bool moved = false;
    for (qsizetype g = 0; g < spread.ZeelGroups.size() && g < before.size(); ++g) {
        const ZeelGroupPtr& group = spread.ZeelGroups.at(g);
        if (!group)
            continue;
        moved = moved || placeOf(*group) != before.at(g).group;
        putBack(*group, before.at(g));
    }
    return moved;
}

QSizeF frameInAlbumPixels(ZeelGroup& group, qsizetype index, const OpenAlbum::Size& album)
{
    if (!group.baseLayer || index < 0 || index >= group.baseLayer->sublayers.size() || !group.t)
        return {};
    const Placed before = placedNow(group);
    QSizeF frame;
    {
        const OpenAlbum::StandIn sized(album);
        const GroupLayoutBridge::LoadingNone fromTheDesign;
        const bool freeSize = std::exchange(group.shouldSetDimensions, false);
        group.getOutputSizes(true);
        group.shouldSetDimensions = freeSize;
        if (const LayerPtr& item = group.baseLayer->sublayers.at(index))
            frame = QSizeF(item->Width, item->Height);
    }
    putBack(group, before);
    return frame;
}

} // namespace GroupEditing
