// A quit while the program waits for the maker's server, which never
// answers, on a real display with a window manager: during the start-up's
// checks (the home screen shows meanwhile, not an empty window) and during
// Help › Software Update's check. The quit keys end the program's event loop
// at once: the wait is stopped, not sat out until its time-out.
#include "WorkWindowRounds.h"

#include "albums/CCBaseCamp.h"
#include "support/FakeHttpServer.h"
#include "update/WindowUpdateManual.h"

#include <memory>

namespace {

using namespace WorkWindowRounds;

class WaitQuit : public Fixture {
public:
    void endRound() override
    {
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        silent.reset();
    }

    // The maker's server from now on: it takes every request and never
    // answers.
    void silenceTheServer()
    {
        silent = std::make_unique<FakeHttpServer>();
        silent->setDefaultReply(FakeHttpServer::Reply::neverAnswer());
        qputenv("FOLVANE_SETTING_SERVERADDRESS", silent->url(QString()).toUtf8());
    }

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

bool updateWindowOnShow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (qobject_cast<WindowUpdateManual*>(widget) && widget->isVisible())
            return true;
    return false;
}

TEST_F(WaitQuit, AQuitWhileTheProgramWaitsForASilentServerEndsIt)
{
    const struct {
        const char* name;
        // Before the event loop runs.
        std::function<void(WaitQuit&)> prepare;
        // From inside it: what waits for the server.
        std::function<void(WaitQuit&)> wait;
    } cases[] = {
        {"the start-up's checks", [](WaitQuit& test) { test.silenceTheServer(); },
         [](WaitQuit& test) { test.app.createMainWindow(); }},
        {"Help › Software Update",
         [](WaitQuit& test) {
             test.app.createMainWindow();
             ASSERT_TRUE(RealDisplay::waitFor([&test] { return test.app.wm && test.app.wm->startupDone(); }));
             test.silenceTheServer();
         },
         [](WaitQuit& test) {
             if (QAction* action = test.app.wm->menus()->item(QStringLiteral("HelpSoftwareUpdate")))
                 action->trigger();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(c.prepare(*this));
        bool typed = false;
        bool homeShown = false;
        std::unique_ptr<AskedAtTheClose> heldAsItWent;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            if (typed || !app.wm || !silent || silent->requestCount() < 1 || !RealDisplay::hasTheKeyboard(app.wm))
                return;
            typed = true;
            homeShown = app.wm->CCBaseCamp1()->isVisible();
            // As the quit reaches the window, the server still holds the
            // request it held when the keys were typed: the quit came during
            // the wait, not after its time-out.
            heldAsItWent = std::make_unique<AskedAtTheClose>(app.wm, [this, closed = closedNow()] {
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

} // namespace
