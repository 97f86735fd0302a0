#pragma once
// What the main window needs of the application object, which owns it and
// lives in a higher layer.
class WindowMain;

class WindowMainHost {
public:
    virtual ~WindowMainHost() = default;
    // A project handed over by the desktop is being opened: no save question.
    virtual bool isOpeningHandedOverProject() const = 0;
    // App.deleteAutoSave.
    virtual void deleteAutoSave(bool evenWhenNeverSaved) = 0;
    // The window's open event has run its first step: the application stores
    // the window and opens a project handed over before it existed.
    virtual void mainWindowOpened(WindowMain* window) = 0;
};
