// A quit while the program waits for the maker's server, which never
// answers, on a real display with a window manager: during the start-up's
// checks (the home screen shows meanwhile, not an empty window) and during
// Help › Software Update's check; and after the proofing sign-in's OK while
// the name of the service's server is looked up and no name server answers.
// The quit keys end the program's event loop at once: the wait is stopped,
// not sat out until its time-out, and the process's end waits for nothing
// the server holds. And a quit whose end waits for a disk that has not yet
// taken the settings: the end says so, and ends when the disk answers or at
// once with Quit Now.
#include "WorkWindowRounds.h"

#include "albums/CCBaseCamp.h"
#include "mainwindow/StartupWaitPanel.h"
#include "mainwindow/StoppableFetch.h"
#include "model/FolvaneProject.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ui/WindowGalvo.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "shell/QuitWait.h"
#include "support/FakeHttpServer.h"
#include "support/HeldResolver.h"
#include "support/HeldWrites.h"
#include "widgets/controls/CCTextField.h"
#include "update/WindowUpdateManual.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>

namespace {

using namespace WorkWindowRounds;

class WaitQuit : public Fixture {
public:
    void endRound() override
    {
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        qunsetenv("FOLVANE_SETTING_LOWSPEEDTIME");
        StoppableFetch::setTimeLimit(0);
        silent.reset();
    }

    // The maker's server from now on: it takes every request and never
    // answers. The program's waits for it outlast the test (no time-out or
    // low-speed floor ends them), so that a quit however late, on a busy
    // machine, still comes during the wait.
    void silenceTheServer()
    {
        silent = std::make_unique<FakeHttpServer>();
        silent->setDefaultReply(FakeHttpServer::Reply::neverAnswer());
        qputenv("FOLVANE_SETTING_SERVERADDRESS", silent->url(QString()).toUtf8());
        qputenv("FOLVANE_SETTING_LOWSPEEDTIME", QByteArray::number(kHeldSeconds));
        StoppableFetch::setTimeLimit(kHeldSeconds);
    }

    static constexpr int kHeldSeconds = 3600;

    // How many connections the server has seen closed.
    int closedNow() const
    {
        int closed = 0;
        while (silent && silent->waitForClosedConnections(closed + 1, 0))
            ++closed;
        return closed;
    }

    std::unique_ptr<FakeHttpServer> silent;
};

// Asks `held` once, when the window is first asked to close (before its
// close runs).
class AskedAtTheClose : public QObject {
public:
    AskedAtTheClose(QWidget* window, std::function<bool()> held) : m_held(std::move(held))
    {
        window->installEventFilter(this);
    }
    bool asked = false;
    bool answer = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Close && !asked) {
            asked = true;
            answer = m_held();
        }
        return false;
    }

private:
    std::function<bool()> m_held;
};

WindowUpdateManual* updateWindowShowing()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* update = qobject_cast<WindowUpdateManual*>(widget); update && update->isVisible())
            return update;
    return nullptr;
}

// The program's main window, also while it starts.
WindowMain* mainWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<WindowMain*>(widget); main && !main->closedForGood())
            return main;
    return nullptr;
}

bool updateWindowOnShow()
{
    return updateWindowShowing() != nullptr;
}

// The keys typed go to the program: to the main window, or to the update
// window over it.
bool theProgramHasTheKeyboard(const QWidget* window)
{
    const WindowUpdateManual* update = updateWindowShowing();
    return RealDisplay::hasTheKeyboard(window) || (update && RealDisplay::hasTheKeyboard(update));
}

