// Saving: the first save asks for a file, the name follows the file, a new
// name ends the proofing link, and a failed or interrupted write leaves the
// previous file whole and the album unchanged.
#include "ProjectFixtures.h"
#include "app/AppContext.h"
#include "model/ProjectFileIdentity.h"
#include "model/ProjectFileParts.h"
#include "model/OpenAlbum.h"
#include "model/ProjectLimits.h"
#include "model/ProjectProofingLink.h"
#include "model/SavedFileLine.h"
#include "model/XmlBounds.h"
#include "prefs/Preferences.h"
#include "support/EarlierVersionFile.h"
#include "support/ResidentMemory.h"
#include "support/FatCard.h"
#include "support/UnwritableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <functional>
#include <optional>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <csignal>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ProjectFixtures;

namespace {

class ProjectSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_saved = appContext().prefs;
        appContext().prefs = &prefs;
    }
    void TearDown() override { appContext().prefs = m_saved; }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    Preferences prefs;

private:
    Preferences* m_saved = nullptr;
};

TEST_F(ProjectSave, FirstSaveAsksForAFileAndNamesTheAlbumAfterIt)
{
    auto album = richAlbum();
    album->Name = QStringLiteral("Wedding");
    int savedCalls = 0;
    album->onSaved = [&] { ++savedCalls; };
    const QString path = dir.filePath(QStringLiteral("Smith Wedding.Folvane"));
    answers.pushFile(path);
    ASSERT_TRUE(album->savefirstwithprompt());
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].kind, Question::Kind::SaveFile);
    EXPECT_EQ(answers.asked()[0].initialPath, QDir(Preferences::documentsFolder()).filePath("Wedding.Folvane"));
    EXPECT_EQ(album->vqp, path);
    EXPECT_EQ(album->Name, QStringLiteral("Smith Wedding"));
    EXPECT_EQ(album->GalvoAlbID, -1); // renamed: unlinked, and the file says so
    EXPECT_TRUE(readFile(path).contains("kestrixId=\"-1\""));
    EXPECT_EQ(savedCalls, 1);
    EXPECT_TRUE(prefs.getRecentProjects().contains(path));

    answers.clear();
    ASSERT_TRUE(album->savefirstwithprompt()); // has a file now: no dialog
    EXPECT_TRUE(answers.asked().isEmpty());
    FolvaneProject back(path, true);
    EXPECT_EQ(back.Spreads.size(), 3);
}

TEST_F(ProjectSave, ANameTypedWithoutTheExtensionGetsIt)
{
    // What the user types in the dialog, and the file written.
    const struct {
        const char* typed;
        const char* written;
        const char* name;
    } cases[] = {
        {"Smith Wedding", "Smith Wedding.Folvane", "Smith Wedding"},
        {"Smith v1.2", "Smith v1.2.Folvane", "Smith v1.2"},
        {"Lake.FOLVANE", "Lake.FOLVANE", "Lake"},
        {"Lake.Folvane", "Lake.Folvane", "Lake"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto album = richAlbum();
        album->Name = QStringLiteral("Wedding");
        answers.clear();
        answers.pushFile(dir.filePath(QString::fromUtf8(c.typed)));
        ASSERT_TRUE(album->savefirstwithprompt());
        const QString written = dir.filePath(QString::fromUtf8(c.written));
        EXPECT_EQ(answers.asked()[0].extensions, QStringList{".Folvane"});
        EXPECT_EQ(album->vqp, written);
        EXPECT_EQ(album->Name, QString::fromUtf8(c.name));
        EXPECT_TRUE(QFileInfo(written).isFile());
        EXPECT_EQ(prefs.getRecentProjects().last(), written);
        if (QString::fromUtf8(c.typed) != QString::fromUtf8(c.written)) {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(QString::fromUtf8(c.typed))));
        }
    }
}

