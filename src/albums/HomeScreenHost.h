#pragma once
// What the home screen's panels need of the main window, which lives in a
// higher layer. The main window implements it and hands itself to the home
// screen when it makes it.
#include <QString>

class FolvaneProject;

class HomeScreenHost {
public:
    virtual ~HomeScreenHost() = default;
    // The album open in the editor, or null.
    virtual FolvaneProject* openAlbum() const = 0;
    // The main window's common open routine: save question, autosave check,
    // load, recent list, editor view. Nothing changes when it does not open.
    virtual void OpenRecentProject(const QString& path) = 0;
    // The main window has finished its start-up (it is App.wm): before that
    // the panels leave the editor and the proofing service alone.
    virtual bool isRegistered() const = 0;
    // The editor stops writing file names on its pictures.
    virtual void hideEditorFileNames() = 0;
    // Arms the editor's one-shot first-run tip timer.
    virtual void armEditorTip() = 0;
    // The open album's spread at that 0-based order in the editor, with
    // the feedback tab in the right-hand column.
    virtual void showSpreadFeedback(qint64 spreadOrder) = 0;
};
