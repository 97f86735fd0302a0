// The save sheet and the shared save it runs, with an album whose writes
// are real files in a temporary folder or a scripted outcome, and a target
// that records what the save did around the write.
#include "support/Patience.h"
#include "support/ScriptedAnswers.h"

#include "app/Exceptions.h"
#include "mainwindow/windowSaving.h"
#include "model/FolvaneProject.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <new>
#include <gtest/gtest.h>

namespace {

const QString kNothingToSave = QStringLiteral("The current project is empty (that means there is nothing to save)");
const QString kError444 = QStringLiteral("We are unable to save this album to the location specified. error: 444");

class SaveSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        album = std::make_shared<FolvaneProject>();
        album->Name = QStringLiteral("Wedding");
        target.album = [this] { return album; };
        target.writeBackCurrentGroup = [this] { steps << QStringLiteral("group"); };
        target.save = [this](FolvaneProject& a, bool synch, const QString& previous) {
            steps << QStringLiteral("save");
            previousFiles << previous;
            EXPECT_TRUE(synch);
            sheetVisibleAtWrite = sheet && sheet->isVisible();
            return writer ? writer(a, previous) : realSave(a, synch, previous);
        };
        target.deleteAutoSave = [this](bool force) {
            EXPECT_FALSE(force);
            steps << QStringLiteral("deleteAutoSave");
        };
        target.reloadShownSpread = [this] { steps << QStringLiteral("reload"); };
        target.setupRecentMenu = [this] { steps << QStringLiteral("recent"); };
    }

    QString path(const QString& name) const { return QDir(dir.path()).filePath(name); }
    void writeFile(const QString& file, const QByteArray& bytes = "old")
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    QByteArray read(const QString& file) const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // An album read from its autosave copy beside a project file that
    // exists or not.
    void openedFromAutosave(bool parentExists)
    {
        autosaveCopy = path(QStringLiteral("Wedding autosave.Folvane"));
        parent = path(QStringLiteral("Wedding.Folvane"));
        writeFile(autosaveCopy);
        if (parentExists)
            writeFile(parent);
        album->vqp = autosaveCopy;
        album->openedAsAutoSave = true;
        album->autoSavedParentFilePath = parent;
    }

    // Runs the save as the first activation does and waits for the sheet
    // to close itself.
    SaveResult runSheet()
    {
        sheet = std::make_unique<windowSaving>(target, nullptr);
        sheet->show();
        sheet->SaveProjectShared();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !sheet->isVisible(); }, Patience::kMs)) << "the sheet stays up";
        return sheet->saveResult();
    }

    QTemporaryDir dir;
    ScriptedAnswers answers;
    std::shared_ptr<FolvaneProject> album;
    SaveTarget target;
    std::function<SaveResult(FolvaneProject&, bool, const QString&)> realSave = SaveTarget::of(nullptr).save;
    std::function<SaveResult(FolvaneProject&, const QString&)> writer;
    std::unique_ptr<windowSaving> sheet;
    QStringList steps;
    QStringList previousFiles;
    bool sheetVisibleAtWrite = false;
    QString autosaveCopy, parent;
};

TEST_F(SaveSheet, WithNoAlbumSaysSoAndClosesWithoutSaving)
{
    album.reset();
    EXPECT_EQ(runSheet(), SaveResult::Cancelled);
    EXPECT_EQ(answers.askedTexts(), QStringList{kNothingToSave});
    EXPECT_TRUE(answers.asked().value(0).alertIcon);
    EXPECT_TRUE(steps.isEmpty());
}

TEST_F(SaveSheet, AlbumFromItsAutosaveCopyIsWrittenOverItsProjectFileAtOnce)
{
    openedFromAutosave(true);
    EXPECT_EQ(runSheet(), SaveResult::Saved);
    EXPECT_TRUE(answers.asked().isEmpty()); // no dialog
    EXPECT_TRUE(read(parent).contains("<root")) << read(parent).left(80).constData();
    EXPECT_EQ(album->vqp, parent);
    EXPECT_FALSE(album->openedAsAutoSave);
    EXPECT_EQ(album->autoSavedPeriodicFilePath, autosaveCopy); // the copy deleteAutoSave removes
    EXPECT_EQ(previousFiles, QStringList{autosaveCopy});
    EXPECT_EQ(steps, (QStringList{"group", "save", "deleteAutoSave", "reload", "recent"}));
    EXPECT_TRUE(sheetVisibleAtWrite);
}