TEST_F(ProjectSave, TheDialogOpensInTheFolderOfTheLastAlbumElseTheDocuments)
{
    auto album = richAlbum();
    album->Name = QStringLiteral("New Album");
    const auto startsIn = [&] {
        answers.clear();
        album->savefirstwithprompt(); // cancelled
        return QFileInfo(answers.asked().value(0).initialPath).absolutePath();
    };
    // A dialog given a folder that does not exist would open in the
    // program's working folder: without a documents folder, the home folder.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(QDir::homePath() + "/")); // the test's own home
    QDir(documents).removeRecursively();
    EXPECT_EQ(startsIn(), QDir::homePath());
    QDir().mkpath(documents);
    EXPECT_EQ(startsIn(), documents);
    EXPECT_EQ(QFileInfo(answers.asked()[0].initialPath).fileName(), "New Album.Folvane");
    EXPECT_NE(startsIn(), QDir::currentPath());

    const QString shoots = dir.filePath(QStringLiteral("Shoots"));
    QDir().mkpath(shoots);
    prefs.AddRecentProject(QDir(shoots).filePath("Older.Folvane"));
    const QString latest = dir.filePath(QStringLiteral("Latest"));
    QDir().mkpath(latest);
    prefs.AddRecentProject(QDir(latest).filePath("Newest.Folvane"));
    EXPECT_EQ(startsIn(), latest);
    // A folder that is gone gives way to the album before it.
    QDir(latest).removeRecursively();
    EXPECT_EQ(startsIn(), shoots);
}

