// The deferred picture reload, the first-run tip and the import progress.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "app/FreedMemory.h"
#include "app/GuiGiveWay.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <utility>

void ccZeel::TimerFuzzyLoad_Action(PanelTimer*)
{
    if (!currentSpread)
        return;
    // Come while a long drawing or layout lets the window answer: drawn
    // once that work has ended, as a resize is.
    if (GuiGiveWay::answering()) {
        if (!std::exchange(m_fuzzyLoadAfterGivingWay, true))
            GuiGiveWay::whenDone([editor = QPointer<ccZeel>(this)] {
                if (editor)
                    editor->TimerFuzzyLoad_Action(nullptr);
            });
        return;
    }
    m_fuzzyLoadAfterGivingWay = false;
    // Show the change at once with the pictures the images already hold;
    // those that now need more pixels are decoded on workers and drawn as
    // they come. The drawing and the plan of a group of thousands of photos
    // let the window answer as they go; a quit meanwhile ends them, and they
    // come again only once that quit is refused.
    const bool whole = GuiGiveWay::run({}, [this] {
        DrawPreview(true, -1);
        GuiGiveWay::betweenSteps();
        reloadShownSpreadPictures();
    });
    if (!whole) {
        Answers::unlessAQuitDecides([editor = QPointer<ccZeel>(this)] {
            if (editor)
                editor->TimerFuzzyLoad_Action(nullptr);
        });
        return;
    }
    if (currentSpreadOrder() >= 2)
        FirstSavePrompt(false);
}

void ccZeel::TimerFirstRunToolTip_Action(PanelTimer*)
{
    if (!isVisible() || !parentWindow)
        return;
    ZSButtonIcon* tools = ZSButtonIconTools();
    const QRect frame = parentWindow->windowFrame();
    const QPoint panel = window() == this ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    const int x = static_cast<int>(std::trunc(frame.x() + panel.x() + tools->x() + tools->width() / 2.0));
    const int y = frame.y() + panel.y() + tools->y() + tools->height();
    parentWindow->showTip(x, y, QStringLiteral("Tools Icon"), QStringLiteral("Get artistic and add text, color blocks etc."),
                          QStringLiteral("NE"), QString(), QString(), 10);
}

void ccZeel::setImporting(bool importing)
{
    // The commands that would conflict with the import ask this flag; the
    // spread arrows, the spread pop-up and the keys keep working.
    importingImages = importing;
}

void ccZeel::ImageBrowser1_ImageAddedProgress(ImageBrowser*, qint64 done, qint64 total)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    showImportProgress(done, total);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
}

void ccZeel::showImportProgress(qint64 done, qint64 total)
{
    setImporting(true);
    WQButtonZeel()->setVisible(false);
    WQButtonConfigureZeel()->setVisible(false);
    const qint64 percent = total > 0 ? static_cast<qint64>(static_cast<double>(done) / total * 100.0) : 0;
    ZSProgressBar1()->setValue(percent);
    ZSProgressBar1()->setVisible(true);
    QLabel* status = LabelStatus();
    status->setText(QStringLiteral("Loading %1 of %2").arg(done).arg(total));
    // The line widens to its text ("Loading 324 of 600" is wider than the
    // place it was drawn for), so no digit is cut off.
    if (status->width() < status->sizeHint().width())
        status->resize(status->sizeHint().width(), status->height());
    status->setVisible(true);
}

void ccZeel::ImageBrowser1_ImageAddedProgressDone(ImageBrowser* strip)
{
    ZSProgressBar1()->setVisible(false);
    LabelStatus()->setVisible(false);
    WQButtonZeel()->setVisible(true);
    WQButtonConfigureZeel()->setVisible(true);
    ZSButtonIconDrop()->setVisible(strip->cellCount() == 0);
    setImporting(false);
    // The decodes' working memory, freed on many threads, goes back.
    FreedMemory::returnToSystemInTheBackground();
}
