// Replacing a settings file whole: the new bytes in place with the mode
// asked for, a link kept as a link, and after any failure the old file as
// it was and nothing left beside it.
#include "app/StoreFileRead.h"
#include "app/StoreFileWrite.h"

#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

constexpr QFileDevice::Permissions kPrivate = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

} // namespace

TEST(StoreFileWriteTest, ReplacesTheFileWholeWithTheModeAskedFor)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.txt");
    const mode_t mask = ::umask(0077);
    const auto outcome = StoreFileWrite::replaceWhole(path, "first", kPrivate | QFileDevice::ReadOther);
    ::umask(mask);
    ASSERT_TRUE(outcome.written) << outcome.problem().toStdString();
    EXPECT_TRUE(outcome.problem().isEmpty());
    EXPECT_EQ(bytesOf(path), "first");
    EXPECT_TRUE(QFile::permissions(path) & QFileDevice::ReadOther) << "the mode asked for, past the mask";

    ASSERT_TRUE(StoreFileWrite::replaceWhole(path, "second", kPrivate).written);
    EXPECT_EQ(bytesOf(path), "second");
    EXPECT_EQ(entries(dir.path()), QStringList{"preferences.txt"});
}

// Nothing is written through a link: the link and the file it leads to
// stay, and the refusal says why. A file replaced keeps its mode.
TEST(StoreFileWriteTest, NoFileIsWrittenThroughALinkAndAFileReplacedKeepsItsMode)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("kept/preferences.txt");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("kept")));
    ASSERT_TRUE(StoreFileWrite::replaceWhole(target, "old", kPrivate).written);
    const QString link = dir.filePath("preferences.txt");
    ASSERT_TRUE(QFile::link(target, link));
    const StoreFileWrite::Outcome outcome = StoreFileWrite::replaceWhole(link, "new", kPrivate);
    EXPECT_FALSE(outcome.written);
    EXPECT_TRUE(outcome.problem().contains("is a link")) << outcome.problem().toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(bytesOf(target), "old");
    EXPECT_EQ(entries(dir.path()), QStringList({"kept", "preferences.txt"})) << "nothing left beside it";

    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                  | QFileDevice::WriteGroup | QFileDevice::ReadOther));
    const QFileDevice::Permissions before = QFile::permissions(target);
    ASSERT_TRUE(StoreFileWrite::replaceWhole(target, "newer", kPrivate).written);
    EXPECT_EQ(bytesOf(target), "newer");
    EXPECT_EQ(QFile::permissions(target), before);
}

TEST(StoreFileWriteTest, AFailedWriteLeavesTheOldFileAndNothingBesideIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("suppliers.txt");
    ASSERT_TRUE(StoreFileWrite::replaceWhole(path, "old catalogue", kPrivate).written);
    StoreFileWrite::Outcome outcome;
    {
        FullDisk disk(16);
        outcome = StoreFileWrite::replaceWhole(path, QByteArray(4096, 'x'), kPrivate);
    }
    EXPECT_FALSE(outcome.written);
    EXPECT_FALSE(outcome.notCreated) << "the temporary file was made, its write failed";
    EXPECT_FALSE(outcome.problem().isEmpty());
    EXPECT_EQ(bytesOf(path), "old catalogue");
    EXPECT_EQ(entries(dir.path()), QStringList{"suppliers.txt"});

    // A folder that is not there: nothing made, and that is said.
    const auto nowhere = StoreFileWrite::replaceWhole(dir.filePath("gone/suppliers.txt"), "x", kPrivate);
    EXPECT_FALSE(nowhere.written);
    EXPECT_TRUE(nowhere.notCreated);
    EXPECT_FALSE(nowhere.problem().isEmpty());
}

// Whatever a store writes its next read takes: bytes the read would refuse
// are not written, the old file stays as it was, and the outcome says why.
TEST(StoreFileWriteTest, AStoreIsNotWrittenWhereItsNextReadWouldRefuseIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.txt");
    const QByteArray old = "<PreferenceItem>kept<PreferenceValue>old\r";
    const struct {
        const char* what;
        QByteArray bytes;
        QString refused; // empty: written
    } cases[] = {
        {"as large as a settings file can be", QByteArray(StoreFileRead::kLargestStore, 'x'), QString()},
        {"a byte larger", QByteArray(StoreFileRead::kLargestStore + 1, 'x'),
         "it would have 8.0 MB, more than the 8 MB a settings file can have"},
        {"much larger", QByteArray(qsizetype(12) << 20, 'x'),
         "it would have 12.0 MB, more than the 8 MB a settings file can have"},
        {"no UTF-8", "<PreferenceItem>name<PreferenceValue>caf\xE9\r", "it would not be UTF-8 text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StoreFileWrite::replaceWhole(path, old, kPrivate).written);
        const auto outcome = StoreFileWrite::replaceStore(path, c.bytes, kPrivate);
        EXPECT_EQ(outcome.written, c.refused.isEmpty());
        EXPECT_EQ(outcome.refused, c.refused);
        EXPECT_EQ(outcome.problem(), c.refused);
        EXPECT_EQ(bytesOf(path), c.refused.isEmpty() ? c.bytes : old) << "refused: the old file stays";
        EXPECT_EQ(entries(dir.path()), QStringList{"preferences.txt"});
        EXPECT_TRUE(StoreFileRead::read(path).text) << "the next read takes what stands there";
    }
}

// A file replaced keeps its owner and group, not only its mode: the
// superuser replacing a user's file leaves it the user's.
TEST(StoreFileWriteTest, AFileReplacedKeepsItsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user takes the superuser";
    QTemporaryDir dir;
    const QString path = dir.filePath("preferences.txt");
    ASSERT_TRUE(StoreFileWrite::replaceWhole(path, "old", kPrivate).written);
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_TRUE(StoreFileWrite::replaceWhole(path, "new", kPrivate).written);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(bytesOf(path), "new");
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}
