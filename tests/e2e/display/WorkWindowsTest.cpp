// Every window that follows work ends on every path, on a real display with
// a window manager: the work done, Cancel, Escape typed into the window,
// the window manager's close, a failure of the work, and a quit (the
// program's event loop then ends). Each window is opened with its work
// held, so each path is taken while the window shows and its work goes on.
#include "WorkWindowRounds.h"
#include "support/Patience.h"
#include "output/TinyAlbum.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesExportWindow.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/ZeelThread.h"
#include "support/FakeHttpServer.h"
#include "widgets/ZSButtonPicture.h"

#include <QTest>
#include <QThread>

#include <memory>

namespace {

using namespace WorkWindowRounds;

class WorkWindows : public Fixture {
public:
    void endRound() override
    {
        UsedImagesExportRun::setBeforeEachFile({});
        driver.reset();
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        silent.reset();
    }

    std::unique_ptr<ZeelDriver> driver;
    // A maker's server that takes every request and never answers.
    std::unique_ptr<FakeHttpServer> silent;
};

const std::vector<WindowCase<WorkWindows>> kWindows = {
    {"Export Used Images",
     [](WorkWindows& test, Path path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         const QString other = test.home.path() + "/Other";
         UsedImagesExportRun::setBeforeEachFile(
             [&test, path, other](qsizetype done, const std::function<bool()>& cancelled) {
                 if (done != 0)
                     return;
                 while (!test.released && !cancelled())
                     QThread::yieldCurrentThread();
                 // The second photo's folder has gone: the run fails there.
                 if (path == Path::Failure)
                     QDir(other).removeRecursively();
             });
         window->CCZeel1()->ActionExportUsed();
         // The window comes once the earlier copies have been looked at,
         // beside the window too.
         QTest::qWaitFor([window] { return window->CCZeel1()->usedImagesExportWindow(); }, Patience::kMs);
         return window->CCZeel1()->usedImagesExportWindow();
     },
     [](WorkWindows&, QWidget* window) {
         emit static_cast<UsedImagesExportWindow*>(window)->cancelButton()->Action();
     }},
    {"the zeel's progress window",
     [](WorkWindows& test, Path path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         test.driver = std::make_unique<ZeelDriver>();
         auto album = std::make_unique<TinyAlbum>(3);
         if (path == Path::Failure)
             album->unrenderable = {0, 1, 2};
         // The first spread waits until the run is let go or told to stop.
         album->onRender = [&test](int index) {
             while (index == 0 && !test.released && !test.driver->thread()->progress.cancelRequested())
                 QThread::yieldCurrentThread();
         };
         ZeelJob job;
         job.storedMode = "spreads";
         job.safeName = "Walk";
         job.zeelFolder = QDir(test.home.path()).filePath("Walk Zeeled!");
         job.desktopZeelFolder = QDir(test.home.path()).filePath("Desktop/Walk Zeeled!");
         job.width = 30;
         job.height = 10;
         EXPECT_TRUE(test.driver->start(window, job, std::move(album)));
         return test.driver->window();
     },
     [](WorkWindows&, QWidget* window) {
         emit static_cast<WindowZeelProgress*>(window)->ZSButtonPictureCancel()->Action();
     },
     {},
     // Its result shows until it is closed; the close box ends it with its work.
     [](Path path) { return path != Path::CloseBox; },
     [](WorkWindows&, QWidget* window) { return static_cast<WindowZeelProgress*>(window)->runOver(); }},
    {"Download Album Companies",
     [](WorkWindows& test, Path path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         WindowDownloadAlbumCompanies::Environment env;
         env.isOnline = [] { return true; };
         env.serverAddress = QStringLiteral("https://maker.example");
         env.fileName = [] { return QStringLiteral("suppliers-2-60.txt"); };
         auto stopped = std::make_shared<bool>(false);
         env.fetch = [&test, path, stopped](const QString&, int) {
             // The reply is held until the path has been taken.
             QEventLoop loop;
             QTimer poll;
             QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
                 if (test.released || *stopped)
                     loop.quit();
             });
             poll.start(5);
             loop.exec();
             HttpReply reply;
             if (*stopped)
                 return reply;
             reply.result = 0;
             reply.status = path == Path::Failure ? 500 : 200;
             reply.body = "not a catalogue";
             return reply;
         };
         env.stopFetch = [stopped] { *stopped = true; };
         env.store = [&test] {
             StartupChecks::CatalogueStore store;
             store.file = test.home.path() + "/suppliers.txt";
             return store;
         };
         auto* companies = new WindowDownloadAlbumCompanies(env);
         companies->show();
         QPointer<WindowDownloadAlbumCompanies> shown(companies);
         // OK: the attempt starts and waits on its reply, in its own loop.
         QTimer::singleShot(0, companies, [shown] {
             if (shown)
                 shown->ZSButtonPicture1_Action();
         });
         (void)window;
         return companies;
     },
     [](WorkWindows&, QWidget* window) { static_cast<WindowDownloadAlbumCompanies*>(window)->ZSButtonPicture2_Action(); }},
    {"Download Album Companies, the maker's server silent",
     [](WorkWindows& test, Path) -> QWidget* {
         WindowMain* window = test.openSavedAlbum();
         test.silent = std::make_unique<FakeHttpServer>();
         test.silent->setDefaultReply(FakeHttpServer::Reply::neverAnswer());
         qputenv("FOLVANE_SETTING_SERVERADDRESS", test.silent->url(QString()).toUtf8());
         // As the menu command opens it: the program's own online test and
         // requests, against a server that holds each until the client
         // gives up.
         QPointer<WindowDownloadAlbumCompanies> shown = WindowDownloadAlbumCompanies::open(&test.app, window);
         QTimer::singleShot(0, shown, [shown] {
             if (shown)
                 shown->ZSButtonPicture1_Action();
         });
         return shown;
     },
     [](WorkWindows&, QWidget* window) {
         static_cast<WindowDownloadAlbumCompanies*>(window)->ZSButtonPicture2_Action();
     },
     // The server never answers: the attempt can only be stopped.
     {Path::Cancel, Path::Escape, Path::CloseBox, Path::Quit, Path::QuitKeys, Path::MainWindowCloseBox},
     {},
     {},
     {},
     {},
     // Taken once the online test's request waits at the server.
     [](WorkWindows& test) { return test.silent && test.silent->requestCount() >= 1; },
     // As the window goes, no request of its has been given up by the
     // program meanwhile: its close ended the waits, not their time-outs.
     [](WorkWindows& test) { return test.silent && !test.silent->waitForClosedConnections(1, 300); }},
};


TEST_F(WorkWindows, EveryWindowThatFollowsWorkEndsOnEveryPath)
{
    runRounds<WorkWindows>(*this, kWindows);
}

} // namespace
