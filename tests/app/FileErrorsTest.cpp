// The system's reason added to a file failure's message: a full disk or a
// folder in the way is named; permissions, which the messages name already,
// are not repeated; an unknown reason adds nothing.
#include "app/FileErrors.h"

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
