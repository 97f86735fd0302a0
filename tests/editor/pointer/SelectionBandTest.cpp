#include "editor/pointer/SelectionBand.h"

#include <gtest/gtest.h>

namespace {

struct Band {
    qint64 x1 = 0, y1 = 0, l = 0, t = 0, w = 0, h = 0;
};

TEST(SelectionBand, StartsEmptyAtThePressPoint)
{
    Band b;
    b.w = 7;
    SelectionBand::start(b, 41, 30, 2);
    EXPECT_EQ(b.x1, 20);
    EXPECT_EQ(b.l, 20);
    EXPECT_EQ(b.y1, 15);
    EXPECT_EQ(b.t, 15);
    EXPECT_EQ(b.w, 0);
    EXPECT_EQ(b.h, 0);
}

TEST(SelectionBand, GrowsFromTheAnchorInEveryDirection)
{
    struct Case {
        qint64 X, Y;
        qint64 l, t, w, h;
    };
    const Case cases[] = {
        {18, 30, 9, 15, 11, 0},   // left of the press
        {61, 50, 20, 15, 10, 10}, // right and down
        {41, 0, 20, 0, 0, 15},    // straight up
        {-10, -10, -5, -5, 25, 20}, // partly off the spread
    };
    for (const Case& c : cases) {
        Band b;
        SelectionBand::start(b, 41, 30, 2);
        SelectionBand::grow(b, c.X, c.Y, 2);
        EXPECT_EQ(b.l, c.l) << c.X << "," << c.Y;
        EXPECT_EQ(b.t, c.t) << c.X << "," << c.Y;
        EXPECT_EQ(b.w, c.w) << c.X << "," << c.Y;
        EXPECT_EQ(b.h, c.h) << c.X << "," << c.Y;
        EXPECT_EQ(b.x1, 20);
    }
}

TEST(SelectionBand, DrawnAtTheCutPlacement)
{
    Band b;
    b.l = 10;
    b.t = 4;
    b.w = 30;
    b.h = 20;
    EXPECT_EQ(SelectionBand::canvasRect(b, 12.5, 62.5), QRect(22, 66, 30, 20));
}

} // namespace
