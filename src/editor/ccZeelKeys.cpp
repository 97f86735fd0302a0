// The editor's key handler: the keys of the editor commands. The canvas and
// the panel hand it the text of a key press; true when the key was used.
#include "editor/ccZeel.h"

#include "model/OpenAlbum.h"

namespace {

const QChar kBackspace(0x08);
const QChar kDelete(0x7F);

// "m" maximises to a page a group at most a page wide that is neither
// centred on the spread nor kept spread-wide; any other group to the spread.
bool maximisesToPage(const ZeelGroup& g)
{
    const auto album = OpenAlbum::current();
    return album && g.width() <= album->width / 2 && !g.isCenteredToSpread() && !g.persistMaxSpread;
}

} // namespace

bool ccZeel::KeyHandler(const QString& key)
{
    if (key.size() != 1)
        return false;
    const QChar k = key.at(0).toLower();
    if (k == QLatin1Char('-')) {
        ActionStepSizeDown();
    } else if (k == QLatin1Char('=') || k == QLatin1Char('+')) {
        ActionStepSizeUp();
    } else if (k == kDelete || k == kBackspace) {
        ActionDeleteZGs();
    } else if (k == QLatin1Char('b')) {
        ActionPrevSpread();
    } else if (k == QLatin1Char('n')) {
        ActionNextSpread();
    } else if (k == QLatin1Char('m')) {
        if (currentZG && maximisesToPage(*currentZG))
            ActionMaxPage(nullptr);
        else
            ActionMaxSpread(nullptr);
    } else {
        return false;
    }
    return true;
}
