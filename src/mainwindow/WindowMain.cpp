#include "mainwindow/WindowMain.h"
#include "proofing/ui/KestrixHost.h"

#include "app/Answers.h"
#include "app/GuiGiveWay.h"
#include "app/AppContext.h"
#include "app/AutosaveCopy.h"
#include "app/DebugLog.h"
#include "app/FileTypes.h"
#include "app/WholeNumbers.h"
#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "bridge/CCPindral.h"
#include "editor/ccZeel.h"
#include "editor/ImageBrowser.h"
#include "slideshow/WindowImagePreview.h"
#include "mainwindow/BusyInput.h"
#include "mainwindow/StoppableFetch.h"
#include "mainwindow/HeaderCanvas.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ModalQuit.h"
#include "mainwindow/ProjectOpenRead.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/SameAlbum.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "output/SpreadZeelAlbum.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/ZeelOptionsMenu.h"
#include "output/ZeelThread.h"
#include "prefs/Preferences.h"
#include "ui/ControlAnchors.h"
#include "update/LaunchInstaller.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateDownloadThread.h"
#include "update/WindowUpdateManual.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/ZSButtonIcon.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScopeGuard>
#include <QTimer>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>

namespace {

const QColor kHeaderDark(0x33, 0x33, 0x33);
const QColor kHeaderHover(0x22, 0x22, 0x22);
const QColor kAccent(0x00, 0x94, 0xAE);
const QColor kWindowGrey(0xEA, 0xEA, 0xEA);

QWidget* filledBox(QWidget* parent, const char* name, const QRect& frame, const QColor& colour)
{
    auto* box = new QWidget(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(frame);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, colour);
    box->setPalette(palette);
    return box;
}

// Each picture is named in a headerPicture("…") call of its own, so the
// check of the source finds every name the header draws.
QImage headerPicture(const char* name)
{
    return PictureResources::picture(QString::fromLatin1(name));
}

// The face of a view that this version does not have yet: the same
// picture, faint.
QImage faintCopy(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    QImage faint(picture.size(), QImage::Format_ARGB32_Premultiplied);
    faint.setDevicePixelRatio(picture.devicePixelRatio());
    faint.fill(Qt::transparent);
    QPainter g(&faint);
    g.setOpacity(0.35);
    g.drawImage(QPoint(0, 0), picture);
    return faint;
}

QRect mainScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
}

} // namespace

QString WindowMain::programTitle(const QString& version)
{
    // "2.5.3" reads "Folvane 2.53": the minor and fix numbers run together.
    const QStringList parts = version.split(QLatin1Char('.'));
    if (version.isEmpty() || parts.size() < 3)
        return QStringLiteral("Folvane");
    return QStringLiteral("Folvane ") + QString::number(parts[0].toInt()) + QLatin1Char('.')
        + QString::number(parts[1].toInt()) + QString::number(parts[2].toInt());
}

WindowMain::WindowMain(WindowMainHost* host, QWidget* parent)
    : QMainWindow(parent)
    , m_host(host)
    , m_screenArea(mainScreenArea)
{
    setWindowTitle(QStringLiteral("Folvane"));
    setMinimumSize(1280, 600);
    setMaximumSize(32000, 32000);
    setWindowFlags(windowFlags() & ~Qt::WindowFullscreenButtonHint);
    resize(DesignWidth, DesignHeight);
    SocketCrashLog = new HttpCURLSMBS(this);
    SocketCrashLog->setObjectName(QStringLiteral("SocketCrashLog"));

    CreateControls();
    m_pindral = CCPindral::createHidden(this);
    m_menus = MenuBar1();
    setMenuBar(m_menus);
    AddMenuHandlers();
    GuiGiveWay::setWindowAnswer([this] { answerWhileBusy(); });
    connect(m_editor, &ccZeel::importImagesRequested, this, &WindowMain::MenuActionImport);
    connect(m_editor, &ccZeel::slideshowRequested, this, &WindowMain::openSlideshow);
    connect(m_editor, &ccZeel::reviewFilesRequested, this,
            [this](qint64 start) { WindowImagePreview::open(m_editor->ImageBrowser1(), start); });
    setupRecentMenu();

    m_driver = new ZeelDriver(this);
    m_driver->onFinished = [this](const QString& modeAfterRun, const QString&) {
        zeelATronEntireProcessListFlag = false;
        // The canvas shows what printed: the photos the run found back, or
        // failing, are so in the editor too.
        if (ZeelThread* thread = m_driver->thread())
            m_editor->takePhotosAsPrinted(thread->progress.photosRead());
        m_editor->zeelRunFinished(modeAfterRun);
    };
    m_driver->onWindowClosed = [this] { m_editor->zeelProgressClosed(); };
    widgetEnvironment().zeelATronEntireProcessList = &zeelATronEntireProcessListFlag;
    wireProofingAccount();
    showhidemenuItems();
    setAlbumFormHost(this);
    // A save that finds another file at its album's place offers Save As,
    // the window's own, for the album it shows.
    FolvaneProject::saveAsOf = [window = QPointer<WindowMain>(this)](FolvaneProject& album) -> std::function<void()> {
        if (!window || window->currentProject.get() != &album)
            return {};
        return [window] {
            if (window && window->currentProject)
                window->saveAlbumAs();
        };
    };
}

