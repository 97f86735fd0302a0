#include "shell/UpdateCheckAtQuit.h"
#include "shell/App.h"
#include "shell/ServiceWiring.h"

#include "app/Answers.h"
#include "app/LateNotice.h"
#include "app/LooksBeside.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/CrashReport.h"
#include "app/FreedMemory.h"
#include "app/HandOff.h"
#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/SideBySide.h"
#include "app/ThreadsAhead.h"
#include "app/ThreadStart.h"
#include "app/FileProbes.h"
#include "app/PreferenceMigration.h"
#include "app/ProgramFolder.h"
#include "app/SettingsSource.h"
#include "app/TextHelpers.h"
#include "proofing/ProofingForm.h"
#include "app/ThemeColours.h"
#include "app/WorkFiles.h"
#include "app/WorkStop.h"
#include "shell/AnswerPresenter.h"
#include "shell/BuildInfo.h"
#include "shell/HandOverNotice.h"
#include "shell/HandOverQueue.h"
#include "net/OnlineRequest.h"
#include "shell/PreferencesMigrationStore.h"
#include "shell/ProjectAutosaveAdapter.h"
#include "shell/QuitWait.h"
#include "shell/SingleInstance.h"
#include "shell/UnheldAlbumRecords.h"
#include "shell/ZSMsgBoxWindow.h"
#include "bridge/PindralLink.h"
#include "bridge/WindowPindral.h"
#include "editor/ccZeel.h"
#include "mainwindow/UtilityWindowOpeners.h"
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"
#include "mainwindow/WindowMain.h"
#include "app/GuiGiveWay.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "net/HttpCURLSMBS.h"
#include "net/TransferThreads.h"
#include "prefs/Preferences.h"
#include "prefs/UnansweredRecords.h"
#include "prefs/ui/SettingsCommands.h"
#include "prefs/ui/SettingsServices.h"
#include "prefs/ui/WindowSettings.h"
#include "suppliers/SupplierAlbum.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"
#include "suppliers/SupplierPreferences.h"
#include "widgets/PictureResources.h"
#include "widgets/controls/TipOverlay.h"

#include <new>
#include <QThreadPool>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSessionManager>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
QString desktopFolder()
{
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QDir().mkpath(desktop);
    return desktop;
}
} // namespace

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
    , m_online(OnlineRequest::fetchFor(this))
{
    // Before the first thread is asked for: a thread the system refuses is
    // said (on the standard error and in the debug log), and the program
    // ends as any end does, on this thread, without saving; within a second
    // whatever this thread waits for meanwhile (ThreadStart). The window
    // would otherwise wait for good for the work handed to it, and a box
    // saying so would hold the end it promises.
    ThreadStart::watchQtStarts();
    ThreadStart::whenRefused([this](const QString&) {
        try {
            HandOff::queue(this, [this] { endProcess(1); });
        } catch (const std::bad_alloc&) {
            // No memory to hand the end over: the text is on the standard
            // error, and nothing was saved.
            std::_Exit(1);
        }
    });
    // Before any worker thread allocates: large blocks go back when freed.
    FreedMemory::giveLargeBlocksBackAtOnce();
    // A few arenas for all the threads, and each worker on a stack of its
    // size: the program starts within a few hundred megabytes of address
    // space.
    FreedMemory::fewArenas();
    // The shared pool's threads are there before the first album's work.
    ThreadsAhead::startAll(*QThreadPool::globalInstance());
    SideBySide::startThePoolOfTheGuiThread();
    setApplicationName(QStringLiteral("Folvane"));
    setApplicationVersion(BuildInfo::longVersion());
    setDesktopFileName(QStringLiteral("folvane"));
    Answers::setPresenter(AnswerPresenter::present);
    // A notice that work brings late waits for the typing to rest.
    LateNotice::watchTheKeyboard();
    appContext().currentProject = [this]() -> FolvaneProject* {
        return wm && wm->currentProject ? wm->currentProject.get() : nullptr;
    };
    // Read here only; the log's records written on workers take the name
    // last read here.
    DebugLog::installAlbumName([this]() { return wm && wm->currentProject ? wm->currentProject->Name : QString(); });
    appContext().clearSavedFlag = [this]() {
        if (wm && wm->currentProject)
            wm->currentProject->changes.wasSavedNSynched = false;
    };
    connect(this, &QCoreApplication::aboutToQuit, this, &App::shutDown);
    // A logout or a shutdown asks first that the work be kept: the album's
    // question comes while the desktop waits for it; the desktop's quit
    // follows once every program has answered.
    connect(
        this, &QGuiApplication::commitDataRequest, this,
        [this](QSessionManager& session) {
            if (!wm || m_ending)
                return;
            if (!wm->keepTheWorkBeforeTheSessionEnds([&session] { return session.allowsInteraction(); }))
                session.cancel();
            session.release();
        },
        Qt::DirectConnection);
    m_handOvers = new HandOverQueue(
        HandOverQueue::Host{
            [this] { return wm && !wm->closedForGood(); },
            [this] { return handOversMustWait(); },
            [this](const QString& file) { wm->openHandedOver(file); },
            [this] { return m_ending; },
            [this](int start) {
                if (m_laterStarts)
                    m_laterStarts->opened(start);
            },
            [this](int start) { return m_laterStarts && m_laterStarts->waits(start); },
            [this]() -> std::shared_ptr<const void> { return wm ? wm->currentProject : nullptr; },
            [this] { return wm && wm->currentProject ? wm->currentProject->vqp : QString(); },
            [this] { return wm ? wm->albumsShown() : quint64(0); },
            [this] { return wm && wm->openingAlbum(); },
            [this](const QString& file) {
                return !wm || !wm->currentProject || HandOverNotice::takesThePlaceOf(file, wm->currentProject->Name);
            },
            [this](const QStringList& files) { tellHandOversWaiting(files); },
        },
        this);
    m_handOverNotice = std::make_unique<HandOverNotice>();
    connect(m_handOvers, &HandOverQueue::emptied, this, [this] { openByDoubleClick = false; });
}

