// Colour boxes (the tool panel's colour-box button, "Add color box",
// "Properties - Color Box") and the spread's background colour.
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "editor/commands/ColourBox.h"
#include "editor/groups/ShapeAtNewCount.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"

namespace {

const QString kBoxPrompt = QStringLiteral("Select a color for the block");

} // namespace

void ccZeel::ActionAddColorBox()
{
    if (!currentSpread || !openProject())
        return;
    const bool ownGroup = !currentZG || currentSpread->ZeelGroups.isEmpty();
    QColor chosen(Qt::black);
    if (!Answers::chooseColour(kBoxPrompt, chosen))
        return;
    const ColorPicturePtr colour = ColourBox::newColourPicture(Color::fromQColor(chosen));
    ZeelGroupPtr target;
    QString label;
    if (ownGroup) {
        target = ColourBox::ownGroup(colour, defaultTemplate.get(),
                                     WQSliderRoundedCorners()->value());
        currentSpread->ZeelGroups.append(target);
        target->spreadIndex = currentSpread->ZeelGroups.size() - 1;
        label = QStringLiteral("Add Color Box to spread");
    } else {
        target = currentZG;
        const GroupEditing::DesignFrame before = GroupEditing::frameOf(*target);
        ColourBox::addTo(*target, colour);
        const FolvaneProject* album = openProject();
        GroupEditing::seenAtNewCount(*target, before, album->Width(), album->Height());
        label = QStringLiteral("Add Color Box to ZG");
    }
    ModuleImage::setCurrentImageLayout(target->LayoutCode);
    getPossibleZeellayouts(false, -1, DesignsFill::MayFinishLater);
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
    addUndoState(label);
    tellWherePhotosGoUnseen({target});
}

void ccZeel::ActionColorBoxProperties(const LayerPtr& layer)
{
    if (!currentZG || !currentSpread || !openProject() || !layer || !ColourBox::isRecolourable(*layer))
        return;
    QColor chosen(Qt::black);
    if (!Answers::chooseColour(kBoxPrompt, chosen))
        return;
    ColourBox::recolour(*layer, Color::fromQColor(chosen));
    DrawPreview(true, -1);
    addUndoState(QStringLiteral("Changed Color"));
}

void ccZeel::ActionChangeBackground()
{
    if (!currentSpread || !openProject())
        return;
    QColor chosen = currentSpread->bgColor.toQColor();
    if (!Answers::chooseColour(QStringLiteral("New Spread Background Color"), chosen))
        return;
    currentSpread->bgColor = Color::fromQColor(chosen);
    addUndoState(QStringLiteral("Changing Background Color"));
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
    WQColorSelector* swatch = WQColorSelectorSpreadBackground();
    swatch->c = currentSpread->bgColor.toQColor();
    swatch->update();
}
