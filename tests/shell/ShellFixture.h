#pragma once
// A fresh home and a reset application object for each test.
#include "app/AppContext.h"
#include "support/Patience.h"
#include "app/DebugLog.h"
#include "shell/App.h"
#include "mainwindow/WindowMain.h"
#include "prefs/Preferences.h"
#include "suppliers/SupplierPreferences.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

class ShellTest : public ::testing::Test {
protected:
    ShellTest() : app(*App::instance()) {}

    void TearDown() override
    {
        delete app.wm.data();
        app.openByDoubleClick = false;
        app.doubleclickFolderItem.clear();
        app.skipUpdateCheck = false;
        app.installDownloadedUpdateAtQuit = {};
        appContext().prefs = nullptr;
        appContext().supplierPrefs = nullptr;
        app.prefs.reset();
        app.supplierPrefs.reset();
        DebugLog::setFile({});
    }

    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Shows the main window; its open event registers it with the app.
    WindowMain* openMainWindow()
    {
        app.createMainWindow();
        // The window registers itself once its start-up has run: waited for
        // as such, however long a loaded machine takes to get there.
        if (!QTest::qWaitFor([this] { return app.wm && app.wm->startupDone(); }, Patience::kMs))
            ADD_FAILURE() << "the main window's start-up did not end";
        return app.wm;
    }

    // An album of two empty spreads.
    static inline const QByteArray kTwoSpreads
        = "<?xml version=\"1.0\"?><root><album><spread order=\"0\"/><spread order=\"1\"/></album></root>";

    // Two albums of kTwoSpreads in the home, "Open" and "Next", and the main
    // window shown with "Open" open in it.
    struct TwoAlbums {
        QString open;
        QString next;
        WindowMain* window = nullptr;
    };
    TwoAlbums showTwoAlbums()
    {
        TwoAlbums albums{home.path() + "/Open.Folvane", home.path() + "/Next.Folvane"};
        writeFile(albums.open, kTwoSpreads);
        writeFile(albums.next, kTwoSpreads);
        albums.window = openMainWindow();
        if (albums.window)
            albums.window->OpenRecentProject(albums.open);
        return albums;
    }

    TempHome home;
    App& app;
};
