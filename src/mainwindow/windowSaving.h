#pragma once
// The small sheet that stands over the main window while the open album is
// saved: "Saving..." beside a busy wheel, then "Syncing" while the album's
// spreads still go to the proofing service. It has no close button and
// refuses Esc and every close that does not come from its own code, so it
// stays until the save has ended.
//
// Save: saveShared() shows it window-modal with saveOnShown; its first
// activation runs the shared save (SaveProjectShared), which writes the
// album before the sheet closes, and saveShared() returns how it ended.
// Save As: the command shows it plainly as a notice, writes the album
// itself and closes it with closeByCode().
#include "mainwindow/SaveTarget.h"
#include "model/SaveResult.h"

#include <QDialog>
#include <QPointer>

class FolvaneProject;
class QLabel;
class ProgressWheel;
class WindowMain;

class windowSaving : public QDialog {
    Q_OBJECT
public:
    explicit windowSaving(WindowMain* wm, QWidget* parent = nullptr);
    // A sheet over `parent` that saves through `target` (tests).
    windowSaving(SaveTarget target, QWidget* parent);

    // WindowMain.SaveProjectShared: shows a new sheet over wm, lets it save
    // the open album and returns, once the sheet has closed, how the save
    // ended. The album is written (or the save cancelled or failed) by then.
    static SaveResult saveShared(WindowMain* wm);

    // Run the shared save at the first activation.
    bool saveOnShown = false;
    // The main window that opened the sheet (null for a test's target).
    QPointer<WindowMain> wm;

    QLabel* Label1() const { return m_label; }
    ProgressWheel* ProgressWheel1() const { return m_wheel; }

    // The shared save of the open album. Runs once per sheet, from the first
    // activation; a direct call does the same (tests). Every road ends in
    // the close check, after any failure too, so the sheet always goes.
    void SaveProjectShared();
    // "Syncing"; closes the sheet once no spread of the album is being sent
    // to the proofing service, else looks again in 200 ms.
    void closeAfterSynch();
    // Closes the sheet: the only way it closes.
    void closeByCode();
    // Esc and the window system's close are refused.
    void reject() override;

    // How the save ended; Cancelled until it has.
    SaveResult saveResult() const { return m_result; }
    bool saveStarted() const { return m_shown; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateControls();
    void Event_Open();
    void Event_Activate();
    // The album written at once over its parent file or a chosen one.
    SaveResult directSave(FolvaneProject& album);
    // The 100 ms road: the write itself, then the close check.
    void deferredSave();
    // After every write attempt: the spread's pictures, and, after a clean
    // write only, the autosave copy and the recent menu.
    void afterWrite(FolvaneProject& album, SaveResult result);
    // One message for a failure of the save; the sheet still closes.
    void reportFailure(const QString& message);
    // Memory ran out: a failure of the save, or, once the album's file was
    // written, the steps after it only.
    void reportShortOfMemory();

    SaveTarget m_target;
    QLabel* m_label = nullptr;
    ProgressWheel* m_wheel = nullptr;
    bool m_shown = false;
    bool m_saveRan = false;
    bool m_closingByCode = false;
    SaveResult m_result = SaveResult::Cancelled;
};
