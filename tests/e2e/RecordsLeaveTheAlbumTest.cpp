// The commands that keep records of the work they did for an album (Export
// Used Images, and the gallery Upload against the fake PhotoShelter), run
// through the main window on albums whose file holds no identity: one made
// as a photographer makes one (photos dropped on a new album, saved, opened
// again) and one another tool wrote (its own attribute, appVersion 500),
// each as saved, read-only, and with a group deleted and not saved. Neither
// command writes the album's file (its bytes after are those before), both
// do their work on a read-only file, and an album with a change not saved
// keeps it: the quit still asks.
#include "support/Patience.h"
#include "AlbumTestParts.h"
#include "GalleryPanelParts.h"
#include "ProgramReset.h"

#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "gallery/ui/GalleryTreeList.h"
#include "render/DisplayFlags.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "NewAlbum.h"
#include "prefs/Preferences.h"
#include "proofing/MadeAlbumOwner.h"
#include "proofing/UnansweredWork.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/EarlierVersionFile.h"
#include "support/FakeGalleryServer.h"
#include "support/FatCard.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using AlbumTestParts::fileBytes;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;


enum class Kind { MadeInTheWindow, AnotherTools };
enum class State { AsSaved, ReadOnly, GroupDeletedNotSaved };

struct Row {
    const char* what;
    Kind kind;
    State state;
};

