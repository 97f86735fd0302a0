#include "editor/groups/CommandPlacement.h"

#include "model/GroupLayoutBridge.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/ZeelGroup.h"

#include <QHash>
#include <QRectF>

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

QList<Placed> placedNow(const Spread& spread)
{
    QList<Placed> placed;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        Placed p;
        if (group) {
            p.group = placeOf(*group);
            if (group->baseLayer)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (item)
                        p.items.insert(item.get(), QRectF(item->left, item->top, item->Width, item->Height));
        }
        placed << p;
    }
    return placed;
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
        if (!group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item)
                continue;
            const auto was = before.at(g).items.constFind(item.get());
            if (was == before.at(g).items.constEnd())
                continue;
            item->left = was->left();
            item->top = was->top();
            item->Width = was->width();
            item->Height = was->height();
        }
    }
    return moved;
}

} // namespace GroupEditing
