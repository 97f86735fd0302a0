#include "app/FileProbes.h"
#include "app/StoreFileWrite.h"
#include "support/ScriptedAnswers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Globals;

namespace {
void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(FileProbesTest, ReadabilityTellsTheFileNameOnlyWhenAsked)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("a.Folvane"));
    ScriptedAnswers answers;
    EXPECT_FALSE(isFileReadable(QString(), true));
    EXPECT_TRUE(isFileReadable(dir.filePath("a.Folvane"), true));
    EXPECT_FALSE(isFileReadable(dir.filePath("gone.Folvane"), false));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(isFileReadable(dir.filePath("gone.Folvane"), true));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Error: Cannot open file gone.Folvane"});
}

TEST(FileProbesTest, WritabilityProbesTheParentAndLeavesNothingBehind)
{
    QTemporaryDir dir;
    ScriptedAnswers answers;
    const QString folder = dir.filePath("Wedding Zeeled!");
    EXPECT_TRUE(isFileWritable(folder, true));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());

    // A file of the probe's name belongs to the user and survives.
    writeFile(dir.filePath(".Wedding Zeeled!"), "mine");
    EXPECT_TRUE(isFileWritable(folder, false));
    QFile mine(dir.filePath(".Wedding Zeeled!"));
    ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
    EXPECT_EQ(mine.readAll(), "mine");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(), 1);

    EXPECT_FALSE(isFileWritable("/", true)); // no parent folder
    EXPECT_FALSE(isFileWritable(QString(), true));
    EXPECT_TRUE(answers.asked().isEmpty());
}

// The message names the item and the cause its folder has, never a
// permission it does not lack.
TEST(FileProbesTest, UnwritableParentAnswersFalseAndNamesTheItemAndItsCause)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"));
    const struct {
        const char* item;
        QString cause;
    } cases[] = {
        // A path below a regular file can never be written, also not by root.
        {"plain/Output", dir.filePath("plain") + " is a file, not a folder"},
        {"gone/Output", "its folder " + dir.filePath("gone") + " is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const QString item = dir.filePath(c.item);
        ScriptedAnswers answers;
        EXPECT_FALSE(isFileWritable(item, false));
        EXPECT_TRUE(answers.asked().isEmpty());
        EXPECT_FALSE(isFileWritable(item, true));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Error: Cannot save in " + item + ": " + c.cause + ". Save to a different folder."});
    }
}

TEST(FileProbesTest, DeleteEntireFolderRemovesTreesAndLinksNotTargets)
{
    QTemporaryDir dir;
    EXPECT_EQ(DeleteEntireFolder(dir.filePath("missing"), false), 0);
    EXPECT_EQ(DeleteEntireFolder(QString(), false), 0);

    const QString root = dir.filePath("__MACOSX");
    writeFile(root + "/a.txt");
    writeFile(root + "/.hidden");
    writeFile(root + "/sub/b.txt");
    writeFile(root + "/sub/deeper/c.txt");
    writeFile(dir.filePath("keep/target.txt"));
    ASSERT_TRUE(QFile::link(dir.filePath("keep"), root + "/linkToKeep"));

    EXPECT_EQ(DeleteEntireFolder(root, false), 0);
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("keep/target.txt")));
}

TEST(FileProbesTest, DeleteEntireFolderStopsOrGoesOnAfterAFailure)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may delete from read-only folders";
    QTemporaryDir dir;
    const QString root = dir.filePath("tree");
    writeFile(root + "/a.txt");
    writeFile(root + "/locked/x.txt");
    writeFile(root + "/open/y.txt");
    QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::ExeOwner);

    EXPECT_EQ(DeleteEntireFolder(root, false), EACCES);
    EXPECT_TRUE(QFileInfo::exists(root + "/open/y.txt")); // the run stopped at "locked"

    EXPECT_EQ(DeleteEntireFolder(root, true), EACCES);
    EXPECT_FALSE(QFileInfo::exists(root + "/open"));
    EXPECT_TRUE(QFileInfo::exists(root + "/locked/x.txt"));
    EXPECT_TRUE(QFileInfo::exists(root));
    QFile::setPermissions(root + "/locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

namespace {
void makeOld(const QString& path)
{
    const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
}
} // namespace

TEST(FileProbesTest, RegularFilesOnlyAreOpenedAndTheRefusalSaysWhy)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("store.txt"), "content");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.txt")).constData(), 0600), 0);
    struct Case {
        QString path;
        bool opens;
        QString problem;
    } cases[] = {
        {dir.filePath("store.txt"), true, QString()},
        {dir.filePath("pipe.txt"), false, QStringLiteral("it is not a regular file")},
        {dir.path(), false, QStringLiteral("it is not a regular file")},
        {dir.filePath("missing.txt"), false, QStringLiteral("No such file or directory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QFile file;
        QString problem;
        EXPECT_EQ(openRegularFile(file, c.path, &problem), c.opens);
        EXPECT_EQ(problem, c.problem);
        if (c.opens) {
            EXPECT_EQ(file.readAll(), "content");
        }
    }
}

// Only the program's own save leftovers of the named file go, and only once
// they are old enough that no save can still be writing them. Names a
// person gives a copy ("preferences.txt.backup", "preferences.txt.2024v1")
// are never taken, whatever their age.
TEST(FileProbesTest, StaleSaveFilesOfTheNamedFileAreRemoved)
{
    QTemporaryDir dir;
    const QString store = dir.filePath("preferences.txt");
    writeFile(store, "records");
    const QString own = StoreFileWrite::temporaryPrefix("preferences.txt");
    const QStringList stale = {own + "Ab3dE9", own + "zzzzzz"};
    const QStringList kept = {own + "Ab3dE",
                              own + "Ab-dE9",
                              own + "Ab3dE9x",
                              StoreFileWrite::temporaryPrefix("suppliers.txt") + "Ab3dE9",
                              own + "fresh1",
                              "preferences.txt",
                              "preferences.txt.backup",
                              "preferences.txt.2024v1",
                              "preferences.txt.Ab3dE9"};
    for (const QString& name : stale + kept)
        writeFile(dir.filePath(name));
    for (const QString& name : stale + kept)
        if (name != own + "fresh1")
            makeOld(dir.filePath(name));
    QDir().mkpath(dir.filePath(own + "Folder"));
    ASSERT_TRUE(QFile::link(dir.filePath("preferences.txt.backup"), dir.filePath(own + "LinkAA")));

    EXPECT_EQ(removeStaleSaveFiles(store), 2);
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    QStringList expected = kept + QStringList{own + "Folder", own + "LinkAA"};
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
    EXPECT_EQ(removeStaleSaveFiles(QString()), 0);
}
