#pragma once
// The main window: the program's default window, holder of the open album
// and of the album editor. A header runs across its top; below it the
// content area shows the editor while an album is open. Closing it quits
// the program.
#include "editor/EditorHost.h"

#include <QMainWindow>
#include <atomic>
#include <functional>
#include <memory>

class ControlAnchors;
class FolvaneProject;
class HttpCURLSMBS;
class MainMenuBar;
class QLabel;
class WindowMainHost;
class ZeelDriver;
class ZeelOptionsMenu;
class ccZeel;

class WindowMain : public QMainWindow, public EditorHost {
    Q_OBJECT
public:
    // The window's frame at design time, against which its controls are locked.
    static constexpr int DesignWidth = 998;
    static constexpr int DesignHeight = 677;

    explicit WindowMain(WindowMainHost* host, QWidget* parent = nullptr);
    ~WindowMain() override;

    // The album open in the window, or null.
    std::shared_ptr<FolvaneProject> currentProject;
    // The view on show: "Folvane" (the editor) or "ZuvoDivi" (no album).
    QString ccState;
    // True while the open album counts as saved.
    bool wasSavedNSynched = true;
    // Ask the save question at close even when nothing seems changed.
    bool forcePromptToSave = false;
    // True while the image import runs (drops on the canvas are refused).
    bool fileimportdialogueopen = false;
    // True for the whole time an output run is in progress.
    std::atomic<bool> zeelATronEntireProcessListFlag{false};
    // The crash report's sender; its replies are dropped.
    HttpCURLSMBS* SocketCrashLog = nullptr;

    // The album editor, always present.
    ccZeel* CCZeel1() const { return m_editor; }
    // The run driver of the zeel button (one per window).
    ZeelDriver* zeelDriver() const { return m_driver; }
    MainMenuBar* menus() const { return m_menus; }

    // "Save" / "Don't Save" / Cancel about the open album, whether or not it
    // changed. True when the caller must not go on: Cancel, or a save that
    // was cancelled or failed (the album is still unsaved).
    bool PromptToSave();
    // True when the open album holds changes that are not in its file: a
    // save question is forced, or the album is marked unsaved and a spread
    // holds an editing state beyond the one recorded when it was first shown.
    bool hasUnsavedChanges() const;
    // Asks to save only when the open album has unsaved changes; true when
    // the caller must not go on (as PromptToSave).
    bool askToSaveIfChanged();
    // Opens an album by path (after the save question and the autosave
    // check) and shows it in the editor.
    void OpenRecentProject(const QString& path);
    // Shows the view named by ccState in the content area.
    void SetCurrentContainerControl();
    void setupRecentMenu();

    // How the settings window is opened (installed by the settings windows).
    void setSettingsWindowOpener(std::function<void(WindowMain*)> opener) { m_settingsOpener = std::move(opener); }
    // Help › Send Settings to Support… (the window lives above this layer).
    void setSendSettingsOpener(std::function<void()> opener) { m_sendSettingsOpener = std::move(opener); }
    void openSettingsWindow();

    // --- EditorHost
    QRect windowFrame() const override;
    bool zeelATronEntireProcessList() const override { return zeelATronEntireProcessListFlag.load(); }
    bool importDialogOpen() const override { return fileimportdialogueopen; }
    void refreshHeaderButtons() override {}
    void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                 const QString& linkCaption, const QString& linkAddress, int tip) override;
    FolvaneProject* openAlbum() const override { return currentProject.get(); }
    bool zeelATron() const override;
    FirstSaveFlags* firstSaveFlags() override { return &m_firstSave; }
    void SaveProjectShared() override;
    void autosave() override;
    bool startZeelRun() override;
    void chooseZeelOptions(const QPoint& where) override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateControls();
    void AddMenuHandlers();
    void Event_Open();
    // True refuses the close.
    bool Event_CancelClose();
    void restoreWindowSize();
    void openWithDialog();
    // File › Import…: the JPEG files of a chosen folder join the album's
    // images in the strip.
    void _FileImport_Action();
    // Saves the open album; false when the save was cancelled or failed.
    bool saveProject();
    void saveAs();
    void closeProject();
    void EditUndo();
    void EditRedo();

    WindowMainHost* m_host;
    bool m_opened = false;
    bool m_closed = false;
    QWidget* m_content = nullptr;
    ControlAnchors* m_anchors = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_strip = nullptr;
    QLabel* m_noAlbum = nullptr;
    ccZeel* m_editor = nullptr;
    MainMenuBar* m_menus = nullptr;
    ZeelDriver* m_driver = nullptr;
    ZeelOptionsMenu* m_zeelOptions = nullptr;
    FirstSaveFlags m_firstSave;
    std::function<void(WindowMain*)> m_settingsOpener;
    std::function<void()> m_sendSettingsOpener;
};