App::~App()
{
    shutDown();
    delete o.data();
    delete m_mainWindow.data();
    appContext().currentProject = {};
    DebugLog::installAlbumName({});
    appContext().clearSavedFlag = {};
    ThreadStart::whenRefused({});
    outputPaneLinks() = OutputPaneLinks{};
    appContext().prefs = nullptr;
    appContext().supplierPrefs = nullptr;
    SupplierPreferences::setApplicationStoreReplacer({});
    Answers::setPresenter({});
    DebugLog::setFile({});
    // The shared pool's work (an album let go, the strip's cells freed) has
    // ended before the statics it used go with the process. Qt's own
    // destructor waits for the pool as well, out of the race detector's
    // sight: waited for here, the end of that work is seen.
    HandOff::waitForDone(*QThreadPool::globalInstance());
}

App* App::instance()
{
    return qobject_cast<App*>(QCoreApplication::instance());
}

// ---------------------------------------------------------------- start-up

void App::Event_Open()
{
    nightModeColor = QColor(35, 35, 35);
    nightModeControlBackground = QColor(16, 16, 16);
    TextBackgrndColor = QColor(255, 255, 255);
    TextBackgrndColorGrey = QColor(242, 242, 242);
    dayModeBackgroundRegular = QColor(234, 234, 234);
    dayModeTextColor = QColor(66, 66, 66);
    dayModeTextColorLight = QColor(153, 153, 153);
    dayModeBackgroundLight = QColor(242, 242, 242);
    ZSMsgBoxWindow::openBackgroundColour() = dayModeBackgroundRegular;
    ServiceWiring::shareTheme(*this);
    ServiceWiring::connectImagePipeline();
    ServiceWiring::connectEditor();
    ServiceWiring::connectAlbumForms();

    // The program quits when its last window has closed: the main window's
    // close ends it once no window of the program shows (mainWindowClosed,
    // endOnceNoWindowShows). Qt's own quit on the last window counts only
    // windows without a parent: it would end the program under a window
    // that still finishes its work (a gallery upload that is stopping).
    setQuitOnLastWindowClosed(false);

    today = QDateTime::currentDateTime();
    appContext().today = today;

    // The settings are read at their first use, on whichever thread; what
    // that reading set aside is told here, once.
    if (const QString notice = SettingsSource::instance().takeNotice(); !notice.isEmpty())
        MessageSink::show(notice);
    prefs = std::make_unique<Preferences>();
    appContext().prefs = prefs.get();
    // Secrets kept apart from a program folder open to others: said once,
    // when the window is on show (the start's save below remembers it).
    if (const QString notice = prefs->takeSecretsNotice(); !notice.isEmpty())
        m_startNotices << notice;
    // Records of unanswered work an earlier version kept among the settings
    // move to their own file, where Restore Defaults leaves them.
    UnansweredRecords::takeOver(*prefs, UnansweredRecords::preferenceKeys());
    // No album is open yet: records only an album of the last run could be
    // asked about (never saved, then killed or quit) go, unless its autosave
    // copy can bring it back; what they protected is told once.
    if (const QString told = UnheldAlbumRecords::settle(QString(), desktopFolder()); !told.isEmpty())
        m_startNotices << told;

    SupplierPreferences::setApplicationStoreReplacer([this](std::unique_ptr<SupplierPreferences> fresh) {
        replaceSupplierStore(std::move(fresh));
    });
    supplierPrefs = std::make_unique<SupplierPreferences>();
    appContext().supplierPrefs = supplierPrefs.get();
    if (supplierPrefs->prefrencesisblank())
        supplierPrefs->PopulateShippedSuppliers();

    PreferencesMigrationStore store(*prefs);
    PreferenceMigration::migrate(store, PreferenceMigration::versionForm(BuildInfo::majorVersion(),
                                                                         BuildInfo::minorVersion(), BuildInfo::fixVersion()));
    prefs->setValue(QStringLiteral("appLocation"), QFileInfo(applicationFilePath()).absoluteFilePath());
    connectSoftwareUpdate();
    prefs->DeleteOldTemplates();
    prefs->save();

    debuglogfile = QFileInfo(prefs->preferencesFile()).absoluteDir().filePath(QStringLiteral("debuglogfile.txt"));
    DebugLog::setFile(debuglogfile);

    ModuleImage::buildLayoutArrays();

    // The work files this program makes are recorded as they are made; what
    // a run it could not end (it was killed) left, wherever that was, goes
    // now, by that run's record and nothing else.
    const QString workRecords = WorkFiles::folderIn(ProgramFolder::ensure());
    WorkFiles::open(workRecords);
    WorkFiles::clearEndedAside(workRecords);

    ZSSaveDebugLog(QStringLiteral("App.open"));
}

