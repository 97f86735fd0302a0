// Arrange > Push Layer to Back … Bring Layer to Front: the current group,
// else the text box last right-clicked, moved in its own list.
#include "editor/ccZeel.h"

#include "editor/commands/Stacking.h"
#include "model/Spread.h"

namespace {

void restack(ccZeel& editor, Stacking::Move how, const QString& label)
{
    if (!editor.currentSpread || !editor.openProject())
        return;
    Spread& spread = *editor.currentSpread;
    Stacking::Outcome outcome = Stacking::Outcome::Nothing;
    if (editor.currentZG) {
        // A current group the spread no longer holds ends the command.
        const qint64 i = spread.placeOf(editor.currentZG);
        if (i >= 0)
            outcome = Stacking::move(spread.ZeelGroups, i, how);
        if (outcome == Stacking::Outcome::Moved)
            spread.ResetZGIndexes();
    } else if (editor.currentRightClickTextIndex >= 0) {
        outcome = Stacking::move(spread.txt, editor.currentRightClickTextIndex, how);
    }
    if (outcome == Stacking::Outcome::AtLimit)
        emit editor.beep();
    if (outcome == Stacking::Outcome::Moved)
        editor.finishCommand(label);
}

} // namespace

void ccZeel::ActionLayerBack()
{
    restack(*this, Stacking::Move::Back, QStringLiteral("Moving to background"));
}

void ccZeel::ActionLayerBackward()
{
    restack(*this, Stacking::Move::Backward, QStringLiteral("Moving to backward"));
}

void ccZeel::ActionLayerforward()
{
    restack(*this, Stacking::Move::Forward, QStringLiteral("Moving to forward"));
}

void ccZeel::ActionLayerFront()
{
    restack(*this, Stacking::Move::Front, QStringLiteral("Moving to foreground"));
}
