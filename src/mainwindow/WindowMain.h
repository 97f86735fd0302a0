#pragma once
// The main window: the program's default window, holder of the open album.
// Closing it quits the program.
#include <QMainWindow>
#include <functional>
#include <memory>

class FolvaneProject;
class HttpCURLSMBS;
class QLabel;
class WindowMainHost;

class WindowMain : public QMainWindow {
    Q_OBJECT
public:
    explicit WindowMain(WindowMainHost* host, QWidget* parent = nullptr);
    ~WindowMain() override;

    // The album open in the window, or null.
    std::shared_ptr<FolvaneProject> currentProject;
    // True while the open album counts as saved.
    bool wasSavedNSynched = false;
    // Ask the save question at close even when nothing seems changed.
    bool forcePromptToSave = false;
    // The crash report's sender; its replies are dropped.
    HttpCURLSMBS* SocketCrashLog = nullptr;

    // "Save" / "Don't Save" / Cancel about the open album; true for Cancel.
    bool PromptToSave();
    // Opens an album by path (after the save question and the autosave check).
    void OpenRecentProject(const QString& path);

    // How the settings window is opened (installed by the settings windows).
    void setSettingsWindowOpener(std::function<void(WindowMain*)> opener) { m_settingsOpener = std::move(opener); }
    // Help › Send Settings to Support… (the window lives above this layer).
    void setSendSettingsOpener(std::function<void()> opener) { m_sendSettingsOpener = std::move(opener); }
    void openSettingsWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Event_Open();
    // True refuses the close.
    bool Event_CancelClose();
    void showProject();
    void openWithDialog();

    WindowMainHost* m_host;
    bool m_opened = false;
    QLabel* m_status = nullptr;
    std::function<void(WindowMain*)> m_settingsOpener;
    std::function<void()> m_sendSettingsOpener;
};
