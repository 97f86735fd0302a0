// Delete / Backspace: the selected groups and text boxes leave the spread.
#include "editor/ccZeel.h"

#include "editor/commands/DeleteSelected.h"
#include "model/Spread.h"

void ccZeel::ActionDeleteZGs()
{
    if (!currentSpread || !openProject() || !DeleteSelected::removeSelected(*currentSpread))
        return;
    currentZG.reset();
    finishCommand(QStringLiteral("Delete Images"));
    refreshStripMarks();
}