void App::createMainWindow()
{
    m_mainWindow = new WindowMain(this);
    m_mainWindow->setSettingsWindowOpener([](WindowMain*) -> QWidget* { return SettingsCommands::showSettings(); });
    m_mainWindow->setSendSettingsOpener([] { SettingsCommands::sendSettingsToSupport(); });
    installUtilityWindowOpeners(m_mainWindow->menuOpeners());
    m_mainWindow->setEditorSettingsOpener(
        [](const QString& imageFile) { return SettingsCommands::showSettingsToChooseEditor(imageFile) != nullptr; });
    // The settings' OK button redraws the editor and hands it the image kept
    // for the external editor.
    settingsServices().hasEditor = [this] { return wm && wm->CCZeel1(); };
    settingsServices().redrawEditor = [this] {
        if (wm && wm->CCZeel1())
            wm->CCZeel1()->DrawPreview(true, -1);
    };
    settingsServices().openInEditor = [this](const QString& imageFile) {
        if (wm && wm->CCZeel1())
            wm->CCZeel1()->ActionOpenInEditor(imageFile);
    };
    settingsServices().mainWindow = [this]() -> QWidget* { return wm; };
    settingsServices().makeOutputPane = [](QWidget* parent) -> OutputSettingsPane* { return new CCPrefOutput(parent); };
    // The Output pane hands new image groups their design defaults and
    // shows an album it recolours.
    outputPaneLinks().editor = [this]() -> ccZeel* { return wm ? wm->CCZeel1() : nullptr; };
    settingsServices().currentProjectFile = [this] {
        return wm && wm->currentProject ? wm->currentProject->vqp : QString();
    };
    // File › Send To Pindral… and the album and spread the hand-off sends.
    m_mainWindow->menuOpeners().sendToPindral = [](WindowMain*) { WindowPindral::showShared(); };
    PindralLink::install({[this] { return wm ? wm->currentProject : nullptr; },
                          [this] { return wm && wm->CCZeel1() ? wm->CCZeel1()->currentSpread : nullptr; }});
    QPalette pal = m_mainWindow->palette();
    pal.setColor(QPalette::Window, dayModeBackgroundRegular);
    m_mainWindow->setPalette(pal);
    setEnding(false);
    m_closingOthers = false;
    // Without the window nothing would show the albums handed over.
    connect(m_mainWindow, &QObject::destroyed, m_handOvers, &HandOverQueue::drop);
    m_mainWindow->show();
    if (!m_startNotices.isEmpty())
        QTimer::singleShot(0, this, [this] {
            for (const QString& notice : std::exchange(m_startNotices, {}))
                Answers::notice(notice);
        });
}

