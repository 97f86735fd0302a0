#include "widgets/TransparencyCheckerboard.h"

#include <gtest/gtest.h>

namespace {
const QRgb grey = qRgb(0x99, 0x99, 0x90);
const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
}

TEST(TransparencyCheckerboard, GreySquaresWhereColumnPlusRowIsEven)
{
    const QImage board = drawTransIcon(10, 10);
    ASSERT_EQ(board.size(), QSize(10, 10));
    EXPECT_EQ(board.pixel(0, 0), grey);
    EXPECT_EQ(board.pixel(4, 4), grey);
    EXPECT_EQ(board.pixel(5, 5), grey);
    EXPECT_EQ(board.pixel(9, 9), grey);
    EXPECT_EQ(board.pixel(5, 0), white);
    EXPECT_EQ(board.pixel(0, 5), white);
    EXPECT_EQ(board.pixel(9, 4), white);
}

TEST(TransparencyCheckerboard, SquaresAreCutAtTheEdge)
{
    const QImage board = drawTransIcon(7, 3);
    ASSERT_EQ(board.size(), QSize(7, 3));
    EXPECT_EQ(board.pixel(0, 0), grey);
    EXPECT_EQ(board.pixel(4, 2), grey);
    EXPECT_EQ(board.pixel(5, 0), white);
    EXPECT_EQ(board.pixel(6, 2), white);
}

TEST(TransparencyCheckerboard, SizesOutsideTheRangeGiveNoPicture)
{
    EXPECT_TRUE(drawTransIcon(-1, 10).isNull());
    EXPECT_TRUE(drawTransIcon(10, -1).isNull());
    EXPECT_TRUE(drawTransIcon(32001, 1).isNull());
    EXPECT_TRUE(drawTransIcon(1, 32001).isNull());
    const QImage largest = drawTransIcon(32000, 1);
    ASSERT_FALSE(largest.isNull());
    EXPECT_EQ(largest.width(), 32000);
}
