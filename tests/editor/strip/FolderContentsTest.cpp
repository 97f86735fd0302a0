#include "editor/ccZeel.h"
#include "editor/strip/FolderContents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}
} // namespace

TEST(DeleteFolderContents, DeletesTheFilesAndLeavesSubfolders)
{
    QTemporaryDir dir;
    for (const char* name : {"a.jpg", "b.jpg", ".hidden"})
        touch(dir.filePath(name));
    QDir().mkpath(dir.filePath("sub"));
    touch(dir.filePath("sub/inner.jpg"));
    ASSERT_TRUE(QFile::link(dir.filePath("sub"), dir.filePath("link-to-sub")));

    EXPECT_EQ(ccZeel::DeleteFolderContents(dir.path(), false), 0);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"sub"});
    EXPECT_TRUE(QFile::exists(dir.filePath("sub/inner.jpg")));
}

TEST(DeleteFolderContents, AMissingFolderOrNoFolderIsNothingToDo)
{
    QTemporaryDir dir;
    EXPECT_EQ(ccZeel::DeleteFolderContents(dir.filePath("not there"), false), 0);
    EXPECT_EQ(ccZeel::DeleteFolderContents(QString(), true), 0);
}

TEST(DeleteFolderContents, AFailedDeletionStopsOrIsRememberedWhileGoingOn)
{
    for (const bool goOn : {false, true}) {
        QTemporaryDir dir;
        for (const char* name : {"1.jpg", "2.jpg", "3.jpg"})
            touch(dir.filePath(name));
        // The second file cannot be deleted.
        const auto remover = [](const QString& path) {
            return path.endsWith("2.jpg") ? EACCES : FolderContents::unlinkFile(path);
        };
        EXPECT_EQ(FolderContents::deleteFiles(dir.path(), goOn, remover), EACCES);
        EXPECT_FALSE(QFile::exists(dir.filePath("1.jpg")));
        EXPECT_TRUE(QFile::exists(dir.filePath("2.jpg")));
        EXPECT_EQ(QFile::exists(dir.filePath("3.jpg")), !goOn);
    }
}
