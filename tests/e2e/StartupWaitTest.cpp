// An album handed over at the start (named on the command line, or
// double-clicked before the program ran) opens once the start-up's check of
// the maker's server has ended. The server here takes the request and never
// answers: the window says what it waits for while it waits, not an empty
// frame, and its button ends the wait so that the album opens at once; the
// quit keys typed there still end the program.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "app/Answers.h"
#include "mainwindow/StartupWaitPanel.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/FakeHttpServer.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;

// The version check's own time-out: an album that opens sooner after the
// window was made did not wait for it.
constexpr qint64 kVersionCheckTimeoutMs = 4000;

class StartupWait : public ::testing::Test {
protected:
    StartupWait() : app(*App::instance()) {}

    void SetUp() override
    {
        silent.setDefaultReply(FakeHttpServer::Reply::neverAnswer());
        qputenv("FOLVANE_SETTING_SERVERADDRESS", silent.url(QString()).toUtf8());
        app.Event_Open();
        Answers::setTestHook([](const Question&) { return Answer{}; });
        album = home.path() + "/Albums/Wedding.Folvane";
        ASSERT_TRUE(writeTextFile(album, albumXml(1200, 600, {{}, {}})));
    }

    void TearDown() override
    {
        Answers::setTestHook({});
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        resetProgram(app);
        app.openByDoubleClick = false;
    }

    // The main window made for the start, with the album handed over
    // before it existed.
    WindowMain* startWithTheAlbum()
    {
        app.Event_OpenDocument(album);
        app.createMainWindow();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* main = qobject_cast<WindowMain*>(widget); main && !main->closedForGood())
                return main;
        return nullptr;
    }

    // The window waits for the server's answer to the version check and
    // shows what it waits for.
    static bool waitingVisibly(WindowMain* window, const FakeHttpServer& server)
    {
        StartupWaitPanel* panel = window->startupWaitPanel();
        return server.requestCount() >= 1 && panel && panel->isVisible() && panel->openNow()->isEnabled();
    }

    TempHome home;
    FakeHttpServer silent;
    App& app;
    QString album;
};

TEST_F(StartupWait, TheWindowTellsWhatTheHandedOverAlbumWaitsForAndOpensItWhenAskedNotToWait)
{
    QElapsedTimer sinceTheStart;
    sinceTheStart.start();
    WindowMain* window = startWithTheAlbum();
    ASSERT_TRUE(window);
    // The check waits inside the start-up: what the window shows is looked
    // at from a timer, which runs while it waits.
    bool clicked = false;
    QString told;
    bool openBeforeTheCheck = true;
    int closedBeforeTheClick = -1;
    QTimer moments;
    moments.setInterval(2);
    QObject::connect(&moments, &QTimer::timeout, &app, [&] {
        if (clicked || !waitingVisibly(window, silent))
            return;
        clicked = true;
        StartupWaitPanel* panel = window->startupWaitPanel();
        told = panel->message()->text();
        openBeforeTheCheck = window->currentProject != nullptr;
        closedBeforeTheClick = silent.closedConnections();
        // The rest of the window's input waits; the panel's button does not.
        QTest::mouseClick(panel->openNow(), Qt::LeftButton);
    });
    moments.start();
    ASSERT_TRUE(waitFor([&] { return clicked && window->currentProject != nullptr; }))
        << (clicked ? "the album never opened" : "no wait was shown");
    moments.stop();
    EXPECT_LT(sinceTheStart.elapsed(), kVersionCheckTimeoutMs) << "the album waited for the check's time-out";
    EXPECT_TRUE(told.contains(QStringLiteral("newer version"))) << told.toStdString();
    EXPECT_FALSE(openBeforeTheCheck) << "the album opened before the check";
    EXPECT_EQ(closedBeforeTheClick, 0) << "the check's request had already ended";
    EXPECT_EQ(QFileInfo(window->currentProject->vqp).fileName(), QStringLiteral("Wedding.Folvane"));
    EXPECT_TRUE(waitFor([&] { return !window->startupWaitPanel(); })) << "the wait's panel stayed";
    EXPECT_TRUE(window->startupDone());
}

TEST_F(StartupWait, TheQuitKeysTypedAtTheWaitEndTheProgramWithoutTheAlbum)
{
    WindowMain* window = startWithTheAlbum();
    ASSERT_TRUE(window);
    bool typed = false;
    QTimer moments;
    moments.setInterval(2);
    QObject::connect(&moments, &QTimer::timeout, &app, [&] {
        if (!typed && waitingVisibly(window, silent)) {
            typed = true;
            // Where the keyboard is: the panel's button.
            QTest::keyClick(window->startupWaitPanel()->openNow(), Qt::Key_Q, Qt::ControlModifier);
        }
    });
    QTimer gaveUp;
    gaveUp.setSingleShot(true);
    QObject::connect(&gaveUp, &QTimer::timeout, &app, [this] { app.exit(99); });
    moments.start();
    gaveUp.start(60000);
    const int code = app.run();
    moments.stop();
    EXPECT_TRUE(typed) << "no wait was shown";
    EXPECT_EQ(code, 0) << "the program went on after the quit";
    EXPECT_FALSE(window->currentProject) << "the album came into the closed window";
}

} // namespace
