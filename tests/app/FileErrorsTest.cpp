// The system's reason added to a file failure's message: a full disk or a
// folder in the way is named; permissions, which the messages name already,
// are not repeated; an unknown reason adds nothing.
#include "app/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <limits>
#include <gtest/gtest.h>

TEST(FileErrors, TheReasonFollowsUnlessItIsAboutPermissions)
{
    const QString text = QStringLiteral("Save error: 4");
    const struct {
        QString reason;
        QString expected;
    } cases[] = {
        {qt_error_string(ENOSPC), text + QStringLiteral(" (No space left on device)")},
        {qt_error_string(EFBIG), text + QStringLiteral(" (") + qt_error_string(EFBIG) + QStringLiteral(")")},
        {QStringLiteral("Filename refers to a directory"), text + QStringLiteral(" (Filename refers to a directory)")},
        {qt_error_string(EACCES), text},
        {qt_error_string(EPERM), text},
        {QString(), text},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileErrors::withReason(text, c.reason).toStdString(), c.expected.toStdString());
}

TEST(FileErrors, TheSavedErrorNumberSaysMoreThanTheFileLayer)
{
    EXPECT_EQ(FileErrors::reasonOf(ENOSPC, QStringLiteral("Unknown error")), QStringLiteral("No space left on device"));
    EXPECT_EQ(FileErrors::reasonOf(0, QStringLiteral("Filename refers to a directory")),
              QStringLiteral("Filename refers to a directory"));
    EXPECT_TRUE(FileErrors::reason(0).isEmpty());
}

// Why a file was not written, in words, from the system's number, what
// stands at its path and the room left on its disk: never a bare number,
// and the cause once; the system's reason follows only where it says more.
TEST(FileErrors, AWriteThatFailedSaysItsCauseInWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString album = dir.filePath(QStringLiteral("Wedding.Folvane"));
    QFile plain(dir.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile existing(album);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.close();
    const auto reason = [](int number) { return QStringLiteral(" (") + qt_error_string(number) + QLatin1Char(')'); };
    const struct {
        const char* what;
        QString path;
        int number;
        qint64 needed;
        QString expected;
    } cases[] = {
        {"a read-only file system", album, EROFS, -1, "the disk that holds it is read-only"},
        {"a full disk", album, ENOSPC, -1, "the disk that holds it is full"},
        {"a quota", album, EDQUOT, -1, "your share of the disk that holds it is used up"},
        {"a file too large", album, EFBIG, -1, "it would be larger than a file on that disk may be"},
        {"a file the system keeps from changes", album, EPERM, -1,
         "the file may not be changed (it is read-only, or the system keeps it from changes)"},
        {"a folder gone", dir.filePath(QStringLiteral("gone/Wedding.Folvane")), ENOENT, -1,
         "its folder " + QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))) + " is not there"},
        {"a file where the folder would be", dir.filePath(QStringLiteral("plain/Wedding.Folvane")), ENOTDIR, -1,
         QDir::toNativeSeparators(dir.filePath(QStringLiteral("plain"))) + " is a file, not a folder"},
        {"no number from the file layer", dir.filePath(QStringLiteral("New.Folvane")), 0, -1,
         "it could not be written"},
        // A disk that answers a full disk with another number (a FUSE card
        // says "Operation not permitted"): the room left says it.
        {"a disk with less room than the file needs", album, EPERM, std::numeric_limits<qint64>::max(),
         "the disk that holds it is full"},
        {"a failure the words do not cover", album, EIO, -1, "it could not be written" + reason(EIO)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = FileErrors::whyNotWritten(c.path, c.number, FileErrors::reason(c.number), c.needed);
        EXPECT_EQ(told.toStdString(), c.expected.toStdString());
    }
}
