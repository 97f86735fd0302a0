// Bringing the main window's open album into the editor, switching the spread
// on show, and leading the user to save an album that has no file yet.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include <utility>
#include "editor/groups/DesignsRedraw.h"
#include "editor/pictures/EditorPictures.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FreedMemory.h"
#include "app/GuiGiveWay.h"
#include "prefs/Preferences.h"

#include <cmath>
#include "model/FolvaneProject.h"
#include "model/LeadingNumber.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "render/SpreadThumbnails.h"
#include "widgets/controls/TipOverlay.h"

void ccZeel::clearForNewProject()
{
    // The tips shown for this album have had their moment.
    TipOverlay::closeAll();
    // A zeel still waiting for its photos' disk was of the album that goes.
    stopZeelWaitingForPhotos();
    m_pictures->forget();
    currentSpread.reset();
    currentZG.reset();
    currentPreviewPicture = QImage();
    cropLayerPicture = QImage();
    dragLayerPicture = QImage();
    currentDragLayer.reset();
    sr.reset();
    linesToDraw.clear();
    possibleZeellayouts.clear();
    m_designsRedraw->forget();
    m_designsShown = {m_designsShown.stamp + 1, QString(), 0, {}, false};
    WQGridListboxDesigns()->SetCurrentCells({});
    loadFolvaneProjectImages(nullptr);
    // The header names no spread of the album that went.
    ZSPopupSpreads()->DeleteAllRows();
    CCSpreadSelector1()->clearForNewProject();
    CanvasPreview()->update();
    // Once the album itself has gone (its window lets go of it right after
    // this), the memory its pictures took goes back to the system.
    QTimer::singleShot(0, this, [] { FreedMemory::returnToSystemInTheBackground(); });
}

// The feedback panel shows the opened album's first spread; its comments
// are fetched when the feedback tab is the one down.
static void showFeedbackOfOpenedAlbum(ccZeel& panel)
{
    CCFeedback* feedback = panel.CCFeedback1();
    feedback->albumOpened();
    feedback->drawComments();
    if (panel.ZSButtonIconFeedback()->state() == QLatin1String("down"))
        feedback->loadComments(false);
}

void ccZeel::LoadFolvaneProject()
{
    parentWindow->sendHomeReadMarks();
    FolvaneProject* album = openProject();
    if (!album)
        return;
    loadingProject = true;
    stopAskingMe = false;
    // Nothing decoded for an album shown before arrives in this one, and no
    // tip shown for it stays.
    m_pictures->forget();
    TipOverlay::closeAll();
    if (EditorHost::FirstSaveFlags* flags = parentWindow->firstSaveFlags())
        *flags = EditorHost::FirstSaveFlags{};

    QStringList names;
    for (const auto& spread : album->Spreads)
        if (spread)
            names << spread->Name();
    ZSPopupSpreads()->Options = names;
    loadFolvaneProjectSpreads(0);

    // A spread shown before belongs to another album: nothing of it is kept.
    currentSpread.reset();
    loadFolvaneProjectImages(album);
    loadFolvaneProjectCurrentSpread(0, true);
    showFeedbackOfOpenedAlbum(*this);
    TimerCheckFirstSave()->setMode(1);
    loadingProject = false;
}