// A save writes the album's document with the spread on show where the
// writer puts it (after the spread counts, before the resolution), and
// what it wrote is what the album counts as saved: no change is left to
// save, and the next change is one. Shown on the album's own size (the
// window's) and on another's.
TEST_F(ProjectSave, TheFileHoldsTheSpreadOnShowInItsPlaceAndTheSaveLeavesNothingToSave)
{
    const struct {
        const char* what;
        bool counts;
        std::optional<OpenAlbum::Size> shown;
    } cases[] = {
        {"with the spread counts, on its own size", true, OpenAlbum::Size{6000, 3000, 37.5, 300}},
        {"without the spread counts, on its own size", false, OpenAlbum::Size{6000, 3000, 37.5, 300}},
        {"with the spread counts, another album shown", true, OpenAlbum::Size{7200, 3600, 0, 300}},
        {"no album shown", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenAlbum::install([shown = c.shown] { return shown; });
        const auto noAlbum = qScopeGuard([] { OpenAlbum::install({}); });
        auto album = richAlbum();
        ASSERT_EQ(album->Width(), 6000);
        if (!c.counts)
            album->minSpreadCount = album->maxSpreadCount = 0;
        album->currentSpreadIndex = 2;
        album->vqp = dir.filePath(QStringLiteral("Shown.Folvane"));
        ASSERT_TRUE(album->save(false, QString()));
        const QByteArray written = readFile(album->vqp);
        EXPECT_EQ(written, album->MapProjectToXML());
        const QByteArray before = c.counts ? QByteArray(" maxSpreadCount=\"40\"")
                                           : QByteArray(" albumCompanySize=\"10x10 &quot;Flush&quot;\"");
        EXPECT_TRUE(written.contains(before + " currentSpreadIndex=\"2\" dpi=\"")) << written.left(400).toStdString();
        EXPECT_EQ(QByteArray(written).replace(" currentSpreadIndex=\"2\"", ""), album->documentBytes(false));
        EXPECT_FALSE(album->hasUnsavedChanges());
        album->currentSpreadIndex = 0;
        EXPECT_FALSE(album->hasUnsavedChanges()) << "paging is no change";
        album->Spreads[0]->ZeelGroups[0]->left += 1;
        EXPECT_TRUE(album->hasUnsavedChanges());
    }
}

TEST_F(ProjectSave, AFileTheReaderWouldRefuseIsNotWrittenAndTheOldOneStays)
{
    // The limits are lowered to what this small album's file reaches: at
    // them it is saved and opens again; one part or one byte more and the
    // save refuses, naming the limit, before anything is replaced.
    const ProjectLimits::Limits saved = ProjectLimits::current();
    const QString path = dir.filePath(QStringLiteral("Wedding.Folvane"));
    auto album = richAlbum();
    album->vqp = path;
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray before = readFile(path);
    ProjectLimits::current().largestFile = before.size();
    // Held to the parts as the reader counts them: a save's most.
    ProjectLimits::current().mostParts = ProjectFileParts::savedAtMost(before);

    // At the limits: written, and read back whole.
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    EXPECT_EQ(FolvaneProject(path, true).Spreads.size(), 3);

    const QLocale english(QLocale::English);
    const struct {
        const char* what;
        qint64 largestFile;
        std::function<void(FolvaneProject&)> grow;
        QString refusal;
    } cases[] = {
        {"six parts more", saved.largestFile,
         [](FolvaneProject& a) { a.Images.append(QStringLiteral("/photos/one more.jpg")); }, // an element and its path
         QStringLiteral("This album was not saved: its project file would have %1 parts (each element counting 5, "
                        "each attribute or text one), more than the %2 a project file can have, and could not be "
                        "opened again. The file saved before is unchanged.")
             .arg(english.toString(qint64(ProjectLimits::current().mostParts + 6)),
                  english.toString(qint64(ProjectLimits::current().mostParts)))},
        {"one byte more", before.size(), [](FolvaneProject& a) { a.clientemail += QStringLiteral("x"); },
         QStringLiteral("This album was not saved: its project file would have 0.0 MB, more than the 0 MB a project "
                        "file can have, and could not be opened again. The file saved before is unchanged.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectLimits::current().largestFile = c.largestFile;
        auto grown = richAlbum();
        grown->vqp = path;
        c.grow(*grown);
        answers.clear();
        EXPECT_FALSE(grown->save(false, QString()));
        EXPECT_EQ(grown->lastSaveResult, SaveResult::Failed);
        EXPECT_EQ(answers.askedTexts(), QStringList{c.refusal});
        EXPECT_EQ(readFile(path), before) << "the old file is whole";
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Wedding.Folvane"}) << "nothing beside it";
    }
    // More spreads than an album can have: refused before the file is built.
    {
        auto grown = richAlbum();
        grown->vqp = path;
        while (grown->Spreads.size() <= FolvaneProject::kMostSpreads)
            grown->Spreads << std::make_shared<Spread>();
        answers.clear();
        EXPECT_FALSE(grown->save(false, QString()));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"This album was not saved: it has 10001 spreads, more than the 10000 spreads an album "
                              "can have, and could not be opened again. The file saved before is unchanged."});
        EXPECT_EQ(readFile(path), before);
    }
    // A first save that would be refused writes nothing and says so.
    auto fresh = richAlbum();
    fresh->clientemail += QStringLiteral("x");
    const QString first = dir.filePath(QStringLiteral("First.Folvane"));
    answers.clear();
    answers.pushFile(first);
    EXPECT_FALSE(fresh->save(false, QString()));
    EXPECT_TRUE(answers.askedTexts().value(1).endsWith(QStringLiteral("could not be opened again. Nothing was written.")))
        << answers.askedTexts().value(1).toStdString();
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_TRUE(fresh->vqp.isEmpty());
    ProjectLimits::current() = saved;
}

// A save with too little memory to put the project file together (a child
// process held by its address space to little more than it has) writes
// nothing and says so; the album keeps its name and its unsaved changes, and
// the file saved before is whole.
TEST_F(ProjectSave, ASaveWithoutTheMemoryForItsFileWritesNothingAndSaysSo)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const QString path = dir.filePath(QStringLiteral("Wedding.Folvane"));
    auto album = richAlbum();
    album->vqp = path;
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray before = readFile(path);
    EXPECT_EXIT(
        {
            // Some 60 MB of project file: more than the process may still take.
            for (int i = 0; i < 200000; ++i)
                album->Images.append(QStringLiteral("/photos/a long folder of this shoot/photo %1.jpg").arg(i));
            album->markChanged();
            const QString name = album->Name;
            rlimit room{};
            getrlimit(RLIMIT_AS, &room);
            room.rlim_cur = rlim_t(ResidentMemoryWatch::addressSpaceBytes() + (qint64(8) << 20));
            if (setrlimit(RLIMIT_AS, &room) != 0)
                std::_Exit(2);
            const bool saved = album->save(false, QString());
            const QStringList told = answers.askedTexts();
            std::fprintf(stderr, "told: %s\n", qPrintable(told.join(QLatin1Char('|'))));
            const bool whole = readFile(path) == before;
            std::_Exit(!saved && album->lastSaveResult == SaveResult::Failed && whole && album->Name == name
                               && album->hasUnsavedChanges()
                               && told == QStringList{QStringLiteral("This album was not saved: there was not enough "
                                                                     "memory to put its project file together. The "
                                                                     "file saved before is unchanged. Try closing any "
                                                                     "running programs, then save again.")}
                           ? 0
                           : 1);
        },
        ::testing::ExitedWithCode(0), "told");
}

