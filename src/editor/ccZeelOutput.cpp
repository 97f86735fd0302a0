// The zeel button and the cog beside it. The editor decides whether a run
// may start; the main window, which sits above the output layer, starts it
// and follows it, and hands the end of the run back to the editor.
#include "editor/EditorHost.h"
#include "editor/ccZeel.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FirstRunTips.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QCursor>
#include <cmath>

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
    // What went since it was shown prints as the canvas shows it: missing,
    // named by the run's report; a photo saved over, cut to its cell.
    if (findPhotosGone(true, false))
        DrawPreview(true, -1);
    parentWindow->startZeelRun();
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
