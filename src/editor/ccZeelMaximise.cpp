// Max to page / spread, the fill to the bleed, and the sizing step that the
// redraw re-applies to groups kept maximised.
#include "editor/ccZeel.h"

#include "model/FolvaneProject.h"
#include "model/GroupMaximise.h"
#include "model/Spread.h"


namespace {

constexpr double kFullBleedTolerance = 50;

enum class Extent { Page, Spread };

// The sizing step: persist is the re-application inside a redraw, which
// never picks the current group, never redraws and leaves drawMaxVert as
// the layout set it.
void sizeTo(ccZeel& editor, const ZeelGroupPtr& group, bool persist, Extent extent)
{
    const ZeelGroupPtr target = group || persist ? group : editor.currentZG;
    const auto album = OpenAlbum::current();
    if (!target || !album)
        return;
    if (extent == Extent::Page)
        GroupMaximise::toPage(*target, *album);
    else
        GroupMaximise::toSpread(*target, *album);
    if (persist)
        return;
    if (editor.currentSpread)
        editor.currentSpread->dropZone.clear();
    editor.DrawPreview(true, -1);
    target->setDrawMaxVert(false);
}

void maximise(ccZeel& editor, const ZeelGroupPtr& group, Extent extent)
{
    if (!editor.currentSpread || !editor.openProject())
        return;
    if (!group && !editor.currentZG) {
        emit editor.beep();
        return;
    }
    const ZeelGroupPtr target = group ? group : editor.currentZG;
    sizeTo(editor, target, false, extent);
    if (extent == Extent::Page) {
        if (target->isFullBleed(QStringLiteral("left"), kFullBleedTolerance)
            || target->isFullBleed(QStringLiteral("right"), kFullBleedTolerance))
            editor.ActionFillPageBleed(false);
        editor.addUndoState(QStringLiteral("Maximizing to Page"));
    } else {
        if (target->isFullBleed(QStringLiteral("spread"), kFullBleedTolerance))
            editor.ActionFillSpreadBleed(false);
        editor.addUndoState(QStringLiteral("Maximizing to spread"));
    }
    editor.refreshSpreadSelector(editor.currentSpread);
}

} // namespace

void ccZeel::RealActionMaxPage(const ZeelGroupPtr& group, bool persist)
{
    sizeTo(*this, group, persist, Extent::Page);
}

void ccZeel::RealActionMaxSpread(const ZeelGroupPtr& group, bool persist)
{
    sizeTo(*this, group, persist, Extent::Spread);
}

void ccZeel::ActionMaxPage(const ZeelGroupPtr& group)
{
    maximise(*this, group, Extent::Page);
}

void ccZeel::ActionMaxSpread(const ZeelGroupPtr& group)
{
    maximise(*this, group, Extent::Spread);
}

void ccZeel::ActionFillPageBleed(bool skipUndo)
{
    if (!currentSpread || !openProject())
        return;
    if (!currentZG) {
        emit beep();
        return;
    }
    cropaliciousNew(true, false, skipUndo);
}

void ccZeel::ActionFillSpreadBleed(bool skipUndo)
{
    if (!currentSpread || !openProject())
        return;
    if (!currentZG) {
        emit beep();
        return;
    }
    cropaliciousNew(false, true, skipUndo);
}