TEST_F(SaveSheet, ParentGoneAsksBesideTheCopyAndKeepsTheCopyWhenCancelled)
{
    struct Case {
        const char* name;
        bool choose;
        SaveResult result;
    };
    for (const Case c : {Case{"chosen", true, SaveResult::Saved}, Case{"cancelled", false, SaveResult::Cancelled}}) {
        SCOPED_TRACE(c.name);
        steps.clear();
        answers.clear();
        openedFromAutosave(false);
        const QString chosen = path(QStringLiteral("Chosen.Folvane"));
        if (c.choose)
            answers.pushFile(chosen);
        EXPECT_EQ(runSheet(), c.result);
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(answers.asked()[0].kind, Question::Kind::SaveFile);
        EXPECT_EQ(answers.asked()[0].initialPath, path(QStringLiteral("Wedding.Folvane")));
        if (c.choose) {
            EXPECT_EQ(album->vqp, chosen);
            EXPECT_TRUE(read(chosen).contains("<root"));
            EXPECT_EQ(steps, (QStringList{"group", "save", "deleteAutoSave", "reload", "recent"}));
        } else {
            // Nothing written: the album still refers to, and keeps, its copy.
            EXPECT_EQ(album->vqp, autosaveCopy);
            EXPECT_TRUE(album->openedAsAutoSave);
            EXPECT_EQ(read(autosaveCopy), "old");
            EXPECT_EQ(steps, (QStringList{"group", "save", "reload"}));
        }
        album = std::make_shared<FolvaneProject>();
        album->Name = QStringLiteral("Wedding");
    }
}

// Another album's file put at the place of the file the copy stands for is
// asked about; kept, nothing is written and the album still refers to, and
// keeps, its copy, so the next save asks again rather than take that file
// for its own.
TEST_F(SaveSheet, AnotherAlbumAtItsFilesPlaceIsAskedAndKeptWithTheCopy)
{
    openedFromAutosave(true);
    FolvaneProject other;
    other.becomesAnotherAlbum();
    writeFile(parent, other.MapProjectToXML());
    const QByteArray standing = read(parent);
    answers.pushButton(1); // Cancel
    EXPECT_EQ(runSheet(), SaveResult::Cancelled);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.asked()[0].text.startsWith("Another file stands at " + parent + ", where this album's file "
                                                   "was: it holds another album"))
        << answers.asked()[0].text.toStdString();
    EXPECT_EQ(read(parent), standing);
    EXPECT_EQ(read(autosaveCopy), "old");
    EXPECT_EQ(album->vqp, autosaveCopy);
    EXPECT_TRUE(album->openedAsAutoSave);
    EXPECT_FALSE(steps.contains("deleteAutoSave"));
}

TEST_F(SaveSheet, AFailedWriteKeepsTheAutosaveCopyAndStillClosesTheSheet)
{
    struct Case {
        const char* name;
        std::function<SaveResult(FolvaneProject&, const QString&)> writer;
        QStringList told;
    };
    const Case cases[] = {
        {"unsupported location", [](FolvaneProject&, const QString&) -> SaveResult {
             throw UnsupportedFormatException(QStringLiteral("no such volume"));
         }, {kError444}},
        {"other failure", [](FolvaneProject&, const QString&) -> SaveResult {
             throw NilObjectException(QStringLiteral("no spread"));
         }, {QStringLiteral("We are unable to save this album. no spread")}},
        {"write error reported by the save", [](FolvaneProject&, const QString&) { return SaveResult::Failed; }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        answers.clear();
        openedFromAutosave(true);
        writer = c.writer;
        EXPECT_EQ(runSheet(), SaveResult::Failed);
        EXPECT_EQ(answers.askedTexts(), c.told);
        EXPECT_FALSE(steps.contains("deleteAutoSave"));
        EXPECT_FALSE(steps.contains("recent"));
        EXPECT_FALSE(album->vqp.isEmpty());
    }
}

// Memory that runs out in the steps after the album's file is written (the
// autosave copy's removal, the recent list) leaves the save a save: the
// sheet closes as saved and says what could not be finished, not that the
// album was not saved.
TEST_F(SaveSheet, MemoryShortAfterTheWriteLeavesTheSaveStanding)
{
    for (const bool fromAutosave : {true, false}) {
        SCOPED_TRACE(fromAutosave ? "the album read from its autosave copy" : "an album with its file");
        steps.clear();
        answers.clear();
        album = std::make_shared<FolvaneProject>();
        album->Name = QStringLiteral("Wedding");
        if (fromAutosave) {
            openedFromAutosave(true);
        } else {
            album->vqp = path(QStringLiteral("Wedding.Folvane"));
            parent = album->vqp;
        }
        target.setupRecentMenu = [this]() {
            steps << QStringLiteral("recent");
            throw std::bad_alloc();
        };
        EXPECT_EQ(runSheet(), SaveResult::Saved);
        EXPECT_TRUE(read(parent).contains("<root"));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{QStringLiteral("This album was saved, but there was not enough memory to finish what "
                                             "follows a save. Try closing any running programs.")});
    }
}