void App::listenForLaterStarts(const QString& startProblem)
{
    // Listening: the program takes later starts' files (again).
    setEnding(false);
    if (!startProblem.isEmpty())
        m_startNotices << startProblem;
    const SingleInstance::Place place = SingleInstance::socketPlace();
    const SingleInstance::Host host{[this](int start, const QStringList& files) { takeHandOver(files, start); },
                                    [this] { return showWindowForLaterStart(); }};
    m_laterStarts = std::make_unique<SingleInstance>(host, place.path);
    m_laterStartsSocket = m_laterStarts->isListening() ? place.path : QString();
    m_laterStartsProblem = place.path.isEmpty() ? place.problem : m_laterStarts->problem();
    if (!m_laterStarts->isListening()) {
        // A folder where no socket can be made (one the user may not write):
        // the private runtime folder has room, and the lock tells later
        // starts it is there.
        const QString elsewhere = SingleInstance::runtimeSocketPath(QFileInfo(ProgramFolder::path()).canonicalFilePath());
        if (!elsewhere.isEmpty() && elsewhere != place.path) {
            auto second = std::make_unique<SingleInstance>(host, elsewhere);
            if (second->isListening()) {
                m_laterStarts = std::move(second);
                m_laterStartsSocket = elsewhere;
                m_laterStartsProblem.clear();
            }
        }
    }
    if (!m_laterStarts->isListening())
        m_startNotices << QStringLiteral("Albums opened from the file manager cannot reach this Folvane while it "
                                         "runs: %1. Open them from the File menu; a second start of Folvane says "
                                         "so and ends.")
                              .arg(m_laterStartsProblem);
}

QString App::laterStartsSocket(QString* problem) const
{
    if (problem)
        *problem = m_laterStartsProblem;
    return m_laterStartsSocket;
}

bool App::showWindowForLaterStart()
{
    WindowMain* window = m_mainWindow;
    if (m_ending || m_shutDown || !window || window->closedForGood())
        return false;
    if (window->isMinimized())
        window->showNormal();
    else
        window->show();
    window->raise();
    window->activateWindow();
    return window->isVisible();
}

int App::run()
{
    m_running = true;
    const int code = exec();
    m_running = false;
    return code;
}

void App::startAnew()
{
    removeEventFilter(this);
    m_endPending = false;
    m_closingOthers = false;
    m_shutDown = false;
    m_startNotices.clear();
    setEnding(false);
}

void App::setEnding(bool ending)
{
    m_ending = ending;
    // Once the main window has gone nothing more is put to the photographer:
    // the report of work the quit stopped would hold the end in its box.
    Answers::setProgramEnding(ending);
}

void App::mainWindowClosed()
{
    setEnding(true);
    // Pictures made for the screen have no use now: their decodes and
    // drawings end where they are rather than hold the end; nor does a
    // wait for the online test hold a window.
    WorkStop::endScreenWork();
    m_online.endWaits();
    // A later start from now on runs once this process has gone, and so do
    // those whose albums were still to be opened here.
    if (m_laterStarts)
        m_laterStarts->stop();
    m_handOvers->drop();
    installEventFilter(this);
    // After the close event has returned, the window is off the screen.
    m_endPending = true;
    QTimer::singleShot(0, this, &App::endOnceNoWindowShows);
}

void App::endOnceNoWindowShows()
{
    m_endPending = false;
    if (!m_ending)
        return;
    const auto onShow = [](const QWidget* w) {
        const Qt::WindowType type = w->windowType();
        return w->isVisible() && type != Qt::Desktop && type != Qt::Popup && type != Qt::ToolTip
            && !w->testAttribute(Qt::WA_DontShowOnScreen);
    };
    // The windows on show go with the main one, each through its own close,
    // asked once: one that refuses (it finishes what it does) stays, and the
    // program ends once it is gone. Nothing is put to the photographer from
    // now on (Answers::setProgramEnding), so no box of what was under way
    // comes up to hold the end.
    if (!m_closingOthers) {
        m_closingOthers = true;
        QList<QPointer<QWidget>> shown;
        for (QWidget* w : topLevelWidgets())
            if (onShow(w))
                shown << w;
        for (const QPointer<QWidget>& w : std::as_const(shown))
            if (w && onShow(w))
                w->close();
    }
    for (QWidget* w : topLevelWidgets())
        if (onShow(w))
            return; // asked again when a window goes
    if (m_running)
        exit(0);
}

bool App::eventFilter(QObject* watched, QEvent* event)
{
    if (m_ending && !m_endPending && event->type() == QEvent::Hide && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow()) {
        m_endPending = true;
        QTimer::singleShot(0, this, &App::endOnceNoWindowShows);
    }
    return QApplication::eventFilter(watched, event);
}

void App::mainWindowOpened(WindowMain* window)
{
    wm = window;
    // What was handed over before the window was there opens now, at the
    // next turn: the window's start-up has ended by then, and a close it
    // held back comes first.
    m_handOvers->openSoon();
}

StartupChecks::CatalogueStore App::supplierCatalogueStore()
{
    StartupChecks::CatalogueStore store;
    if (!supplierPrefs)
        return store;
    store.file = supplierPrefs->file();
    store.majorVersion = supplierPrefs->majorVersion();
    store.minorVersion = supplierPrefs->minorVersion();
    store.reload = [this] {
        // The new store replaces the old one only once it has read the file.
        replaceSupplierStore(std::make_unique<SupplierPreferences>());
    };
    return store;
}