void ccZeel::loadFolvaneProjectCurrentSpread(qint64 index, bool)
{
    FolvaneProject* album = openProject();
    if (!album || index < 0 || index >= album->Spreads.size())
        return;
    const std::shared_ptr<Spread> target = album->Spreads.at(index);
    if (!target)
        return;
    if (currentSpread && currentSpread != target) {
        currentSpread->leaveScreen();
        closeTextBoxDialog();
        // A remembered text box belongs to the spread it was right-clicked on.
        currentRightClickTextIndex = -1;
        // The spread's photos come into view again: their files are looked
        // at once more, as they may have changed while it was away.
        photosMayHaveChanged();
    }

    currentSpread = target;
    // Written to the album's file as the spread last shown.
    album->currentSpreadIndex = index;
    currentZG.reset();
    cropLayerPicture = QImage();
    dragLayerPicture = QImage();
    currentDragLayer.reset();
    linesToDraw.clear();
    // The spread is drawn at once from what is at hand; spreads far from it
    // give their pictures back.
    m_pictures->show(currentSpread);
    if (currentSpread->History.isEmpty()) {
        ModuleUndoRedo::AddState(currentSpread.get(), ModuleUndoRedo::kBeginningState);
        // The first redraw below may still refit crops that misfit their
        // frames: the state holds the spread as first shown.
        retakeNewestStateOnceHandled();
    }
    ZSPopupSpreads()->setCurrentText(currentSpread->Name());

    DrawPreview(true, -1);
    // Made current once its pictures are shown, so its designs show them too.
    if (chooseGroupOnOpening())
        DrawPreview(false, -1);
    // The photos are decoded on workers at the size the canvas drew them,
    // this spread's first, then its neighbours'. The spread is drawn whole
    // here: during an album's first showing the window may answer before
    // the plan of the pictures, which is as long for thousands of photos.
    GuiGiveWay::betweenSteps();
    m_pictures->refresh();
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

namespace {

// The spread's cell in the spread strip gets a fresh thumbnail at the cell's
// size on this display; the strip shows it at its next paint.
void refreshStripThumbnail(ccZeel& panel, Spread& spread)
{
    const CellBrowser& strip = panel.CCSpreadSelectorUniversal()->CellBrowser1;
    if (spread.Order < 0 || spread.Order >= strip.cells.size())
        return;
    const WQCellRef& cell = strip.cells.at(spread.Order);
    if (!cell)
        return;
    const int w = static_cast<int>(std::trunc(double(strip.cellWidth) * ModuleImage::Retina));
    const int h = static_cast<int>(std::trunc(double(strip.cellHeight) * ModuleImage::Retina));
    cell->setThumbnail(SpreadRender::Thumbnail(spread, w, h));
    cell->cellPictureBuffer = QImage();
}

// Steps from the current spread by `step`; the spread left behind is
// autosaved first when it was edited, even when the step then fails.
void stepSpread(ccZeel& panel, int step)
{
    if (panel.gettingLayouts)
        return;
    panel.closeTextBoxDialog();
    FolvaneProject* album = panel.openProject();
    if (!album)
        return;
    const qint64 here = panel.currentSpread ? album->Spreads.indexOf(panel.currentSpread) : -1;
    const qint64 target = here + step;
    // Taking leave of an edited spread happens before the limit test, so an
    // edit at either end of the album is still saved and shown in the strip.
    if (panel.currentSpread && panel.currentSpread->History.lastIndex() >= 1) {
        if (panel.parentWindow)
            panel.parentWindow->autosave();
        refreshStripThumbnail(panel, *panel.currentSpread);
    }
    if (target < 0 || target > album->Spreads.size() - 1) {
        emit panel.beep();
        return;
    }
    panel.loadFolvaneProjectCurrentSpread(target, false);
    CCFeedback* feedback = panel.CCFeedback1();
    if (!feedback->isHidden()) {
        feedback->ccs = &panel;
        feedback->loadComments(false);
    }
}

} // namespace

void ccZeel::refreshWQCinCCSS()
{
    if (!currentSpread)
        return;
    CellBrowser& strip = CCSpreadSelectorUniversal()->CellBrowser1;
    const WQCellRef cell = strip.getCell(currentSpread->Order);
    if (!cell)
        return;
    const QSize box = CCSpreadSelectorUniversal()->thumbnailBox();
    cell->fileName = currentSpread->Name();
    cell->setThumbnail(SpreadRender::Thumbnail(*currentSpread, box.width(), box.height()));
    cell->spread1 = currentSpread;
    strip.UpdateCell(cell, currentSpread->Order);
}

void ccZeel::ActionNextSpread()
{
    stepSpread(*this, 1);
}

void ccZeel::ActionPrevSpread()
{
    stepSpread(*this, -1);
}

void ccZeel::WQButtonIconPrevious_Action()
{
    if (Preferences* prefs = appContext().prefs) {
        const QString stored = prefs->getValue(QStringLiteral("PrevSpread")).toString().trimmed();
        const qint64 presses = stored.isEmpty() ? 1 : truncatedInteger(leadingNumber(stored) + 1);
        prefs->setValue(QStringLiteral("PrevSpread"), presses);
        if (presses == 2 && parentWindow) {
            const QRect frame = parentWindow->windowFrame();
            const ZSPopup* popup = ZSPopupSpreads();
            const EditorCanvas* tools = CanvasSpreadTools();
            parentWindow->showTip(frame.x() + popup->x() + popup->width() - 12,
                                  frame.y() + y() + tools->y() + tools->height() - 7,
                                  QStringLiteral("Spread Navigator"),
                                  QStringLiteral("This is your spread navigator! Drag and drop to rearrange the spreads. "
                                                 "Click on a spread to go to the spread."),
                                  QStringLiteral("NW"), QString(), QString(), 7);
        }
    }
    ActionPrevSpread();
}
