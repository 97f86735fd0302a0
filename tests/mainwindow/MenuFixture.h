#pragma once
// A main window on a private home with a preference store, the answer
// script and small albums written at test time; shared by the menu and
// project-command tests.
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QDir>
#include <functional>
#include <gtest/gtest.h>

class MenuTestHost : public WindowMainHost {
public:
    bool isOpeningHandedOverProject() const override { return false; }
    void deleteAutoSave(bool force) override
    {
        autosaveDeletes << force;
        if (onDeleteAutoSave)
            onDeleteAutoSave();
    }
    void mainWindowOpened(WindowMain*) override {}
    QList<bool> autosaveDeletes;
    std::function<void()> onDeleteAutoSave;
};

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        m_savedProject = appContext().currentProject;
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        appContext().clearSavedFlag = [this] {
            if (window && window->currentProject)
                window->currentProject->changes.wasSavedNSynched = false;
        };
        appContext().currentProject = [this] { return window ? window->currentProject.get() : nullptr; };
        UndoEditorLink::install(std::make_shared<UndoEditor>());
        m_savedVersion = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("3.2.1"));
    }
    void TearDown() override
    {
        window.reset();
        UndoEditorLink::install(nullptr);
        appContext().clearSavedFlag = {};
        appContext().prefs = m_savedPrefs;
        appContext().currentProject = m_savedProject;
        QCoreApplication::setApplicationVersion(m_savedVersion);
    }

    // An album of two plain spreads (96 x 32 pixels at 300 dpi), written
    // with the project writer; answers its path.
    QString writeAlbum(const QString& name, const QString& folder = QString())
    {
        FolvaneProject album;
        album.Name = name;
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        for (int i = 0; i < 2; ++i) {
            SpreadPtr spread = Spread::create();
            spread->vqp = &album;
            spread->Order = i;
            spread->bgColor = Color::fromQColor(i ? Qt::red : Qt::blue);
            album.Spreads << spread;
        }
        const QString where = QDir(home.path()).filePath(folder.isEmpty() ? QStringLiteral("albums") : folder);
        QDir().mkpath(where);
        album.vqp = QDir(where).filePath(name + QStringLiteral(".Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }

    void openWindow()
    {
        window = std::make_unique<WindowMain>(&host);
        window->setScreenArea([] { return QRect(0, 25, 1920, 1055); });
        window->show();
        while (!window->startupDone())
            QApplication::processEvents();
    }

    // One editing step on the spread on show.
    void edit()
    {
        Spread* spread = window->CCZeel1()->currentSpread.get();
        ASSERT_TRUE(spread);
        // A colour no spread of the test albums has: a change the file records.
        spread->bgColor = Color::fromQColor(QColor(12, 34, 56));
        ModuleUndoRedo::AddState(spread, QStringLiteral("Background Color"));
    }

    static QString saveQuestion(const QString& name)
    {
        return QStringLiteral("Would you like to save the current project : ") + name + QStringLiteral("?");
    }

    TempHome home;
    std::unique_ptr<Preferences> prefs;
    MenuTestHost host;
    std::unique_ptr<WindowMain> window;
    ScriptedAnswers answers;

private:
    Preferences* m_savedPrefs = nullptr;
    std::function<FolvaneProject*()> m_savedProject;
    QString m_savedVersion;
};
