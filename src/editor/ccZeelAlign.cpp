// Arrange > Move to Left/Right/Top/Bottom Edge.
#include "editor/ccZeel.h"

#include "editor/commands/EdgeAlign.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

void align(ccZeel& editor, EdgeAlign::Edge edge, const QString& label)
{
    const FolvaneProject* album = editor.openProject();
    if (!editor.currentZG || !editor.currentSpread || !album || editor.currentSpread->ZeelGroups.isEmpty())
        return;
    EdgeAlign::alignSelected(*editor.currentSpread, edge, album->Width(), album->Height());
    editor.finishCommand(label);
}

} // namespace

void ccZeel::ActionAlignLeft()
{
    align(*this, EdgeAlign::Edge::Left, QStringLiteral("Moving to left"));
}

void ccZeel::ActionAlignRight()
{
    align(*this, EdgeAlign::Edge::Right, QStringLiteral("Moving to right"));
}

void ccZeel::ActionAlignTop()
{
    align(*this, EdgeAlign::Edge::Top, QStringLiteral("Moving to top"));
}

void ccZeel::ActionAlignBottom()
{
    align(*this, EdgeAlign::Edge::Bottom, QStringLiteral("Moving to bottom"));
}
