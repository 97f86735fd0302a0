#include "editor/pointer/CanvasPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasPlacement, FittedAndCentredLessTheMargin)
{
    const auto p = CanvasPlacement::fit(1025, 625, 2000, 1000);
    EXPECT_DOUBLE_EQ(p.W, 1000);
    EXPECT_DOUBLE_EQ(p.H, 500);
    EXPECT_DOUBLE_EQ(p.left, 12.5);
    EXPECT_DOUBLE_EQ(p.top, 62.5);
    EXPECT_EQ(p.drawRect(), QRect(12, 62, 1000, 500));
}

TEST(CanvasPlacement, GapHighlightRoundsAfterAddingThePlacement)
{
    const auto p = CanvasPlacement::fit(1025, 625, 2000, 1000);
    EXPECT_EQ(CanvasPlacement::gapHighlight(p, 100, 20, 9, 201, 2), QRect(63, 73, 5, 101));
}

} // namespace
