// The program's own passing work folder in the temporary folder: made again,
// under a name of its own, when a cleaner removed it; what stands at its old
// name since (a link to another's folder) is neither written into nor
// removed, and it goes with its owner only while it is the folder made.
#include "app/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(WorkFolderTest, AFolderGoneIsMadeAnewAndOnlyTheFolderMadeIsRemoved)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray tempBefore = qgetenv("TMPDIR");
    const auto putBack = qScopeGuard([&] { qputenv("TMPDIR", tempBefore); });
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString theirs = temp.filePath("theirs");
    ASSERT_TRUE(QDir().mkpath(theirs));
    QFile kept(theirs + "/kept.txt");
    ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
    kept.close();

    QString first, second;
    {
        WorkFolder folder(QStringLiteral("folvane-test-"));
        first = folder.path();
        ASSERT_TRUE(QFileInfo(first).isDir());
        EXPECT_TRUE(QFileInfo(first).fileName().startsWith("folvane-test-"));
        EXPECT_EQ(QFileInfo(first).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                    | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions()) << "the user's alone";
        EXPECT_EQ(folder.path(), first) << "while it stands it is the one";

        ASSERT_TRUE(QDir(first).removeRecursively());
        ASSERT_TRUE(QFile::link(theirs, first));
        second = folder.path();
        EXPECT_NE(second, first);
        EXPECT_TRUE(QFileInfo(second).isDir());
        EXPECT_FALSE(QFileInfo(second).isSymLink());
        EXPECT_EQ(folder.madeLast(), second);
    }
    EXPECT_FALSE(QFileInfo::exists(second)) << "the folder it made goes with it";
    EXPECT_TRUE(QFileInfo(first).isSymLink()) << "the link at its old name stays";
    EXPECT_TRUE(QFile::exists(theirs + "/kept.txt"));
}
