// Moving exported spreads into "Gallery Files" across disks: the system's
// reason for a move that fails, and nothing half-written left behind.
#include "gallery/GalleryFilesFolder.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

dev_t deviceOf(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

TEST(GalleryFilesFolder, AMoveOntoAFullDiskSaysTheSystemsReasonAndLeavesNoHalfFile)
{
    // The spreads are exported on one disk and moved onto another, as when
    // the output folder lies on a memory disk or a stick.
    QTemporaryDir exported;
    QTemporaryDir folder(QStringLiteral("/dev/shm/folvane-gallery-XXXXXX"));
    if (!folder.isValid() || deviceOf(exported.path()) == deviceOf(folder.path()))
        GTEST_SKIP() << "no second disk to move onto";
    const QString spread = exported.filePath(QStringLiteral("Spread 01.jpg"));
    const QByteArray bytes(256 * 1024, 'j');
    write(spread, bytes);

    QString line;
    {
        FullDisk full(64 * 1024);
        line = GalleryFilesFolder::moveInto(spread, folder.path(), QStringLiteral("Gallery Files"));
    }
    EXPECT_EQ(line, QStringLiteral("\"Spread 01.jpg\" could not be moved into Gallery Files (") + qt_error_string(EFBIG)
                        + QStringLiteral(")."));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty()) << "no half-copied spread is left";
    EXPECT_TRUE(QFile::exists(spread));

    // With room on the disk the same move copies the whole file across.
    EXPECT_EQ(GalleryFilesFolder::moveInto(spread, folder.path(), QStringLiteral("Gallery Files")), QString());
    QFile moved(QDir(folder.path()).filePath(QStringLiteral("Spread 01.jpg")));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(spread));
}