// Memory that runs out anywhere in a Save or Save As: before the file is
// written, nothing is written, the old file stays whole and the album stays
// the one it was (its file, name, link and identity), told once; after it,
// the save stands and is not told as failed.
TEST_F(ProjectSave, MemoryThatRunsOutInASaveEitherWritesNothingOrLetsTheSaveStand)
{
    struct ShortLink : ProjectProofingLink {
        bool beforeTheWrite = false;
        void cleanupGalvoSpreads(FolvaneProject&, const QString&) override {}
        void GalvoUploadVQP(FolvaneProject&) override {}
        void SmartGalvoSynch(FolvaneProject&) override
        {
            if (beforeTheWrite)
                throw std::bad_alloc();
        }
        void SynchNextSpread(FolvaneProject&) override {}
        void synchSocketDone(FolvaneProject&, HttpCURLSMBS*, const QString&) override {}
        void refreshPanelAfterSave() override {}
    };
    const auto link = std::make_shared<ShortLink>();
    ProjectProofing::setLink(link);
    const auto unlink = qScopeGuard([] { ProjectProofing::setLink(nullptr); });
    const QString notWritten = QStringLiteral("This album was not saved: there was not enough memory to save it. %1 "
                                              "Try closing any running programs, then save again.");
    const struct {
        const char* name;
        bool saveAs;
        bool beforeTheWrite;
        QString told;
    } cases[] = {
        {"Save, short before the write", false, true, notWritten.arg("The file saved before is unchanged.")},
        {"Save As, short before the write", true, true, notWritten.arg("Nothing was written.")},
        {"Save, short after the write", false, false, {}},
        {"Save As, short after the write", true, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("Wedding.Folvane"));
        const QString copy = folder.filePath(QStringLiteral("Wedding_copy.Folvane"));
        auto album = richAlbum();
        album->Name = QStringLiteral("Wedding");
        album->vqp = path;
        album->identity = QStringLiteral("the-album-itself");
        ASSERT_TRUE(album->save(false, QString()));
        const QByteArray before = readFile(path);
        album->Images.append(QStringLiteral("/photos/one more.jpg"));
        album->markChanged();
        const QString name = album->Name;
        const qint64 linked = album->GalvoAlbID;
        ASSERT_GT(linked, 0);
        answers.clear();
        link->beforeTheWrite = c.beforeTheWrite;
        bool savedCalled = false;
        album->onSaved = [&] {
            savedCalled = true;
            throw std::bad_alloc();
        };

        const bool saved = c.saveAs ? album->saveAsNewAlbum(copy, path) : album->save(true, QString());
        const QString target = c.saveAs ? copy : path;
        if (c.beforeTheWrite) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(album->lastSaveResult, SaveResult::Failed);
            EXPECT_EQ(readFile(path), before) << "the old file whole";
            EXPECT_EQ(QFileInfo::exists(copy), false);
            EXPECT_EQ(album->vqp, path);
            EXPECT_EQ(album->Name, name);
            EXPECT_EQ(album->GalvoAlbID, linked);
            EXPECT_EQ(album->identity, QStringLiteral("the-album-itself"));
            EXPECT_TRUE(album->hasUnsavedChanges());
            EXPECT_FALSE(savedCalled);
            EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        } else {
            EXPECT_TRUE(saved);
            EXPECT_TRUE(savedCalled);
            EXPECT_EQ(album->lastSaveResult, SaveResult::Saved);
            EXPECT_EQ(album->vqp, target);
            EXPECT_TRUE(readFile(target).contains("one more.jpg")) << "the file written whole";
            EXPECT_EQ(answers.askedTexts(),
                      QStringList{QStringLiteral("This album was saved, but there was not enough memory to finish "
                                                 "what follows a save. Try closing any running programs.")});
        }
    }
}

TEST_F(ProjectSave, CancelledDialogChangesNothing)
{
    auto album = richAlbum();
    album->Name = QStringLiteral("Wedding");
    const QStringList recent = prefs.getRecentProjects();
    EXPECT_FALSE(album->save(true, QString()));
    EXPECT_TRUE(album->vqp.isEmpty());
    EXPECT_EQ(album->Name, QStringLiteral("Wedding"));
    EXPECT_EQ(album->GalvoAlbID, 77);
    EXPECT_EQ(prefs.getRecentProjects(), recent);
}

TEST_F(ProjectSave, SameNameInOtherCaseOrAutosaveCopyKeepsTheLink)
{
    auto album = richAlbum();
    album->Name = QStringLiteral("Wedding");
    album->vqp = dir.filePath(QStringLiteral("wedding.Folvane"));
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_EQ(album->GalvoAlbID, 77);
    album->vqp = dir.filePath(QStringLiteral("wedding autosave.Folvane"));
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_EQ(album->Name, QStringLiteral("wedding autosave"));
    EXPECT_EQ(album->GalvoAlbID, 77);
    EXPECT_FALSE(prefs.getRecentProjects().contains(album->vqp)); // copies stay out of the list
}