void App::replaceSupplierStore(std::unique_ptr<SupplierPreferences> fresh)
{
    // The store being replaced may be the one whose save asked for this:
    // it is released only once the event loop runs again.
    std::shared_ptr<SupplierPreferences> retired(std::move(supplierPrefs));
    supplierPrefs = std::move(fresh);
    appContext().supplierPrefs = supplierPrefs.get();
    if (retired)
        QTimer::singleShot(0, this, [retired] {});
}

// -------------------------------------------------- opening from the desktop

void App::Event_OpenDocument(const QString& path)
{
    if (path.isEmpty())
        return;
    takeHandOver({path}, 0);
}

void App::takeHandOver(const QStringList& files, int start)
{
    // The main window has gone: nothing would show the album (a later start
    // is told so and runs in this one's place).
    if (m_ending) {
        if (start > 0 && m_laterStarts)
            m_laterStarts->opened(start);
        return;
    }
    // The main window's opening reads the file first, beside the window,
    // and asks about the album on show only once the file has been read as
    // an album with spreads; this only says which files wait.
    m_handOvers->add(files, start);
    if (!files.isEmpty()) {
        openByDoubleClick = true;
        doubleclickFolderItem = files.last();
    }
    if (!opt) {
        opt = new QTimer(this);
        opt->setSingleShot(true);
        opt->setInterval(10);
        connect(opt, &QTimer::timeout, this, &App::processProjectFile);
    }
    opt->start();
}

void App::processProjectFile()
{
    processEvents(QEventLoop::AllEvents, 1);
    m_handOvers->openWhatWaits();
}

int App::handOversHeld() const
{
    return m_handOvers->held();
}

int App::laterStartsWaiting() const
{
    return m_laterStarts ? m_laterStarts->waitingStarts() : 0;
}

bool App::handOversMustWait() const
{
    if (!wm || wm->albumInUse())
        return true;
    // A question or any box on show (an album opened beneath it would leave
    // it asking about an album that is gone).
    if (Answers::openNow() > 0 || activeModalWidget())
        return true;
    // Work further up the call stack waits for something of its own (a
    // file read, a save, an answer from the network) with the events
    // running: an album opened in its midst would come from under it. So
    // would one opened while a long drawing or layout of the album on show
    // lets the window answer (a resize of a group of thousands of photos),
    // whose events run with no loop of their own.
    return QThread::currentThread()->loopLevel() > (m_running ? 1 : 0) || GuiGiveWay::underWay();
}

void App::tellHandOversWaiting(const QStringList& files)
{
    if (files.isEmpty() || !wm || m_ending) {
        m_handOverNotice->clear();
        return;
    }
    // Where the photographer looks: the box or dialog that holds the albums,
    // else the window they work in.
    QWidget* front = activeModalWidget();
    QString until = QStringLiteral("this window is closed");
    if (!front) {
        front = activeWindow() && activeWindow()->isVisible() ? activeWindow() : wm.data();
        until = wm->albumInUseUntil();
        if (until.isEmpty())
            until = QStringLiteral("the work under way has ended");
    }
    m_handOverNotice->show(front, files, until);
}

void App::connectSoftwareUpdate()
{
    UpdateContext& update = updateContext();
    update.majorVersion = BuildInfo::majorVersion();
    update.minorVersion = BuildInfo::minorVersion();
    update.bugVersion = BuildInfo::fixVersion();
    update.markOnline = [this] { setOnlineAmI(true); };
    update.requestDownloaderAtOpen = [this] { runUpdateDownloader = true; };
    update.skipUpdateCheck = [this] { skipUpdateCheck = true; };
    update.mainWindow = [this]() -> UpdateWindowHost* { return wm.data(); };
    // The quit asks the version file only when a downloaded update waits,
    // and shows that it waits for the answer.
    installDownloadedUpdateAtQuit = UpdateCheckAtQuit::run;
}

// ------------------------------------------------------------- shut-down

bool App::Event_CancelClose()
{
    if (skipUpdateCheck)
        return false;
    if (installDownloadedUpdateAtQuit)
        installDownloadedUpdateAtQuit();
    return false;
}

void App::Event_Close()
{
    if (!prefs)
        return; // start-up never made the store
    // The proofing form is kept for one album only.
    ProofingForm::clear();
}

void App::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Ending, however it came to end: a later start runs once this has gone.
    m_ending = true;
    if (m_laterStarts)
        m_laterStarts->stop();
    m_handOvers->drop();
    // A quit does not wait for the server to answer the online test, nor
    // for pictures made for the screen.
    OnlineRequest::endAll(this);
    WorkStop::endScreenWork();
    Event_CancelClose();
    Event_Close();
    waitForCrashReport(10000);
}

