#include "app/AutosaveCopy.h"
#include "app/Exceptions.h"
#include "support/ScriptedAnswers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
void writeFile(const QString& path, const QByteArray& bytes = "<root/>")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An album whose copy's save writes what the copy records, as the real
// save does: the album keeps its name and its proofing link.
class FakeAlbum : public AutosaveAlbum {
public:
    QString m_name, m_file, m_periodic, m_parent, m_link = "proof-17";
    bool m_openedAsAutoSave = false, m_saved = false;
    enum class Fail { None, Reported, Io, Other } fail = Fail::None;
    QStringList writes;
    QList<Autosave::CopyRecord> records;

    QString name() const override { return m_name; }
    void setName(const QString& n) override { m_name = n; }
    QString projectFile() const override { return m_file; }
    void setProjectFile(const QString& p) override { m_file = p; }
    bool openedAsAutoSave() const override { return m_openedAsAutoSave; }
    QString autoSavedParentFilePath() const override { return m_parent; }
    QString autoSavedPeriodicFilePath() const override { return m_periodic; }
    void setAutoSavedPeriodicFilePath(const QString& p) override { m_periodic = p; }
    QString proofingLink() const override { return m_link; }
    void setProofingLink(const QString& l) override { m_link = l; }
    bool savedFlag() const override { return m_saved; }
    void setSavedFlag(bool s) override { m_saved = s; }
    bool saveCopy(const Autosave::CopyRecord& record) override
    {
        if (fail == Fail::Io)
            throw IOException("disk full");
        if (fail == Fail::Other)
            throw InvalidArgumentException("bad album");
        if (fail == Fail::Reported)
            return false;
        writeFile(m_file, recordXml(record));
        writes << m_file;
        records << record;
        m_saved = true;
        return true;
    }

    static QByteArray recordXml(const Autosave::CopyRecord& record)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><album width=\"100\" autosaveOf=\""
               + record.of.toHtmlEscaped().toUtf8() + "\" autosaveName=\"" + record.name.toHtmlEscaped().toUtf8()
               + "\"/></root>";
    }
};
} // namespace

TEST(AutosaveCopyTest, CopyNamesAndPlaces)
{
    EXPECT_EQ(Autosave::copyFileName(""), "My New Album autosave.Folvane");
    EXPECT_EQ(Autosave::copyPath("Wedding", "", "/home/u/Desktop"), "/home/u/Desktop/Wedding autosave.Folvane");
    EXPECT_EQ(Autosave::copyPath("", "", "/home/u/Desktop"), "/home/u/Desktop/My New Album autosave.Folvane");
    EXPECT_EQ(Autosave::copyPath("Wedding", "/albums/Wedding.Folvane", "/home/u/Desktop"), "/albums/Wedding autosave.Folvane");
}

TEST(AutosaveCopyTest, WritingACopyLeavesTheAlbumAsItWas)
{
    QTemporaryDir dir;
    FakeAlbum album;
    album.m_name = "Wedding";
    album.m_file = dir.filePath("Wedding.Folvane");
    writeFile(album.m_file);
    album.m_saved = false;

    Autosave::writeCopy(&album, true, dir.filePath("Desktop"));
    const QString copy = dir.filePath("Wedding autosave.Folvane");
    EXPECT_EQ(album.writes, QStringList{copy});
    EXPECT_EQ(album.m_name, "Wedding");
    EXPECT_EQ(album.m_file, dir.filePath("Wedding.Folvane"));
    EXPECT_FALSE(album.m_saved);
    EXPECT_EQ(album.m_link, "proof-17");
    EXPECT_EQ(album.m_periodic, copy);
}

