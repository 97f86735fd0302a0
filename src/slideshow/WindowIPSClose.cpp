// Leaving the slideshow: the editor takes over the spread that was on show.
#include "slideshow/WindowIPS.h"

#include "editor/EditorCanvas.h"
#include "editor/EditorCompanions.h"
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {
// The spread on show, looked up afresh; null when the window has no album
// or the position lies outside it (the leaving then stops there, quietly).
Spread* spreadOnShow(const WindowIPS& window)
{
    if (!window.currentProject)
        return nullptr;
    const QList<SpreadPtr>& spreads = window.currentProject->Spreads;
    if (window.CurrentSpreadIndex < 0 || window.CurrentSpreadIndex >= spreads.size())
        return nullptr;
    return spreads.at(window.CurrentSpreadIndex).get();
}
} // namespace

void WindowIPS::Event_Close()
{
    ccZeel* panel = editor.data();
    if (!panel || !showEditorView)
        return;
    // The editor is busy with a group's candidate layouts: it is left as it is.
    if (panel->gettingLayouts)
        return;
    panel->closeTextBoxDialog();

    Spread* shown = nullptr;
    const bool sameSpread = panel->currentSpread && (shown = spreadOnShow(*this))
                            && panel->currentSpread->Order == shown->Order;
    if (!sameSpread) {
        if (panel->currentSpread && !shown)
            return;
        shown = shown ? shown : spreadOnShow(*this);
        if (!shown)
            return;
        // Leaving an edited spread writes the autosave copy first.
        if (panel->currentSpread && panel->currentSpread->History.lastIndex() > 0 && panel->parentWindow)
            panel->parentWindow->autosave();
        panel->loadFolvaneProjectCurrentSpread(shown->Order, true);
        CCFeedback* feedback = panel->CCFeedback1();
        if (feedback && !feedback->isHidden()) {
            feedback->ccs = panel;
            feedback->loadComments(false);
        }
    }
    showEditorView();
    panel->CanvasPreview()->setEnabled(true);
    panel->DrawPreview(true, -1);
}
