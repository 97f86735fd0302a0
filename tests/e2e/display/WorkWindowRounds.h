#pragma once
// The rounds of the display tests of windows that follow work: each window
// is opened with its work held, so that each way of ending it is taken while
// the window shows and its work goes on: the work done, Cancel, Escape typed
// into the window, the window manager's close, a failure of the work, and a
// quit, given three ways: File › Quit, the quit keys typed into the window,
// and the main window's close box (the program's event loop then ends, and
// nothing is put to the photographer once the quit has begun but the
// question about the album's changes).
#include "support/Patience.h"
#include "../AlbumTestParts.h"
#include "../ProgramReset.h"
#include "RealDisplay.h"

#include "app/Answers.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"
#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace WorkWindowRounds {

enum class Path { Done, Cancel, Escape, CloseBox, Failure, Quit, QuitKeys, MainWindowCloseBox };

inline bool isQuit(Path path)
{
    return path == Path::Quit || path == Path::QuitKeys || path == Path::MainWindowCloseBox;
}

inline const char* pathName(Path path)
{
    switch (path) {
    case Path::Done: return "the work done";
    case Path::Cancel: return "Cancel";
    case Path::Escape: return "Escape";
    case Path::CloseBox: return "the window manager's close";
    case Path::Failure: return "a failure";
    case Path::Quit: return "a quit";
    case Path::QuitKeys: return "the quit keys typed into the window";
    case Path::MainWindowCloseBox: return "the main window's close box";
    }
    return "";
}

constexpr int kLoopGaveUp = 99;
// How long the end of a process may wait for the transfers a quit stopped.
constexpr int kLastWorkMs = 15000;

// The program with its main window on a real display, a saved album of two
// photos in two folders, and every question answered (a notice with OK, a
// question with its first answer: Yes, Save, or at a quit the answer the
// fixture chooses).
class Fixture : public ::testing::Test {
protected:
    Fixture() : app(*App::instance()) {}

    void SetUp() override
    {
        ASSERT_TRUE(RealDisplay::present()) << "runs on a real display only (tests/support/real-display)";
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        startProgram();
    }

    void TearDown() override
    {
        released = true;
        endRound();
        Answers::setTestHook({});
        DesktopOpen::setOpener({});
        resetProgram(app);
    }

public:
    virtual ~Fixture() = default;
    // What a round leaves to undo (hooks, held replies), once its work has
    // been let go.
    virtual void endRound() {}