class RecordsLeaveTheAlbum : public ::testing::Test {
protected:
    RecordsLeaveTheAlbum() : app(*App::instance()) {}

    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount("pat@studio.test", "s3cret");
        gallery.addGallery("", "Album Proofs");
        app.Event_Open();
        app.prefs->setValue("useSameFolder", "true");
        app.prefs->setValue("firstruntips", "0");
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
    }
    void TearDown() override
    {
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
        GalleryUnansweredSpreads::clear();
        PlainMessageBox::setPresenter({});
        DesktopOpen::setOpener({});
        resetProgram(app);
    }

    QString shoot() const { return home.path() + QStringLiteral("/Shoot"); }

    // A new album, the shoot dropped on its first spread, saved, closed,
    // its file then as an earlier version saved it: no identity (every save
    // of this version writes one).
    QString madeInTheWindow()
    {
        NewAlbum::Request request;
        request.projectFile = home.path() + QStringLiteral("/Albums/Wedding.Folvane");
        request.spreadSize = QSize(1200, 600);
        request.dpi = 100;
        request.spreads = 2;
        QString error;
        EXPECT_TRUE(NewAlbum::writeAlbum(request, error)) << error.toStdString();
        EXPECT_EQ(NewAlbum::writeSamplePhotos(shoot(), 4, error, 96).size(), 4) << error.toStdString();
        WindowMain* window = app.wm;
        EXPECT_TRUE(AlbumTestParts::openAlbum(*window, request.projectFile));
        ccZeel* editor = window->CCZeel1();
        for (int s = 0; s < 2; ++s) {
            editor->loadFolvaneProjectCurrentSpread(s, true);
            EXPECT_TRUE(waitForEditorAtRest(editor));
            const SpreadPtr spread = editor->currentSpread;
            const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
            const QPoint at(int(spread->spreadRTLeft + spread->spreadRTWidth * 0.25 / retina),
                            int(spread->spreadRTTop + spread->spreadRTHeight * 0.5 / retina));
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(shoot())});
            AlbumTestParts::dragAndDrop(editor->CanvasPreview(), at, &data);
            EXPECT_TRUE(waitFor([&] { return spread->ZeelGroups.size() == 1 && !editor->inMouseDrop; }));
        }
        EXPECT_TRUE(waitFor([&] { return !editor->importingImages; }));
        window->SaveProjectShared();
        EXPECT_FALSE(window->currentProject->hasUnsavedChanges());
        EXPECT_TRUE(AlbumTestParts::closeAlbum(*window));
        EXPECT_TRUE(fileBytes(request.projectFile).contains(" albumIdentity=\""));
        EXPECT_TRUE(EarlierVersionFile::rewrite(request.projectFile));
        return request.projectFile;
    }

    // Two spreads of two photos each, as another tool writes them, with an
    // attribute of its own.
    QString anotherTools()
    {
        QString error;
        const QStringList photos = NewAlbum::writeSamplePhotos(shoot(), 4, error, 96);
        EXPECT_EQ(photos.size(), 4) << error.toStdString();
        QString xml = AlbumTestParts::twoSpreadsOfTwoPhotos(photos);
        xml.replace(QStringLiteral("appVersion=\"500\""), QStringLiteral("appVersion=\"500\" otherTool=\"its own\""));
        const QString file = home.path() + QStringLiteral("/Albums/Other Tool.Folvane");
        EXPECT_TRUE(AlbumTestParts::writeTextFile(file, xml));
        return file;
    }

    // Export Used Images from the strip's menu, to its report.
    QString exportUsed()
    {
        ccZeel* editor = app.wm->CCZeel1();
        answers.clear();
        editor->ImageBrowser1_ContextualMenuAction(editor->ImageBrowser1(), QStringLiteral("Export Used Images"));
        EXPECT_TRUE(waitFor([&] { return !editor->exportingUsedImages() && !answers.askedTexts().isEmpty(); }));
        return answers.askedTexts().value(0);
    }

    // The gallery window (from the header's button, or from File › Send To
    // Gallery, which an album never saved may use), PhotoShelter signed in
    // the first time, Album Proofs chosen; null when it did not come.
    CCGallery* galleryPanel(bool fromTheMenu = false)
    {
        return GalleryPanelParts::albumProofs(*app.wm, boxes, fromTheMenu);
    }

    // Send To Gallery, PhotoShelter, Album Proofs, Upload, to its report.
    QString upload()
    {
        answers.clear();
        CCGallery* panel = galleryPanel();
        if (!panel)
            return QString();
        QPointer<WindowGallery> window = WindowGallery::existing();
        panel->ZSButtonPictureUpload_Action();
        EXPECT_TRUE(waitFor([&] { return window.isNull(); }, Patience::kMs)) << answers.askedTexts().join(" | ").toStdString();
        return answers.askedTexts().join(QStringLiteral(" | "));
    }

    // The notice of a spread that may be in Album Proofs once no file can
    // ask about it, with what it says of the album.
    static QString toldOfTheSpread(const QString& whyNoFile)
    {
        return QStringLiteral("Spread 1 of the album 'Wedding' may be in the gallery 'Album Proofs' on PhotoShelter: "
                              "an upload began sending it, and PhotoShelter never said whether it took it. ")
               + whyNoFile
               + QStringLiteral(", so no Upload can ask about it again: Folvane keeps no record of it from now on.");
    }

    // The program starts anew after a kill: the window goes without a word.
    void restart()
    {
        resetProgram(app);
        app.Event_Open();
        app.prefs->setValue("firstruntips", "0");
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
    }

    // Upload to Album Proofs, Cancel while PhotoShelter holds the first
    // spread's answer: spread 1 may be there, spread 2 did not go.
    void loseASpread(bool fromTheMenu)
    {
        const qsizetype before = gallery.uploads().size();
        PhotoShelterSignIn::waits().uploadStall = 60;
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::Slow);
        CCGallery* panel = galleryPanel(fromTheMenu);
        ASSERT_TRUE(panel);
        QPointer<WindowGallery> window = WindowGallery::existing();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitFor([&] { return gallery.uploads().size() == before + 1; }));
        panel->ZSButtonPictureCancel_Action();
        ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::None);
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
    }

    // What the next Upload asks, answered Cancel (which sends nothing).
    QStringList askedAtAnUpload(bool fromTheMenu)
    {
        answers.clear();
        answers.pushButton(-1);
        CCGallery* panel = galleryPanel(fromTheMenu);
        EXPECT_TRUE(panel);
        if (!panel)
            return {};
        QPointer<CCGallery> pressed = panel;
        panel->ZSButtonPictureUpload_Action();
        // The look-up of the records runs off the window's thread.
        EXPECT_TRUE(waitFor([&] { return !pressed || !pressed->lookingUp(); }));
        const QStringList asked = answers.askedTexts();
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
        return asked;
    }

    // The next Upload asks about that spread (and Cancel sends nothing).
    // `changed`: spread 1 no longer makes the picture that was sent.
    void expectAskedAboutTheSpread(bool fromTheMenu, bool changed = false)
    {
        const QStringList asked = askedAtAnUpload(fromTheMenu);
        const QString said = "Spread 1 may be in this gallery already: an earlier upload began sending it, and "
                             "PhotoShelter never said whether it took it. At the last upload to this gallery, spread "
                             "2 did not go up.";
        EXPECT_EQ(asked,
                  QStringList{said
                              + (changed ? " Since then the album's spreads have changed (spread 1 no longer makes the "
                                           "picture sent then), so Folvane cannot tell which of them are there now. "
                                           "Upload every spread again? The spreads already there may then be there "
                                           "more than once."
                                         : " Upload only spread 2, or every spread again?")});
    }

    TempHome home;
    App& app;
    FakeGalleryServer gallery;
    ScriptedAnswers answers;
    QStringList boxes;
};

