// What every editor command shares: the closing calls of an edit, keeping
// the geometry and text-box dialogs in step, and the strip's used marks.
#include "editor/ccZeel.h"

#include "model/Spread.h"

void ccZeel::finishCommand(const QString& label)
{
    addUndoState(label);
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
}

void ccZeel::refreshSpreadSelector(const std::shared_ptr<Spread>&)
{
    if (wazg)
        wazg->Update();
}

void ccZeel::closeTextBoxDialog()
{
    if (!wfd)
        return;
    // Cleared first: closing redraws the canvas, which must not find it.
    TextBoxDialog* open = wfd.get();
    wfd.reset();
    open->closeWindow();
}

void ccZeel::refreshStripMarks()
{
    // The strip works out again which images are placed, so that images that
    // left or joined the spread show their marks (and hide or show).
    ImageBrowser* strip = ImageBrowser1();
    strip->updateHideUsedImages = true;
    strip->drawBuffer();
    strip->update();
}
