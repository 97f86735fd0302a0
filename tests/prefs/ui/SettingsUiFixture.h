#pragma once
// A store in a private home, reachable through the context, and recording
// fakes for the services of the main window and the Output pane.
#include "support/Patience.h"
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "prefs/ui/OutputSettingsPane.h"
#include "prefs/ui/SettingsServices.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonIcon.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QStringList>
#include <gtest/gtest.h>
#include <functional>
#include <memory>

// Runs events until `condition` holds or `milliseconds` have passed; the
// answer is the condition's last value (for ASSERT_TRUE / EXPECT_TRUE: the
// QTRY_ macros report to QtTest, which these GoogleTest tests never read).
inline bool waitUntil(const std::function<bool()>& condition, int milliseconds = Patience::kMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

class FakeOutputPane : public OutputSettingsPane {
public:
    explicit FakeOutputPane(QWidget* parent, QStringList* calls)
        : OutputSettingsPane(parent)
        , m_calls(calls)
        , m_tab(new ZSButtonIcon(this))
    {
        resize(695, 454);
        m_tab->setGeometry(0, 0, 300, 50);
    }
    void SavePrefsOutput() override
    {
        m_calls->append("SavePrefsOutput");
        appContext().prefs->setValue("colorProfile", "sRGB");
    }
    ZSButtonIcon* ZSButtonIconGeneral() const override { return m_tab; }

private:
    QStringList* m_calls;
    ZSButtonIcon* m_tab;
};

class SettingsUiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
        SettingsServices& s = settingsServices();
        s.makeOutputPane = [this](QWidget* parent) { return new FakeOutputPane(parent, &calls); };
        s.hasEditor = [this] { return editorPresent; };
        s.redrawEditor = [this] { calls << "redrawEditor"; };
        s.openInEditor = [this](const QString& file) { calls << "openInEditor " + file; };
        s.settingsClosedHeaderButtons = [this] { calls << "headerButtons"; };
        s.openUrl = [this](const QUrl& url) { calls << "openUrl " + url.toString(); };
        s.currentProjectFile = [this] { return projectFile; };
    }

    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            delete w;
        settingsServices() = SettingsServices{};
        appContext().prefs = nullptr;
    }

    TempHome home;
    std::unique_ptr<Preferences> prefs;
    ScriptedAnswers answers;
    QStringList calls;
    bool editorPresent = true;
    QString projectFile;
};