TEST_F(RecordsLeaveTheAlbum, ExportAndUploadWriteNothingOfTheAlbumAndLeaveItsChangesToSave)
{
    const Row rows[] = {
        {"made in the window, as saved", Kind::MadeInTheWindow, State::AsSaved},
        {"made in the window, read-only", Kind::MadeInTheWindow, State::ReadOnly},
        {"made in the window, a group deleted and not saved", Kind::MadeInTheWindow, State::GroupDeletedNotSaved},
        {"another tool's, as written", Kind::AnotherTools, State::AsSaved},
        {"another tool's, read-only", Kind::AnotherTools, State::ReadOnly},
        {"another tool's, a group deleted and not saved", Kind::AnotherTools, State::GroupDeletedNotSaved},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        WindowMain* window = app.wm;
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*window));
        QDir(home.path() + QStringLiteral("/Albums")).removeRecursively();
        QDir(shoot()).removeRecursively();
        const QString file = row.kind == Kind::MadeInTheWindow ? madeInTheWindow() : anotherTools();
        ASSERT_FALSE(fileBytes(file).contains("albumIdentity"));
        if (row.state == State::ReadOnly)
            ASSERT_TRUE(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ReadOther));
        const QByteArray before = fileBytes(file);
        ASSERT_TRUE(AlbumTestParts::openAlbum(*window, file));
        ccZeel* editor = window->CCZeel1();
        ASSERT_TRUE(waitForEditorAtRest(editor));
        if (row.state == State::GroupDeletedNotSaved) {
            for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
                group->selected = true;
            editor->ActionDeleteZGs();
            ASSERT_TRUE(waitForEditorAtRest(editor));
            ASSERT_TRUE(window->currentProject->hasUnsavedChanges());
            // The second spread's photos stay in the design.
            editor->loadFolvaneProjectCurrentSpread(1, true);
            ASSERT_TRUE(waitForEditorAtRest(editor));
        }
        const QString folder = QFileInfo(file).absolutePath() + QLatin1Char('/') + window->currentProject->Name
                               + QStringLiteral(" Used Images");
        EXPECT_EQ(exportUsed(), QStringLiteral("All Done. Exported to ") + folder);
        EXPECT_FALSE(QDir(folder).isEmpty());
        EXPECT_EQ(fileBytes(file), before) << "Export Used Images wrote the album's file";

        const qsizetype uploadsBefore = gallery.uploads().size();
        EXPECT_EQ(upload(), QStringLiteral("All good, 2 spreads uploaded to PhotoShelter"));
        EXPECT_EQ(gallery.uploads().size(), uploadsBefore + 2);
        EXPECT_EQ(fileBytes(file), before) << "the gallery Upload wrote the album's file";
        EXPECT_FALSE(window->currentProject->fileHoldsIdentity());

        if (row.state == State::GroupDeletedNotSaved) {
            EXPECT_TRUE(window->currentProject->hasUnsavedChanges()) << "the deletion was saved";
            answers.clear();
            answers.pushButton(2); // Cancel
            window->FileQuit()->trigger(); // Ctrl+Q
            EXPECT_TRUE(waitFor([&] { return !answers.askedTexts().isEmpty(); }));
            EXPECT_TRUE(answers.askedTexts().value(0).startsWith(
                QStringLiteral("Would you like to save the current project")))
                << answers.askedTexts().join(" | ").toStdString();
            ASSERT_TRUE(window->currentProject) << "the quit did not ask";
            answers.clear();
            answers.pushButton(1); // Don't Save
            window->CloseProject()->trigger();
            ASSERT_FALSE(window->currentProject);
            EXPECT_EQ(fileBytes(file), before);
        } else {
            EXPECT_FALSE(window->currentProject->hasUnsavedChanges()) << "a save question after the commands";
        }
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