TEST_F(SaveSheet, OtherAlbumsAreWrittenAfterTheSheetHasShownBeforeItCloses)
{
    struct Case {
        const char* name;
        bool hasFile;
        bool chooseFile;
        SaveResult result;
        QStringList steps;
        int dialogs;
    };
    const Case cases[] = {
        {"album with a file", true, false, SaveResult::Saved, {"group", "save", "deleteAutoSave", "reload", "recent"}, 0},
        {"never saved, file chosen", false, true, SaveResult::Saved,
         {"group", "save", "deleteAutoSave", "reload", "recent"}, 1},
        {"never saved, dialog cancelled", false, false, SaveResult::Cancelled, {"group", "save", "reload"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        steps.clear();
        answers.clear();
        album = std::make_shared<FolvaneProject>();
        album->Name = QStringLiteral("Wedding");
        const QString file = path(QStringLiteral("Wedding.Folvane"));
        QFile::remove(file);
        if (c.hasFile)
            album->vqp = file;
        if (c.chooseFile)
            answers.pushFile(file);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(runSheet(), c.result);
        EXPECT_GE(clock.elapsed(), 100); // "Saving..." first
        EXPECT_TRUE(sheetVisibleAtWrite);
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(answers.asked().size(), c.dialogs);
        EXPECT_EQ(previousFiles.last(), QString());
        EXPECT_EQ(QFile::exists(file), c.result == SaveResult::Saved);
    }
}

TEST_F(SaveSheet, ShowsSyncingUntilTheSpreadSyncEnds)
{
    album->vqp = path(QStringLiteral("Wedding.Folvane"));
    writer = [](FolvaneProject& a, const QString&) {
        a.SpreadSynchIndex = 0; // the save started sending the spreads
        return SaveResult::Saved;
    };
    sheet = std::make_unique<windowSaving>(target, nullptr);
    sheet->show();
    sheet->SaveProjectShared();
    EXPECT_TRUE(QTest::qWaitFor([this] { return sheet->Label1()->text() == "Syncing"; }, Patience::kMs));
    EXPECT_TRUE(sheet->isVisible());
    album->SpreadSynchIndex = 3;
    QTest::qWait(250);
    EXPECT_TRUE(sheet->isVisible());
    album->SpreadSynchIndex = -1;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !sheet->isVisible(); }, Patience::kMs));
    EXPECT_EQ(sheet->saveResult(), SaveResult::Saved);
}

TEST_F(SaveSheet, SavesOnceOnActivationAndCannotBeDismissed)
{
    album->vqp = path(QStringLiteral("Wedding.Folvane"));
    writer = [](FolvaneProject&, const QString&) { return SaveResult::Saved; };
    album->SpreadSynchIndex = 1; // keeps the sheet up while it is tried
    sheet = std::make_unique<windowSaving>(target, nullptr);
    sheet->saveOnShown = true;
    sheet->show();
    sheet->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([this] { return steps.contains("save"); }, Patience::kMs));
    for (int i = 0; i < 3; ++i) {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(sheet.get(), &activate);
    }
    sheet->SaveProjectShared();
    QTest::keyClick(sheet.get(), Qt::Key_Escape);
    sheet->close();
    sheet->reject();
    QTest::qWait(300);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(steps.count("save"), 1);
    album->SpreadSynchIndex = -1;
    EXPECT_TRUE(QTest::qWaitFor([this] { return !sheet->isVisible(); }, Patience::kMs));
}

TEST_F(SaveSheet, SaveAsShowsItAsANoticeThatOnlyItsCommandCloses)
{
    sheet = std::make_unique<windowSaving>(target, nullptr);
    sheet->show();
    sheet->activateWindow();
    QTest::qWait(500);
    EXPECT_TRUE(steps.isEmpty());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->Label1()->text(), "Saving...");
    sheet->closeByCode();
    EXPECT_FALSE(sheet->isVisible());
}

} // namespace

#include "mainwindow/WindowMain.h"

namespace {

TEST(SaveSheetOverTheMainWindow, WritesTheOpenAlbumAndTellsItWasSaved)
{
    QTemporaryDir dir;
    ScriptedAnswers answers;
    WindowMain window(nullptr);
    EXPECT_EQ(windowSaving::saveShared(&window), SaveResult::Cancelled);
    EXPECT_EQ(answers.askedTexts(), QStringList{kNothingToSave});

    window.currentProject = std::make_shared<FolvaneProject>();
    window.currentProject->Name = QStringLiteral("Harbour");
    window.currentProject->vqp = QDir(dir.path()).filePath(QStringLiteral("Harbour.Folvane"));
    EXPECT_EQ(windowSaving::saveShared(&window), SaveResult::Saved);
    EXPECT_TRUE(QFile::exists(window.currentProject->vqp));
    EXPECT_TRUE(window.windowTitle().endsWith(QLatin1String(" - Harbour"))) << "the title names the saved album";
}

} // namespace