bool App::waitForTheLastWork(int milliseconds)
{
    QElapsedTimer waited;
    waited.start();
    const auto left = [&] { return milliseconds < 0 ? -1 : int(std::max<qint64>(0, milliseconds - waited.elapsed())); };
    shutDown();
    // Nothing is left to hear a reply: the transfers still out end now
    // rather than at their time-outs, which would hold the process, and
    // the lock a later start waits on, for up to half a minute.
    Net::stopTransfersUnderWay();
    // The settings written beside the window (the recent list of the album
    // opened last, the size an album took, a tip shown, the strip's
    // choices) reach the disk: in a few milliseconds, unseen. A disk
    // that holds them (a network home folder, a stalled USB disk) is said,
    // and the photographer may quit without them: the file goes through a
    // temporary file and a rename, so it stays whole, as before or as
    // written.
    const QString settingsFile = prefs ? QDir::toNativeSeparators(prefs->preferencesFile()) : QString();
    const QuitWait::Shown settings{
        QStringLiteral("SettingsWriteAtQuit"),
        QStringLiteral("Folvane waits for the disk to take its settings and its list of recent albums (%1). "
                       "Quit Now quits without waiting: the file stays whole, though the settings changed last "
                       "(the albums opened last, an album's new size, the image strip's choices) may be missing "
                       "from it.")
            .arg(settingsFile),
        QStringLiteral("Quit Now"), QStringLiteral("QuitNow")};
    if (!QuitWait::until(settings, &Preferences::writesBesideEnded, left()))
        return false;
    // A write that failed (a full disk, a folder made read-only) is said
    // with its cause, as at any other time, and in the debug log: the
    // events that would say it do not run once the process ends.
    Preferences::tellWhatTheWritesBesideMet();
    // The list of album files saved linked to Galvo is brought up to date
    // beside the window: looking through it may wait for the disk of one
    // of those files (a share that does not answer), which is named.
    const QString linkedFile = LooksBeside::inTurnWaitsFor(0);
    const QuitWait::Shown records{
        QStringLiteral("LinkedFilesAtQuit"),
        QStringLiteral("Folvane waits for the disk that holds %1 to answer: it brings its list of the album files "
                       "linked to Galvo up to date. Quit Now quits without waiting: each album file keeps its link, "
                       "though the list may miss the albums saved last.")
            .arg(linkedFile.isEmpty() ? QStringLiteral("an album file it knows of")
                                      : QDir::toNativeSeparators(linkedFile)),
        QStringLiteral("Quit Now"), QStringLiteral("QuitNow")};
    if (!QuitWait::until(records, &LooksBeside::inTurnEnded, left()))
        return false;
    // The transfers stopped end at once, or at their next progress call
    // (within a second); one that holds out longer is said.
    const QuitWait::Shown transfers{
        QStringLiteral("TransfersAtQuit"),
        QStringLiteral("Folvane waits for the transfers it stopped to end. Quit Now quits without waiting for them."),
        QStringLiteral("Quit Now"), QStringLiteral("QuitNow")};
    return QuitWait::until(transfers, &Net::transfersEnded, left());
}

std::unique_ptr<QObject> App::showQuitWait(const QString& text, std::function<void()> takeBack)
{
    return QuitWait::showSoon({QStringLiteral("QuitWaitsForTheSave"), text, QStringLiteral("Don't Quit"),
                               QStringLiteral("DontQuit")},
                              std::move(takeBack));
}

void App::endProcess(int exitCode)
{
    // Nothing of this process's work is left to finish: its record goes
    // (or stays, unlocked, with what could not be removed, for the next
    // start). Work the photographer quit without leaves the record as a
    // kill would, for the next start: its removal could wait on the same
    // disk.
    if (waitForTheLastWork(-1))
        WorkFiles::close();
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

// ------------------------------------------------------------- crash path

bool App::event(QEvent* event)
{
    // The desktop asks the program to quit (its session ends): Qt's own
    // answer closes every window in an order of its own, so a window whose
    // work it stops (Export Used Images, a zeel run, an upload) could go
    // before the album is asked about, and a Cancel at that question left
    // the work ended half-way. It is the quit the photographer gives with
    // the quit keys: the boxes on show take their Cancel, the main window's
    // close guard decides, and the program ends once the window has gone.
    if (event->type() == QEvent::Quit && wm && !wm->closedForGood() && !m_ending) {
        wm->quitAsTheDesktopAsks();
        event->ignore();
        return true;
    }
    return QApplication::event(event);
}

bool App::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // Memory that runs out ends the work in hand, not the design or the
        // program: the window keeps the album whole and says so.
        if (wm && !m_crashed) {
            wm->memoryRanOut();
            return false;
        }
        handleUnhandled(std::current_exception());
        return false;
    } catch (...) {
        handleUnhandled(std::current_exception());
        return false;
    }
}