// An album no album file holds (one never saved) sends a spread to a gallery
// that may have taken it: the record lasts while the album is open and while
// its autosave copy can bring it back, and a Save makes it its file's. Once
// nothing can (closed without a save; a kill with no copy left), the
// photographer is told once which spread may be in which gallery, and the
// record goes.
TEST_F(RecordsLeaveTheAlbum, AnUnsavedAlbumsSpreadThatMayBeInAGalleryIsToldOnceNothingCanAskAboutIt)
{
    const QString told = toldOfTheSpread(QStringLiteral("That album was never saved and is no longer open"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString copy = desktop + QStringLiteral("/Wedding autosave.Folvane");
    enum class End { DontSave, Save, SaveAs, KillLeavingItsCopy, KillLeavingNoCopy };
    const struct {
        const char* what;
        End end;
    } rows[] = {
        {"closed, Don't Save", End::DontSave},
        {"saved", End::Save},
        {"saved as another name: its first file", End::SaveAs},
        {"a kill leaving its autosave copy", End::KillLeavingItsCopy},
        {"a kill leaving no copy", End::KillLeavingNoCopy},
    };
    const QString file = madeInTheWindow();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        GalleryUnansweredSpreads::clear();
        QFile::remove(copy);
        const QString savedAs = home.path() + QStringLiteral("/Albums/Wedding saved.Folvane");
        QFile::remove(savedAs);
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        app.wm->currentProject->vqp.clear(); // as the new-album form hands an album over
        loseASpread(true);
        const QString identity = app.wm->currentProject->identity;
        ASSERT_FALSE(identity.isEmpty());
        ASSERT_TRUE(GalleryUnansweredSpreads::namesAlbum(identity));
        answers.clear();
        switch (row.end) {
        case End::DontSave:
            app.wm->currentProject->changes.wasSavedNSynched = false; // as a new album is until saved
            answers.pushButton(1);
            app.wm->CloseProject()->trigger();
            ASSERT_TRUE(waitFor([&] { return answers.askedTexts().size() == 2; }));
            EXPECT_EQ(answers.askedTexts().value(1), told);
            break;
        case End::Save:
        case End::SaveAs:
            answers.pushFile(savedAs);
            if (row.end == End::Save)
                app.wm->SaveProjectShared();
            else
                app.wm->_SaveAsProject_Action();
            ASSERT_TRUE(QFileInfo::exists(savedAs));
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, savedAs));
            expectAskedAboutTheSpread(true);
            break;
        case End::KillLeavingItsCopy:
            app.autosave(true);
            ASSERT_TRUE(QFileInfo::exists(copy));
            restart();
            ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, copy));
            EXPECT_FALSE(answers.askedTexts().contains(told)) << "told while its copy can bring it back";
            EXPECT_EQ(app.wm->currentProject->identity, identity);
            expectAskedAboutTheSpread(true);
            // The photographer throws the copy away: the next start tells.
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
            ASSERT_TRUE(QFile::remove(copy));
            answers.clear();
            restart();
            ASSERT_TRUE(waitFor([&] { return !answers.askedTexts().isEmpty(); }));
            EXPECT_EQ(answers.askedTexts(), QStringList{told});
            break;
        case End::KillLeavingNoCopy:
            restart();
            ASSERT_TRUE(waitFor([&] { return !answers.askedTexts().isEmpty(); }));
            EXPECT_EQ(answers.askedTexts(), QStringList{told});
            answers.clear();
            restart();
            ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file)); // the start's turns have passed
            EXPECT_FALSE(answers.askedTexts().contains(told)) << "told twice";
            break;
        }
        const bool saved = row.end == End::Save || row.end == End::SaveAs;
        EXPECT_EQ(GalleryUnansweredSpreads::namesAlbum(identity), saved);
        if (saved) {
            EXPECT_FALSE(answers.askedTexts().contains(told)) << "told of a record its file holds";
        }
    }
}

