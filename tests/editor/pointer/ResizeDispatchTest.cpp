#include "editor/resize/ResizeDispatch.h"

#include <gtest/gtest.h>

namespace {

using ResizeDispatch::Stretch;

TEST(ResizeDispatch, EachHandleCallsItsStretch)
{
    struct Case {
        const char* anchor;
        Stretch stretch;
    };
    const Case cases[] = {
        {"TopLeft", Stretch::LeftTop},       {"TopRight", Stretch::RightTop}, {"BottomLeft", Stretch::LeftBottom},
        {"BottomRight", Stretch::RightBottom}, {"RightCenter", Stretch::Right}, {"BottomCenter", Stretch::Bottom},
        {"TopCenter", Stretch::Top},         {"LeftCenter", Stretch::Left},   {"", Stretch::None},
        {"topleft", Stretch::LeftTop},       {"Top Left", Stretch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResizeDispatch::cornerOrEdge(QString::fromLatin1(c.anchor), 10, 10, 100, 50).stretch, c.stretch)
            << c.anchor;
}

TEST(ResizeDispatch, PointerIsKeptOnTheSpreadPictureAndCut)
{
    auto call = ResizeDispatch::cornerOrEdge(QStringLiteral("BottomRight"), 130.7, -4, 100, 50);
    EXPECT_EQ(call.x, 100);
    EXPECT_EQ(call.y, 0);
    call = ResizeDispatch::cornerOrEdge(QStringLiteral("BottomRight"), 20.9, 49.9, 100, 50);
    EXPECT_EQ(call.x, 20);
    EXPECT_EQ(call.y, 49);
}

TEST(ResizeDispatch, ShiftCornerWidthFollowsThePointerFromTheFixedSide)
{
    // Left corner: the anchor x is the fixed right edge.
    auto w = ResizeDispatch::shiftCornerWidth(QStringLiteral("TopLeft"), 100, 300, 0, 1000, 0.5, 5000);
    EXPECT_TRUE(w.applies);
    EXPECT_DOUBLE_EQ(w.canvasWidth, 200);
    EXPECT_DOUBLE_EQ(w.albumWidth, 400);
    // Pointer left of the spread: at most the anchor x.
    w = ResizeDispatch::shiftCornerWidth(QStringLiteral("BottomLeft"), -50, 300, 0, 1000, 0.5, 5000);
    EXPECT_DOUBLE_EQ(w.canvasWidth, 300);
    // Right corner: from the group's left, at most to the spread's right edge, then the album limits.
    w = ResizeDispatch::shiftCornerWidth(QStringLiteral("BottomRight"), 2000, 0, 100, 1000, 0.5, 1500);
    EXPECT_DOUBLE_EQ(w.canvasWidth, 900);
    EXPECT_DOUBLE_EQ(w.albumWidth, 1500);
    w = ResizeDispatch::shiftCornerWidth(QStringLiteral("TopRight"), 110, 0, 100, 1000, 0.5, 1500);
    EXPECT_DOUBLE_EQ(w.albumWidth, 250);
    EXPECT_FALSE(ResizeDispatch::shiftCornerWidth(QStringLiteral("TopCenter"), 110, 0, 100, 1000, 0.5, 1500).applies);
}

} // namespace
