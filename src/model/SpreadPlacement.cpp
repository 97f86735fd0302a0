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
void layOutAlongWidth(ZeelGroup& group)
{
    if (group.baseLayer && !group.baseLayer->sublayers.isEmpty() && group.t)
        group.setDrawMaxVert(false);
}

void layOutAlongWidths(Spread& spread)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group)
            layOutAlongWidth(*group);
}
} // namespace

void fitKeptGroups(Spread& spread, bool markCentred)
{
    // The groups kept maximised take the size a redraw fits them to, laid
    // out from their crops' shapes alone, their photos of unknown shape at
    // the shape the group as stored gives them, as a drawing lays them out.
    // No picture is loaded for it: a copy holding none would otherwise
    // decode every photo of such a group at once, on the thread it runs on.
    const GroupLayoutBridge::LoadingNone fromTheDesign;
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && (group->persistMaxSpread || group->persistMaxPage))
            group->settleShapesAsStored();
    spread.handleZGPersists(markCentred);
    // A fit that found the group too high for the album had its height
    // govern the layout; every drawing then lays the group out along its
    // width, a drawing that takes its last picture again included: the fit
    // ends as it would after the next drawing, so no drawing, however late
    // and whichever it is, changes the flag the album file records.
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group && (group->persistMaxSpread || group->persistMaxPage))
            layOutAlongWidth(*group);
}

void settle(Spread& spread, const OpenAlbum::Size& album)
{
    // The groups are measured and centred on this album, whichever is open.
    const OpenAlbum::StandIn sized(album);
    // The fit of a group kept maximised is the one every later drawing gives
    // it, each laying it out along its width: fitted while its height
    // governs, the next drawing would fit it again.
    layOutAlongWidths(spread);
    fitKeptGroups(spread);
    layOutAlongWidths(spread);
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        group->holdWithinAlbum(album);
        group->centreAsRequested(album);
    }
}

} // namespace SpreadPlacement