WindowMain::~WindowMain()
{
    GuiGiveWay::setWindowAnswer({});
    unwireProofingAccount();
    if (albumFormHost() == this)
        setAlbumFormHost(nullptr);
    if (widgetEnvironment().zeelATronEntireProcessList == &zeelATronEntireProcessListFlag)
        widgetEnvironment().zeelATronEntireProcessList = nullptr;
    // The run's thread ends before the editor it reports to goes.
    delete m_driver;
    m_driver = nullptr;
    // A running update download is cancelled, never waited for.
    m_downloadThread.reset();
}

void WindowMain::CreateControls()
{
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("WindowMainContent"));
    m_content->resize(DesignWidth, DesignHeight);
    setCentralWidget(m_content);
    m_anchors = new ControlAnchors(m_content);
    const QSize design(DesignWidth, DesignHeight);
    using namespace Lock;

    // The dark cover of the header buttons' place, shown on the home screen.
    m_headerCover = filledBox(m_content, "Rectangle2", QRect(0, 0, 449, 60), kHeaderDark);
    m_anchors->lock(m_headerCover, Left | Top | Right, design);

    m_header = new HeaderCanvas(m_content);
    m_header->setObjectName(QStringLiteral("CanvasHeader"));
    m_header->setGeometry(449, 0, 549, 60);
    m_anchors->lock(m_header, Left | Top | Right, design);

    m_editor = new ccZeel(m_content);
    m_editor->setObjectName(QStringLiteral("CCZeel1"));
    m_editor->setGeometry(40, 122, 958, 498);
    m_editor->setVisible(false);
    m_anchors->lock(m_editor, All, design);
    connect(m_editor, &ccZeel::beep, this, [] { QApplication::beep(); });

    m_onlineChecker = new QTimer(this);
    m_onlineChecker->setObjectName(QStringLiteral("TimerOnlineChecker"));
    m_onlineChecker->setInterval(500000);
    connect(m_onlineChecker, &QTimer::timeout, this, &WindowMain::TimerOnlineChecker_Action);
    m_onlineChecker->start();

    m_strip = filledBox(m_content, "Rectangle1", QRect(0, 60, DesignWidth, 21), kAccent);
    m_anchors->lock(m_strip, Left | Top | Right, design);

    m_home = new CCBaseCamp(this, m_content);
    m_home->setGeometry(0, 680, 1042, 572);
    m_home->setVisible(false);
    m_anchors->lock(m_home, All, design);

    CreateHeaderButtons();

    m_openSendSettings = new QTimer(this);
    m_openSendSettings->setObjectName(QStringLiteral("TimerOpenSendSettings"));
    m_openSendSettings->setSingleShot(true);
    m_openSendSettings->setInterval(100);
    connect(m_openSendSettings, &QTimer::timeout, this, [this] {
        if (m_sendSettingsOpener)
            m_sendSettingsOpener();
    });

    m_downloadThread = std::make_unique<UpdateDownloadThread>();
    m_timerUpdate = new QTimer(this);
    m_timerUpdate->setObjectName(QStringLiteral("TimerUpdate"));
    m_timerUpdate->setSingleShot(true);
    m_timerUpdate->setInterval(50);
    connect(m_timerUpdate, &QTimer::timeout, this, &WindowMain::TimerUpdate_Action);
}

void WindowMain::startTimerUpdate()
{
    m_timerUpdate->start();
}

void WindowMain::TimerUpdate_Action()
{
    SoftwareUpdate::LaunchInstaller();
}

