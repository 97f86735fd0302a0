#pragma once
// What the editor panel needs of the main window that holds it, which lives
// in a higher layer: its frame on the screen, whether the album is being
// rendered, its header buttons and the application's first-run tips.
#include "editor/EditorWindows.h"
#include "editor/TemplateWizardOpener.h"
#include "model/SaveResult.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <memory>

class FolvaneProject;
class ccZeel;

class EditorHost {
public:
    virtual ~EditorHost() = default;
    // The main window's position on the screen and its size.
    virtual QRect windowFrame() const = 0;
    // True while the output thread renders the album.
    virtual bool zeelATronEntireProcessList() const = 0;
    // True while the main window's File > Import dialog is open.
    virtual bool importDialogOpen() const { return false; }
    // Redraws the five view buttons of the window's header at once.
    virtual void refreshHeaderButtons() = 0;
    // App.showTip: shows first-run tip `tip` at most once per preference file.
    virtual void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString& linkCaption, const QString& linkAddress, int tip)
        = 0;

    // ---- album, first save and output run ----
    // The album open in the window, or null.
    virtual FolvaneProject* openAlbum() const { return nullptr; }
    // True while the output run renders a spread (WindowMain.zeelATron).
    virtual bool zeelATron() const { return false; }
    // The two triggers of the first-save prompt (WindowMain.FirstSaveTimerHit
    // and FirstSaveSpreadHit); null while the window has none.
    struct FirstSaveFlags {
        bool timerHit = false;
        bool spreadHit = false;
    };
    virtual FirstSaveFlags* firstSaveFlags() { return nullptr; }
    // Saves the open album (asking for a file when it has none) and says
    // how the save ended.
    virtual SaveResult SaveProjectShared() { return SaveResult::Cancelled; }
    // Starts a zeel run of the open album (the run lives above the editor);
    // false when none was started.
    virtual bool startZeelRun() { return false; }
    // A zeel was pressed and waits for the looks at its photos' files before
    // it starts: the album is held from changes as during the run.
    virtual void zeelWaitsToStart(bool waits) { (void)waits; }
    // App.autosave(true): writes the open album's autosave copy.
    virtual void autosave() {}
    // An album is being loaded: read marks set on the home screen go out now
    // rather than with its timer (nothing without a home screen).
    virtual void sendHomeReadMarks() {}
    // Shows the output options at `where` (global) and applies the choice.
    virtual void chooseZeelOptions(const QPoint& where) { (void)where; }
    // Holds the user's presses, keys and drops from every window of the
    // program for as long as the object returned lives, while the editor
    // waits for work it has begun on the album (a drop's photos being read);
    // the quit keys still quit. Drags are left to the drop's own gate
    // (DropGate). Null: nothing is held.
    virtual std::unique_ptr<QObject> holdInput() { return nullptr; }

    // ---- windows the editor commands open (EditorWindows.h) ----
    // The geometry and text-box dialogs come from the openers installed at
    // start (DialogOpeners.h); null while the window does not exist yet.
    // The preview owns itself (it goes when closed).
    virtual PreviewWindow* newPreviewWindow(ccZeel& editor)
    {
        (void)editor;
        return nullptr;
    }
    // Opens the layout-template wizard modally for a group of `imageCount`
    // images of the editor's current group (through the opener the dialogs
    // install, TemplateWizardOpener.h); false when there is none.
    virtual bool openTemplateWizard(ccZeel& editor, qint64 imageCount)
    {
        return TemplateWizardOpener::open(editor, imageCount);
    }
    // The settings window on its Output pane, to choose an image editor; it
    // hands `imageFile` back to ActionOpenInEditor when its OK button closes
    // it. False when no settings window could be opened.
    virtual bool showSettingsToChooseEditor(const QString& imageFile)
    {
        (void)imageFile;
        return false;
    }
};
