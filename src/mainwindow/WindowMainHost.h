#pragma once
// What the main window needs of the application object, which owns it and
// lives in a higher layer.
#include "mainwindow/StartupChecks.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class WindowMain;

class WindowMainHost {
public:
    virtual ~WindowMainHost() = default;
    // A project handed over by the desktop is being opened: no save question.
    virtual bool isOpeningHandedOverProject() const = 0;
    // App.deleteAutoSave.
    virtual void deleteAutoSave(bool evenWhenNeverSaved) = 0;
    // The window's start-up registers it as the application's main window
    // (App.wm); a project handed over by the desktop and not yet opened is
    // opened then.
    virtual void mainWindowOpened(WindowMain* window) = 0;
    // The window has closed for good (its close guard let it go): the
    // program ends with it.
    virtual void mainWindowClosed() {}
    // App.runUpdateDownloader: read and cleared by the window's opening,
    // which then runs its download thread.
    virtual bool takeRunUpdateDownloader() { return false; }
    // App.IsOnline: whether the maker's server answers.
    virtual bool isOnline(bool force) { (void)force; return false; }
    // The same question for a caller that goes on meanwhile: `then` gets
    // the answer when it comes (at once when it is known), unless `context`
    // has gone by then.
    virtual void askOnline(bool force, QObject* context, std::function<void(bool)> then)
    {
        (void)context;
        const bool online = isOnline(force);
        if (then)
            then(online);
    }
    // The supplier catalogue store the start-up keeps current; no file: none.
    virtual StartupChecks::CatalogueStore supplierCatalogueStore() { return {}; }
    // The album on show has gone (closed, replaced by another, or saved as
    // another album): records of work that only it could be asked about
    // are settled (UnheldAlbumRecords).
    virtual void albumLetGo() {}
    // App.autosave: writes the open album's autosave copy.
    virtual void autosave(bool flag) { (void)flag; }
    // App.showTip: first-run tip `tip` (0: shown every time) at a point of
    // the screen, shown at most once per preference file.
    virtual void showFirstRunTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                                 const QString& linkCaption, const QString& linkAddress, int tip)
    {
        (void)x, (void)y, (void)heading, (void)text, (void)arrow, (void)linkCaption, (void)linkAddress, (void)tip;
    }
    // The quit's wait window ("Quitting Folvane"), for a quit that waits for
    // work which must end whole (the album's save): shown once the wait has
    // lasted a moment, for as long as the object returned lives, saying
    // `text`; its one button calls `takeBack`. Null: none is shown.
    virtual std::unique_ptr<QObject> showQuitWait(const QString& text, std::function<void()> takeBack)
    {
        (void)text, (void)takeBack;
        return nullptr;
    }
};