TEST_F(ProjectSave, FailedWriteIsReportedAndChangesNothing)
{
    // A path below a regular file cannot be written, even by root.
    const QString blocker = dir.filePath(QStringLiteral("plain-file"));
    writeFile(blocker, "x");
    auto album = richAlbum();
    album->Name = QStringLiteral("Wedding");
    answers.pushFile(blocker + QStringLiteral("/Renamed.Folvane"));
    const QStringList recent = prefs.getRecentProjects();
    EXPECT_FALSE(album->save(true, QString()));
    ASSERT_EQ(answers.askedTexts().size(), 2);
    EXPECT_EQ(answers.askedTexts()[1], QStringLiteral("Save error: the album could not be written to ")
                                           + QDir::toNativeSeparators(blocker + QStringLiteral("/Renamed.Folvane"))
                                           + QStringLiteral(": ") + QDir::toNativeSeparators(blocker)
                                           + QStringLiteral(" is a file, not a folder. Nothing was written."));
    EXPECT_TRUE(album->vqp.isEmpty());
    EXPECT_EQ(album->Name, QStringLiteral("Wedding"));
    EXPECT_EQ(album->GalvoAlbID, 77);
    EXPECT_EQ(prefs.getRecentProjects(), recent);
}

// An album whose file may not be written (made read-only to archive it;
// for root, which writes any file it may open, one the system keeps from
// every change): the message says the system refused, the file is as it
// was, and the change stays to be saved.
TEST_F(ProjectSave, AFileThatMayNotBeWrittenIsToldSoAndTheChangeStaysToBeSaved)
{
    const QString path = dir.filePath(QStringLiteral("Wedding.Folvane"));
    auto album = richAlbum();
    album->vqp = path;
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray before = readFile(path);
    if (!UnwritableFile::set(path, true))
        GTEST_SKIP() << "this file system keeps no file from changes";
    album->Spreads[0]->txt << textBox(QStringLiteral("a caption"));
    album->markChanged();

    const bool saved = album->save(false, QString());
    UnwritableFile::set(path, false);
    EXPECT_FALSE(saved);
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0],
              QStringLiteral("Save error: the album could not be written to ") + QDir::toNativeSeparators(path)
                  + QStringLiteral(": the file may not be changed (it is read-only, or the system keeps it from "
                                   "changes). The file saved before is unchanged."));
    EXPECT_EQ(readFile(path), before);
    EXPECT_TRUE(album->hasUnsavedChanges());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Wedding.Folvane")});
}

// A save that fails on a real disk as photographers meet it names its one
// cause in words, once: a card full to the last cluster, a card whose lock
// switch is set, the album's folder removed while it was open.
TEST_F(ProjectSave, ASaveThatFailsOnARealDiskNamesItsCauseOnce)
{
    if (const QString why = FatCard::whyNot(); !why.isEmpty() || !FatCard::missingTool().isEmpty())
        GTEST_SKIP() << (why.isEmpty() ? FatCard::missingTool() : why).toStdString();
    const QString local = dir.filePath(QStringLiteral("Shoot/Wedding.Folvane"));
    const struct {
        const char* what;
        bool onACard;
        // Done to the disk after the first save; false when it could not be.
        std::function<bool(FatCard& card, const QString& album)> meanwhile;
        QString cause;
        const char* after;
    } cases[] = {
        {"a full card", true,
         [](FatCard& card, const QString&) {
             QFile fill(card.path() + QStringLiteral("/fill.bin"));
             if (!fill.open(QIODevice::WriteOnly))
                 return false;
             const QByteArray block(1 << 20, 'x');
             while (fill.write(block) == block.size()) {
             }
             fill.close(); // the last cluster too
             return true;
         },
         QStringLiteral("the disk that holds it is full"), "The file saved before is unchanged."},
        {"a card locked", true,
         [](FatCard& card, const QString&) { return card.unmount() && card.mountReadOnly(); },
         QStringLiteral("the disk that holds it is read-only"), "The file saved before is unchanged."},
        {"its folder removed while open", false,
         [](FatCard&, const QString& album) { return QDir(QFileInfo(album).absolutePath()).removeRecursively(); },
         QStringLiteral("its folder ") + QDir::toNativeSeparators(QFileInfo(local).absolutePath())
             + QStringLiteral(" is not there"),
         "Nothing was written."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FatCard card(dir.filePath(QStringLiteral("card%1").arg(++n)));
        ASSERT_TRUE(card.made());
        if (c.onACard)
            ASSERT_TRUE(card.mount());
        const QString path = c.onACard ? card.path() + QStringLiteral("/Wedding.Folvane") : local;
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto album = richAlbum();
        album->vqp = path;
        ASSERT_TRUE(album->save(false, QString()));
        ASSERT_TRUE(c.meanwhile(card, path));
        album->Spreads[0]->txt << textBox(QStringLiteral("a caption"));
        album->markChanged();
        answers.clear();
        EXPECT_FALSE(album->save(false, QString()));
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_EQ(answers.askedTexts()[0].toStdString(),
                  (QStringLiteral("Save error: the album could not be written to ") + QDir::toNativeSeparators(path)
                   + QStringLiteral(": ") + c.cause + QStringLiteral(". ") + QString::fromLatin1(c.after))
                      .toStdString());
        EXPECT_TRUE(album->hasUnsavedChanges());
    }
}

TEST_F(ProjectSave, WriteCutOffMidwayLeavesThePreviousFileWhole)
{
    const QString path = dir.filePath(QStringLiteral("Wedding.Folvane"));
    auto album = richAlbum();
    album->vqp = path;
    ASSERT_TRUE(album->save(false, QString()));
    const QByteArray before = readFile(path);

    // The design grows, and the disk "fills up" part-way through the write:
    // the file size limit stops the write after 512 bytes.
    for (int i = 0; i < 50; ++i)
        album->Spreads[0]->txt << textBox(QStringLiteral("more text %1").arg(i));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit oldLimit{};
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    rlimit small = oldLimit;
    small.rlim_cur = 512;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = album->save(false, QString());
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    // The cause in words, then what the system says of it.
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0], QStringLiteral("Save error: the album could not be written to ")
                                           + QDir::toNativeSeparators(path)
                                           + QStringLiteral(": it would be larger than a file on that disk may be. The "
                                                            "file saved before is unchanged."));
    EXPECT_EQ(readFile(path), before);
    FolvaneProject back(path, true);
    EXPECT_TRUE(back.lastReadError.isEmpty());
    EXPECT_EQ(back.Spreads.size(), 3);
    EXPECT_EQ(back.Spreads[0]->txt.size(), 1);
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Wedding.Folvane")});
}