    void startProgram()
    {
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        Answers::setTestHook([this](const Question& q) {
            told << q.text;
            // The quit's own question about the album's changes is the one
            // a quit may put.
            if (quitting && !(q.kind == Question::Kind::Buttons && q.text.startsWith("Would you like to save")))
                toldDuringQuit << q.text;
            Answer answer{true, 0, {}};
            if (quitting && q.kind == Question::Kind::Buttons && q.text.startsWith("Would you like to save"))
                answer.button = saveAnswerAtQuit;
            if (q.kind == Question::Kind::OpenFiles)
                answer.paths = filesToChoose;
            return answer;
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
            "<layer pictureCropHeight=\"853.333\" pictureCropLeft=\"0\" pictureCropTop=\"0\" pictureCropWidth=\"1280\" "
            "zoomValue=\"100\" pictureImagePath=\"%2\"/></zeelgroup>");
        QList<QStringList> spreads;
        for (int s = 0; s < photos.size(); ++s)
            spreads << QStringList{group.arg(s).arg(photos.at(s).toHtmlEscaped())};
        albumFile = home.path() + "/Albums/Walk.Folvane";
        EXPECT_TRUE(AlbumTestParts::writeTextFile(albumFile, AlbumTestParts::albumXml(1200, 600, spreads)));
        app.createMainWindow();
        EXPECT_TRUE(RealDisplay::waitFor([this] { return app.wm && app.wm->isVisible(); }));
        WindowMain* window = app.wm;
        window->OpenRecentProject(albumFile);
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

    // File › Quit.
    void quit()
    {
        if (QAction* action = app.wm->menus()->item(QStringLiteral("FileQuit")))
            action->trigger();
    }

    TempHome home;
    App& app;
    QString albumFile;
    QStringList told;
    // Put to the photographer once the quit had begun (the question about
    // the album's changes left out).
    QStringList toldDuringQuit;
    bool quitting = false;
    // The answer to the quit's question about the album's changes: Save (0)
    // or Don't Save (1).
    int saveAnswerAtQuit = 0;
    // What the file dialog of an import chooses.
    QStringList filesToChoose;
    // The held work goes on to its end once this is set (the work done and
    // its failure); every other path has to stop it.
    std::atomic<bool> released{false};
};

// One window that follows work.
template <class F>
struct WindowCase {
    const char* name;
    // Opens the window with its work held, set for the path (a failure
    // comes once the work is let go).
    std::function<QWidget*(F&, Path)> open;
    // Its Cancel pressed; empty when it has none.
    std::function<void(F&, QWidget*)> pressCancel;
    // The paths the window has; every one when empty.
    std::vector<Path> paths;
    // Whether the window stays, once its work has ended on the path, to show
    // what it ended with (the photographer then closes it with Escape), and
    // when it shows that.
    std::function<bool(Path)> keepsResult;
    std::function<bool(F&, QWidget*)> showsResult;
    // Its progress has ended; by default the window is closed (or hidden).
    std::function<bool(F&, QWidget*)> ended;
    // The quit given from it; File › Quit by default.
    std::function<void(F&, QWidget*)> quit;
    // The work is held now; by default it is once the window has opened.
    // (A work held from inside its own run of the events, as a refit is,
    // gets there only once open() has returned.)
    std::function<bool(F&)> workHeld;
    // Whether what the work waits for still holds it as the window goes:
    // the path ended the work, not a time-out of its own. Not asked when
    // empty.
    std::function<bool(F&)> stillHeld;
};

// Asks `held` once, when the window is first hidden.
class AskedAsItGoes : public QObject {
public:
    AskedAsItGoes(QWidget* window, std::function<bool()> held) : m_held(std::move(held))
    {
        if (window)
            window->installEventFilter(this);
    }
    bool asked = false;
    bool answer = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !asked) {
            asked = true;
            answer = m_held();
        }
        return false;
    }

private:
    std::function<bool()> m_held;
};

inline bool gone(const QPointer<QWidget>& window)
{
    return window.isNull() || !window->isVisible();
}

inline bool hasTheKeyboard(const QPointer<QWidget>& window)
{
    return RealDisplay::hasTheKeyboard(window);
}

// Takes `path` once the window has the keyboard: from a timer, so that it
// also comes inside the event loop a window's work may be waiting in.
template <class F>
void takeOnceShown(F& test, const WindowCase<F>& window, const QPointer<QWidget>& shown, Path path, bool& taken)
{
    auto* poll = new QTimer(&test.app);
    QObject::connect(poll, &QTimer::timeout, poll, [&test, &window, shown, path, &taken, poll] {
        if (!hasTheKeyboard(shown) || (window.workHeld && !window.workHeld(test)))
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
            window.pressCancel(test, shown);
            break;
        case Path::Escape:
            EXPECT_TRUE(RealDisplay::type("Escape"));
            break;
        case Path::CloseBox:
            RealDisplay::closeAsTheWindowManagerDoes(shown);
            break;
        case Path::Quit:
            test.quitting = true;
            if (window.quit)
                window.quit(test, shown);
            else
                test.quit();
            break;
        case Path::QuitKeys:
            test.quitting = true;
            EXPECT_TRUE(RealDisplay::type("ctrl+q"));
            break;
        case Path::MainWindowCloseBox:
            test.quitting = true;
            RealDisplay::closeAsTheWindowManagerDoes(test.app.wm);
            break;
        }
        // Every other path ends the work by stopping it: nothing else lets
        // it go on.
    });
    poll->start(5);
}

