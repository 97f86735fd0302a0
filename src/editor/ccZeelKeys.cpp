// The editor's key handler: the keys of the editor commands. The canvas and
// the panel hand it the text of a key press; true when the key was used.
#include "editor/ccZeel.h"

#include "editor/EditorCompanions.h"
#include "model/OpenAlbum.h"

namespace {

const QChar kBackspace(0x08);
const QChar kDelete(0x7F);
const QChar kReturn(0x0D);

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
    // The crop keys are told apart exactly: "S", "D" and "F" are other keys.
    const QChar exact = key.at(0);
    // While an image is being cropped in the crop panel the crop keys would
    // re-crop it behind the panel's back.
    const bool cropping = CCCrop1() && CCCrop1()->isVisible();
    if (exact == kReturn || exact == QLatin1Char('s') || exact == QLatin1Char('d') || exact == QLatin1Char('f')) {
        if (cropping)
            return false;
        if (exact == kReturn)
            cropaliciousNew(false, false, false);
        else if (exact == QLatin1Char('s'))
            squarify();
        else if (exact == QLatin1Char('d'))
            threeFour();
        else
            twoThree();
        return true;
    }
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
