// Every window that follows work ends on every path, on a real display with
// a window manager: the work done, Cancel, Escape typed into the window,
// the window manager's close, a failure of the work, and a quit (the
// program's event loop then ends). Each window is opened with its work
// held, so each path is taken while the window shows and its work goes on.
#include "../AlbumTestParts.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"
#include "output/TinyAlbum.h"

#include "app/Answers.h"
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesExportWindow.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "output/WindowZeelProgress.h"
#include "output/ZeelDriver.h"
#include "output/ZeelThread.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "shell/App.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QWindow>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

enum class Path { Done, Cancel, Escape, CloseBox, Failure, Quit };

const char* pathName(Path path)
{
    switch (path) {
    case Path::Done: return "the work done";
    case Path::Cancel: return "Cancel";
    case Path::Escape: return "Escape";
    case Path::CloseBox: return "the window manager's close";
    case Path::Failure: return "a failure";
    case Path::Quit: return "a quit";
    }
    return "";
}

constexpr int kLoopGaveUp = 99;

class WorkWindows;

// One window that follows work: how it is opened with its work held, how
// its Cancel is pressed, and whether it shows its result once the work is
// over (then closed by Escape, as the photographer would).
struct WindowCase {
    const char* name;
    std::function<QWidget*(WorkWindows&, Path)> open;
    std::function<void(QWidget*)> pressCancel;
    bool showsResult;
};

class WorkWindows : public ::testing::Test {
protected:
    WorkWindows() : app(*App::instance()) {}

    void SetUp() override
    {
        ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)";
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        startProgram();
    }

    void TearDown() override
    {
        released = true;
        UsedImagesExportRun::setBeforeEachFile({});
        driver.reset();
        Answers::setTestHook({});
        DesktopOpen::setOpener({});
        resetProgram(app);
    }

public:
    void startProgram()
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        Answers::setTestHook([this](const Question& q) {
            told << q.text;
            return Answer{true, 0, {}};
        });
    }

    // A saved album of two photos in two folders, open in the main window.
    WindowMain* openSavedAlbum()
    {
        QStringList photos;
        for (const char* folder : {"Shoot", "Other"}) {
            QDir().mkpath(home.path() + "/" + folder);
            photos << home.path() + "/" + folder + "/" + folder + ".jpg";
            AlbumTestParts::gradientPhoto(600, 400, int(photos.size())).save(photos.last(), "JPEG");
        }
        const QString group = QStringLiteral(
            "<zeelgroup height=\"400\" layoutCode=\"1/0\" left=\"100\" top=\"100\" width=\"600\" UniqueId=\"g%1\">"
            "<layer pictureCropHeight=\"400\" pictureCropLeft=\"0\" pictureCropTop=\"0\" pictureCropWidth=\"600\" "
            "zoomValue=\"100\" pictureImagePath=\"%2\"/></zeelgroup>");
        QList<QStringList> spreads;
        for (int s = 0; s < photos.size(); ++s)
            spreads << QStringList{group.arg(s).arg(photos.at(s).toHtmlEscaped())};
        const QString file = home.path() + "/Albums/Walk.Folvane";
        EXPECT_TRUE(AlbumTestParts::writeTextFile(file, AlbumTestParts::albumXml(1200, 600, spreads)));
        app.createMainWindow();
        EXPECT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible(); }));
        WindowMain* window = app.wm;
        window->OpenRecentProject(file);
        EXPECT_TRUE(window->currentProject);
        EXPECT_TRUE(AlbumTestParts::waitForEditorAtRest(window->CCZeel1()));
        return window;
    }

    // The event loop, with `moment` run from inside it; its exit code, or
    // kLoopGaveUp when it went on for a minute.
    int runUntilTheProgramEnds(const std::function<void()>& moment)
    {
        QTimer::singleShot(0, &app, moment);
        QTimer gaveUp;
        gaveUp.setSingleShot(true);
        QObject::connect(&gaveUp, &QTimer::timeout, &app, [this] { app.exit(kLoopGaveUp); });
        gaveUp.start(60000);
        return app.run();
    }

    void quit()
    {
        if (QAction* action = app.wm->menus()->item(QStringLiteral("FileQuit")))
            action->trigger();
    }

public:
    TempHome home;
    App& app;
    QStringList told;
    // The held work goes on to its end once this is set (the work done and
    // its failure); every other path has to stop it.
    std::atomic<bool> released{false};
    std::unique_ptr<ZeelDriver> driver;
};

