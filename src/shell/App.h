#pragma once
// The application object: created first, alive until the program quits.
// Owns the preference store, the supplier catalogue and the main window,
// carries the shared colours and hand-over flags, and receives the
// application's open, open-document, cancel-close, close and
// unhandled-exception events.
#include "app/FirstRunTips.h"
#include "app/OnlineTest.h"
#include "shell/UnhandledError.h"
#include "mainwindow/WindowMainHost.h"
#include "proofing/ProofingHost.h"

#include <QApplication>
#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>
#include <utility>

class Preferences;
class SupplierPreferences;
class WindowMain;
class TipOverlay;
class SingleInstance;
class HandOverQueue;
class HandOverNotice;

class App : public QApplication, public WindowMainHost {
    Q_OBJECT
public:
    App(int& argc, char** argv);
    ~App() override;

    // App(): the registered application object, or null before it exists.
    static App* instance();

    // --- events ---
    bool Event_CancelClose();
    void Event_Close();
    void Event_Open();
    void Event_OpenDocument(const QString& path);
    bool Event_UnhandledException(const UnhandledError& error);

    // Late start-up: creates the main window and shows it.
    void createMainWindow();
    // Listens for later starts of this configuration folder, before the
    // rest of the start-up. What keeps the program from taking their files,
    // and `startProblem` (what the start could not make sure of), are told
    // once the main window is on show.
    void listenForLaterStarts(const QString& startProblem = QString());
    // Where the program listens for later starts; empty, with the reason in
    // `problem`, when it listens nowhere (what its lock tells later starts).
    QString laterStartsSocket(QString* problem = nullptr) const;
    // The event loop. It ends once the main window has closed and no other
    // window of the program is on show, whatever was under way when the
    // window closed.
    int run();
    // The main window has closed: the program takes no more files and ends.
    bool ending() const { return m_ending; }
    // Albums handed over (by the desktop, the command line or later starts)
    // that wait for what holds them to end: a question or box on show, a
    // run, an import, the opening of another album. Each opens once
    // nothing holds it, in the order they came.
    int handOversHeld() const;
    // Later starts whose albums are still to be opened (or told).
    int laterStartsWaiting() const;
    // A new start in the same process (the tests, run one after another):
    // what the last start and its end left (the ending, the watch for the
    // last window to go, the notices it had yet to tell) goes, and the
    // object is as the program's start finds it.
    void startAnew();

    // --- operations ---
    void autosave(bool flag) override;
    void CrashLog(const UnhandledError& error);
    void deleteAutoSave(bool flag) override;
    void albumLetGo() override;
    int DeleteEntireFolder(const QString& folder, bool continueOnError);
    QString FileSizeText(qint64 bytes) const;
    QString get6digitHexColor(const QColor& colour) const;
    QColor getControlBackgroundColor() const;
    QColor getMainBackGroundColor() const;
    QColor getMainSelectionColor() const;
    QColor getMainTextColor() const;
    QColor getSecondaryBackGroundColor() const;
    QColor getSecondarySelectionColor() const;
    QColor getSecondaryTextColor() const;
    QString getSupplierRequirement(const QString& key) const;
    QString imageToBase64(const QString& file) const;
    QByteArray imageToBase64RAW(const QString& file) const;
    bool isFileReadable(const QString& file, bool showMessage) const;
    bool isFileWritable(const QString& item, bool showMessage) const;
    bool IsOnline(bool force);
    // Ends the program's process once its event loop has ended: the
    // shut-down has run (preferences written, the close guard's autosave
    // copy removed, a crash report sent), the transfers still under way
    // are stopped and their threads let go; work left on the picture
    // threads is of no use and is not waited for, nor are the windows and
    // the album taken apart.
    [[noreturn]] void endProcess(int exitCode);
    // What endProcess waits for before the process ends: the shut-down, the
    // settings written beside the window, and the transfers still under way
    // (a window the quit stopped has stopped its own). A wait that lasts is
    // said in the quit's wait window (QuitWait), whose Quit Now ends it.
    // False when they had not ended within `milliseconds` (-1: no limit) or
    // the photographer quit without them.
    bool waitForTheLastWork(int milliseconds);
    // What the proofing code asks of this object and its main window
    // (installed with Proofing::install at start).
    ProofingHost proofingHost();
    QString PixelCountText(qint64 pixels) const;
    void processProjectFile();
    void showTip(int x, int y, const QString& heading, const QString& body, const QString& arrow,
                 const QString& linkText, const QString& url, Globals::FirstRunTip tip);
    void ZSDebugLog(const QString&) {}
    void ZSDebugLogStaticInfo(int, const QString&) {}
    void ZSMsgBox(const QString& text, bool yesNo, bool warningIcon);
    void ZSSaveDebugLog(const QString& message);