TEST_F(ProjectSave, SavingOverAnAutosaveCopyEndsTheAutosaveState)
{
    const QString copy = dir.filePath(QStringLiteral("Wedding autosave.Folvane"));
    writeFile(copy, richAlbum()->MapProjectToXML());
    FolvaneProject album(copy, true);
    ASSERT_TRUE(album.openedAsAutoSave);
    album.vqp.clear();
    answers.pushFile(dir.filePath(QStringLiteral("Wedding.Folvane")));
    ASSERT_TRUE(album.save(true, copy));
    EXPECT_EQ(answers.asked()[0].initialPath, dir.filePath(QStringLiteral("Wedding.Folvane")));
    EXPECT_FALSE(album.openedAsAutoSave);
    EXPECT_EQ(album.autoSavedPeriodicFilePath, copy);
    EXPECT_EQ(album.GalvoAlbID, 77); // "Wedding" is still the name
}

TEST_F(ProjectSave, SpreadXmlGoesToThePreferencesFolder)
{
    auto album = richAlbum();
    const QString path = album->saveSpreadXML();
    EXPECT_EQ(path, QDir(prefs.getPreferencesFolder()).filePath(QStringLiteral("LastAlbum.xml")));
    EXPECT_EQ(readFile(path), album->MapProjectToXML());
    EXPECT_TRUE(album->vqp.isEmpty());
}

} // namespace

