// The zeel button and the cog beside it. The editor decides whether a run
// may start; the main window, which sits above the output layer, starts it
// and follows it, and hands the end of the run back to the editor.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FirstRunTips.h"
#include "app/LooksBeside.h"
#include "model/FolvaneProject.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QCursor>
#include <QTimer>
#include <cmath>
#include <utility>

namespace {
const QString kZeelWaitsForPhotos = QStringLiteral("Waiting for the disk that holds the album's photos to answer before zeeling");
} // namespace

void ccZeel::WQButtonZeel_Action()
{
    FolvaneProject* album = openProject();
    if (!album)
        return;
    if (album->vqp.isEmpty()) {
        Answers::notice(QStringLiteral("Please save the current Album before Zeeling"));
        return;
    }
    // A gesture, a drop, a layout computation or an import in progress
    // would change the album under the run's copy.
    if (inMouseDown || inMouseDrop || inMouseUp || gettingLayouts || importingImages) {
        emit beep();
        return;
    }
    // Pressed again while the run waits for its photos' looks.
    if (m_zeelWaitsForPhotos) {
        emit beep();
        return;
    }
    // Pressed while a run is under way: the window counts the press and
    // starts none, as ever; the run's hold on the album stays.
    if (parentWindow->zeelATronEntireProcessList()) {
        parentWindow->startZeelRun();
        return;
    }
    // What went since it was shown prints as the canvas shows it: missing,
    // named by the run's report; a photo saved over, cut to its cell. The
    // run starts once the looks at the photos' files answer: a disk that
    // does not answer holds the run, said in the status line, never the
    // window.
    m_zeelWaitsForPhotos = true;
    parentWindow->zeelWaitsToStart(true);
    const QString statusBefore = LabelStatus()->text();
    QTimer::singleShot(LooksBeside::kSaidAfterMs, this, [this] {
        if (m_zeelWaitsForPhotos)
            LabelStatus()->setText(kZeelWaitsForPhotos);
    });
    findPhotosGone(true, false, [this, begun = SameAlbum(album), statusBefore, press = ++m_zeelPresses] {
        startZeelOnceLooked(begun, statusBefore, press);
    });
}

void ccZeel::startZeelOnceLooked(const SameAlbum& begun, const QString& statusBefore, quint64 press)
{
    if (press != m_zeelPresses)
        return;
    // The looks' answer may come while the window answers from inside a
    // layout computation or an import that gives way: the press was taken
    // when nothing changed the album, so the run starts once that is over,
    // never dropped.
    if (gettingLayouts || importingImages) {
        QTimer::singleShot(0, this, [this, begun, statusBefore, press] { startZeelOnceLooked(begun, statusBefore, press); });
        return;
    }
    m_zeelWaitsForPhotos = false;
    if (parentWindow)
        parentWindow->zeelWaitsToStart(false);
    if (LabelStatus()->text() == kZeelWaitsForPhotos)
        LabelStatus()->setText(statusBefore);
    // The program quits: no run starts.
    if (Answers::quitUnderWay() || Answers::programEnding())
        return;
    // Another album opened meanwhile, or the album is being changed:
    // the photographer presses Zeel again.
    if (!parentWindow || !begun.is(openProject()) || inMouseDown || inMouseDrop || inMouseUp) {
        emit beep();
        return;
    }
    parentWindow->startZeelRun();
}

void ccZeel::stopZeelWaitingForPhotos()
{
    ++m_zeelPresses;
    if (!std::exchange(m_zeelWaitsForPhotos, false))
        return;
    if (LabelStatus()->text() == kZeelWaitsForPhotos)
        LabelStatus()->clear();
    if (parentWindow)
        parentWindow->zeelWaitsToStart(false);
}

void ccZeel::WQButtonConfigureZeel_Action()
{
    if (Preferences* prefs = appContext().prefs)
        Globals::FirstRunTipMarkAsRan(*prefs, Globals::FirstRunTip::ZeelOptionsCog);
    if (parentWindow)
        parentWindow->chooseZeelOptions(QCursor::pos());
    WQButtonConfigureZeel()->repaint();
}

void ccZeel::zeelRunFinished(const QString& modeAfterRun)
{
    {
        QMutexLocker lock(&outputLock);
        if (!modeAfterRun.isEmpty())
            ZeelAs = modeAfterRun;
    }
    DrawPreview(true, -1);
    reloadShownSpreadPictures();
}

void ccZeel::zeelProgressClosed()
{
    if (!parentWindow)
        return;
    // The arrow touches the top centre of the cog button on the screen.
    const ZSButtonPicture* cog = WQButtonConfigureZeel();
    const QRect frame = parentWindow->windowFrame();
    const QPoint panel = window() == this ? QPoint(0, 0) : mapTo(window(), QPoint(0, 0));
    const int x = static_cast<int>(std::trunc(frame.x() + panel.x() + cog->x() + cog->width() / 2.0));
    const int y = frame.y() + panel.y() + cog->y();
    const Globals::FirstRunTipText tip = Globals::firstRunTipText(Globals::FirstRunTip::ZeelOptionsCog);
    parentWindow->showTip(x, y, tip.heading, tip.body, tip.arrow, QString(), QString(),
                          static_cast<int>(Globals::FirstRunTip::ZeelOptionsCog));
}
