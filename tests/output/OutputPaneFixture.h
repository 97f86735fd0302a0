#pragma once
// The Output pane over a store of its own in a private home, with scripted
// answers, an album that can be opened in the "main window" and an editor
// whose default template takes the pane's design defaults.
#include "app/AppContext.h"
#include "editor/ccZeel.h"
#include "model/FolvaneProject.h"
#include "model/Template.h"
#include "output/prefs/CCPrefOutput.h"
#include "output/prefs/OutputPaneLinks.h"
#include "prefs/Preferences.h"
#include "prefs/ui/SettingsServices.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/MenuPopUp.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

class OutputPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        prefs = std::make_unique<Preferences>();
        appContext().prefs = prefs.get();
    }

    void TearDown() override
    {
        pane.reset();
        editor.reset();
        MenuPopUp::setTestHook({});
        appContext().currentProject = {};
        outputPaneLinks() = OutputPaneLinks{};
        settingsServices() = SettingsServices{};
        appContext().prefs = nullptr;
    }

    // Stores the given keys, then makes the pane, which loads them.
    CCPrefOutput& open(const std::vector<std::pair<const char*, QString>>& stored = {})
    {
        for (const auto& [key, value] : stored)
            prefs->setValue(QString::fromLatin1(key), value);
        pane = std::make_unique<CCPrefOutput>();
        return *pane;
    }

    QString value(const char* key) const { return prefs->getValue(QString::fromLatin1(key)).toString(); }

    // Puts an album into the "main window".
    void openAlbum()
    {
        album = std::make_unique<FolvaneProject>();
        album->Name = QStringLiteral("Smith Wedding");
        appContext().currentProject = [this] { return album.get(); };
    }

    // Gives the pane an editor (as the main window does) with a default
    // template of its own.
    void giveEditorTemplate()
    {
        editor = std::make_unique<ccZeel>();
        editorTemplate = std::make_shared<Template>();
        editor->defaultTemplate = editorTemplate;
        outputPaneLinks().editor = [this]() -> ccZeel* { return editor.get(); };
    }

    TempHome home;
    ScriptedAnswers answers;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<FolvaneProject> album;
    TemplatePtr editorTemplate;
    std::unique_ptr<ccZeel> editor;
    std::unique_ptr<CCPrefOutput> pane;
};
