// Autosave copies left by a crash, met again through the real application
// object and main window: each copy stands for the album it was written
// for, and for no other album of the same name. A crash copy of a "Jones"
// that was never saved lies on the desktop beside a "Jones" saved there:
// opening the saved one offers nothing of the other, opening the crash copy
// and saving it asks where, and the saved album's own copy, which took the
// next free name, is the one offered when that album is opened again.
#include "AlbumTestParts.h"
#include "ProgramReset.h"

#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "shell/App.h"
#include "support/ScriptedAnswers.h"
#include "suppliers/SupplierPreferences.h"
#include "support/TempHome.h"

#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using AlbumTestParts::albumXml;
using AlbumTestParts::waitFor;
using AlbumTestParts::writeTextFile;

const QString kCopyOffered = QStringLiteral("We found an unsaved version of this project.");

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

class AutosaveCopies : public ::testing::Test {
protected:
    AutosaveCopies() : app(*App::instance()) {}

    void SetUp() override
    {
        app.Event_Open();
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
        desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir().mkpath(desktop);
    }

    void TearDown() override
    {
        if (app.wm && app.wm->currentProject) {
            app.wm->currentProject->changes.wasSavedNSynched = true;
            app.wm->currentProject->settleChanges();
        }
        resetProgram(app);
    }

    // An album file of `spreads` empty spreads.
    QString writeAlbum(const QString& file, int spreads)
    {
        EXPECT_TRUE(writeTextFile(file, albumXml(1200, 600, QList<QStringList>(spreads))));
        return file;
    }

    bool open(const QString& file)
    {
        app.wm->OpenRecentProject(file);
        return app.wm->currentProject && AlbumTestParts::waitForEditorAtRest(app.wm->CCZeel1());
    }

    // The album on show changed, and its copy written as leaving an edited
    // spread writes it.
    void changeAndAutosave(const Color& colour)
    {
        app.wm->currentProject->Spreads.first()->bgColor = colour;
        app.wm->currentProject->changes.wasSavedNSynched = false;
        app.autosave(true);
    }

    // The program ends as a crash ends it: the album goes, its copy stays.
    void crash()
    {
        app.wm->currentProject->changes.wasSavedNSynched = true;
        app.wm->currentProject->settleChanges();
        ASSERT_TRUE(open(writeAlbum(home.path() + "/Elsewhere/Other.Folvane", 1)));
    }

    TempHome home;
    App& app;
    QString desktop;
};

TEST_F(AutosaveCopies, ACopyStandsForItsOwnAlbumAndForNoOtherOfTheSameName)
{
    ScriptedAnswers answers;

    // "Jones", never saved, leaves its copy on the desktop at a crash.
    ASSERT_TRUE(open(writeAlbum(home.path() + "/Elsewhere/Jones.Folvane", 3)));
    app.wm->currentProject->vqp.clear();
    changeAndAutosave(Color::rgb(10, 20, 30));
    const QString crashCopy = desktop + "/Jones autosave.Folvane";
    ASSERT_TRUE(QFileInfo::exists(crashCopy));
    crash();
    const QByteArray crashBytes = bytesOf(crashCopy);

    // A new "Jones", saved on the desktop and linked to its proofing album,
    // changed: its copy takes the next free name, and keeps the link.
    const QString saved = writeAlbum(desktop + "/Jones.Folvane", 2);
    const QByteArray savedBytes = bytesOf(saved);
    answers.clear();
    ASSERT_TRUE(open(saved));
    EXPECT_FALSE(answers.askedTexts().join('\n').contains(kCopyOffered))
        << "the never-saved Jones's copy offered as this album's";
    EXPECT_EQ(bytesOf(crashCopy), crashBytes);
    app.wm->currentProject->GalvoAlbID = 42;
    changeAndAutosave(Color::rgb(200, 100, 50));
    const QString ownCopy = desktop + "/Jones 2 autosave.Folvane";
    ASSERT_TRUE(QFileInfo::exists(ownCopy));
    EXPECT_TRUE(bytesOf(ownCopy).contains("kestrixId=\"42\"")) << "a copy never unlinks its album";
    EXPECT_EQ(app.wm->currentProject->GalvoAlbID, 42);
    crash();

    // Opened again, the saved album is offered its own copy.
    answers.clear();
    answers.pushYes();
    ASSERT_TRUE(open(saved));
    ASSERT_TRUE(answers.askedTexts().join('\n').contains(kCopyOffered)) << "its own copy was not offered";
    EXPECT_EQ(app.wm->currentProject->vqp, ownCopy);
    EXPECT_EQ(app.wm->currentProject->Name, "Jones");
    EXPECT_EQ(app.wm->currentProject->GalvoAlbID, 42);
    EXPECT_EQ(app.wm->currentProject->autoSavedParentFilePath, saved);
    EXPECT_EQ(app.wm->currentProject->Spreads.first()->bgColor, Color::rgb(200, 100, 50));
    crash();

    // The never-saved Jones's copy, opened from the home screen's list and
    // saved, asks where: it was never the saved Jones.
    answers.clear();
    ASSERT_TRUE(open(crashCopy));
    EXPECT_EQ(app.wm->currentProject->Name, "Jones");
    EXPECT_TRUE(app.wm->currentProject->autoSavedParentFilePath.isEmpty());
    app.wm->SaveProjectShared(); // the dialog is cancelled
    ASSERT_FALSE(answers.asked().isEmpty());
    EXPECT_EQ(answers.asked().last().kind, Question::Kind::SaveFile);
    EXPECT_EQ(bytesOf(saved), savedBytes) << "the saved Jones written over with the other";
    EXPECT_EQ(bytesOf(crashCopy), crashBytes);
}

} // namespace
