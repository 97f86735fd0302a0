#include "editor/pointer/GroupMove.h"

#include <gtest/gtest.h>

namespace {

using namespace GroupMove;

// A group drawn at scale 0.5: canvas rectangle from its album geometry.
ZeelGroupPtr group(double left, double top, double w, double h, bool selected = false)
{
    auto g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(w);
    g->setHeight(h);
    g->setRunTimeLeft(left * 0.5);
    g->setRunTimeTop(top * 0.5);
    g->setRunTimeWidth(w * 0.5);
    g->setRunTimeHeight(h * 0.5);
    g->selected = selected;
    return g;
}

TEST(GroupMove, BoundsIncludeEveryEdge)
{
    auto g = group(200, 100, 400, 200); // canvas 100,50 .. 300,150
    EXPECT_TRUE(withinMyBoundsSimple(*g, 300, 150));
    EXPECT_TRUE(withinMyBoundsSimple(*g, 100, 50));
    EXPECT_FALSE(withinMyBoundsSimple(*g, 301, 100));
    EXPECT_FALSE(withinMyBoundsSimple(*g, 200, 49));
}

TEST(GroupMove, SelectedGroupsFollowThePointerAndTheOthersStay)
{
    GroupList groups{group(200, 100, 400, 200, true), group(1000, 100, 400, 200), group(0, 600, 400, 200, true)};
    const qint64 X = 150, Y = 100;
    for (const auto& g : groups)
        setDragOffsets(*g, X, Y);
    groups[0]->persistMaxPage = groups[0]->persistMaxSpread = true;
    groups[0]->shouldCenterAfterPositioning = true;

    moveWithPointer(groups, 0, X + 31, Y - 20, 0.5);
    EXPECT_EQ(groups[0]->runTimeLeft(), 131);
    EXPECT_EQ(groups[0]->runTimeTop(), 30);
    EXPECT_DOUBLE_EQ(groups[0]->left, 262);
    EXPECT_DOUBLE_EQ(groups[0]->top, 60);
    EXPECT_EQ(groups[2]->runTimeLeft(), 31);
    EXPECT_EQ(groups[2]->runTimeTop(), 280);
    EXPECT_DOUBLE_EQ(groups[1]->left, 1000);
    EXPECT_EQ(groups[1]->runTimeLeft(), 500);
    EXPECT_FALSE(groups[0]->persistMaxPage);
    EXPECT_FALSE(groups[0]->persistMaxSpread);
    EXPECT_FALSE(groups[0]->shouldCenterAfterPositioning);
}

TEST(GroupMove, CanvasPositionIsRoundedBeforeTheAlbumPositionIsTaken)
{
    GroupList groups{group(0, 0, 100, 100)};
    groups[0]->DragPointOffsetX = 0.5;
    groups[0]->DragPointOffsetY = -0.5;
    moveWithPointer(groups, 0, 10, 10, 0.3);
    EXPECT_EQ(groups[0]->runTimeLeft(), 10);  // round(9.5)
    EXPECT_EQ(groups[0]->runTimeTop(), 11);   // round(10.5)
    EXPECT_DOUBLE_EQ(groups[0]->left, 10 / 0.3);
    EXPECT_TRUE(groups[0]->selected);
}

TEST(GroupMove, FollowingOffTheGroupKeepsTheFillRequests)
{
    GroupList groups{group(0, 0, 100, 100, true)};
    groups[0]->persistMaxPage = true;
    groups[0]->shouldCenterToSpreadAfterPositioning = true;
    setDragOffsets(*groups[0], 10, 10);
    followWithoutSnap(groups, 0, 200, 200, 0.5);
    EXPECT_EQ(groups[0]->runTimeLeft(), 190);
    EXPECT_TRUE(groups[0]->persistMaxPage);
    EXPECT_FALSE(groups[0]->shouldCenterToSpreadAfterPositioning);
}

TEST(GroupMove, TheLowestGroupUnderThePointerIsTheOnlyDropTarget)
{
    GroupList groups{group(0, 0, 400, 400), group(100, 100, 400, 400), group(0, 0, 400, 400)};
    for (const auto& g : groups)
        g->dragHoverAddImageFromSpread = true;
    EXPECT_TRUE(markDropTarget(groups, 2, 100, 100));
    EXPECT_TRUE(groups[0]->dragHoverAddImageFromSpread);
    EXPECT_FALSE(groups[1]->dragHoverAddImageFromSpread);
    EXPECT_TRUE(groups[2]->dragHoverAddImageFromSpread); // the dragged group is not touched
    EXPECT_FALSE(markDropTarget(groups, 2, 900, 900));
    EXPECT_FALSE(groups[0]->dragHoverAddImageFromSpread);
}

TEST(GroupMove, ShiftingTheSelectionIsNotRounded)
{
    GroupList groups{group(10, 0, 1, 1, true), group(1, 0, 1, 1, true), group(5, 0, 1, 1)};
    adjustSelectedZGsLeft(groups, -2.7);
    adjustSelectedZGsTop(groups, 1.25);
    EXPECT_DOUBLE_EQ(groups[0]->left, 7.3);
    EXPECT_DOUBLE_EQ(groups[1]->left, -1.7);
    EXPECT_DOUBLE_EQ(groups[1]->top, 1.25);
    EXPECT_DOUBLE_EQ(groups[2]->left, 5);
}

TEST(GroupMove, PressEitherCarriesOrDropsTheOtherSelections)
{
    GroupList groups{group(0, 0, 100, 100, true), group(200, 0, 100, 100, true), group(400, 0, 100, 100)};
    groups[2]->hover = true;
    carrySelection(groups, *groups[0], 20, 20);
    EXPECT_DOUBLE_EQ(groups[1]->DragPointOffsetX, 20 - 100);
    EXPECT_DOUBLE_EQ(groups[2]->DragPointOffsetX, 0);
    pressExclusive(groups, *groups[0]);
    EXPECT_TRUE(groups[0]->selected);
    EXPECT_FALSE(groups[1]->selected);
    EXPECT_FALSE(groups[2]->hover);
}

} // namespace
