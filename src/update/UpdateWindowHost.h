#pragma once
// What the software update needs of the main window, which lives in a
// higher layer: its download thread, its install timer and its save
// question.
class UpdateDownloadThread;

class UpdateWindowHost {
public:
    virtual ~UpdateWindowHost() = default;
    // WindowMain.ThreadDownloadUpdate; null when the window has none.
    virtual UpdateDownloadThread* ThreadDownloadUpdate() = 0;
    // The open album has changes the save question asks about
    // (FolvaneProject::hasUnsavedChanges).
    virtual bool needsSaveAnswer() const = 0;
    // WindowMain.PromptToSave: true when the user cancelled.
    virtual bool PromptToSave() = 0;
    // The open album counts as saved: the close asks nothing more.
    virtual void markSaveAnswered() = 0;
    // Starts WindowMain.TimerUpdate once; its action runs the install.
    virtual void startTimerUpdate() = 0;
};