void WindowMain::CreateHeaderButtons()
{
    using namespace Lock;
    const QSize design(DesignWidth, DesignHeight);
    struct Button {
        ZSButtonIcon** member;
        const char* name;
        int left;
        QImage picture;
        const char* state;
        // Views this version does not have show their button faint and
        // disabled, with a tip that says so.
        const char* missingTip;
    };
    const Button buttons[] = {
        {&m_buttonGalvo, "ZSCyborgButtonAlbumGalvo", 90, headerPicture("topnavgalvo"), "up", nullptr},
        {&m_buttonAlbum, "ZSCyborgButtonAlbum", 0, headerPicture("topnavalbum"), "down", nullptr},
        {&m_buttonSettings, "ZSCyborgButtonSettings", 360, headerPicture("topnavsettings"), "up", nullptr},
        {&m_buttonGalleries, "ZSCyborgButtonGalleries", 180, headerPicture("topnavgallery"), "up", nullptr},
        {&m_buttonSlideShow, "ZSCyborgButtonSlideShow", 270, headerPicture("topnavslideshow"), "up", nullptr},
    };
    for (const Button& button : buttons) {
        auto* b = new ZSButtonIcon(m_content);
        b->setObjectName(QString::fromLatin1(button.name));
        b->setGeometry(button.left, 0, 90, 60);
        m_anchors->lock(b, Left | Top, design);
        const QImage face = button.missingTip ? faintCopy(button.picture) : button.picture;
        b->iconPictureUp = face;
        b->iconPictureHover = face;
        b->iconPictureDown = face;
        b->colorUp = kHeaderDark;
        b->colorHover = kHeaderHover;
        b->colorDown = kAccent;
        b->setBGColorForAll(kWindowGrey);
        b->sticky = true;
        b->setFocusPolicy(Qt::NoFocus);
        b->setState(QString::fromLatin1(button.state));
        b->setVisible(false);
        if (button.missingTip) {
            b->setEnabled(false);
            b->setToolTip(QString::fromLatin1(button.missingTip));
        }
        *button.member = b;
    }
    m_buttonAlbum->setToolTip(QStringLiteral("Album editor"));
    m_buttonSettings->setToolTip(QStringLiteral("Settings"));
    m_buttonGalvo->setToolTip(QStringLiteral("Proofing with Galvorin"));
    connect(m_buttonAlbum, &ZSButtonIcon::Action, this, &WindowMain::ZSCyborgButtonAlbum_Action);
    connect(m_buttonGalvo, &ZSButtonIcon::Action, this, &WindowMain::ZSCyborgButtonAlbumGalvo_Action);
    connect(m_buttonSettings, &ZSButtonIcon::Action, this, &WindowMain::ZSCyborgButtonSettings_Action);
    m_buttonGalleries->setToolTip(QStringLiteral("Upload to a gallery"));
    connect(m_buttonGalleries, &ZSButtonIcon::Action, this, &WindowMain::ZSCyborgButtonGalleries_Action);
    m_buttonSlideShow->setToolTip(QStringLiteral("Slideshow"));
    connect(m_buttonSlideShow, &ZSButtonIcon::Action, this, &WindowMain::ZSCyborgButtonSlideShow_Action);
}

void WindowMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!m_opened) {
        m_opened = true;
        Event_Open();
    }
}

