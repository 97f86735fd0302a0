// The panel's bridges to the spread model (undo states, the spread's groups
// and pictures), and the operations of later editing work that the panel's
// own parts call or wire: each of those is filled in by the work that owns
// it and until then does nothing visible.
#include "editor/ccZeel.h"
#include "editor/colours/BubbleWindows.h"
#include "editor/groups/CommandPlacement.h"
#include "editor/pictures/EditorPictures.h"

#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/OpenAlbum.h"
#include "model/Spread.h"

#include <QTimer>
#include <utility>

void ccZeel::closewindows()
{
    CCSpreadSelector1()->setVisible(false);
    CCBubbleWindowBGColor1()->setVisible(false);
    CCMarginColor1()->setVisible(false);
    BubbleWindows::closeEditorWindows();
    closeTextBoxDialog();
    if (wazg)
        wazg->closeWindow();
}

void ccZeel::addUndoState(const QString& label)
{
    if (!currentSpread)
        return;
    // The command's result is whole before its state is taken: what the
    // canvas's next drawing would still place (a group to fit, to hold
    // within the album, to centre) is placed now, so a Save right after
    // the command, and the undo state, hold what the screen then shows.
    settleShownSpread();
    addUndoStateBeforeChange(label);
    retakeNewestStateOnceHandled();
    // An edit may show a photo larger than the picture it holds (a zoom,
    // a crop, a group made larger): its decode at the new size is asked
    // for once the edit's gesture and redraw are over, as an opening asks.
    m_pictures->refreshShownSoon();
}

void ccZeel::settleShownSpread()
{
    const std::optional<OpenAlbum::Size> album = OpenAlbum::current();
    if (!currentSpread || !album || !GroupEditing::settlePlacement(*currentSpread, *album))
        return;
    // A group the placement moved is drawn where it now stands, unless the
    // command draws the spread itself meanwhile.
    QTimer::singleShot(0, this, [this, drawn = m_drawPreviewCount] {
        if (m_drawPreviewCount == drawn)
            DrawPreview(true, -1);
    });
}

void ccZeel::retakeNewestStateOnceHandled()
{
    if (!currentSpread)
        return;
    m_stateToRetake = currentSpread->History.at(currentSpread->History.lastIndex());
    if (std::exchange(m_retakePending, true))
        return;
    // Commands record their state before their redraw and before the rest of
    // their gesture is handled, and both may still lay the design out.
    QTimer::singleShot(0, this, [this] {
        m_retakePending = false;
        ModuleUndoRedo::retakeNewestState(currentSpread.get(), m_stateToRetake.lock());
        m_stateToRetake.reset();
    });
}

void ccZeel::addUndoStateBeforeChange(const QString& label)
{
    if (!currentSpread)
        return;
    ModuleUndoRedo::AddState(currentSpread.get(), label);
    if (label != ModuleUndoRedo::kBeginningState)
        tellShapesNotTold({currentSpread});
    emit undoStateRecorded(label);
}

QList<ZeelGroupPtr> ccZeel::currentSpreadGroups() const
{
    return currentSpread ? currentSpread->ZeelGroups : QList<ZeelGroupPtr>();
}

qint64 ccZeel::currentSpreadOrder() const
{
    return currentSpread ? currentSpread->Order : 0;
}

void ccZeel::refitGroup(const ZeelGroupPtr& group)
{
    if (currentSpread && currentSpread->vqp)
        group->SetWidthAndCheckZGHeightBounds(0, currentSpread->vqp->Height());
}

// The zeel run is followed by the run driver of the main window (the output
// layer sits above the editor), so the panel's own polling timer has
// nothing to do.
void ccZeel::Timer1_Action(PanelTimer*)
{
}