// On a memory card, which numbers its files anew at each mounting, an album
// whose file holds no identity is known by its bytes as anywhere: closed
// without a save and opened again once the card was mounted anew, its lost
// spread is asked about and nothing is told as gone; saved, the file holds
// the identity and the record is the file's.
TEST_F(RecordsLeaveTheAlbum, ACardAlbumsSpreadThatMayBeInAGalleryIsItsFilesAfterAMount)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    ASSERT_EQ(FatCard::missingTool(), QString()) << "run scripts/install-deps";
    FatCard card(home.path() + QStringLiteral("/sd"));
    ASSERT_TRUE(card.made());
    ASSERT_TRUE(card.mount("UTC"));
    const QString onCard = card.path() + QStringLiteral("/Wedding.Folvane");
    const QString made = madeInTheWindow();
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "saved" : "closed without a save");
        GalleryUnansweredSpreads::clear();
        QFile::remove(onCard);
        ASSERT_TRUE(QFile::copy(made, onCard));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, onCard));
        loseASpread(false);
        const QString identity = app.wm->currentProject->identity;
        ASSERT_TRUE(app.wm->currentProject->identityHeldByItsFile());
        answers.clear();
        if (saved) {
            app.wm->SaveProjectShared();
            ASSERT_TRUE(fileBytes(onCard).contains(identity.toUtf8()));
        }
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        ASSERT_TRUE(card.unmount());
        ASSERT_TRUE(card.mount("UTC"));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, onCard));
        expectAskedAboutTheSpread(false);
        EXPECT_TRUE(GalleryUnansweredSpreads::namesAlbum(identity));
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
    }
}

// Work recorded for an album whose file holds no identity knows it by that
// file's bytes: after a kill, the photographer opens the file, changes the
// album and saves it, and the file written holds the identity the record
// knows, so the next Upload still finds what the lost answer may have done
// (a spread in a gallery; the album Galvo made, before the upload's own
// save linked it) instead of doing it again.
TEST_F(RecordsLeaveTheAlbum, ASaveAfterAKillKeepsTheRecordsOfAnAlbumKnownByItsBytes)
{
    enum class Work { GallerySpread, GalvoAlbumMade };
    const struct {
        const char* what;
        Work work;
    } rows[] = {
        {"a spread a gallery may hold", Work::GallerySpread},
        {"an album Galvo made, not linked yet", Work::GalvoAlbumMade},
    };
    const QString file = madeInTheWindow();
    const QByteArray asMade = fileBytes(file);
    const QString email = QStringLiteral("client@studio.test");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        GalleryUnansweredSpreads::clear();
        UnansweredWork::clear();
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        ASSERT_TRUE(AlbumTestParts::writeTextFile(file, QString::fromUtf8(asMade)));
        const QString identity = ProjectFileIdentity::of(file).knownBy;
        ASSERT_FALSE(identity.isEmpty());
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        if (row.work == Work::GallerySpread) {
            loseASpread(false);
            ASSERT_EQ(app.wm->currentProject->identity, identity);
        } else {
            UnansweredWork::AlbumInsert insert;
            insert.album = identity;
            insert.albumName = QStringLiteral("Wedding");
            insert.client = {QStringLiteral("Sam"), email};
            insert.sentFrom = file;
            QString problem;
            ASSERT_TRUE(UnansweredWork::albumInsertSending(insert, &problem)) << problem.toStdString();
            ASSERT_TRUE(UnansweredWork::albumInsertMade(identity, email, 6, &problem, file)) << problem.toStdString();
        }
        restart();
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        ASSERT_TRUE(app.wm->currentProject->identity.isEmpty());
        ccZeel* editor = app.wm->CCZeel1();
        ASSERT_TRUE(waitForEditorAtRest(editor));
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            group->selected = true;
        editor->ActionDeleteZGs();
        ASSERT_TRUE(waitForEditorAtRest(editor));
        app.wm->SaveProjectShared();
        ASSERT_NE(fileBytes(file), asMade) << "not saved";
        EXPECT_EQ(ProjectFileIdentity::of(file).identity, identity);
        if (row.work == Work::GallerySpread) {
            // Its groups deleted, spread 1 is not the spread that was sent.
            expectAskedAboutTheSpread(false, true);
        } else {
            const std::optional<UnansweredWork::AlbumInsert> found =
                UnansweredWork::albumInsert(ProjectFileIdentity::of(file).knownBy, file, email);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->made, 6);
        }
    }
    UnansweredWork::clear();
}

