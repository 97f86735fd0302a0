#include "model/SpreadPlacement.h"

#include "model/GroupLayoutBridge.h"
#include "model/Layer.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"

namespace SpreadPlacement {

namespace {
// A drawing lays every group it draws out along its width (the width a
// height-governed layout gave it): the flag that had the group's height
// govern its layout is over once the group is drawn.
void layOutAlongWidths(Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && group->baseLayer && !group->baseLayer->sublayers.isEmpty() && group->t)
            group->setDrawMaxVert(false);
}
} // namespace

void settle(Spread& spread, const OpenAlbum::Size& album)
{
    // The groups are measured and centred on this album, whichever is open.
    const OpenAlbum::StandIn sized(album);
    // The fit of a group kept maximised is the one every later drawing gives
    // it, each laying it out along its width: fitted while its height
    // governs, the next drawing would fit it again.
    layOutAlongWidths(spread);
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
    layOutAlongWidths(spread);
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        group->holdWithinAlbum(album);
        group->centreAsRequested(album);
    }
}

} // namespace SpreadPlacement