template <class F>
void runRounds(F& test, const std::vector<WindowCase<F>>& windows)
{
    const auto has = [](const WindowCase<F>& window, Path path) {
        return window.paths.empty() || std::find(window.paths.begin(), window.paths.end(), path) != window.paths.end();
    };
    // The quits come last: a program goes on after none, and every other
    // path is taken in a program that has not quit.
    std::vector<std::pair<const WindowCase<F>*, Path>> rounds;
    for (const Path path : {Path::Done, Path::Cancel, Path::Escape, Path::CloseBox, Path::Failure})
        for (const WindowCase<F>& window : windows)
            if (has(window, path))
                rounds.emplace_back(&window, path);
    for (const Path path : {Path::Quit, Path::QuitKeys, Path::MainWindowCloseBox})
        for (const WindowCase<F>& window : windows)
            if (has(window, path))
                rounds.emplace_back(&window, path);
    for (const auto& [each, path] : rounds) {
        const WindowCase<F>& window = *each;
        SCOPED_TRACE(std::string(window.name) + ", " + pathName(path));
        test.released = false;
        test.quitting = false;
        test.told.clear();
        test.toldDuringQuit.clear();
        // Held work never holds the test: past the tests' patience it goes on.
        // The path has then failed: only the work done and its failure let
        // it go on, every other path has to stop it.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        bool gaveUp = false;
        QObject::connect(&giveUp, &QTimer::timeout, &test.app, [&test, &gaveUp] {
            gaveUp = !test.released;
            test.released = true;
        });
        giveUp.start(Patience::kMs);
        bool taken = false;
        QPointer<QWidget> shown = window.open(test, path);
        ASSERT_TRUE(shown);
        std::unique_ptr<AskedAsItGoes> heldAsItWent;
        if (window.stillHeld)
            heldAsItWent = std::make_unique<AskedAsItGoes>(shown, [&test, &window] { return window.stillHeld(test); });
        const auto ended = [&] { return window.ended ? window.ended(test, shown) : gone(shown); };
        if (isQuit(path)) {
            const int code = test.runUntilTheProgramEnds([&] { takeOnceShown(test, window, shown, path, taken); });
            EXPECT_TRUE(taken) << "the window never had the keyboard";
            EXPECT_EQ(code, 0) << "the program went on after the quit";

            EXPECT_TRUE(gone(shown)) << "the window stayed after the quit";
            // The process ends once the loop has: nothing it waits for is
            // left to a reply the work still holds (those of the fake
            // services wait far longer than this).
            EXPECT_TRUE(test.app.waitForTheLastWork(kLastWorkMs)) << "a transfer held the process's end";
            EXPECT_TRUE(test.toldDuringQuit.isEmpty())
                << "put to the photographer during the quit: " << test.toldDuringQuit.join(" | ").toStdString();
        } else {
            takeOnceShown(test, window, shown, path, taken);
            // A window that shows its result keeps it until it is closed.
            if (window.keepsResult && window.keepsResult(path)) {
                ASSERT_TRUE(RealDisplay::waitFor([&] { return taken && shown && window.showsResult(test, shown); }))
                    << (taken ? "the work never ended" : "the window never had the keyboard");
                EXPECT_TRUE(shown && shown->isVisible()) << "the result was not shown";
                ASSERT_TRUE(RealDisplay::waitForTheKeyboard(shown));
                ASSERT_TRUE(RealDisplay::type("Escape"));
            }
            EXPECT_TRUE(RealDisplay::waitFor([&] { return taken && ended(); }))
                << (taken ? "the window stayed" : "the window never had the keyboard");
        }
        if (heldAsItWent && path != Path::Done && path != Path::Failure)
            EXPECT_TRUE(heldAsItWent->asked && heldAsItWent->answer)
                << "the window waited until the work's own time-out ended it";
        EXPECT_FALSE(gaveUp) << "the work went on until the test let it go: the path did not stop it";
        test.released = true;
        test.endRound();
        resetProgram(test.app);
        test.startProgram();
    }
}

} // namespace WorkWindowRounds
