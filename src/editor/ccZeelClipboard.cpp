// Edit > Copy, Cut and Paste of image groups (the editor's own clipboard).
#include "editor/ccZeel.h"

#include "editor/commands/GroupClipboard.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

void ccZeel::ActionCopyZeelGroups()
{
    if (!currentSpread || !openProject() || currentSpread->ZeelGroups.isEmpty())
        return;
    clipBoardZeelGroups = GroupClipboard::copySelected(*currentSpread);
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
}

void ccZeel::ActionCutZeelGroups()
{
    if (!currentSpread || !openProject() || currentSpread->ZeelGroups.isEmpty())
        return;
    const ZeelGroupPtr current = currentZG;
    clipBoardZeelGroups = GroupClipboard::cutSelected(*currentSpread);
    // A current group that left the spread must not be edited further.
    if (current && !currentSpread->ZeelGroups.contains(current))
        currentZG.reset();
    finishCommand(QStringLiteral("Cut Images"));
    refreshStripMarks();
}

void ccZeel::ActionPasteZeelGroups()
{
    const FolvaneProject* album = openProject();
    if (clipBoardZeelGroups.isEmpty() || !currentSpread || !album)
        return;
    const QString source = clipBoardZeelGroups.first()
        ? GroupClipboard::sourceName(*album, clipBoardZeelGroups.first()->UniqueId)
        : QString();
    const bool sameSpread = currentSpread->Name().compare(source, Qt::CaseInsensitive) == 0;
    GroupClipboard::paste(*currentSpread, clipBoardZeelGroups, sameSpread);
    finishCommand(QStringLiteral("Pasting images"));
    clipBoardZeelGroups.clear();
    refreshStripMarks();
}
