#include "model/DesignAsRead.h"

#include "model/FolvaneProject.h"
#include "model/GroupLayoutBridge.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"
#include "prefs/WorkerSettings.h"

namespace DesignAsRead {

void workOut(Spread& spread, const OpenAlbum::Size& album)
{
    {
        // The groups kept maximised take the size a redraw fits them to,
        // laid out from their crops' shapes alone, their photos of unknown
        // shape at the shape the group as stored gives them, as a drawing
        // lays them out.
        const GroupLayoutBridge::LoadingNone fromTheFile;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            if (group && (group->persistMaxSpread || group->persistMaxPage))
                group->settleShapesAsStored();
        spread.handleZGPersists();
    }
    for (const TextPicturePtr& box : spread.txt)
        if (box)
            box->layOutText();
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group)
            continue;
        group->holdWithinAlbum(album);
        group->centreAsRequested(album);
    }
}

void workOut(FolvaneProject& album, const PreferenceValues& settings)
{
    const WorkerSettings::StandIn asRead(settings);
    const OpenAlbum::Size size{album.Width(), album.Height(), album.Trim, album.DPI};
    {
        const OpenAlbum::StandIn own(size);
        for (const auto& spread : album.Spreads)
            if (spread)
                workOut(*spread, size);
    }
    album.settleChanges();
}

} // namespace DesignAsRead
