#include "mainwindow/SaveTarget.h"

#include "app/DebugLog.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"

#include <QPointer>

SaveTarget SaveTarget::of(WindowMain* window)
{
    // The window may go while a deferred step waits: every call asks again.
    QPointer<WindowMain> wm(window);
    SaveTarget target;
    target.album = [wm]() -> std::shared_ptr<FolvaneProject> { return wm ? wm->currentProject : nullptr; };
    target.writeBackCurrentGroup = [wm] {
        ccZeel* editor = wm ? wm->CCZeel1() : nullptr;
        if (editor && editor->currentZG && editor->currentSpread)
            editor->setCurrentZeelGroup(editor->currentSpread->placeOf(editor->currentZG), true, true, -1.0);
    };
    target.save = [](FolvaneProject& album, bool synch, const QString& previousFile) {
        if (album.save(synch, previousFile))
            return SaveResult::Saved;
        return album.lastSaveResult == SaveResult::Cancelled ? SaveResult::Cancelled : SaveResult::Failed;
    };
    target.deleteAutoSave = [wm](bool force) {
        if (wm && wm->host())
            wm->host()->deleteAutoSave(force);
    };
    target.reloadShownSpread = [wm] {
        ccZeel* editor = wm ? wm->CCZeel1() : nullptr;
        // Read on the editor's decoding threads: the window goes on at once.
        if (editor && editor->currentSpread)
            editor->pictures().reloadShown();
    };
    target.setupRecentMenu = [wm] {
        if (!wm)
            return;
        wm->setupRecentMenu();
        wm->setWindowTitle(wm->albumTitle());
        // A save under another name renamed the album.
        DebugLog::publishAlbumName();
    };
    return target;
}
