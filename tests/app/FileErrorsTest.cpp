// The system's reason added to a file failure's message: a full disk or a
// folder in the way is named; permissions, which the messages name already,
// are not repeated; an unknown reason adds nothing.
#include "app/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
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

// Why a file was not written, in words, from the system's number and what
// stands at its path: never a bare number; the system's reason follows.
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
        QString expected;
    } cases[] = {
        {"a read-only file system", album, EROFS, "the disk that holds it is read-only" + reason(EROFS)},
        {"a full disk", album, ENOSPC, "the disk that holds it is full" + reason(ENOSPC)},
        {"a quota", album, EDQUOT, "your share of the disk that holds it is used up" + reason(EDQUOT)},
        {"a file too large", album, EFBIG, "it would be larger than a file on that disk may be" + reason(EFBIG)},
        {"a file the system keeps from changes", album, EPERM,
         "the file may not be changed (it is read-only, or the system keeps it from changes)" + reason(EPERM)},
        {"a folder gone", dir.filePath(QStringLiteral("gone/Wedding.Folvane")), ENOENT,
         "its folder " + QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))) + " is not there"
             + reason(ENOENT)},
        {"a file where the folder would be", dir.filePath(QStringLiteral("plain/Wedding.Folvane")), ENOTDIR,
         QDir::toNativeSeparators(dir.filePath(QStringLiteral("plain"))) + " is a file, not a folder"
             + reason(ENOTDIR)},
        {"no number from the file layer", dir.filePath(QStringLiteral("New.Folvane")), 0, "it could not be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString told = FileErrors::whyNotWritten(c.path, c.number, FileErrors::reason(c.number));
        EXPECT_EQ(told.toStdString(), c.expected.toStdString());
    }
}