// The album's identity lives in its file: a file without one (an earlier
// version's, another tool's) opens as it is, changed by nothing, and is
// written as before; an identity given by a command goes into the file with
// the next save and stays with the album through Save As and a move.
// An album whose file holds no identity is known after its Save by the
// bytes written, wherever they went: through a link to the file (the Save
// writes the file the link leads to, and the link stays), and on a disk
// whose numbers prove nothing of which file stands under the name (a memory
// card). It is the album found at the next opening of that file, and an
// identity given since is its file's.
TEST_F(ProjectSave, AnAlbumSavedIsKnownByTheBytesWrittenWhereverTheyWent)
{
    const QString file = dir.filePath(QStringLiteral("Walk.Folvane"));
    const QString link = dir.filePath(QStringLiteral("Current.Folvane"));
    const QScopeGuard system([] { ProjectFileIdentity::setOnDiskForTests({}); });
    const struct {
        const char* what;
        bool throughALink;
        bool numbersProveNothing;
    } rows[] = {
        {"through a link to the file", true, false},
        {"on a disk whose numbers prove nothing", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QFile::remove(file);
        QFile::remove(link);
        {
            auto made = richAlbum();
            made->vqp = file;
            ASSERT_TRUE(made->save(false, QString()));
        }
        if (row.throughALink)
            ASSERT_TRUE(QFile::link(file, link));
        if (row.numbersProveNothing)
            ProjectFileIdentity::setOnDiskForTests([](int) { return std::optional<ProjectFileIdentity::OnDisk>(); });
        const QString opened = row.throughALink ? link : file;
        FolvaneProject album(opened, true);
        album.Spreads.removeLast();
        ASSERT_TRUE(album.save(false, QString()));
        EXPECT_EQ(QFileInfo(link).isSymLink(), row.throughALink) << "the link was written over";
        const QString known = ProjectFileIdentity::of(file).knownBy;
        ASSERT_FALSE(known.isEmpty());
        EXPECT_EQ(album.giveIdentity(), known);
        EXPECT_TRUE(album.identityHeldByItsFile());
        EXPECT_EQ(FolvaneProject(opened, true).giveIdentity(), known);
        EXPECT_EQ(FolvaneProject(file, true).giveIdentity(), known);
        ProjectFileIdentity::setOnDiskForTests({});
    }
}

TEST_F(ProjectSave, TheAlbumsIdentityIsWhatItsFileCarries)
{
    auto album = richAlbum();
    const QString first = dir.filePath(QStringLiteral("Walk.Folvane"));
    album->vqp = first;
    ASSERT_TRUE(album->save(false, QString()));
    ASSERT_FALSE(album->identity.isEmpty()) << "every save writes one";
    EXPECT_TRUE(readFile(first).contains("albumIdentity=\"" + album->identity.toUtf8() + "\""));

    // The file as an earlier version (or a save under another configuration
    // folder by one) left it: none. Saved here, with nothing recorded of it
    // and no command having asked for one, it is written with the identity
    // its bytes gave, so work recorded elsewhere still knows it.
    const auto asAnEarlierVersionSavedIt = [&] { ASSERT_TRUE(EarlierVersionFile::rewrite(first)); };
    asAnEarlierVersionSavedIt();
    {
        const QString known = ProjectFileIdentity::of(first).knownBy;
        FolvaneProject savedHere(first, true);
        EXPECT_TRUE(savedHere.identity.isEmpty());
        EXPECT_FALSE(savedHere.hasUnsavedChanges()) << "opening gives nothing";
        ASSERT_TRUE(savedHere.save(false, QString()));
        EXPECT_TRUE(readFile(first).contains("albumIdentity=\"" + known.toUtf8() + "\""));
    }
    asAnEarlierVersionSavedIt();

    FolvaneProject opened(first, true);
    EXPECT_TRUE(opened.identity.isEmpty());
    EXPECT_FALSE(opened.fileHoldsIdentity());
    EXPECT_FALSE(opened.hasUnsavedChanges()) << "opening gives nothing";

    // Given while the file holds none, it is made from the file's bytes: the
    // same at another opening of that file and for a copy of it (another
    // copy of the album), another once other bytes are written, and no
    // change to the album.
    FolvaneProject reopened(first, true);
    const QString identity = opened.giveIdentity();
    EXPECT_FALSE(identity.isEmpty());
    EXPECT_EQ(opened.giveIdentity(), identity) << "given once";
    EXPECT_EQ(reopened.giveIdentity(), identity) << "the same file";
    const QString copied = dir.filePath(QStringLiteral("Walk copy.Folvane"));
    ASSERT_TRUE(QFile::copy(first, copied));
    EXPECT_EQ(FolvaneProject(copied, true).giveIdentity(), identity) << "a copy holds the same bytes";
    {
        auto other = richAlbum();
        other->Spreads.removeLast();
        other->vqp = copied;
        ASSERT_TRUE(other->save(false, QString()));
    }
    EXPECT_NE(FolvaneProject(copied, true).giveIdentity(), identity) << "another album written over the copy";
    EXPECT_FALSE(opened.hasUnsavedChanges()) << "an identity given is no change to the design";
    EXPECT_FALSE(opened.fileHoldsIdentity());
    ASSERT_TRUE(opened.save(false, QString()));
    EXPECT_TRUE(opened.fileHoldsIdentity());
    EXPECT_TRUE(readFile(first).contains("albumIdentity=\"" + identity.toUtf8() + "\""));

    // Save As, then a move of the new file: the same album.
    const QString copy = dir.filePath(QStringLiteral("Walk for USB.Folvane"));
    opened.vqp = copy;
    ASSERT_TRUE(opened.save(false, first));
    const QString moved = dir.filePath(QStringLiteral("moved.Folvane"));
    ASSERT_TRUE(QFile::rename(copy, moved));
    FolvaneProject again(moved, true);
    EXPECT_EQ(again.identity, identity);
    EXPECT_TRUE(again.fileHoldsIdentity());
    EXPECT_FALSE(again.hasUnsavedChanges());

    // Text that is no identity of Folvane's is none.
    QByteArray odd = readFile(first);
    odd.replace("albumIdentity=\"" + identity.toUtf8() + "\"", "albumIdentity=\"a b/../c\"");
    QFile out(first);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(odd);
    out.close();
    EXPECT_TRUE(FolvaneProject(first, true).identity.isEmpty());
}

// An album read from its autosave copy is saved over the project file the
// copy stands for, with no dialog. What stands there is judged by the album
// it holds: its own file as last saved (older than the copy) and an album
// Folvane cannot tell apart when the recovered one holds no identity either
// are written over as ever; another album's file, put there since the copy
// was written, is asked about: Cancel leaves it, and Replace It writes the
// album there as the album it is, not as the one written over, whose
// records of work stay that file's.
TEST_F(ProjectSave, AnAlbumReadFromItsAutosaveCopyAsksBeforeItWritesOverAnotherAlbumAtItsFilesPlace)
{
    const QString otherAlbum = QStringLiteral("it holds another album, of %1 spreads").arg(richAlbum()->Spreads.size());
    const struct {
        const char* what;
        bool withIdentity; // the album (and so its copy) holds an identity
        bool anotherAlbumThere;
        QString holds; // empty: nothing asked, the album written there
        bool replaceIt = false; // the answer to the question; else Cancel
    } rows[] = {
        {"its own file as last saved", true, false, {}},
        {"its own file as an earlier version saved it", false, false, {}},
        {"another album's file, the album holding an identity", true, true, otherAlbum},
        {"another album's file, the album holding none", false, true, otherAlbum},
        {"another album's file replaced, the album holding an identity", true, true, otherAlbum, true},
        {"another album's file replaced, the album holding none", false, true, otherAlbum, true},
    };
    int cell = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QDir folder(dir.filePath(QStringLiteral("cell%1").arg(++cell)));
        ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
        const QString parent = folder.filePath(QStringLiteral("Wedding.Folvane"));
        const QString copy = folder.filePath(QStringLiteral("Wedding autosave.Folvane"));
        {
            auto own = richAlbum();
            if (row.withIdentity)
                own->becomesAnotherAlbum();
            writeFile(parent, own->MapProjectToXML());
            own->Spreads.removeLast(); // the work since, in the copy only
            writeFile(copy, own->MapProjectToXML());
        }
        FolvaneProject album(copy, true);
        ASSERT_TRUE(album.openedAsAutoSave);
        ASSERT_EQ(album.autoSavedParentFilePath, parent);
        QString othersIdentity;
        if (row.anotherAlbumThere) {
            auto other = richAlbum();
            other->becomesAnotherAlbum();
            othersIdentity = other->identity;
            writeFile(parent, other->MapProjectToXML());
        }
        const QByteArray standing = readFile(parent);
        // A record of work made from the file standing there.
        const QString recordedFrom = SavedFileLine::watch(ProjectFileIdentity::hintOf(parent));

        answers.clear();
        answers.pushButton(row.replaceIt ? 0 : 1); // Replace It or Cancel, should the question come
        album.vqp = parent;    // as the window's save of a recovered album does
        const bool saved = album.save(false, copy);
        const QStringList asked = row.holds.isEmpty() ? QStringList()
                                                      : QStringList{"Another file stands at " + parent
                                                                    + ", where this album's file was: " + row.holds
                                                                    + "."};
        EXPECT_EQ(answers.askedTexts(), asked);
        const bool written = row.holds.isEmpty() || row.replaceIt;
        EXPECT_EQ(saved, written);
        if (written) {
            FolvaneProject there(parent, true);
            EXPECT_EQ(there.Spreads.size(), album.Spreads.size()) << "the copy's work written";
            EXPECT_FALSE(there.identity.isEmpty());
            EXPECT_NE(there.identity, othersIdentity) << "the album written over is not this one";
            EXPECT_EQ(SavedFileLine::sameLine(recordedFrom, ProjectFileIdentity::hintOf(parent)), !row.anotherAlbumThere)
                << "the records of the file written over follow the file written only where it was this album's";
        } else {
            EXPECT_EQ(readFile(parent), standing) << "the other album's file stands";
        }
    }
}