const WindowCase kWindows[] = {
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
         return window->CCZeel1()->usedImagesExportWindow();
     },
     [](QWidget* window) { emit static_cast<UsedImagesExportWindow*>(window)->cancelButton()->Action(); }, false},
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
     [](QWidget* window) { emit static_cast<WindowZeelProgress*>(window)->ZSButtonPictureCancel()->Action(); },
     true},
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
     [](QWidget* window) { static_cast<WindowDownloadAlbumCompanies*>(window)->ZSButtonPicture2_Action(); }, false},
};

bool gone(const QPointer<QWidget>& window)
{
    return window.isNull() || !window->isVisible();
}

// Takes `path` once the window has the keyboard: from a timer, so that it
// also comes inside the event loop a window's work may be waiting in.
void takeOnceShown(WorkWindows& test, const WindowCase& window, const QPointer<QWidget>& shown, Path path,
                   bool& taken)
{
    auto* poll = new QTimer(&test.app);
    QObject::connect(poll, &QTimer::timeout, poll, [&test, &window, shown, path, &taken, poll] {
        if (!shown || !shown->isVisible() || !shown->windowHandle() || !shown->windowHandle()->isExposed()
            || QGuiApplication::focusWindow() != shown->windowHandle())
            return;
        poll->deleteLater();
        taken = true;
        switch (path) {
        case Path::Done:
        case Path::Failure:
            // The held work goes on to its end.
            test.released = true;
            break;
        case Path::Cancel:
            window.pressCancel(shown);
            break;
        case Path::Escape:
            EXPECT_TRUE(RealDisplay::type("Escape"));
            break;
        case Path::CloseBox:
            RealDisplay::closeAsTheWindowManagerDoes(shown);
            break;
        case Path::Quit:
            test.quit();
            break;
        }
        // Every other path ends the work by stopping it: nothing else lets
        // it go on.
    });
    poll->start(5);
}

TEST_F(WorkWindows, EveryWindowThatFollowsWorkEndsOnEveryPath)
{
    // The quits come last: a program goes on after none, and every other
    // path is taken in a program that has not quit.
    const Path paths[] = {Path::Done, Path::Cancel, Path::Escape, Path::CloseBox, Path::Failure};
    std::vector<std::pair<const WindowCase*, Path>> rounds;
    for (const Path path : paths)
        for (const WindowCase& window : kWindows)
            rounds.emplace_back(&window, path);
    for (const WindowCase& window : kWindows)
        rounds.emplace_back(&window, Path::Quit);
    for (const auto& [each, path] : rounds) {
        const WindowCase& window = *each;
        {
            SCOPED_TRACE(std::string(window.name) + ", " + pathName(path));
            released = false;
            told.clear();
            // Held work never holds the test: past half a minute it goes on.
            QTimer giveUp;
            giveUp.setSingleShot(true);
            QObject::connect(&giveUp, &QTimer::timeout, &app, [this] { released = true; });
            giveUp.start(30000);
            bool taken = false;
            QPointer<QWidget> shown = window.open(*this, path);
            ASSERT_TRUE(shown);
            if (path == Path::Quit) {
                const int code = runUntilTheProgramEnds([&] { takeOnceShown(*this, window, shown, path, taken); });
                EXPECT_TRUE(taken) << "the window never had the keyboard";
                EXPECT_EQ(code, 0) << "the program went on after the quit";
                EXPECT_TRUE(gone(shown)) << "the window stayed after the quit";
            } else {
                takeOnceShown(*this, window, shown, path, taken);
                // The window that shows its result keeps it until it is
                // closed; the close box ends it with its work.
                if (window.showsResult && path != Path::CloseBox) {
                    ASSERT_TRUE(RealDisplay::waitFor([&] {
                        return taken && shown && static_cast<WindowZeelProgress*>(shown.data())->runOver();
                    })) << (taken ? "the work never ended" : "the window never had the keyboard");
                    EXPECT_TRUE(shown && shown->isVisible()) << "the result was not shown";
                    ASSERT_TRUE(RealDisplay::waitForTheKeyboard(shown));
                    ASSERT_TRUE(RealDisplay::type("Escape"));
                }
                EXPECT_TRUE(RealDisplay::waitFor([&] { return taken && gone(shown); }))
                    << (taken ? "the window stayed" : "the window never had the keyboard");
            }
            released = true;
            driver.reset();
            UsedImagesExportRun::setBeforeEachFile({});
            resetProgram(app);
            startProgram();
        }
    }
}

} // namespace
