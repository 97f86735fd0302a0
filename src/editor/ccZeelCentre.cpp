// Arrange > Center (spread, west coast, east coast) and the three tool
// buttons: the first selected text box, else the selected groups.
#include "editor/ccZeel.h"

#include "editor/commands/SelectionCentring.h"
#include "model/CenterOffset.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

using SelectionCentring::Target;

struct Labels {
    const char* text;
    const char* groups;
};

void centre(ccZeel& editor, Target target, Labels labels)
{
    const FolvaneProject* album = editor.openProject();
    if (!editor.currentSpread || !album)
        return;
    Spread& spread = *editor.currentSpread;
    const double W = album->Width();
    const double H = album->Height();
    const std::optional<Centring::Album> shiftAlbum = Centring::Album{W, album->Trim, album->DPI};

    const qint64 text = SelectionCentring::firstSelectedText(spread);
    if (text >= 0) {
        const double ct
            = target == Target::Spread ? 0 : ModuleImage::getCenterOffsetText(spread.txt.at(text)->width, shiftAlbum);
        SelectionCentring::centreText(spread, text, target, W, H, ct);
        editor.finishCommand(QString::fromLatin1(labels.text));
        return;
    }
    if (!editor.currentZG) {
        emit editor.beep();
        return;
    }
    const double c
        = target == Target::Spread ? 0 : ModuleImage::getCenterOffset(editor.currentZG->width(), shiftAlbum);
    SelectionCentring::centreGroups(spread, editor.currentZG, target, W, H, c);
    editor.finishCommand(QString::fromLatin1(labels.groups));
}

} // namespace

void ccZeel::ActionCenter()
{
    centre(*this, Target::Spread, {"Centering Text on spread", "Centering on spread"});
}

void ccZeel::ActionCenterLeft()
{
    centre(*this, Target::LeftPage, {"Centering Text on Left", "Centering on left"});
}

void ccZeel::ActionCenterRight()
{
    centre(*this, Target::RightPage, {"Centering Text on Right", "Centering on right"});
}
