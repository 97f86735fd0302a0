#include "model/DesignAsRead.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/SpreadPlacement.h"
#include "model/TextPicture.h"
#include "prefs/WorkerSettings.h"

namespace DesignAsRead {

void workOut(Spread& spread, const OpenAlbum::Size& album)
{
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
        // Each spread is numbered by its place, as the editor's strip and
        // every command on spreads number them: a file that numbers them
        // otherwise (or not at all) is renumbered once, here.
        for (qsizetype i = 0; i < album.Spreads.size(); ++i)
            if (const auto& spread = album.Spreads.at(i)) {
                spread->Order = i;
                workOut(*spread, size);
            }
    }
    album.settleChanges();
}

} // namespace DesignAsRead
