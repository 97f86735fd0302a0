#include "model/DesignAsRead.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/TextPicture.h"
#include "prefs/WorkerSettings.h"

namespace DesignAsRead {

void workOut(Spread& spread, const OpenAlbum::Size& album)
{
    // Each group numbered by its place, as every edit numbers them: a file
    // that numbers them otherwise is renumbered once, here.
    spread.ResetZGIndexes();
    for (const TextPicturePtr& box : spread.txt)
        if (box)
            box->layOutText();
    SpreadPlacement::settle(spread, album);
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