TEST_F(WaitQuit, AQuitWhileTheProgramWaitsForASilentServerEndsIt)
{
    const struct {
        const char* name;
        // Before the event loop runs.
        std::function<void(WaitQuit&)> prepare;
        // From inside it: what waits for the server.
        std::function<void(WaitQuit&)> wait;
        // The update window shows while its check waits.
        bool updateWindowWaits;
    } cases[] = {
        {"the start-up's checks", [](WaitQuit& test) { test.silenceTheServer(); },
         [](WaitQuit& test) { test.app.createMainWindow(); }, false},
        {"Help › Software Update",
         [](WaitQuit& test) {
             test.app.createMainWindow();
             ASSERT_TRUE(RealDisplay::waitFor([&test] { return test.app.wm && test.app.wm->startupDone(); }));
             test.silenceTheServer();
         },
         [](WaitQuit& test) {
             if (QAction* action = test.app.wm->menus()->item(QStringLiteral("HelpSoftwareUpdate")))
                 action->trigger();
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
        bool typed = false;
        bool homeShown = false;
        bool updateWindowShown = false;
        std::unique_ptr<AskedAtTheClose> heldAsItWent;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            // (Still starting, the window is not yet the program's main
            // window, app.wm.)
            WindowMain* window = mainWindow();
            if (typed || !window || !silent || silent->requestCount() < 1 || !theProgramHasTheKeyboard(window))
                return;
            typed = true;
            homeShown = window->CCBaseCamp1()->isVisible();
            updateWindowShown = updateWindowOnShow();
            // As the quit reaches the window, the server still holds the
            // request it held when the keys were typed: the quit came during
            // the wait, not after its time-out.
            heldAsItWent = std::make_unique<AskedAtTheClose>(window, [this, closed = closedNow()] {
                return silent && closedNow() == closed;
            });
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
        });
        poll.start(5);
        const int code = runUntilTheProgramEnds([&] { c.wait(*this); });
        poll.stop();
        EXPECT_TRUE(typed) << "the request never reached the server, or the window never had the keyboard";
        EXPECT_EQ(code, 0) << "the program went on after the quit";
        EXPECT_TRUE(homeShown) << "the window showed no home screen while it waited";
        EXPECT_EQ(updateWindowShown, c.updateWindowWaits) << "what showed while the check waited";
        ASSERT_TRUE(heldAsItWent);
        EXPECT_TRUE(heldAsItWent->asked && heldAsItWent->answer) << "the quit waited for the time-out";
        EXPECT_FALSE(updateWindowOnShow()) << "Software Update's window came up after the quit";
        EXPECT_TRUE(app.waitForTheLastWork(kLastWorkMs)) << "a transfer held the process's end";
        heldAsItWent.reset();
        endRound();
        resetProgram(app);
        startProgram();
    }
}

// An album handed over at the start waits for the version check: the
// window shows what it waits for, and a real click on its button (through
// the window's own delivery, which holds every other click) opens the album
// while the server still holds the request.
TEST_F(WaitQuit, AnAlbumHandedOverAtTheStartOpensWhenItsWaitIsStopped)
{
    albumFile = home.path() + "/Albums/Handed.Folvane";
    ASSERT_TRUE(AlbumTestParts::writeTextFile(albumFile, AlbumTestParts::albumXml(1200, 600, {{}, {}})));
    silenceTheServer();
    app.Event_OpenDocument(albumFile);
    bool clicked = false;
    bool heldWhenClicked = false;
    int closedAtTheClick = -1;
    WindowMain* window = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (WindowMain* main = mainWindow())
            window = main;
        StartupWaitPanel* panel = window ? window->startupWaitPanel() : nullptr;
        // The click lands only on a window the server shows where Qt
        // places it: a busy window manager maps it late.
        const QWindow* shown = panel ? panel->window()->windowHandle() : nullptr;
        if (clicked || !panel || !panel->isVisible() || !shown || !shown->isExposed() || silent->requestCount() < 1)
            return;
        clicked = true;
        closedAtTheClick = closedNow();
        heldWhenClicked = window->currentProject == nullptr;
        EXPECT_TRUE(RealDisplay::click(panel->openNow()));
    });
    poll.start(5);
    app.createMainWindow();
    // Nothing but the click ends the check's wait before the test does: the
    // album opens only once it has stopped the wait.
    const bool opened = RealDisplay::waitFor([&] { return clicked && window && window->currentProject; });
    poll.stop();
    ASSERT_TRUE(clicked) << "no wait was shown";
    EXPECT_TRUE(opened) << "the album never opened: the click did not stop the wait";
    EXPECT_TRUE(heldWhenClicked) << "the album opened before the check";
    EXPECT_EQ(closedAtTheClick, 0);
    EXPECT_FALSE(window->startupWaitPanel());
}

