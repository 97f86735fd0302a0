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

// An earlier export of the same spread stays whole until the new one is:
// on a full disk it is still there, with its bytes, and the line says why.
TEST(GalleryFilesFolder, AnEarlierExportIsReplacedOnlyByAWholeNewOne)
{
    QTemporaryDir sameDisk;
    QTemporaryDir otherDisk(QStringLiteral("/dev/shm/folvane-gallery-XXXXXX"));
    const QByteArray earlier(8 * 1024, 'e');
    const QByteArray next(256 * 1024, 'n');
    for (const QTemporaryDir* folder : {&sameDisk, &otherDisk}) {
        if (!folder->isValid())
            continue;
        QTemporaryDir exported;
        const bool acrossDisks = deviceOf(exported.path()) != deviceOf(folder->path());
        const QString spread = exported.filePath(QStringLiteral("Spread 1.jpg"));
        const QString old = QDir(folder->path()).filePath(QStringLiteral("Spread 1.jpg"));
        write(old, earlier);
        write(spread, next);
        if (acrossDisks) {
            QString line;
            {
                FullDisk full(64 * 1024);
                line = GalleryFilesFolder::moveInto(spread, folder->path(), QStringLiteral("Gallery Files"));
            }
            EXPECT_EQ(line, QStringLiteral("\"Spread 1.jpg\" could not be moved into Gallery Files (")
                                + qt_error_string(EFBIG) + QStringLiteral(")."));
            QFile kept(old);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), earlier) << "the earlier export is whole";
            EXPECT_EQ(QDir(folder->path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("Spread 1.jpg")})
                << "no half-copied file beside it";
            EXPECT_TRUE(QFile::exists(spread));
        }
        // With room, the new one takes its place.
        EXPECT_EQ(GalleryFilesFolder::moveInto(spread, folder->path(), QStringLiteral("Gallery Files")), QString());
        QFile replaced(old);
        ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
        EXPECT_EQ(replaced.readAll(), next) << (acrossDisks ? "across disks" : "on one disk");
        EXPECT_FALSE(QFile::exists(spread));
    }
}

// The end message counts what this run made, says once what stopped it, and
// never passes an earlier export's files for this run's.
TEST(GalleryFilesFolder, TheEndMessageCountsWhatThisRunMade)
{
    using GalleryFilesFolder::Ending;
    const QString folder = QDir::toNativeSeparators("/home/anna/Smith Zeeled!/Gallery Files");
    const QString room = qt_error_string(ENOSPC);
    struct Case { const char* name; Ending ending; QString message; bool nothing; };
    auto ending = [&](qint64 made, const QString& stoppedBy, int stoppedAt, const QList<int>& earlier) {
        Ending e;
        e.spreads = 5;
        e.made = made;
        e.stoppedBy = stoppedBy;
        e.stoppedAt = stoppedAt;
        e.earlier = earlier;
        e.service = "Pixieset";
        e.folder = "/home/anna/Smith Zeeled!/Gallery Files";
        return e;
    };
    const QString moveLine = "\"Spread 03.jpg\" could not be moved into Gallery Files (" + room + ").";
    const Case cases[] = {
        {"all made", ending(5, {}, -1, {}),
         "All good, 5 images created. Since Pixieset doesn't support direct uploading yet, We will open a browser along "
         "with your files so you can begin uploading\n\nThe gallery files are in:\n" + folder,
         false},
        {"stopped at the third", ending(2, moveLine, 2, {3, 4, 5}),
         "The export stopped at spread 3: " + moveLine + "\n2 of 5 gallery files were made.\nSince Pixieset doesn't "
         "support direct uploading yet, We will open a browser along with your files so you can begin uploading\n\nThe "
         "gallery files are in:\n" + folder + "\nThe files of spreads 3 to 5 there are those of an earlier export.",
         false},
        {"nothing made, an earlier export there", ending(0, moveLine, 0, {1, 2, 5}),
         "The export stopped at spread 1: " + moveLine + "\nNo gallery file was made.\n\nThe folder " + folder
             + " holds only the files of an earlier export (spreads 1, 2 and 5).",
         true},
        {"nothing made, nothing there", ending(0, moveLine, 0, {}),
         "The export stopped at spread 1: " + moveLine + "\nNo gallery file was made.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GalleryFilesFolder::endMessage(c.ending), c.message);
        EXPECT_EQ(GalleryFilesFolder::madeNothing(c.ending), c.nothing);
    }
}
