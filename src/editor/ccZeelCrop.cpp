// The crop commands: the auto crop to the bleed, the fixed-ratio crops, the
// uncrop and the crop interface picture.
#include "editor/ccZeel.h"

#include "app/Exceptions.h"
#include "editor/EditorCanvas.h"
#include "editor/commands/CropCommands.h"
#include "editor/preview/CropInterface.h"
#include "editor/resize/GroupStretch.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"

namespace {

void cropToRatio(ccZeel& editor, CropCommands::Ratio ratio, const QString& label)
{
    const FolvaneProject* album = editor.openProject();
    if (!editor.currentSpread || editor.currentSpread->ZeelGroups.isEmpty() || !album)
        return;
    CropCommands::cropSelected(*editor.currentSpread, ratio, album->Height(), OpenAlbum::current());
    editor.addUndoState(label);
    editor.DrawPreview(true, -1);
}

} // namespace

void ccZeel::cropaliciousNew(bool page, bool spread, bool skipUndo)
{
    const FolvaneProject* album = openProject();
    if (!currentZG || !currentZG->baseLayer || !currentSpread || !album)
        return;
    ZeelGroup& g = *currentZG;
    const CropCommands::Target target = CropCommands::autoCropTarget(page, spread, g, album->Width());
    if (target.page)
        g.bleedPageClicked = true;
    else
        g.bleedSpreadClicked = true;
    g.persistMaxPage = false;
    g.persistMaxSpread = false;
    g.shouldCenterToSpreadAfterPositioning = false;
    g.shouldCenterAfterPositioning = true;
    GroupStretch::setMouseDown(g);
    GroupStretch::stretchPageSpread(g, currentSpread->spreadRTScale, target.left, target.width, album->Height());
    if (!skipUndo)
        addUndoState(QStringLiteral("CropaliciousNew"));
    // The largest image alone may be panned freely after the fill; the undo
    // state above keeps the lock the stretch gave it.
    const qint64 largest = getlayerForCropalicious();
    const LayerList& items = g.baseLayer->sublayers;
    if (largest >= 0 && largest < items.size() && items.at(largest))
        items.at(largest)->lockCrop = false;
    DrawPreview(true, -1);
}

qint64 ccZeel::getlayerForCropalicious() const
{
    return currentZG ? CropCommands::largestItem(*currentZG) : -1;
}

void ccZeel::squarify()
{
    cropToRatio(*this, CropCommands::kSquare, QStringLiteral("Crop Squarify"));
}

void ccZeel::threeFour()
{
    cropToRatio(*this, CropCommands::kThreeFour, QStringLiteral("Crop ThreeFour"));
}

void ccZeel::twoThree()
{
    cropToRatio(*this, CropCommands::kTwoThree, QStringLiteral("Crop TwoThree"));
}

void ccZeel::UnCrop(qint64 index)
{
    const FolvaneProject* album = openProject();
    if (!currentSpread || currentSpread->ZeelGroups.isEmpty() || !album)
        return;
    if (index >= 0) {
        // Only an image of the current group can be meant; anything else
        // changes and records nothing.
        if (!currentZG || !currentZG->baseLayer || index >= currentZG->baseLayer->sublayers.size()
            || !currentZG->baseLayer->sublayers.at(index))
            return;
        CropCommands::uncrop(*currentZG->baseLayer->sublayers.at(index));
        currentZG->SetWidthAndCheckZGHeightBounds(0, album->Height());
    } else {
        CropCommands::uncropSelected(*currentSpread, album->Width(), album->Height());
    }
    DrawPreview(true, -1);
    addUndoState(QStringLiteral("Removed Crop"));
}

void ccZeel::DrawCropUI()
{
    EditorCanvas* canvas = CanvasPreview();
    if (!canvas)
        throw NilObjectException(QStringLiteral("The editor has no canvas."));
    currentPreviewPicture = CropInterface::draw(cropPicture, canvas->width(), canvas->height());
}