void WindowMain::closeEvent(QCloseEvent* event)
{
    // The quit has begun, whether its close goes on now or waits: from here
    // no notice (an opening's, waiting its turn) comes up in a box the quit
    // would wait behind; the program ends, or tells them once it stays.
    if (!m_closed)
        Answers::quitBegins();
    // Asked while a long drawing or layout of the album on show lets the
    // window answer (the first showing of a group of a hundred thousand
    // photos): that work ends at once and the close comes right after it,
    // from the event loop, never in the middle of it.
    if (GuiGiveWay::answering()) {
        GuiGiveWay::stop([window = QPointer<WindowMain>(this)] {
            if (window)
                window->close();
        });
        event->ignore();
        return;
    }
    if (m_startingUp) {
        // The start-up finishes first, what its checks wait for stopped
        // (nothing of it is told); the window closes right after it.
        m_closeAfterStartup = true;
        if (m_startupWait)
            m_startupWait->stop();
        event->ignore();
        return;
    }
    // Half an album refitted is no album to ask about or to save: the close
    // comes once the refit is whole.
    if (m_refitting) {
        m_closeAfterRefit = true;
        event->ignore();
        return;
    }
    // A second quit while the guard asks about the album (or stops a run)
    // is the same quit: the question on show decides.
    if (m_inCloseGuard) {
        event->ignore();
        return;
    }
    m_inCloseGuard = true;
    bool refused = true;
    {
        // Memory that runs out in the question or the save ends this quit,
        // never the next one.
        const auto guardEnded = qScopeGuard([this] { m_inCloseGuard = false; });
        refused = Event_CancelClose();
    }
    if (refused) {
        event->ignore();
        m_desktopQuits = false;
        Answers::quitRefused();
        return;
    }
    // An album being read for opening would come into a closed window: its
    // read is abandoned, the album on show was asked about above.
    if (m_opening)
        m_opening->abandon();
    if (m_updateCheckWait)
        m_updateCheckWait->stop();
    event->accept();
    if (m_closed)
        return;
    m_closed = true;
    if (m_opened)
        m_editor->Event_Close();
    // Nothing can be reached without this window: the program ends with it
    // (and nothing is told any more). A window of its own, with no program
    // behind it, only closes: what the quit kept is told.
    if (m_host)
        m_host->mainWindowClosed();
    else
        Answers::quitRefused();
}