TEST(AutosaveCopyTest, UnnamedUnsavedAlbumGoesToTheDesktopAndKeepsItsProofingLink)
{
    QTemporaryDir dir;
    FakeAlbum album;
    Autosave::writeCopy(&album, true, dir.filePath("Desktop"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Desktop/My New Album autosave.Folvane")));
    EXPECT_EQ(album.m_name, "");
    EXPECT_EQ(album.m_file, "");
    EXPECT_EQ(album.m_link, "proof-17");
}

TEST(AutosaveCopyTest, FailingSavesStillPutTheAlbumBack)
{
    QTemporaryDir dir;
    for (auto fail : {FakeAlbum::Fail::Reported, FakeAlbum::Fail::Io, FakeAlbum::Fail::Other}) {
        FakeAlbum album;
        album.m_name = "Wedding";
        album.m_file = dir.filePath("Wedding.Folvane");
        album.m_saved = true;
        album.fail = fail;
        if (fail == FakeAlbum::Fail::Other)
            EXPECT_THROW(Autosave::writeCopy(&album, true, dir.path()), InvalidArgumentException);
        else
            EXPECT_NO_THROW(Autosave::writeCopy(&album, true, dir.path()));
        EXPECT_EQ(album.m_name, "Wedding");
        EXPECT_EQ(album.m_file, dir.filePath("Wedding.Folvane"));
        EXPECT_TRUE(album.m_saved);
        EXPECT_EQ(album.m_link, "proof-17");
        EXPECT_EQ(album.m_periodic, ""); // nothing was written
    }
}

TEST(AutosaveCopyTest, AlbumOpenedFromACopyGetsNoCopy)
{
    QTemporaryDir dir;
    FakeAlbum album;
    album.m_name = "Wedding";
    album.m_openedAsAutoSave = true;
    Autosave::writeCopy(&album, true, dir.path());
    EXPECT_TRUE(album.writes.isEmpty());
}

TEST(AutosaveCopyTest, WithoutKeepingTheAlbumStaysOnTheCopy)
{
    QTemporaryDir dir;
    FakeAlbum album;
    album.m_name = "Wedding";
    Autosave::writeCopy(&album, false, dir.path());
    EXPECT_EQ(album.m_name, "Wedding");
    EXPECT_EQ(album.m_file, dir.filePath("Wedding autosave.Folvane"));
}

TEST(AutosaveCopyTest, DeletingTheCopy)
{
    QTemporaryDir dir;
    FakeAlbum unsaved;
    Autosave::writeCopy(&unsaved, true, dir.path());
    const QString desktopCopy = dir.filePath("My New Album autosave.Folvane");
    ASSERT_TRUE(QFileInfo::exists(desktopCopy));
    Autosave::deleteCopy(&unsaved, false);
    EXPECT_TRUE(QFileInfo::exists(desktopCopy)); // never saved: only "Don't Save" removes it
    Autosave::deleteCopy(&unsaved, true);
    EXPECT_FALSE(QFileInfo::exists(desktopCopy));

    FakeAlbum saved;
    saved.m_name = "Wedding";
    saved.m_file = dir.filePath("Wedding.Folvane");
    writeFile(saved.m_file);
    Autosave::writeCopy(&saved, true, dir.path());
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Wedding autosave.Folvane")));
    Autosave::deleteCopy(&saved, false);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Wedding autosave.Folvane")));
    EXPECT_TRUE(QFileInfo::exists(saved.m_file));
}

TEST(AutosaveCopyTest, TheAlbumsOwnFileIsNeverDeletedButItsSavedNameIsMade)
{
    QTemporaryDir dir;
    FakeAlbum album;
    album.m_file = dir.filePath("Trip autosave.Folvane");
    writeFile(album.m_file, "copy content");
    album.m_periodic = album.m_file;
    Autosave::deleteCopy(&album, true);
    EXPECT_TRUE(QFileInfo::exists(album.m_file));
    EXPECT_EQ(readFile(dir.filePath("Trip.Folvane")), "copy content");
}

TEST(AutosaveCopyTest, CheckForAutoSaveOffersTheCopy)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("Wedding.FOLVANE");
    writeFile(project);
    ScriptedAnswers answers;

    EXPECT_EQ(Globals::CheckForAutoSave(project, true), project); // no copy: no question
    EXPECT_EQ(Globals::CheckForAutoSave(dir.filePath("notes.txt"), true), dir.filePath("notes.txt"));
    EXPECT_TRUE(answers.asked().isEmpty());

    const QString copy = dir.filePath("Wedding autosave.Folvane");
    writeFile(copy);
    EXPECT_EQ(Globals::CheckForAutoSave(project, false), copy);
    EXPECT_TRUE(answers.asked().isEmpty());

    answers.pushYes();
    EXPECT_EQ(Globals::CheckForAutoSave(project, true), copy);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(answers.asked()[0].kind, Question::Kind::YesNo);
    EXPECT_EQ(answers.askedTexts()[0],
              "We found an unsaved version of this project.  Would you like to open It?\n"
              "Clicking No will delete the unsaved version and Open the previously saved project.");
    EXPECT_TRUE(QFileInfo::exists(copy));

    answers.pushNo();
    EXPECT_EQ(Globals::CheckForAutoSave(project, true), project);
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(AutosaveCopyTest, AnOfferTakenDownUnansweredOpensNothingAndKeepsTheCopy)
{
    // The program ends while the offer would be asked (a quit takes its box
    // down the same way): No was never said, so nothing is deleted.
    QTemporaryDir dir;
    const QString project = dir.filePath("Wedding.Folvane");
    const QString copy = dir.filePath("Wedding autosave.Folvane");
    writeFile(project);
    writeFile(copy);
    ScriptedAnswers answers;
    Answers::setProgramEnding(true);
    const QString opened = Globals::CheckForAutoSave(project, true);
    Answers::setProgramEnding(false);
    EXPECT_TRUE(opened.isEmpty()) << opened.toStdString();
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// No removes only the copies found before the question: a file put in a
// copy's place while the question was up, or the album's folder swapped
// for a link to another folder holding a file of that name, stays.
TEST(AutosaveCopyTest, NoRemovesOnlyTheCopyFoundBeforeTheQuestion)
{
    for (const bool swapFolder : {false, true}) {
        SCOPED_TRACE(swapFolder ? "the folder swapped for a link" : "the copy replaced");
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("album"));
        QDir().mkpath(dir.filePath("elsewhere"));
        const QString project = dir.filePath("album/Wedding.Folvane");
        const QString copy = dir.filePath("album/Wedding autosave.Folvane");
        const QString elsewhere = dir.filePath("elsewhere/Wedding autosave.Folvane");
        writeFile(project);
        writeFile(copy, "the copy");
        writeFile(elsewhere, "another's file");
        ScriptedAnswers answers;
        answers.onAsked = [&](const Question&) {
            if (swapFolder) {
                ASSERT_TRUE(QFile::rename(dir.filePath("album"), dir.filePath("album moved")));
                ASSERT_TRUE(QFile::link(dir.filePath("elsewhere"), dir.filePath("album")));
            } else {
                ASSERT_TRUE(QFile::remove(copy));
                writeFile(copy, "a person's file");
            }
        };
        answers.pushNo();
        EXPECT_EQ(Globals::CheckForAutoSave(project, true), project);
        ASSERT_EQ(answers.asked().size(), 1);
        EXPECT_EQ(readFile(elsewhere), "another's file");
        if (swapFolder)
            EXPECT_EQ(readFile(dir.filePath("album moved/Wedding autosave.Folvane")), "the copy");
        else
            EXPECT_EQ(readFile(copy), "a person's file");
    }
}

TEST(AutosaveCopyTest, AfterACrashUnsavedWorkGoesToTheCopyAndNeverToTheProjectFile)
{
    QTemporaryDir dir;
    const QString project = dir.filePath("Wedding.Folvane");
    const QString copy = dir.filePath("Wedding autosave.Folvane");
    const QString desktop = dir.filePath("Desktop");
    const struct {
        const char* what;
        bool saved, fromCopy, hasFile;
        FakeAlbum::Fail fail;
        QString expectedCopy; // empty: none written
    } cases[] = {
        {"unsaved changes", false, false, true, FakeAlbum::Fail::None, copy},
        {"never saved", false, false, false, FakeAlbum::Fail::None, desktop + "/Wedding autosave.Folvane"},
        {"opened from its copy: the copy is brought up to date", false, true, true, FakeAlbum::Fail::None, copy},
        {"nothing unsaved", true, false, true, FakeAlbum::Fail::None, ""},
        {"the save throws", false, false, true, FakeAlbum::Fail::Other, ""},
        {"the save fails", false, false, true, FakeAlbum::Fail::Io, ""},
    };
    for (const auto& c : cases) {
        QFile::remove(copy);
        QDir(desktop).removeRecursively();
        writeFile(project, "saved project");
        FakeAlbum album;
        album.m_name = "Wedding";
        album.m_saved = c.saved;
        album.m_openedAsAutoSave = c.fromCopy;
        album.m_file = !c.hasFile ? QString() : c.fromCopy ? copy : project;
        album.fail = c.fail;

        bool written = false;
        EXPECT_NO_THROW(written = Autosave::writeCopyAfterCrash(&album, desktop)) << c.what;
        EXPECT_EQ(written, !c.expectedCopy.isEmpty()) << c.what;
        EXPECT_EQ(album.writes, c.expectedCopy.isEmpty() ? QStringList() : QStringList{c.expectedCopy}) << c.what;
        EXPECT_EQ(readFile(project), "saved project") << c.what;
    }
}

// Albums never saved each keep a desktop copy of their own: a copy a crash
// left behind, another album's and another program's are neither written
// over nor deleted, and each is still found as a desktop copy.
TEST(AutosaveCopyTest, EveryAlbumNeverSavedKeepsACopyOfItsOwn)
{
    QTemporaryDir dir;
    const QString desktop = dir.filePath("Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString crashed = desktop + "/New Project autosave.Folvane";
    writeFile(crashed, "the album of the crash");
    FakeAlbum first, second;
    first.m_name = second.m_name = "New Project";

    Autosave::writeCopy(&first, true, desktop);
    Autosave::writeCopy(&second, true, desktop);
    Autosave::writeCopy(&first, true, desktop);
    const QString firstCopy = desktop + "/New Project 2 autosave.Folvane";
    const QString secondCopy = desktop + "/New Project 3 autosave.Folvane";
    EXPECT_EQ(readFile(crashed), "the album of the crash");
    EXPECT_EQ(first.m_periodic, firstCopy);
    EXPECT_EQ(second.m_periodic, secondCopy);
    EXPECT_EQ(first.writes, QStringList({firstCopy, firstCopy}));
    EXPECT_EQ(second.writes, QStringList{secondCopy});
    EXPECT_EQ(first.m_name, "New Project");
    EXPECT_TRUE(first.m_file.isEmpty());
    for (const QString& copy : {crashed, firstCopy, secondCopy})
        EXPECT_EQ(Globals::CheckForAutoSave(copy, false), copy) << "a desktop copy of its own";

    // "Don't Save" of one removes its copy alone.
    Autosave::deleteCopy(&first, true);
    EXPECT_FALSE(QFileInfo::exists(firstCopy));
    EXPECT_TRUE(QFileInfo::exists(secondCopy));
    EXPECT_TRUE(QFileInfo::exists(crashed));

    // A copy that changed since this program wrote it is another's: it is
    // not deleted, and the album's next copy takes a free name.
    QFile::remove(secondCopy);
    writeFile(secondCopy, "another program's album");
    Autosave::deleteCopy(&second, true);
    EXPECT_EQ(readFile(secondCopy), "another program's album");
    Autosave::writeCopy(&second, true, desktop);
    EXPECT_EQ(second.m_periodic, firstCopy);
    EXPECT_EQ(readFile(secondCopy), "another program's album");
}

// A copy this run did not write is neither written over nor removed,
// whether the album that meets it was saved or never saved: a crash copy of
// a never-saved "Jones" on the desktop outlives a new "Jones" saved beside
// it and its "Don't Save", and a file that came where a removed copy was
// stays too. With every name taken, no copy is written at all.
TEST(AutosaveCopyTest, NoCopyReplacesOrRemovesACopyItDidNotWrite)
{
    QTemporaryDir dir;
    const QString desktop = dir.filePath("Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString crashed = desktop + "/Jones autosave.Folvane";
    writeFile(crashed, "the never-saved Jones of the crash");

    FakeAlbum saved;
    saved.m_name = "Jones";
    saved.m_file = desktop + "/Jones.Folvane";
    writeFile(saved.m_file, "Jones saved");
    Autosave::writeCopy(&saved, true, desktop);
    const QString own = desktop + "/Jones 2 autosave.Folvane";
    EXPECT_EQ(saved.writes, QStringList{own});
    EXPECT_EQ(saved.m_periodic, own);
    EXPECT_EQ(saved.m_file, desktop + "/Jones.Folvane");
    Autosave::writeCopy(&saved, true, desktop);
    EXPECT_EQ(saved.writes, QStringList({own, own})) << "its own copy is brought up to date";
    Autosave::deleteCopy(&saved, true); // "Don't Save"
    EXPECT_FALSE(QFileInfo::exists(own));
    EXPECT_EQ(readFile(crashed), "the never-saved Jones of the crash");
    EXPECT_EQ(readFile(saved.m_file), "Jones saved");

    // Another file where the removed copy was is not this run's.
    writeFile(own, "another program's");
    Autosave::deleteCopy(&saved, true);
    EXPECT_EQ(readFile(own), "another program's");

    // The copy an album was read from is its own once the album is saved.
    FakeAlbum fromCopy;
    fromCopy.m_name = "Jones";
    fromCopy.m_file = saved.m_file;
    fromCopy.m_periodic = crashed;
    Autosave::deleteCopy(&fromCopy, false);
    EXPECT_TRUE(QFileInfo::exists(crashed)) << "not adopted: another album's";
    Autosave::adoptCopy(crashed);
    Autosave::deleteCopy(&fromCopy, false);
    EXPECT_FALSE(QFileInfo::exists(crashed));

    // Every name of the album's copies taken: nothing is written over.
    QDir(desktop).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(desktop));
    for (int number = 1; number <= 999; ++number)
        writeFile(Autosave::numberedCopyPath("Full", number, desktop), "kept");
    FakeAlbum full;
    full.m_name = "Full";
    ScriptedAnswers answers;
    Autosave::writeCopy(&full, true, desktop);
    EXPECT_TRUE(full.writes.isEmpty());
    EXPECT_EQ(full.m_periodic, "");
    EXPECT_EQ(readFile(Autosave::copyPath("Full", "", desktop)), "kept");
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files).size(), 999);
    // Said once, naming the folder; the next try and the crash path add nothing.
    Autosave::writeCopy(&full, true, desktop);
    full.m_saved = false;
    EXPECT_FALSE(Autosave::writeCopyAfterCrash(&full, desktop));
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join(" | ").toStdString();
    const QString told = answers.askedTexts().first();
    EXPECT_TRUE(told.contains(QDir::toNativeSeparators(desktop)) && told.contains("\"Full autosave.Folvane\"")
                && told.contains("\"Full 999 autosave.Folvane\""))
        << told.toStdString();
}

// One answer settles an album's copies: No removes the copy offered and
// every other whose record names the album, and the question says how many;
// copies of other albums, a link in a copy's place and what it leads to
// stay. An earlier version's copy, known by its name alone, goes only when
// it is the one offered. Yes removes nothing.
TEST(AutosaveCopyTest, OneAnswerSettlesTheCopiesOfTheAlbum)
{
    using Autosave::CopyRecord;
    const CopyRecord ownRecord{"Wedding.Folvane", "Wedding"};
    const struct {
        const char* what;
        QList<QPair<QString, std::optional<CopyRecord>>> copies; // oldest first; none: an earlier version's
        bool yes;
        QStringList left; // what stays of them
        int counted;      // the number the question names (1: the single form)
    } cases[] = {
        {"three of its own",
         {{"Wedding autosave.Folvane", ownRecord}, {"Wedding 2 autosave.Folvane", ownRecord},
          {"Wedding 3 autosave.Folvane", ownRecord}, {"Wedding 4 autosave.Folvane", CopyRecord{"", "Wedding"}},
          {"Wedding 5 autosave.Folvane", std::nullopt}},
         false, {"Wedding 4 autosave.Folvane", "Wedding 5 autosave.Folvane"}, 3},
        {"Yes keeps them all",
         {{"Wedding autosave.Folvane", ownRecord}, {"Wedding 2 autosave.Folvane", ownRecord}},
         true, {"Wedding autosave.Folvane", "Wedding 2 autosave.Folvane"}, 2},
        {"an earlier version's copy beneath one of its own",
         {{"Wedding autosave.Folvane", std::nullopt}, {"Wedding 2 autosave.Folvane", ownRecord}},
         false, {"Wedding autosave.Folvane"}, 1},
        {"an earlier version's copy offered",
         {{"Wedding 2 autosave.Folvane", ownRecord}, {"Wedding autosave.Folvane", std::nullopt}},
         false, {}, 2},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString project = dir.filePath("Wedding.Folvane");
        writeFile(project);
        qint64 age = 100;
        for (const auto& [name, record] : c.copies) {
            const QString copy = dir.filePath(name);
            writeFile(copy, record ? FakeAlbum::recordXml(*record) : QByteArray("<root><album/></root>"));
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
            age -= 10;
        }
        // A link where a copy would be, to a copy of the album elsewhere.
        ASSERT_TRUE(QDir().mkpath(dir.filePath("elsewhere")));
        const QString target = dir.filePath("elsewhere/Wedding autosave.Folvane");
        writeFile(target, FakeAlbum::recordXml(CopyRecord{"Wedding.Folvane", "Wedding"}));
        ASSERT_TRUE(QFile::link(target, dir.filePath("Wedding 6 autosave.Folvane")));

        ScriptedAnswers answers;
        c.yes ? answers.pushYes() : answers.pushNo();
        const QString opened = Globals::CheckForAutoSave(project, true);
        EXPECT_EQ(opened, c.yes ? dir.filePath(c.copies.last().first) : project) << c.what;
        ASSERT_EQ(answers.askedTexts().size(), 1) << c.what;
        const QString asked = answers.askedTexts().first();
        if (c.counted == 1)
            EXPECT_TRUE(asked.startsWith("We found an unsaved version of this project.")) << asked.toStdString();
        else
            EXPECT_TRUE(asked.contains(QStringLiteral("We found %1 unsaved versions").arg(c.counted))
                        && asked.contains(QStringLiteral("delete all %1 unsaved versions").arg(c.counted)))
                << c.what << ": " << asked.toStdString();
        QStringList left;
        for (const auto& [name, record] : c.copies)
            if (QFileInfo::exists(dir.filePath(name)))
                left << name;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_TRUE(QFileInfo(dir.filePath("Wedding 6 autosave.Folvane")).isSymLink()) << c.what;
        EXPECT_TRUE(QFileInfo::exists(target)) << c.what;
        EXPECT_TRUE(QFileInfo::exists(project)) << c.what;
    }
}

// Each copy records what it is a copy of: opening a project file offers the
// newest copy beside it that stands for that file, under the album's own
// name or a numbered one, and never a copy of another album of that name
// (one never saved, one saved under another file name), whatever its name.
// A copy an earlier version wrote, without a record, is found by name alone.
TEST(AutosaveCopyTest, AProjectFileIsOfferedOnlyTheCopiesThatStandForIt)
{
    using Autosave::CopyRecord;
    const struct {
        const char* what;
        QList<QPair<QString, std::optional<CopyRecord>>> copies; // name, record (none: an earlier version's)
        QString offered;                                         // empty: none
    } cases[] = {
        {"its own copy", {{"Jones autosave.Folvane", CopyRecord{"Jones.Folvane", "Jones"}}}, "Jones autosave.Folvane"},
        {"an earlier version's copy", {{"Jones autosave.Folvane", std::nullopt}}, "Jones autosave.Folvane"},
        {"a never-saved Jones's copy", {{"Jones autosave.Folvane", CopyRecord{"", "Jones"}}}, ""},
        {"another file's copy", {{"Jones autosave.Folvane", CopyRecord{"Jones 1999.Folvane", "Jones"}}}, ""},
        {"a record naming a path", {{"Jones autosave.Folvane", CopyRecord{"../Jones.Folvane", "Jones"}}}, ""},
        {"its own copy under a numbered name",
         {{"Jones autosave.Folvane", CopyRecord{"", "Jones"}}, {"Jones 2 autosave.Folvane", CopyRecord{"Jones.Folvane", "Jones"}}},
         "Jones 2 autosave.Folvane"},
        {"a numbered name alone says nothing", {{"Jones 3 autosave.Folvane", std::nullopt}}, ""},
        {"the newest of its copies",
         {{"Jones 2 autosave.Folvane", CopyRecord{"Jones.Folvane", "Jones"}}, {"Jones 7 autosave.Folvane", CopyRecord{"Jones.Folvane", "Jones"}}},
         "Jones 7 autosave.Folvane"},
        {"the copy of an album named \"Jones 2\"", {{"Jones 2 autosave.Folvane", CopyRecord{"Jones 2.Folvane", "Jones 2"}}}, ""},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString project = dir.filePath("Jones.Folvane");
        writeFile(project);
        qint64 age = 100;
        for (const auto& [name, record] : c.copies) {
            const QString copy = dir.filePath(name);
            writeFile(copy, record ? FakeAlbum::recordXml(*record) : QByteArray("<root><album/></root>"));
            // Written in the order listed, each newer than the one before.
            QFile file(copy);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
            age -= 10;
        }
        ScriptedAnswers answers;
        EXPECT_EQ(Globals::CheckForAutoSave(project, false), c.offered.isEmpty() ? project : dir.filePath(c.offered))
            << c.what;
        EXPECT_TRUE(answers.asked().isEmpty()) << c.what;
        for (const auto& [name, record] : c.copies)
            EXPECT_EQ(Autosave::recordOf(dir.filePath(name)), record ? std::optional(Autosave::checkedRecord(record->of, record->name)) : std::nullopt) << c.what;
    }
    EXPECT_EQ(Autosave::savedFileOf("/a/Jones autosave.Folvane", std::nullopt), "/a/Jones.Folvane");
    EXPECT_EQ(Autosave::savedFileOf("/a/Jones 2 autosave.Folvane", CopyRecord{"Jones.Folvane", "Jones"}), "/a/Jones.Folvane");
    EXPECT_EQ(Autosave::savedFileOf("/a/Jones autosave.Folvane", CopyRecord{"", "Jones"}), "");
    EXPECT_EQ(Autosave::savedFileOf("/a/Jones autosave.Folvane", Autosave::checkedRecord("/etc/Jones.Folvane", "Jones")), "");
}

// The copy records its album: the saved album's file beside it, an album
// never saved as none, an album read from its copy as the file that copy
// stood for.
TEST(AutosaveCopyTest, EveryCopyRecordsItsAlbum)
{
    QTemporaryDir dir;
    FakeAlbum saved;
    saved.m_name = "Wedding";
    saved.m_file = dir.filePath("Wedding.Folvane");
    writeFile(saved.m_file);
    Autosave::writeCopy(&saved, true, dir.filePath("Desktop"));
    FakeAlbum neverSaved;
    neverSaved.m_name = "Wedding";
    Autosave::writeCopy(&neverSaved, true, dir.filePath("Desktop"));
    FakeAlbum fromCopy;
    fromCopy.m_name = "Wedding";
    fromCopy.m_openedAsAutoSave = true;
    fromCopy.m_file = dir.filePath("Wedding autosave.Folvane");
    fromCopy.m_parent = saved.m_file;
    ASSERT_TRUE(Autosave::writeCopyAfterCrash(&fromCopy, dir.filePath("Desktop")));

    EXPECT_EQ(saved.records, QList<Autosave::CopyRecord>{(Autosave::CopyRecord{"Wedding.Folvane", "Wedding"})});
    EXPECT_EQ(neverSaved.records, QList<Autosave::CopyRecord>{(Autosave::CopyRecord{"", "Wedding"})});
    EXPECT_EQ(fromCopy.records, QList<Autosave::CopyRecord>{(Autosave::CopyRecord{"Wedding.Folvane", "Wedding"})});
    EXPECT_EQ(Globals::CheckForAutoSave(saved.m_file, false), fromCopy.m_file);
}
