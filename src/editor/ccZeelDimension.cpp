// Context menu: Copy dimension / Paste dimension.
#include "editor/ccZeel.h"

#include "editor/commands/DimensionPaste.h"
#include "model/Spread.h"

#include <QClipboard>
#include <QGuiApplication>

void ccZeel::ActionCopyDimension()
{
    if (!currentZG || !currentSpread)
        return;
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(DimensionPaste::aspectText(*currentZG));
    copiedZG = currentZG;
}

void ccZeel::ActionPasteDimension()
{
    if (!currentZG || !currentSpread || !openProject() || !currentZG->baseLayer || !copiedZG)
        return;
    DimensionPaste::pasteSize(*currentZG, *copiedZG, currentSpread->spreadRTScale);
    finishCommand(QStringLiteral("CropaliciousNew"));
}
