// Operations of the editing work that the panel's own parts call or wire.
// Each is filled in by the work that owns it; until then it does nothing
// visible (the preview redraw only counts its calls).
#include "editor/ccZeel.h"

#include "model/Spread.h"

void ccZeel::DrawPreview(bool, qint64)
{
    ++m_drawPreviewCount;
}

void ccZeel::FirstSavePrompt(bool)
{
}

bool ccZeel::KeyHandler(const QString&)
{
    return false;
}

void ccZeel::closewindows()
{
    CCSpreadSelector1()->setVisible(false);
    CCBubbleWindowBGColor1()->setVisible(false);
    CCMarginColor1()->setVisible(false);
}

void ccZeel::rejigTools()
{
}

void ccZeel::addUndoState(const QString& label)
{
    if (currentSpread)
        emit undoStateRequested(label);
}

void ccZeel::prepareCurrentSpreadForDisplay(const LayerList&)
{
}

QList<ZeelGroupPtr> ccZeel::currentSpreadGroups() const
{
    return {};
}

qint64 ccZeel::currentSpreadOrder() const
{
    return 0;
}

void ccZeel::refitGroup(const ZeelGroupPtr&)
{
}

void ccZeel::Timer1_Action(PanelTimer*)
{
}

void ccZeel::WQButtonText_Action()
{
}

void ccZeel::ActionAddColorBox()
{
}

void ccZeel::ActionCenterLeft()
{
}

void ccZeel::ActionCenter()
{
}

void ccZeel::ActionCenterRight()
{
}

void ccZeel::ActionMaxPage(const ZeelGroupPtr&)
{
}

void ccZeel::ActionMaxSpread(const ZeelGroupPtr&)
{
}

void ccZeel::ActionFillPageBleed(bool)
{
}

void ccZeel::ActionFillSpreadBleed(bool)
{
}