void App::handleUnhandled(std::exception_ptr error)
{
    // Only the first one is reported: events run while the program closes
    // after a crash must not send a stream of reports.
    if (m_crashed) {
        exit(1);
        return;
    }
    m_crashed = true;
    if (!Event_UnhandledException(UnhandledError::from(error)))
        exit(1); // the program does not go on after an unhandled exception
}

bool App::Event_UnhandledException(const UnhandledError& error)
{
    skipUpdateCheck = true;
    writeAutosaveAfterCrash();
    CrashLog(error);
    return false;
}

void App::writeAutosaveAfterCrash()
{
    // The work since the last save is what a crash would lose: it goes to
    // the autosave copy, which the next opening of the album offers.
    try {
        if (!wm || !wm->currentProject)
            return;
        ProjectAutosaveAdapter album(*wm->currentProject);
        Autosave::writeCopyAfterCrash(&album, desktopFolder());
    } catch (...) {
    }
}

void App::CrashLog(const UnhandledError& error)
{
    CrashReport::Details details;
    details.when = QDateTime::currentDateTime();
    details.kind = error.kind;
    details.message = error.message;
    details.operatingSystem = CrashReport::currentOperatingSystemText();
    details.longVersion = BuildInfo::longVersion();
    details.buildDate = BuildInfo::buildDate();
    details.callStack = error.stack;
    const QString report = CrashReport::reportText(details);
    const QString tag = CrashReport::versionTag(BuildInfo::majorVersion(), BuildInfo::minorVersion(), BuildInfo::fixVersion());

    std::optional<QString> attachment;
    if (prefs && !prefs->preferencesFile().isEmpty()) {
        // Only a regular file: a pipe in its place would hold the crash path.
        QFile file;
        QString problem;
        if (Globals::openRegularFile(file, prefs->preferencesFile(), &problem)) {
            attachment = Globals::base64Lines(CrashReport::redactPreferences(file.readAll()));
        } else {
            Answers::notice(QStringLiteral("An error occurred while reading from your drive. ")
                            + QString::number(static_cast<int>(file.error())) + QLatin1Char(' ') + problem);
            attachment = QString();
        }
    }
    const CrashReport::Form form = CrashReport::buildForm(tag, report, attachment);

    if (!wm || !wm->SocketCrashLog)
        return; // no sender before the main window exists
    const QString url = CrashReport::relayUrl();
    if (!CrashReport::isAcceptableRelay(url))
        return;
    FormFields fields;
    for (const auto& [name, value] : form)
        fields << qMakePair(name, QVariant(value));
    wm->SocketCrashLog->SetFormData(fields);
    wm->SocketCrashLog->postAsync(url, 8);
}

void App::waitForCrashReport(int milliseconds)
{
    const QuitWait::Shown shown{
        QStringLiteral("CrashReportAtQuit"),
        QStringLiteral("Folvane sends the report of the error that ended it to its maker, then quits."),
        QStringLiteral("Quit Without Sending"), QStringLiteral("QuitWithoutSending")};
    QuitWait::until(
        shown, [this] { return !wm || !wm->SocketCrashLog || wm->SocketCrashLog->runningRequests() == 0; },
        milliseconds);
}

// --------------------------------------------------------------- autosave

void App::autosave(bool flag)
{
    if (!wm || !wm->currentProject)
        return;
    ProjectAutosaveAdapter album(*wm->currentProject);
    Autosave::writeCopy(&album, flag, desktopFolder());
}

void App::deleteAutoSave(bool flag)
{
    if (!wm)
        return;
    try {
        if (!wm->currentProject) {
            Autosave::deleteCopy(nullptr, flag);
            return;
        }
        ProjectAutosaveAdapter album(*wm->currentProject);
        Autosave::deleteCopy(&album, flag);
    } catch (const IOException&) {
    } catch (const NilObjectException&) {
    }
}

void App::albumLetGo()
{
    // At the next turn: the album let go has gone by then (its autosave copy
    // removed after Don't Save), and the opening of another is not in the
    // middle of its showing. Never once the program ends: the next start
    // tells it then.
    QTimer::singleShot(0, this, [this] {
        Answers::unlessAQuitDecides([this] {
            const FolvaneProject* open = wm ? wm->currentProject.get() : nullptr;
            if (const QString told = UnheldAlbumRecords::settle(open ? open->identity : QString(), desktopFolder());
                !told.isEmpty())
                Answers::notice(told);
        });
    });
}

// ------------------------------------------------------- small services

