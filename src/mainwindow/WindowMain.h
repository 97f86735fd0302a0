#pragma once
// The main window: the program's default window, holder of the open album.
// A header of view buttons and the program's logo runs across its top, an
// accent strip below it; the content area under them shows the home screen
// or the album editor, by the name of the view in ccState. Closing it quits
// the program.
#include "albums/AlbumFormHost.h"
#include "albums/HomeScreenHost.h"
#include "editor/EditorHost.h"
#include "editor/pictures/PhotosGone.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/MenuOpeners.h"
#include "mainwindow/StartupChecks.h"
#include "mainwindow/StartupWaitPanel.h"
#include "update/UpdateWindowHost.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class StoppableFetch;
class BusyInput;
class CCBaseCamp;
class CCPindral;
class ControlAnchors;
class FolvaneProject;
class HeaderCanvas;
class QTimer;
class ZSButtonIcon;
class HttpCURLSMBS;
class MainMenuBar;
class QLabel;
class WindowMainHost;
class ZeelDriver;
class ZeelOptionsMenu;
class ccZeel;
class UpdateDownloadThread;
class GalvoAccount;
class KestrixHost;
class ProjectOpening;
class ModalQuit;
struct ProjectOpenRead;

class WindowMain : public QMainWindow,
                   public EditorHost,
                   public HomeScreenHost,
                   public AlbumFormHost,
                   public UpdateWindowHost,
                   public MenuItemAccessors {
    Q_OBJECT
public:
    // The window's frame at design time, against which its controls are locked.
    static constexpr int DesignWidth = 998;
    static constexpr int DesignHeight = 677;

    explicit WindowMain(WindowMainHost* host, QWidget* parent = nullptr);
    // The window's title for a version "2.5.3": "Folvane 2.53".
    static QString programTitle(const QString& version);
    ~WindowMain() override;

    // The album open in the window, or null.
    std::shared_ptr<FolvaneProject> currentProject;
    // The view on show: "Folvane" (the editor) or "ZuvoDivi" (the home
    // screen). Whoever changes it calls SetCurrentContainerControl.
    QString ccState;
    // True while the image import runs (drops on the canvas are refused).
    bool fileimportdialogueopen = false;
    // True for the whole time an output run is in progress.
    std::atomic<bool> zeelATronEntireProcessListFlag{false};
    // The crash report's sender; its replies are dropped.
    HttpCURLSMBS* SocketCrashLog = nullptr;

    // The album editor and the home screen, always present.
    ccZeel* CCZeel1() const { return m_editor; }
    CCBaseCamp* CCBaseCamp1() const { return m_home; }
    // The hand-off panel, hidden: only its set-up runs (at construction).
    CCPindral* CCPindral1() const { return m_pindral; }
    HeaderCanvas* CanvasHeader() const { return m_header; }
    QWidget* Rectangle1() const { return m_strip; }
    QWidget* Rectangle2() const { return m_headerCover; }
    // The header's view buttons, left to right.
    ZSButtonIcon* ZSCyborgButtonAlbum() const { return m_buttonAlbum; }
    ZSButtonIcon* ZSCyborgButtonAlbumGalvo() const { return m_buttonGalvo; }
    ZSButtonIcon* ZSCyborgButtonGalleries() const { return m_buttonGalleries; }
    ZSButtonIcon* ZSCyborgButtonSlideShow() const { return m_buttonSlideShow; }
    ZSButtonIcon* ZSCyborgButtonSettings() const { return m_buttonSettings; }
    QTimer* TimerOnlineChecker() const { return m_onlineChecker; }
    QTimer* TimerOpenSendSettings() const { return m_openSendSettings; }
    // The run driver of the zeel button (one per window).
    ZeelDriver* zeelDriver() const { return m_driver; }
    MainMenuBar* menus() const { return m_menus; }
    MainMenuBar* menuBarOfWindow() const override { return m_menus; }

    // "Save" / "Don't Save" / Cancel about the open album, whether or not it
    // changed. True when the caller must not go on: Cancel, or a save that
    // was cancelled or failed (the album is still unsaved).
    bool PromptToSave() override;
    // The one way into a save of the open album; returns after the write.
    SaveResult SaveProjectShared() override;
    // True when the open album holds changes that are not in its file
    // (FolvaneProject::hasUnsavedChanges): the one rule of every save
    // question the window asks.
    bool hasUnsavedChanges() const;
    // Asks to save only when the open album has unsaved changes; true when
    // the caller must not go on (as PromptToSave).
    bool askToSaveIfChanged();
    // Opens an album by path and shows it in the editor: the autosave
    // check, the file read, and only then the save question about the album
    // on show. A file that cannot be read as an album is told once and
    // leaves the album on show as it is; a quit or a close during the read
    // abandons it.
    void OpenRecentProject(const QString& path) override;
    // An album handed over (by the desktop, the command line or a later
    // start) opened as OpenRecentProject does, but the album on show is
    // asked about whether or not it has changed; the album on show handed
    // over itself is asked about first and, after Save or Don't Save, read
    // again from its file.
    void openHandedOver(const QString& path);
    // True while the album on show is in use in a way another album must
    // not interrupt: an opening (its read, its save question), a refit, the
    // close guard's question, an import or a zeel run. (A command of the
    // photographer's that lets the album go stops an import instead:
    // albumBusy.)
    bool albumInUse() const;
    // Memory ran out in the middle of an event's work, and nothing on the
    // way caught it: the work is dropped, the album shown keeps its design
    // as last recorded, whole (ccZeel::putBackRecordedDesign), and the
    // photographer is told once. The program goes on.
    void memoryRanOut();
    // The same, an import of the strip aside.
    bool albumBusy() const;
    // What albumInUse() waits for, as the end of "… opens once ": "the run
    // has ended"; empty when nothing holds the album.
    QString albumInUseUntil() const;
    // True while an album is being opened (its read, its questions).
    bool openingAlbum() const { return m_openingProject; }
    // How many times an album, or none, has been put on show.
    quint64 albumsShown() const { return m_albumsShown; }
    // Applies the view named by ccState: places and shows its container,
    // hides the others and sets the header buttons.
    void SetCurrentContainerControl();
    // Rebuilds "Open Recent" from the recent projects, newest first.
    void setupRecentMenu();
    // The menu state of the view named by ccState: the automatic rule, then
    // the view rule (home screen and settings grey the album's entries).
    // Run at every view change, window activation, menu opening and before
    // every shortcut, so a greyed entry's shortcut does nothing.
    void showhidemenuItems();
    // The window's title for the open album: "Folvane 2.53 - Wedding".
    QString albumTitle() const;

    // --- Menu commands: one handler per entry (an underscore, the entry's
    // name, _Action), bound by name when the window is made. True when the
    // command was handled.
    bool _FileNew_Action();
    bool _Open_Action();
    bool _OpenRecent_Action() { return true; }
    bool _CloseProject_Action(int index);
    bool _SaveProject_Action();
    bool _SaveAsProject_Action();
    bool _FileImport_Action();
    bool _FileChangeAlbumSize_Action();
    bool _PindralItem_Action();
    bool _GalleryItem_Action();
    bool _DownloadAlbumCompanies_Action();
    bool _SettingsPreferences_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _EditCut_Action();
    bool _EditCopy_Action();
    bool _EditPaste_Action();
    bool _EditSelectAll_Action();
    bool _ArrangeMixItUp_Action();
    bool _MenuItemCenterWest_Action(int index);
    bool _MenuItemCenterEast_Action(int index);
    bool _MenuItemCenter_Action();
    bool _MenuItemForward_Action();
    bool _MenuItemFront_Action();
    bool _MenuItemBackward_Action();
    bool _MenuItemBack_Action();
    bool _ArrangeMovetoleftedge_Action();
    bool _ArrangeMoveToTopEdge_Action();
    bool _ArrangeMovetobottomedge_Action();
    bool _ArrangeMovetorightedge_Action();
    bool _ArrangeFillPageWidth_Action();
    bool _ArrangeFillSpreadWidth_Action();
    bool _ArrangeBleedToPage_Action();
    bool _ArrangeBleedToSpread_Action();
    bool _HelpAbout_Action();
    bool _HelpOnlineHelp_Action();
    bool _HelpSoftwareUpdate_Action();
    bool _sendSettings_Action();
    bool _ShortcutKeys_Action(int index);
    // The Import dialog: chosen JPEG files join the album's image strip
    // (also the editor's import button).
    void MenuActionImport();
    // Select All by the pointer's place: the canvas band selects every group
    // of the spread, the strip band every image of the strip.
    bool selectAllAt(const QPoint& globalPointer);
    // Sees every menu command before it runs, with its handler's name and
    // the entry's index; returning false holds the command back.
    std::function<bool(const QString& handler, int index)> menuCommandWatch;

    // The header buttons' actions.
    void ZSCyborgButtonAlbum_Action();
    // The proofing view, for an album that has its file.
    void ZSCyborgButtonAlbumGalvo_Action();
    // The gallery view, for an album that has its file.
    void ZSCyborgButtonGalleries_Action();
    void ZSCyborgButtonSettings_Action();
    // The slideshow view, for an open album (not from the home screen).
    void ZSCyborgButtonSlideShow_Action();
    // The slideshow of the open album from its first spread; closing it
    // brings the editor back.
    void openSlideshow();
    // Settings window on its Output pane, with the settings button down.
    void MenuActionPreferences();
    // Every 500 000 ms: asks the maker's server again whether it answers,
    // unless an output job runs.
    void TimerOnlineChecker_Action();
    // The install timer's action: installs the waiting update.
    void TimerUpdate_Action();
    // Off until the update window's update button starts it once (50 ms).
    QTimer* TimerUpdate() const { return m_timerUpdate; }

    // --- UpdateWindowHost
    UpdateDownloadThread* ThreadDownloadUpdate() override { return m_downloadThread.get(); }
    bool needsSaveAnswer() const override { return hasUnsavedChanges(); }
    void markSaveAnswered() override;
    void startTimerUpdate() override;

    // The network of the start-up checks (tests put a local server there).
    void setStartupNetwork(StartupNetwork network) { m_startupNetwork = std::move(network); m_startupNetworkSet = true; }
    // The main screen's available area, for the start-up placement.
    void setScreenArea(std::function<QRect()> area) { m_screenArea = std::move(area); }
    // True once the start-up sequence has run to its end.
    bool startupDone() const { return m_startupDone; }
    // On show while an album handed over at the start waits for the
    // start-up's check; none otherwise.
    StartupWaitPanel* startupWaitPanel() const { return m_startupWaitPanel; }

    // How the settings window is opened (installed by the settings windows);
    // the opener answers the window it showed.
    void setSettingsWindowOpener(std::function<QWidget*(WindowMain*)> opener) { m_settingsOpener = std::move(opener); }
    // Help › Send Settings to Support… (the window lives above this layer).
    void setSendSettingsOpener(std::function<void()> opener) { m_sendSettingsOpener = std::move(opener); }
    // The windows of higher layers that menu entries open (installed at start).
    MenuOpeners& menuOpeners() { return m_menuOpeners; }
    // The application's services (App) for the windows beside this one;
    // null in tests that give none.
    WindowMainHost* host() const { return m_host; }
    // The settings window opened for the editor's first use of an external
    // image editor (it lives above this layer); true when one was opened.
    void setEditorSettingsOpener(std::function<bool(const QString& imageFile)> opener)
    {
        m_editorSettingsOpener = std::move(opener);
    }

    // --- The proofing account (kept for the whole run by GalvoAccount; the
    // main window is where the rest of the program asks it).
    GalvoAccount& galvoAccount() const;
    bool AuthenticateGalvo(const QString& unused, bool showErrors);
    void PopulateGalvoData();
    void AuthenticateGalvoJson(bool showErrors);
    void clearGalvoData();
    void loadCommentsFromJson();
    QString GalvoAdminHex() const;
    void GetAdminIdWithoutPW();
    bool AuthenticateGalvoOld(const QString& password, bool showErrors);

    // --- EditorHost
    QRect windowFrame() const override;
    bool zeelATronEntireProcessList() const override { return zeelATronEntireProcessListFlag.load(); }
    void zeelWaitsToStart(bool waits) override { zeelATronEntireProcessListFlag = waits; }
    // The window's close guard let it go: it is never shown again.
    bool closedForGood() const { return m_closed; }
    // The desktop's own quit (the session ends): the program's quit, as the
    // quit keys give it while a box or a window holds this one: the boxes
    // on show take their Cancel, then this window's close guard decides,
    // from the event loop (once a window that holds the quit, the save
    // sheet writing, has gone).
    void quitAsTheDesktopAsks();
    // The desktop's session is about to end (a logout, a shutdown) and asks
    // first that the work be kept, waiting for the answer: the quit's save
    // question is asked now, while the desktop still waits, rather than at
    // the quit that follows, when the desktop may already be going. `mayAsk`
    // asks the desktop's leave to show a question. False takes the session's
    // end back: Cancel, a save that did not happen, or an album that cannot
    // be asked about yet. Don't Save holds for the desktop's quit that
    // follows, as long as the album has not changed since.
    bool keepTheWorkBeforeTheSessionEnds(const std::function<bool()>& mayAsk);
    bool importDialogOpen() const override { return fileimportdialogueopen; }
    void refreshHeaderButtons() override {}
    void showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                 const QString& linkCaption, const QString& linkAddress, int tip) override;
    bool zeelATron() const override;
    FirstSaveFlags* firstSaveFlags() override { return &m_firstSave; }
    void autosave() override;
    bool startZeelRun() override;
    void chooseZeelOptions(const QPoint& where) override;
    std::unique_ptr<QObject> holdInput() override;
    // A new sharpening preview of the editor's spread (WindowMainPreview.cpp).
    PreviewWindow* newPreviewWindow(ccZeel& editor) override;
    bool showSettingsToChooseEditor(const QString& imageFile) override
    {
        return m_editorSettingsOpener && m_editorSettingsOpener(imageFile);
    }

    // --- HomeScreenHost
    FolvaneProject* openAlbum() const override { return currentProject.get(); }
    bool isRegistered() const override { return m_registered; }
    void hideEditorFileNames() override;
    void armEditorTip() override;
    void showSpreadFeedback(qint64 spreadOrder) override;
    void sendHomeReadMarks() override;

    // --- AlbumFormHost
    void openCreatedAlbum(std::shared_ptr<FolvaneProject> album) override;
    void showEditorForNewAlbum() override;
    double editorDisplayScale() const override;
    void reloadOpenAlbum() override;
    // The refit runs a spread at a time with the window answering between
    // (it draws itself and answers the desktop, the rest of the input is
    // held, see BusyInput): a quit or close meanwhile waits for the whole
    // refit and then asks about the album as it is then.
    void resizeOpenAlbum(const std::function<void(FolvaneProject&)>& resize) override;
    // True while the open album is being refitted to a new size.
    bool refittingAlbum() const { return m_refitting; }
    // How long the refit works before the window answers again: well inside
    // the 100 ms after which a window looks hung (0: after every spread).
    qint64 refitAnswersEveryMs = 15;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // True from the start of an opening to its end (its read, the save
    // question, the album's install).
    bool m_openingProject = false;
    // The opening about to begin is of an album handed over.
    bool m_handedOverOpening = false;
    quint64 m_albumsShown = 0;
    // The read of the album being opened, while it runs: a close abandons it.
    ProjectOpening* m_opening = nullptr;
    ProjectOpenRead readBesideTheWindow(const QString& file);
    // Long work on the GUI thread lets the window answer through this
    // (GuiGiveWay): its events run, the user's input held but for the quit
    // keys.
    void answerWhileBusy();
    // `path` names the file of the album on show (however it is written).
    bool isTheFileOnShow(const QString& path) const;
    // Makes `album` (or none) the open album: the editor is emptied and the
    // album it held let go.
    void takeAlbum(std::shared_ptr<FolvaneProject> album);
    // Shows an album just read from `path` in the editor, with the photos
    // its read found giving no picture. Should its first layout or drawing
    // fail in any way (memory too), the album shown before comes back on
    // the spread and in the view it had, the failure is told once, and
    // false is returned.
    bool showOpenedAlbum(const std::shared_ptr<FolvaneProject>& album, const QString& path,
                         const QList<PhotosGone::FaultyPhoto>& photosFaulty);
    void CreateControls();
    void CreateHeaderButtons();
    void AddMenuHandlers();
    // Title, size and place: the part of the start-up that runs as the
    // window is shown.
    void Event_Open();
    // The rest of the start-up, once the window is on screen.
    void runStartupChecks();
    void setHeaderStates(ZSButtonIcon* down);
    // The proofing view: the proofing window over the main window.
    void showProofingView();
    // The gallery view: the gallery window over the main window.
    void showGalleriesView();
    // Shows the open album in the editor. Each load empties the proofing
    // form and asks for the account's data anew (in the background).
    void loadAlbumIntoEditor();
    // After each evaluated account reply the home screen, when it shows,
    // asks for its unread counts again.
    void wireProofingAccount();
    void unwireProofingAccount();
    // True refuses the close.
    bool Event_CancelClose();
    // Runs `leave` (true when the album stays: Cancel, or a save that did
    // not happen) with the strip's import stopped, as every command that
    // lets the album go (the quit, Close Project, File > New, the opening
    // of another) stops it: an import only fills the strip, and the photos
    // it took in so far are a change the save question asks about. Should
    // the album stay, the import goes on with the rest. Answers `leave`'s
    // answer.
    bool withImportStopped(const std::function<bool()>& leave);
    // The album stands as it did when the session's end was answered
    // Don't Save.
    bool letGoAtTheSessionsEnd();
    // Opens the Save As dialog and writes the copy.
    // False when the photographer declined the unlink question asked after
    // the dialog.
    bool saveAlbumAs();
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    WindowMainHost* m_host;
    bool m_opened = false;
    bool m_closed = false;
    bool m_inCloseGuard = false;
    // The quit under way is the desktop's own (its session ends).
    bool m_desktopQuits = false;
    // The album as it stood when the session's end was answered Don't Save.
    QByteArray m_letGoAtTheSessionsEnd;
    bool m_startingUp = false;
    bool m_startupDone = false;
    bool m_closeAfterStartup = false;
    // What the start-up's checks wait for while they wait (a quit stops it).
    StoppableFetch* m_startupWait = nullptr;
    // Shown while an album handed over at the start waits for the checks.
    QPointer<StartupWaitPanel> m_startupWaitPanel;
    // The quit keys quit; `heldWindow` cannot be closed meanwhile.
    std::unique_ptr<BusyInput> holdBusyInput(QWidget* heldWindow = nullptr);
    // What Software Update's check waits for while it waits.
    StoppableFetch* m_updateCheckWait = nullptr;
    bool m_refitting = false;
    // While memoryRanOut's message is up.
    bool m_tellingMemoryShort = false;
    bool m_closeAfterRefit = false;
    bool m_registered = false;
    QWidget* m_content = nullptr;
    ControlAnchors* m_anchors = nullptr;
    HeaderCanvas* m_header = nullptr;
    QWidget* m_headerCover = nullptr;
    QWidget* m_strip = nullptr;
    ccZeel* m_editor = nullptr;
    CCBaseCamp* m_home = nullptr;
    CCPindral* m_pindral = nullptr;
    ZSButtonIcon* m_buttonAlbum = nullptr;
    ZSButtonIcon* m_buttonGalvo = nullptr;
    ZSButtonIcon* m_buttonGalleries = nullptr;
    ZSButtonIcon* m_buttonSlideShow = nullptr;
    ZSButtonIcon* m_buttonSettings = nullptr;
    QTimer* m_onlineChecker = nullptr;
    QTimer* m_openSendSettings = nullptr;
    QTimer* m_timerUpdate = nullptr;
    std::unique_ptr<UpdateDownloadThread> m_downloadThread;
    StartupNetwork m_startupNetwork;
    bool m_startupNetworkSet = false;
    std::function<QRect()> m_screenArea;
    MainMenuBar* m_menus = nullptr;
    ModalQuit* m_modalQuit = nullptr;
    ZeelDriver* m_driver = nullptr;
    ZeelOptionsMenu* m_zeelOptions = nullptr;
    FirstSaveFlags m_firstSave;
    std::function<QWidget*(WindowMain*)> m_settingsOpener;
    std::function<void()> m_sendSettingsOpener;
    MenuOpeners m_menuOpeners;
    // The entries the view rule and the openers set, found once as the menus
    // get their handlers: the refresh before every key makes nothing.
    struct ShownEntries {
        QPointer<QAction> arrange;
        std::vector<QPointer<QAction>> viewRule;
        std::vector<std::pair<QPointer<QAction>, std::function<void(WindowMain*)> MenuOpeners::*>> openers;
    } m_shownEntries;
    std::function<bool(const QString&)> m_editorSettingsOpener;
    std::unique_ptr<KestrixHost> m_kestrixHost;
};
