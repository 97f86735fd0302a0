#include "editor/pointer/PressAnchor.h"

#include <gtest/gtest.h>

namespace {

TEST(PressAnchor, OppositeCornerOrOppositeEdge)
{
    struct Case {
        const char* anchor;
        qint64 x, y;
        bool fixedX, fixedY; // the axes the handle holds, whatever the sign of the point
    };
    // L = 100, T = 50, W = 200, H = 100; the previous point is (-7, -9).
    const Case cases[] = {
        {"TopLeft", 300, 150, true, true},    {"TopRight", 100, 150, true, true},
        {"BottomLeft", 300, 50, true, true},  {"BottomRight", 100, 50, true, true},
        {"TopCenter", -7, 150, false, true},  {"BottomCenter", -7, 50, false, true},
        {"LeftCenter", 300, -9, true, false}, {"RightCenter", 100, -9, true, false},
        {"", -7, -9, false, false},
    };
    for (const Case& c : cases) {
        const auto p = PressAnchor::forHandle(QString::fromLatin1(c.anchor), 100, 50, 200, 100, {-7, -9});
        EXPECT_EQ(p.x, c.x) << c.anchor;
        EXPECT_EQ(p.y, c.y) << c.anchor;
        EXPECT_EQ(p.fixedX, c.fixedX) << c.anchor;
        EXPECT_EQ(p.fixedY, c.fixedY) << c.anchor;
    }
    // A group reaching past the spread's left edge keeps its right side fixed
    // at a negative x.
    const auto off = PressAnchor::forHandle(QStringLiteral("BottomRight"), -120, 50, 100, 100, {});
    EXPECT_EQ(off.x, -120);
    EXPECT_TRUE(off.fixedX);
}

TEST(PressAnchor, CutTowardZero)
{
    const auto p = PressAnchor::forHandle(QStringLiteral("TopLeft"), 10.4, 0, 0.5, -3.9, {});
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -3);
}

} // namespace
