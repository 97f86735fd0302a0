#include "editor/pointer/CanvasCoordinates.h"

#include <gtest/gtest.h>

namespace {

struct Conversion {
    int x;
    double origin;
    double retina;
    qint64 expected;
};

TEST(CanvasCoordinates, OffsetFirstThenScaleThenCutTowardZero)
{
    const Conversion cases[] = {
        {100, 37.5, 2, 125}, {37, 37.5, 2, -1}, {38, 37.5, 2, 1},
        {37, 37.25, 2, 0}, // trunc(-0.5) is 0, not -1
        {7, 0, 1.5, 10},   // trunc(10.5)
        {0, 0, 1, 0},
    };
    for (const Conversion& c : cases)
        EXPECT_EQ(CanvasCoordinates::toSpreadPixel(c.x, c.origin, c.retina), c.expected)
            << c.x << " from " << c.origin << " at " << c.retina;
}

TEST(CanvasCoordinates, BothAxesUseTheirOwnOrigin)
{
    const auto p = CanvasCoordinates::toSpreadPixels(110, 70, 10.5, 20, 2);
    EXPECT_EQ(p.X, 199);
    EXPECT_EQ(p.Y, 100);
}

TEST(CanvasCoordinates, SpreadPointsCutTowardZero)
{
    EXPECT_EQ(CanvasCoordinates::toSpreadPoint(41, 2), 20);
    EXPECT_EQ(CanvasCoordinates::toSpreadPoint(-3, 2), -1);
}

} // namespace
