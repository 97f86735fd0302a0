#include "app/FileProbes.h"
#include "support/ScriptedAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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

TEST(FileProbesTest, UnwritableParentAnswersFalseAndNamesTheItem)
{
    QTemporaryDir dir;
    writeFile(dir.filePath("plain"));
    // A path below a regular file can never be written, also not by root.
    const QString item = dir.filePath("plain/Output");
    ScriptedAnswers answers;
    EXPECT_FALSE(isFileWritable(item, false));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(isFileWritable(item, true));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Error: Cannot save in " + item + " directory. Check the access permissions or save to a different directory."});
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
