#include "app/Screens.h"

#include <gtest/gtest.h>

using namespace Globals;

TEST(ScreensTest, PointBelongsToTheFirstScreenThatHoldsItEdgesIncluded)
{
    const QList<QRect> screens = {QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    EXPECT_EQ(ScreenIndexOfPoint(screens, 1440, 100), 0);
    EXPECT_EQ(ScreenIndexOfPoint(screens, 1441, 100), 1);
    EXPECT_EQ(ScreenIndexOfPoint(screens, -1, 100), -1);
    EXPECT_EQ(ScreenIndexOfPoint(screens, 100, 901), -1);
}

TEST(ScreensTest, WindowGoesToTheScreenHoldingMostOfIt)
{
    const QList<QRect> screens = {QRect(0, 0, 1000, 1000), QRect(1000, 0, 1000, 1000)};
    // 800 x 600 = 480,000; 401 x 600 = 240,600 on screen 1 is more than half.
    EXPECT_EQ(ScreenIndex(QRect(601, 100, 800, 600), true, screens), 1);
    // Exactly half on each: a document window takes the screen under its
    // top-left + 10, another kind the first one.
    EXPECT_EQ(ScreenIndex(QRect(600, 100, 800, 600), false, screens), 0);
    EXPECT_EQ(ScreenIndex(QRect(600, 100, 800, 600), true, screens), 0);
}

TEST(ScreensTest, TiesOfDocumentWindowsFollowThePointNearTheirCorner)
{
    const QList<QRect> screens = {QRect(0, 0, 1000, 1000), QRect(1000, 0, 1000, 1000)};
    // Equal overlaps on both screens.
    EXPECT_EQ(ScreenIndex(QRect(990, 100, 20, 600), true, screens), 0); // (1000,110) is on both edges: screen 0
    EXPECT_EQ(ScreenIndex(QRect(992, 100, 16, 600), true, screens), 1); // (1002,110) on screen 1
    EXPECT_EQ(ScreenIndex(QRect(992, 100, 16, 600), false, screens), 0);
}

TEST(ScreensTest, EmptyOrOffScreenWindowsHaveNoScreen)
{
    const QList<QRect> screens = {QRect(0, 0, 1000, 1000)};
    EXPECT_EQ(ScreenIndex(QRect(10, 10, 0, 100), true, screens), -1);
    EXPECT_EQ(ScreenIndex(QRect(10, 10, 100, 0), true, screens), -1);
    EXPECT_EQ(ScreenIndex(QRect(5000, 10, 100, 100), true, screens), -1);
}

TEST(ScreensTest, SpreadPointerPositionInDevicePixels)
{
    // pointer 10 points right of the picture's left edge
    EXPECT_EQ(spreadMouseCoordinate(10 + 100 + 20 + 5 + 30, 100, 20, 5, 30.0, 2.0), 20);
    EXPECT_EQ(spreadMouseCoordinate(10 + 100 + 20 + 5 + 30, 100, 20, 5, 30.0, 1.0), 10);
    // offset 100.5: 100 points in gives -0.5, cut to 0; 99 gives -1.
    EXPECT_EQ(spreadMouseCoordinate(100, 0, 0, 0, 100.5, 1.0), 0);
    EXPECT_EQ(spreadMouseCoordinate(99, 0, 0, 0, 100.5, 1.0), -1);
}
