// Keys "-" and "=" / "+": the selected groups one step smaller or larger.
#include "editor/ccZeel.h"

#include "editor/commands/StepSize.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

void step(ccZeel& editor, double factor, const QString& label)
{
    const FolvaneProject* album = editor.openProject();
    if (!editor.currentSpread || !album)
        return;
    StepSize::stepSelected(*editor.currentSpread, factor, album->Width(), album->Height());
    editor.finishCommand(label);
}

} // namespace

void ccZeel::ActionStepSizeDown()
{
    step(*this, StepSize::kDown, QStringLiteral("Step down size"));
}

void ccZeel::ActionStepSizeUp()
{
    step(*this, StepSize::kUp, QStringLiteral("Step up size"));
}