    // Waits (running events) until the crash report's post has ended, at
    // most `milliseconds`; a wait that lasts is said in the quit's wait
    // window, whose button quits without the report.
    void waitForCrashReport(int milliseconds);

    bool notify(QObject* receiver, QEvent* event) override;
    // The desktop's quit (the session ends) is the program's own quit.
    bool event(QEvent* event) override;

    // --- properties ---
    QColor vqbrandcolor{0, 148, 174};
    QColor dayModeBackgroundLight{246, 246, 246};
    QColor dayModeBackgroundRegular{33, 130, 158};
    QColor dayModeTextColor{102, 102, 102};
    QColor dayModeTextColorLight{102, 102, 102};
    QString debuglogfile;
    QString doubleclickFolderItem;
    int FontSizeLarge = 13;
    int FontSizeRegular = 11;
    int FontSizeSmall = 10;
    QString FontStyle = QStringLiteral("Helvetica Neue Ultra Light");
    QColor highlightblue{0, 148, 174, 102}; // 40 % opaque
    bool nightMode = false;
    QColor nightModeColor{33, 130, 158};
    QColor nightModeControlBackground{33, 130, 158};
    QPointer<TipOverlay> o;
    bool openByDoubleClick = false;
    QTimer* opt = nullptr;
    std::unique_ptr<Preferences> prefs;
    bool runUpdateDownloader = false;
    int sharpeningMultiplier = 3;
    bool skipUpdateCheck = false;
    std::unique_ptr<SupplierPreferences> supplierPrefs;
    QColor TextBackgrndColor{255, 255, 255};
    QColor TextBackgrndColorGrey{0, 0, 0};
    QDateTime today;
    QPointer<WindowMain> wm;

    // Installed by the software update: installs a downloaded free update
    // when the program quits (nothing happens while it is unset).
    std::function<void()> installDownloadedUpdateAtQuit;

    bool onlineAmI() const { return m_online.onlineAmI(); }
    void setOnlineAmI(bool online) { m_online.setOnlineAmI(online); }

private:
    // WindowMainHost
    bool isOpeningHandedOverProject() const override { return openByDoubleClick; }
    std::unique_ptr<QObject> showQuitWait(const QString& text, std::function<void()> takeBack) override;
    void mainWindowOpened(WindowMain* window) override;
    void mainWindowClosed() override;
    bool isOnline(bool force) override { return IsOnline(force); }
    void askOnline(bool force, QObject* context, std::function<void(bool)> then) override
    {
        m_online.ask(force, context, std::move(then));
    }
    bool takeRunUpdateDownloader() override { return std::exchange(runUpdateDownloader, false); }
    StartupChecks::CatalogueStore supplierCatalogueStore() override;
    void showFirstRunTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString& linkCaption, const QString& linkAddress, int tip) override
    {
        showTip(x, y, heading, text, arrow, linkCaption, linkAddress, static_cast<Globals::FirstRunTip>(tip));
    }

    void shutDown();
    // Albums handed over by later start `start` (0: the desktop or the
    // command line), to be opened once nothing holds them.
    void takeHandOver(const QStringList& files, int start);
    // True while something holds the albums handed over (see handOversHeld).
    bool handOversMustWait() const;
    // The albums handed over wait held (none: no more): said in the title
    // of the window in front, with what they wait for.
    void tellHandOversWaiting(const QStringList& files);
    // What a later start gets: the main window brought to the front; false
    // when the program shows none.
    bool showWindowForLaterStart();
    // Closes every window still on show (each through its own close) and
    // ends the event loop once none is; called again as windows close.
    void endOnceNoWindowShows();
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Gives the software update what it needs of this object.
    void connectSoftwareUpdate();
    void replaceSupplierStore(std::unique_ptr<SupplierPreferences> fresh);
    void handleUnhandled(std::exception_ptr error);
    void writeAutosaveAfterCrash();
    // The main window has gone (or is there again): with it, whether
    // anything is still put to the photographer.
    void setEnding(bool ending);

    QPointer<WindowMain> m_mainWindow;
    std::unique_ptr<SingleInstance> m_laterStarts;
    QString m_laterStartsSocket;  // where it listens; empty: nowhere
    QString m_laterStartsProblem; // why not, when nowhere
    HandOverQueue* m_handOvers = nullptr;
    std::unique_ptr<HandOverNotice> m_handOverNotice;
    QStringList m_startNotices; // told once the main window is on show
    bool m_ending = false;
    bool m_running = false;
    bool m_endPending = false;
    bool m_closingOthers = false;
    OnlineTest m_online;
    bool m_shutDown = false;
    bool m_crashed = false;
};
