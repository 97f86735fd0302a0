#include "editor/preview/CursorChoice.h"

#include <gtest/gtest.h>

using EditorPreview::determineCursor;

TEST(CursorChoice, HandlesGiveResizeCursorsAndAnythingElseTheOpenHand)
{
    EXPECT_EQ(determineCursor(QStringLiteral("TopLeft")), Qt::SizeFDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("topleft")), Qt::SizeFDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("TOPLEFT")), Qt::SizeFDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("BottomRight")), Qt::SizeFDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("TopRight")), Qt::SizeBDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("BottomLeft")), Qt::SizeBDiagCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("TopCenter")), Qt::SizeVerCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("BottomCenter")), Qt::SizeVerCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("LeftCenter")), Qt::SizeHorCursor);
    EXPECT_EQ(determineCursor(QStringLiteral("RightCenter")), Qt::SizeHorCursor);
    for (const char* other : {"", " TopLeft", "Top Left", "CenterTop", "Top"})
        EXPECT_EQ(determineCursor(QString::fromLatin1(other)), Qt::OpenHandCursor) << other;
}
