#pragma once
// What the shared save of the open album needs of the main window, as a set
// of calls: the album, the editor's group and spread, the write itself, the
// autosave copy and the Open Recent submenu. The main window gives the real
// ones; a test gives its own and records what the save did.
#include "model/SaveResult.h"

#include <QString>
#include <functional>
#include <memory>

class FolvaneProject;
class WindowMain;

struct SaveTarget {
    // The open album (WindowMain.currentProject), or null.
    std::function<std::shared_ptr<FolvaneProject>()> album;
    // Writes the group being edited back into its spread and makes it the
    // current group again (ccZeel.setCurrentZeelGroup with force).
    std::function<void()> writeBackCurrentGroup;
    // FolvaneProject.save(synch, previousFile), told as how it ended.
    std::function<SaveResult(FolvaneProject& album, bool synch, const QString& previousFile)> save;
    // App.deleteAutoSave.
    std::function<void(bool force)> deleteAutoSave;
    // Reloads the pictures of the spread shown in the editor.
    std::function<void()> reloadShownSpread;
    // Rebuilds the Open Recent submenu and shows the album's (new) name.
    std::function<void()> setupRecentMenu;

    // The main window's own.
    static SaveTarget of(WindowMain* window);
};
