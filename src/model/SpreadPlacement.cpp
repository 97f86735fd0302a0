#include "model/SpreadPlacement.h"

#include "model/GroupLayoutBridge.h"
#include "model/Layer.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"

namespace SpreadPlacement {

void settle(Spread& spread, const OpenAlbum::Size& album)
{
    // The groups are measured and centred on this album, whichever is open.
    const OpenAlbum::StandIn sized(album);
    {
        // The groups kept maximised take the size a redraw fits them to,
        // laid out from their crops' shapes alone, their photos of unknown
        // shape at the shape the group as stored gives them, as a drawing
        // lays them out.
        const GroupLayoutBridge::LoadingNone fromTheDesign;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            if (group && (group->persistMaxSpread || group->persistMaxPage))
                group->settleShapesAsStored();
        spread.handleZGPersists();
    }
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        // A drawing lays every group it draws out along its width, the width
        // a height-governed layout gave it: the flag that had its height
        // govern is over once the group is placed.
        if (group->baseLayer && !group->baseLayer->sublayers.isEmpty() && group->t)
            group->setDrawMaxVert(false);
        group->holdWithinAlbum(album);
        group->centreAsRequested(album);
    }
}

} // namespace SpreadPlacement
