// The main window's start-up: title, size and place as it is shown; then,
// once it is on screen, the supplier catalogue check, the home screen, the
// recent menu, the registration as the application's main window and the
// first panel of the home screen. A project handed over by the desktop
// before the window existed opens in the editor instead.
#include "albums/CCBaseCamp.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "app/DebugLog.h"
#include "editor/ccZeel.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/BusyInput.h"
#include "mainwindow/StartupChecks.h"
#include "mainwindow/StartupWaitPanel.h"
#include "mainwindow/StoppableFetch.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "mainwindow/WindowPlacement.h"
#include "prefs/Preferences.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateDownloadThread.h"
#include "app/AppContext.h"

#include <QApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

void WindowMain::Event_Open()
{
    m_startingUp = true;
    DebugLog::ZSSaveDebugLog(QStringLiteral("WindowMain.open"));
    // The editor's own open event runs before the window's.
    m_editor->Event_Open(this);
    setWindowTitle(programTitle(QCoreApplication::applicationVersion()));

    int width = 0, height = 0;
    if (Preferences* prefs = appContext().prefs) {
        width = prefs->getValue(QStringLiteral("windowwidth")).toString().trimmed().toInt();
        height = prefs->getValue(QStringLiteral("windowheight")).toString().trimmed().toInt();
    }
    const WindowPlacement place = placeMainWindow(width, height, m_screenArea ? m_screenArea() : QRect());
    if (place.maximised) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        setGeometry(place.frame); // the content area's place, without the frame
    }
    // The checks run once the window is on screen.
    QTimer::singleShot(0, this, &WindowMain::runStartupChecks);
}

void WindowMain::runStartupChecks()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 2);
    const bool handedOver = m_host && m_host->isOpeningHandedOverProject();
    // The home screen shows while the checks wait for the maker's server,
    // not an empty window.
    if (!handedOver && !currentProject) {
        ccState = QStringLiteral("ZuvoDivi");
        SetCurrentContainerControl();
    }
    {
        // The checks wait with the events running, the window drawing and
        // answering the desktop; of the user's input only a quit gets
        // through (nothing else can start a second step or change what the
        // checks replace), and it stops what the checks wait for.
        StoppableFetch stoppable;
        m_startupWait = &stoppable;
        const auto waited = qScopeGuard([this] { m_startupWait = nullptr; });
        const std::unique_ptr<BusyInput> held = holdBusyInput();
        // An album handed over waits for the check before it opens: the
        // window says so, and lets the photographer stop the wait.
        std::unique_ptr<StartupWaitPanel> panel;
        if (handedOver && !currentProject) {
            panel = std::make_unique<StartupWaitPanel>(m_content, [&stoppable] { stoppable.stop(); });
            m_startupWaitPanel = panel.get();
            const int top = m_strip->y() + m_strip->height();
            panel->setGeometry(0, top, m_content->width(), m_content->height() - top);
            panel->show();
            panel->raise();
            panel->openNow()->setFocus();
            held->letThrough(panel.get());
        }
        const auto fetch = [&stoppable](const QString& url, int timeoutSeconds) {
            return stoppable.get(url, timeoutSeconds);
        };
        // Not yet registered as the main window: a free update asks for the
        // download here.
        if (!stoppable.stopped())
            SoftwareUpdate::UpdateIsAvailable(false, fetch);
        if (m_host && m_host->takeRunUpdateDownloader() && !m_downloadThread->isRunning() && !stoppable.stopped())
            m_downloadThread->run();

        if (!handedOver && m_host) {
            StartupChecks::CatalogueStore store = m_host->supplierCatalogueStore();
            if (!store.file.isEmpty()) {
                StartupNetwork net = m_startupNetwork;
                if (!m_startupNetworkSet) {
                    net = StartupNetwork::standard({});
                    net.fetchBytes = fetch;
                    net.fetch = [fetch](const QString& url, int timeoutSeconds) {
                        const HttpReply reply = fetch(url, timeoutSeconds);
                        return reply.ok() ? QString::fromUtf8(reply.body) : QString();
                    };
                    net.isOnline = [this, &stoppable] {
                        return stoppable.waitFor([this](QObject* context, std::function<void(bool)> answer) {
                            m_host->askOnline(false, context, std::move(answer));
                        });
                    };
                }
                net.stopped = [&stoppable] { return stoppable.stopped(); };
                if (StartupChecks::refreshCatalogue(store, net))
                    m_home->CCNewProject1()->catalogueChanged();
            }
        }
    }
    if (!handedOver)
        setupRecentMenu();
    m_registered = true;
    m_startingUp = false;
    m_startupDone = true;
    showhidemenuItems();
    // A quit during the checks: the window closes now, before anything
    // handed over is opened.
    if (m_closeAfterStartup)
        QTimer::singleShot(0, this, &QWidget::close);
    // Registered, the start-up over: the application opens what was handed
    // over. A quit during that opening (a long album's read) is a quit like
    // any other, not one held back until the start-up ends.
    if (m_host)
        m_host->mainWindowOpened(this);
    if (!m_closeAfterStartup && !handedOver && !currentProject) {
        if (OpenRecent()->actions().isEmpty()) {
            CCNewProject* panel = m_home->CCNewProject1();
            panel->move(m_home->CCMyAlbums1()->pos());
            m_home->CCMyAlbums1()->setVisible(false);
            panel->setVisible(true);
        } else {
            m_home->CCMyAlbums1()->loadUnreadComments();
        }
    }
}

void WindowMain::TimerOnlineChecker_Action()
{
    if (zeelATronEntireProcessListFlag.load())
        return; // an output job runs: the next tick asks
    if (m_host)
        m_host->askOnline(true, this, {});
}