// An album opened through a link: the records its work leaves are the
// file's the link led to. The link pointed later at a copy of the same bytes
// leads to another copy of the album: the original, opened by its own path,
// is the one whose records they are, and the copy is not.
TEST_F(RecordsLeaveTheAlbum, WorkDoneThroughALinkIsTheFilesItLedTo)
{
    const QString original = madeInTheWindow();
    const QString copy = home.path() + QStringLiteral("/Backup/Wedding.Folvane");
    const QString link = home.path() + QStringLiteral("/Desktop/Wedding.Folvane");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(copy).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(link).absolutePath()));
    ASSERT_TRUE(QFile::copy(original, copy));
    const QString identity = ProjectFileIdentity::of(original).knownBy;
    ASSERT_FALSE(identity.isEmpty());
    const QString email = QStringLiteral("client@studio.test");
    const auto open = [&](const QString& file) {
        EXPECT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        EXPECT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        return app.wm->currentProject;
    };
    // The open album is the one the Galvo insert was sent from.
    const auto galvoSender = [&](bool sender) {
        FolvaneProject* album = app.wm->currentProject.get();
        ASSERT_TRUE(album);
        ASSERT_EQ(album->giveIdentity(), identity); // as the Upload asks it
        const std::optional<UnansweredWork::AlbumInsert> insert =
            UnansweredWork::albumInsert(album->identity, album->recordsFile(), email);
        ASSERT_TRUE(insert);
        EXPECT_EQ(MadeAlbumOwner::isSender(*album, insert->album, insert->sentFrom), sender);
        EXPECT_EQ(MadeAlbumOwner::anotherFileHoldsIt(*album, insert->album, insert->sentFrom), !sender);
    };
    const struct {
        const char* what;
        std::function<void()> record, ofTheOriginal, ofTheCopy;
    } rows[] = {
        // The copy's Upload names the spread as the original's, never its
        // own, and offers none of them by number.
        {"a spread a gallery may hold", [&] { loseASpread(false); }, [&] { expectAskedAboutTheSpread(false); },
         [&] {
             EXPECT_EQ(askedAtAnUpload(false),
                       QStringList{"Spread 1 may be in this gallery already: an earlier upload of this album from "
                                   + original
                                   + ", which holds this album too (this file is another copy of it), began sending "
                                     "spread 1, and PhotoShelter never said whether it took it. From that file, spread "
                                     "2 did not go up. Upload every spread again? Spread 1 may then be there more than "
                                     "once."});
         }},
        {"an album insert whose answer was lost",
         [&] {
             UnansweredWork::AlbumInsert insert;
             insert.album = app.wm->currentProject->giveIdentity();
             insert.albumName = QStringLiteral("Wedding");
             insert.client = {QStringLiteral("Sam"), email};
             insert.sentFrom = app.wm->currentProject->recordsFile(); // as the Upload sends it
             QString problem;
             ASSERT_TRUE(UnansweredWork::albumInsertSending(insert, &problem)) << problem.toStdString();
         },
         [&] { galvoSender(true); }, [&] { galvoSender(false); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        GalleryUnansweredSpreads::clear();
        UnansweredWork::clear();
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(original, link));
        ASSERT_TRUE(open(link));
        row.record();
        QFile::remove(link);
        ASSERT_TRUE(QFile::link(copy, link));
        ASSERT_TRUE(open(original));
        row.ofTheOriginal();
        ASSERT_TRUE(open(link));
        row.ofTheCopy();
    }
    UnansweredWork::clear();
}

} // namespace
