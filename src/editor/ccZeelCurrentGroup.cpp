// The editor's current group: making a group current (its style loaded into
// the tools without applying it, its design candidates built), and the
// current-group commands kept beside it.
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/groups/GroupResize.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"

namespace {

// Shows a value in a style slider and its field without the slider's change
// handler applying it to the selected groups.
void showQuietly(WQSlider* slider, QLineEdit* field, double value, const QString& text)
{
    slider->FireChangedEvent = false;
    field->setText(text);
    slider->setValue(value);
    slider->FireChangedEvent = true;
}

} // namespace

void ccZeel::setCurrentZeelGroup(qint64 index, bool force, bool deselectOthers, double aspect, DesignsFill designs)
{
    if (!currentSpread || currentSpread->ZeelGroups.isEmpty() || index < 0
        || index > currentSpread->ZeelGroups.size() - 1)
        return;
    QList<ZeelGroupPtr>& groups = currentSpread->ZeelGroups;
    // A current group the spread no longer holds (an Undo or a Redo put the
    // stored one in its place, under the same identity) is current no more:
    // written back it would take the stored one's place, and taken for the
    // clicked group it would leave that one unselected.
    if (currentZG && !groups.contains(currentZG))
        currentZG.reset();
    // A grid that shows no choice for a group that has some is built again.
    if (currentZG && WQGridListboxDesigns()->ListCount() < 2 && currentZG->baseLayer
        && currentZG->baseLayer->sublayers.size() >= 2 && !designsComing())
        force = true;
    if (currentZG && wazg)
        wazg->Update();
    const ZeelGroupPtr group = groups.at(index);
    if (!group)
        return;
    // The current group chosen again changes nothing, once it is selected.
    if (currentZG && currentZG->UniqueId == group->UniqueId && group->selected && !force)
        return;

    if (currentZG) {
        currentSpread->setZeelGroup(currentZG);
        // The spread goes back into the album where the album holds this
        // very spread: a stale Order never puts it over another spread, and
        // a spread the album does not hold is left out of it.
        if (FolvaneProject* album = openProject()) {
            const qsizetype at = album->Spreads.indexOf(currentSpread);
            if (at >= 0)
                album->Spreads[at] = currentSpread;
        }
    }
    for (const TextPicturePtr& text : currentSpread->txt)
        if (text)
            text->selected = false;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (!groups.at(i))
            continue;
        if (i == index)
            groups.at(i)->selected = true;
        else if (deselectOthers)
            groups.at(i)->selected = false;
    }
    closeTextBoxDialog();
    // Choosing a group changes nothing of the design: its number stays the
    // one it was given (the editor finds its place by its identity).
    currentZG = group;

    showQuietly(WQSliderMargin(), TextFieldMargin(), group->margin, QString::number(group->margin));
    showQuietly(WQSliderBorder(), TextFieldBorder(), group->border, QString::number(group->border));
    showQuietly(WQSliderStroke(), TextFieldStroke(), double(group->insideStrokeWidth),
                QString::number(group->insideStrokeWidth));
    showQuietly(WQSliderRoundedCorners(), TextFieldCorner(), group->roundedCorner,
                QString::number(group->roundedCorner));
    WQColorSelectorStroke()->c = group->strokeColor.toQColor();
    CanvasMarginColor()->update();
    WQColorSelectorStroke()->update();

    ModuleImage::setCurrentImageLayout(group->LayoutCode);
    try {
        // Only to be seen, unless a design of the ratio is to be chosen.
        getPossibleZeellayouts(false, aspect, aspect == -1 ? designs : DesignsFill::Now);
    } catch (const NilObjectException&) {
        // The switch stands; only the designs are missing.
    }
}

bool ccZeel::chooseGroupOnOpening()
{
    if (!currentSpread)
        return false;
    qint64 selectedCount = 0;
    qint64 selectedIndex = -1;
    for (qsizetype i = 0; i < currentSpread->ZeelGroups.size(); ++i)
        if (currentSpread->ZeelGroups.at(i) && currentSpread->ZeelGroups.at(i)->selected) {
            ++selectedCount;
            selectedIndex = i;
        }
    // The switch starts from no current group, whatever the redraw fell
    // back on; several selected groups stay a selection without one.
    currentZG.reset();
    if (selectedCount <= 1)
        setCurrentZeelGroup(selectedCount == 0 ? 0 : selectedIndex, false, true, -1.0, DesignsFill::Later);
    if (currentZG)
        return true;
    emptyDesignsGrid();
    rejigTools();
    return false;
}

void ccZeel::zgSetDimensions(const ZeelGroupPtr& group)
{
    const FolvaneProject* album = openProject();
    if (!group || !album)
        return;
    GroupEditing::resizeToDesign(*group, album->Width(), album->Height());
}

void ccZeel::deleteCurrentZG()
{
    if (!currentZG) {
        emit beep();
        return;
    }
    if (!currentSpread)
        return;
    // Found by its identity: a current group the spread no longer holds is
    // never removed in another's place.
    const qint64 index = currentSpread->placeOf(currentZG);
    if (index < 0) {
        emit beep();
        return;
    }
    currentSpread->ZeelGroups.removeAt(index);
    currentZG.reset();
    currentSpread->ResetZGIndexes();
    addUndoState(QStringLiteral("Deleting item"));
    DrawPreview(true, -1);
    refreshSpreadSelector(currentSpread);
    refreshStripMarks();
}

void ccZeel::RealActionMaxPage2(const ZeelGroupPtr&)
{
}
