#pragma once
// A store in a private home, reachable through the context, and recording
// fakes for the services of the main window and the Output pane.
#include "app/AppContext.h"
#include "prefs/Preferences.h"
#include "prefs/ui/OutputSettingsPane.h"
#include "prefs/ui/SettingsServices.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSButtonIcon.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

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
