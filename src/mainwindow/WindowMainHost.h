#pragma once
// What the main window needs of the application object, which owns it and
// lives in a higher layer.
#include <QString>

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
    // App.autosave: writes the open album's autosave copy.
    virtual void autosave(bool flag) { (void)flag; }
    // App.showTip: first-run tip `tip` (0: shown every time) at a point of
    // the screen, shown at most once per preference file.
    virtual void showFirstRunTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                                 const QString& linkCaption, const QString& linkAddress, int tip)
    {
        (void)x, (void)y, (void)heading, (void)text, (void)arrow, (void)linkCaption, (void)linkAddress, (void)tip;
    }
};
