// Bringing the main window's open album into the editor, switching the spread
// on show, and leading the user to save an album that has no file yet.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"

void ccZeel::clearForNewProject()
{
    currentSpread.reset();
    currentZG.reset();
    currentPreviewPicture = QImage();
    cropLayerPicture = QImage();
    dragLayerPicture = QImage();
    currentDragLayer.reset();
    sr.reset();
    linesToDraw.clear();
    possibleZeellayouts.clear();
    WQGridListboxDesigns()->SetCurrentCells({});
    loadFolvaneProjectImages(nullptr);
    CanvasPreview()->update();
}

void ccZeel::LoadFolvaneProject()
{
    FolvaneProject* album = openProject();
    if (!album)
        return;
    loadingProject = true;
    stopAskingMe = false;
    if (EditorHost::FirstSaveFlags* flags = parentWindow->firstSaveFlags())
        *flags = EditorHost::FirstSaveFlags{};

    QStringList names;
    for (const auto& spread : album->Spreads)
        if (spread)
            names << spread->Name();
    ZSPopupSpreads()->Options = names;
    loadFolvaneProjectImages(album);

    // A spread shown before belongs to another album: nothing of it is kept.
    currentSpread.reset();
    loadFolvaneProjectImages(album);
    loadFolvaneProjectCurrentSpread(0, true);
    TimerCheckFirstSave()->setMode(1);
    loadingProject = false;
}

void ccZeel::loadFolvaneProjectCurrentSpread(qint64 index, bool)
{
    FolvaneProject* album = openProject();
    if (!album || index < 0 || index >= album->Spreads.size() || importingImages)
        return;
    const std::shared_ptr<Spread> target = album->Spreads.at(index);
    if (!target)
        return;
    if (currentSpread && currentSpread != target)
        currentSpread->restoreForRuntime(false, false);

    currentSpread = target;
    currentZG.reset();
    cropLayerPicture = QImage();
    dragLayerPicture = QImage();
    currentDragLayer.reset();
    linesToDraw.clear();
    if (currentSpread->History.isEmpty())
        ModuleUndoRedo::AddState(currentSpread.get(), ModuleUndoRedo::kBeginningState);
    ZSPopupSpreads()->setCurrentText(currentSpread->Name());

    DrawPreview(true, -1);
    currentSpread->populateRuntimePictureCache();
    // The first draw uses the pictures the images hold; the deferred reload
    // brings the ones that need more pixels.
    TimerFuzzyLoad()->setMode(1);
}

void ccZeel::FirstSavePrompt(bool fromTimer)
{
    FolvaneProject* album = openProject();
    if (!album || !parentWindow || parentWindow->zeelATronEntireProcessList() || parentWindow->zeelATron())
        return;
    EditorHost::FirstSaveFlags* flags = parentWindow->firstSaveFlags();
    if (!flags)
        return;
    if (!album->vqp.isEmpty()) {
        flags->spreadHit = false;
        flags->timerHit = false;
        return;
    }
    bool& mine = fromTimer ? flags->timerHit : flags->spreadHit;
    const bool other = fromTimer ? flags->spreadHit : flags->timerHit;
    mine = true;
    if (!other)
        return;
    flags->timerHit = false;
    Answers::notice(QStringLiteral("It is about time we save this project before continuing."));
    parentWindow->SaveProjectShared();
}