// The sign-in's OK sends its request to a server whose name no name server
// answers for: a quit then ends the program, and the process's end does not
// wait for the look-up (only its own time-outs would end it).
TEST_F(WaitQuit, AQuitAfterTheProofingSignInWhileNoNameServerAnswersEndsTheProcess)
{
    WindowMain* window = openSavedAlbum();
    ASSERT_TRUE(window);
    ASSERT_TRUE(RealDisplay::waitFor([window] { return window->startupDone(); }));
    const HeldResolver silentNameServer(QStringLiteral("galvo.invalid"));
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "http://galvo.invalid");
    window->ZSCyborgButtonAlbumGalvo_Action();
    QPointer<WindowGalvoLogin> login = WindowGalvoLogin::existing();
    ASSERT_TRUE(login) << "no sign-in window";
    const QList<CCTextField*> fields = login->findChildren<CCTextField*>();
    for (CCTextField* field : fields)
        field->setTextDefault(field->objectName() == QLatin1String("CCTextFieldEmail") ? QStringLiteral("anna@studio.test")
                                                                                       : QStringLiteral("secret"));
    bool typed = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        QWidget* front = QApplication::activeWindow();
        if (typed || silentNameServer.lookups() < 1 || !front || !RealDisplay::hasTheKeyboard(front))
            return;
        typed = true;
        EXPECT_TRUE(RealDisplay::type("ctrl+q"));
    });
    poll.start(5);
    const int code = runUntilTheProgramEnds([&] {
        if (login)
            login->ZSButtonPicture1_Action();
    });
    poll.stop();
    EXPECT_TRUE(typed) << "the sign-in never looked the server's name up, or no window had the keyboard";
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_TRUE(app.waitForTheLastWork(kLastWorkMs)) << "the process's end waited for the name server";
    EXPECT_GE(silentNameServer.waiting(), 1) << "the look-up ended: nothing was left to wait for";
    GalvoAccount::instance().signOut();
}

// An album opened just before the quit is recorded in the recent list
// beside the window, on a disk that does not answer (a network home folder,
// a stalled USB disk): the process's end says what it waits for, naming the
// file, and ends when the disk answers, the album then in the list; or at
// once with Quit Now, the file left whole as it was.
TEST_F(WaitQuit, TheEndShowsItWaitsForTheDiskToTakeTheSettingsAndQuitNowEndsIt)
{
    const auto fileBytes = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    for (const bool quitNow : {false, true}) {
        SCOPED_TRACE(quitNow ? "Quit Now" : "the disk answers");
        WindowMain* window = openSavedAlbum();
        ASSERT_TRUE(window);
        ASSERT_TRUE(RealDisplay::waitFor([window] { return window->startupDone(); }));
        Preferences::waitForWritesBeside();
        const QString settings = app.prefs->preferencesFile();
        const QByteArray before = fileBytes(settings);
        const QString second = home.path() + "/Albums/Second.Folvane";
        ASSERT_TRUE(AlbumTestParts::writeTextFile(second, AlbumTestParts::albumXml(1200, 600, {{}, {}})));

        auto held = std::make_unique<HeldWrites>(settings);
        window->OpenRecentProject(second);
        ASSERT_TRUE(RealDisplay::waitFor([&] { return window->currentProject && window->currentProject->vqp == second; }));
        ASSERT_TRUE(RealDisplay::waitFor([&] { return held->waiting() >= 1; })) << "the recent list was not written";

        bool typed = false;
        QTimer keys;
        QObject::connect(&keys, &QTimer::timeout, &app, [&] {
            if (typed || !RealDisplay::hasTheKeyboard(window))
                return;
            typed = true;
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
        });
        keys.start(5);
        const int code = runUntilTheProgramEnds([] {});
        keys.stop();
        ASSERT_TRUE(typed);
        EXPECT_EQ(code, 0) << "the program went on after the quit";

        // The process's end, as it comes after the event loop.
        QString said;
        bool acted = false;
        bool heldWhenLeft = false;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &app, [&] {
            QWidget* wait = QuitWait::windowOnShow();
            if (acted || !wait || wait->objectName() != QLatin1String("SettingsWriteAtQuit")
                || !RealDisplay::hasTheKeyboard(wait))
                return;
            acted = true;
            if (const QLabel* text = wait->findChild<QLabel*>())
                said = text->text();
            if (quitNow) {
                heldWhenLeft = held->waiting() >= 1;
                EXPECT_TRUE(RealDisplay::click(wait->findChild<QPushButton*>(QStringLiteral("QuitNow"))));
            } else {
                held->release();
            }
        });
        look.start(5);
        const bool ended = app.waitForTheLastWork(kLastWorkMs);
        look.stop();
        EXPECT_TRUE(acted) << "the end waited without saying for what";
        EXPECT_TRUE(said.contains(QDir::toNativeSeparators(settings))) << said.toStdString();
        EXPECT_FALSE(QuitWait::windowOnShow()) << "the wait's window stayed";
        if (quitNow) {
            EXPECT_FALSE(ended) << "Quit Now did not end the wait";
            EXPECT_TRUE(heldWhenLeft);
            EXPECT_EQ(fileBytes(settings), before) << "the settings file was not left whole";
        } else {
            EXPECT_TRUE(ended);
            EXPECT_TRUE(fileBytes(settings).contains(QFile::encodeName(second))) << "the album is not in the list";
        }
        held.reset();
        Preferences::waitForWritesBeside();
        resetProgram(app);
        startProgram();
    }
}

} // namespace