void WindowMain::answerWhileBusy()
{
    const std::unique_ptr<BusyInput> held = holdBusyInput();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool WindowMain::Event_CancelClose()
{
    // A quit during a run stops it as its window's Cancel does (what it
    // wrote so far stays) and goes on, asking about unsaved changes.
    // Refusing it left Quit doing nothing but a beep for as long as a long
    // album took to print.
    if (m_driver && m_driver->busy())
        m_driver->stop();
    // The used images' export copies from a plan of its own, never the
    // album: it copies on while the quit asks, so a quit taken back leaves it
    // going to its end and its report; the close that goes on stops it
    // (Event_Close), the copy in hand abandoned and what it copied so far
    // kept.
    // (Refusing the quit while the strip filled left Quit doing nothing but
    // a beep for as long as a large album's photos took to come in.)
    return withImportStopped([this] {
        if (currentProject && hasUnsavedChanges()) {
            if (m_desktopQuits && letGoAtTheSessionsEnd()) {
                if (m_host)
                    m_host->deleteAutoSave(true);
                return false;
            }
            return PromptToSave();
        }
        if (m_host)
            m_host->deleteAutoSave(false);
        return false;
    });
}

bool WindowMain::withImportStopped(const std::function<bool()>& leave)
{
    ImageBrowser* strip = m_editor->ImageBrowser1();
    ImageBrowser::ImportsLeft left;
    if (strip->importing() || m_editor->importingImages)
        left = strip->stopImports();
    const SameAlbum album(currentProject.get());
    const bool stays = leave();
    if (stays && !left.isEmpty() && album.is(currentProject.get()))
        strip->resumeImports(left);
    return stays;
}

bool WindowMain::keepTheWorkBeforeTheSessionEnds(const std::function<bool()>& mayAsk)
{
    m_letGoAtTheSessionsEnd.clear();
    if (m_closed || !currentProject)
        return true;
    // The quit's own question is on show: its answer decides, and the
    // session waits for it, taken back.
    if (m_inCloseGuard)
        return !mayAsk();
    // A save on show is never asked about beside it (its Save would write
    // the album again inside the write under way): the session may end,
    // and the desktop's quit that follows waits for the save, then quits
    // or asks as a quit then would.
    if (ModalQuit::windowHoldingTheQuit())
        return true;
    if (!hasUnsavedChanges())
        return true;
    // Without the desktop's leave nothing can be asked: the autosave copy,
    // written now, keeps the changes for the next start.
    if (!mayAsk()) {
        autosave();
        return true;
    }
    // Half an album (one being refitted, or taking a drop) is no album to
    // save; the photographer ends the session again once it is whole.
    if (m_refitting || m_editor->inMouseDrop) {
        Answers::notice(QStringLiteral("The session was not ended: Folvane can ask about the album only once %1. "
                                       "Then end the session again.")
                            .arg(albumInUseUntil()));
        return false;
    }
    const SameAlbum asked(currentProject.get());
    m_inCloseGuard = true;
    bool stays = true;
    {
        const auto guardEnded = qScopeGuard([this] { m_inCloseGuard = false; });
        stays = withImportStopped([this] { return PromptToSave(); });
    }
    if (stays)
        return false;
    // Don't Save: the changes are let go once the desktop quits the program.
    if (asked.is(currentProject.get()) && hasUnsavedChanges()) {
        try {
            m_letGoAtTheSessionsEnd = currentProject->fileFingerprint();
        } catch (const std::bad_alloc&) {
            // Unknown now: the quit asks again.
        }
    }
    return true;
}

bool WindowMain::letGoAtTheSessionsEnd()
{
    if (m_letGoAtTheSessionsEnd.isEmpty() || !currentProject)
        return false;
    try {
        return currentProject->fileFingerprint() == m_letGoAtTheSessionsEnd;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool WindowMain::hasUnsavedChanges() const
{
    return currentProject && currentProject->hasUnsavedChanges();
}

void WindowMain::markSaveAnswered()
{
    if (!currentProject)
        return;
    currentProject->changes.wasSavedNSynched = true;
    currentProject->settleChanges();
}

bool WindowMain::askToSaveIfChanged()
{
    return hasUnsavedChanges() && PromptToSave();
}

// ------------------------------------------------------------ EditorHost

QRect WindowMain::windowFrame() const
{
    return geometry();
}

void WindowMain::showTip(int x, int y, const QString& heading, const QString& text, const QString& arrow,
                         const QString& linkCaption, const QString& linkAddress, int tip)
{
    if (m_host)
        m_host->showFirstRunTip(x, y, heading, text, arrow, linkCaption, linkAddress, tip);
}

void WindowMain::autosave()
{
    if (m_host)
        m_host->autosave(true);
}

bool WindowMain::zeelATron() const
{
    // The run renders spreads for as long as it lasts.
    return zeelATronEntireProcessListFlag.load();
}

bool WindowMain::startZeelRun()
{
    Preferences* prefs = appContext().prefs;
    if (!currentProject || !prefs)
        return false;
    ZeelDriver::countPress(*prefs);
    if (m_driver->busy())
        return false;

    ZeelJob job = ZeelJob::fromPreferences(*prefs);
    {
        QMutexLocker lock(&m_editor->outputLock);
        job.entireAlbum = m_editor->ZeelEntireAlbum;
    }
    job.currentOrder = m_editor->currentSpread ? static_cast<int>(m_editor->currentSpread->Order) : -1;
    job.setAlbum(currentProject->Name, currentProject->vqp, currentProject->DPI,
                 truncatedInteger<int>(currentProject->Width()), truncatedInteger<int>(currentProject->Height()), *prefs);
    zeelATronEntireProcessListFlag = true;
    if (!m_driver->start(this, std::move(job), std::make_unique<SpreadZeelAlbum>(currentProject->Spreads))) {
        zeelATronEntireProcessListFlag = false;
        return false;
    }
    return true;
}

std::unique_ptr<QObject> WindowMain::holdInput()
{
    // A drop's: its gate refuses the drags that come meanwhile and tells why.
    std::unique_ptr<BusyInput> held = holdBusyInput();
    held->leaveDragsAlone();
    return held;
}

std::unique_ptr<BusyInput> WindowMain::holdBusyInput(QWidget* heldWindow)
{
    // As while an album is read: the quit keys quit, from every window.
    QAction* quit = m_menus ? m_menus->item(QStringLiteral("FileQuit")) : nullptr;
    return std::make_unique<BusyInput>(
        quit ? quit->shortcut() : QKeySequence(),
        [quit = QPointer<QAction>(quit)] {
            if (quit)
                quit->trigger();
        },
        heldWindow);
}

void WindowMain::chooseZeelOptions(const QPoint& where)
{
    Preferences* prefs = appContext().prefs;
    if (!prefs)
        return;
    if (!m_zeelOptions)
        m_zeelOptions = new ZeelOptionsMenu(this);
    ZeelOptions::EditorChoice choice;
    {
        QMutexLocker lock(&m_editor->outputLock);
        choice.zeelEntireAlbum = m_editor->ZeelEntireAlbum;
        choice.zeelAs = m_editor->ZeelAs;
    }
    QString albumMode;
    if (!m_zeelOptions->choose(where, choice, *prefs, &albumMode))
        return;
    {
        QMutexLocker lock(&m_editor->outputLock);
        m_editor->ZeelEntireAlbum = choice.zeelEntireAlbum;
        m_editor->ZeelAs = choice.zeelAs;
    }
    if (currentProject)
        currentProject->setRtzeelas(albumMode);
}
