#include "albums/AlbumSpreads.h"

#include "app/AppContext.h"
#include "editor/PreferenceColour.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <algorithm>

namespace AlbumSpreads {

void appendEmptySpreads(FolvaneProject& album, qint64 count)
{
    Preferences* prefs = appContext().prefs;
    const QString stored = prefs ? prefs->getValue(QStringLiteral("backgroundColorDefault")).toString() : QString();
    const Color background = colourFromPreference(stored).value_or(Color::rgb(255, 255, 255));
    const qint64 wanted = std::min<qint64>(count, FolvaneProject::kMostSpreads);
    for (qint64 k = album.Spreads.size(); k < wanted; ++k) {
        auto spread = std::make_shared<Spread>();
        spread->vqp = &album;
        spread->Order = k;
        spread->bgColor = background;
        album.Spreads << spread;
    }
}

} // namespace AlbumSpreads
