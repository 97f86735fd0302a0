#include "editor/pointer/PressAnchor.h"

#include <gtest/gtest.h>

namespace {

TEST(PressAnchor, OppositeCornerOrOppositeEdge)
{
    struct Case {
        const char* anchor;
        qint64 x, y;
    };
    // L = 100, T = 50, W = 200, H = 100; the previous point is (-7, -9).
    const Case cases[] = {
        {"TopLeft", 300, 150},   {"TopRight", 100, 150}, {"BottomLeft", 300, 50}, {"BottomRight", 100, 50},
        {"TopCenter", -7, 150},  {"BottomCenter", -7, 50}, {"LeftCenter", 300, -9}, {"RightCenter", 100, -9},
        {"", -7, -9},
    };
    for (const Case& c : cases) {
        const auto p = PressAnchor::forHandle(QString::fromLatin1(c.anchor), 100, 50, 200, 100, {-7, -9});
        EXPECT_EQ(p.x, c.x) << c.anchor;
        EXPECT_EQ(p.y, c.y) << c.anchor;
    }
}

TEST(PressAnchor, CutTowardZero)
{
    const auto p = PressAnchor::forHandle(QStringLiteral("TopLeft"), 10.4, 0, 0.5, -3.9, {});
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, -3);
}

} // namespace