int App::DeleteEntireFolder(const QString& folder, bool continueOnError) { return Globals::DeleteEntireFolder(folder, continueOnError); }
QString App::FileSizeText(qint64 bytes) const { return Globals::FileSizeText(bytes); }
QString App::PixelCountText(qint64 pixels) const { return Globals::PixelCountText(pixels); }
QString App::get6digitHexColor(const QColor& colour) const { return Globals::get6digitHexColor(colour); }
QColor App::getControlBackgroundColor() const { return Globals::themeColour(Globals::ThemeColour::ControlBackground, nightMode); }
QColor App::getMainBackGroundColor() const { return Globals::themeColour(Globals::ThemeColour::MainBackGround, nightMode); }
QColor App::getMainSelectionColor() const { return Globals::themeColour(Globals::ThemeColour::MainSelection, nightMode); }
QColor App::getMainTextColor() const { return Globals::themeColour(Globals::ThemeColour::MainText, nightMode); }
QColor App::getSecondaryBackGroundColor() const { return Globals::themeColour(Globals::ThemeColour::SecondaryBackGround, nightMode); }
QColor App::getSecondarySelectionColor() const { return Globals::themeColour(Globals::ThemeColour::SecondarySelection, nightMode); }
QColor App::getSecondaryTextColor() const { return Globals::themeColour(Globals::ThemeColour::SecondaryText, nightMode); }
QString App::imageToBase64(const QString& file) const { return Globals::imageToBase64(file); }
QByteArray App::imageToBase64RAW(const QString& file) const { return Globals::imageToBase64RAW(file); }
bool App::isFileReadable(const QString& file, bool showMessage) const { return Globals::isFileReadable(file, showMessage); }
bool App::isFileWritable(const QString& item, bool showMessage) const { return Globals::isFileWritable(item, showMessage); }
void App::ZSSaveDebugLog(const QString& message) { DebugLog::ZSSaveDebugLog(message); }

QString App::getSupplierRequirement(const QString& key) const
{
    if (wm && wm->currentProject && wm->currentProject->currentSupplier && wm->currentProject->currentSupplierAlbum) {
        const QString required = wm->currentProject->currentSupplierAlbum->getRequirement(key).toString();
        if (!required.isEmpty())
            return required;
    }
    return prefs ? prefs->getValue(key).toString() : QString();
}

bool App::IsOnline(bool force)
{
    return m_online.IsOnline(force);
}

ProofingHost App::proofingHost()
{
    ProofingHost host;
    host.savedFlag = [this] { return wm && wm->currentProject && wm->currentProject->changes.wasSavedNSynched; };
    host.setSavedFlag = [this](bool saved) {
        if (wm && wm->currentProject)
            wm->currentProject->changes.wasSavedNSynched = saved;
    };
    host.isOnline = [this] { return IsOnline(false); };
    host.offlineFailure = [this] { return m_online.lastFailure(); };
    host.viewState = [this] { return wm ? wm->ccState : QString(); };
    return host;
}

void App::ZSMsgBox(const QString& text, bool yesNo, bool warningIcon)
{
    Question q;
    q.kind = yesNo ? Question::Kind::YesNo : Question::Kind::Notice;
    q.text = text;
    q.alertIcon = warningIcon;
    Answers::ask(q);
}

void App::showTip(int x, int y, const QString& heading, const QString& body, const QString& arrow,
                  const QString& linkText, const QString& url, Globals::FirstRunTip tip)
{
    if (m_ending)
        return; // no tip on a program that ends: it would keep it on show
    if (tip != Globals::FirstRunTip::None) {
        if (!prefs)
            throw NilObjectException(QStringLiteral("showTip before the preference store exists"));
        if (!Globals::recordFirstRunTip(*prefs, tip))
            return; // shown before
    }
    const QScreen* screen = screenAt(QPoint(x, y));
    const double retina = screen ? screen->devicePixelRatio() : 1.0;
    const QImage ok = PictureResources::picture(std::lround(retina) == 2 ? QStringLiteral("firstruntipokx2") : QStringLiteral("firstruntipok"));
    if (ok.isNull())
        return; // no OK picture: the tip stays recorded, nothing is shown
    const Globals::TipBubble bubble = Globals::composeTipBubble(QPoint(x, y), heading, body, arrow, linkText, url, retina, ok);
    auto* window = new TipOverlay();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setPicture(bubble.picture, retina);
    window->setTexts(bubble.texts);
    window->buttonX = bubble.button.x();
    window->buttonY = bubble.button.y();
    window->buttonWidth = bubble.button.width();
    window->buttonHeight = bubble.button.height();
    window->linkX = bubble.link.x();
    window->linkY = bubble.link.y();
    window->linkWidth = bubble.link.width();
    window->linkHeight = bubble.link.height();
    window->urlString = url;
    o = window;
    window->showAt(bubble.window.x(), bubble.window.y(), bubble.window.width(), bubble.window.height());
}
