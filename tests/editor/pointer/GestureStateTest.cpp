#include "editor/pointer/GestureState.h"

#include <gtest/gtest.h>

namespace {

TEST(GestureState, StartsIdle)
{
    CanvasGestureState s;
    EXPECT_TRUE(s.isIdle());
    EXPECT_EQ(s.breakoutpoint, -1);
}

TEST(GestureState, ReleaseBranchFollowsWhatTheDragLeft)
{
    CanvasGestureState band;
    band.currentZGbeingRepositioned = 2;
    EXPECT_EQ(band.releaseBranch(true), ReleaseBranch::Band);

    CanvasGestureState margin;
    margin.mouseUpAddState = QStringLiteral("dragging margin");
    margin.currentZGbeingRepositioned = 1;
    EXPECT_EQ(margin.releaseBranch(false), ReleaseBranch::MarginOnly);

    CanvasGestureState move;
    move.currentZGbeingRepositioned = 0;
    move.currentZGbeingResizedFromCorner = 1;
    EXPECT_EQ(move.releaseBranch(false), ReleaseBranch::Move);

    CanvasGestureState resize;
    resize.currentZGbeingResizedFromCorner = 1;
    EXPECT_EQ(resize.releaseBranch(false), ReleaseBranch::HandleResize);

    CanvasGestureState click;
    click.mouseUpAddState = UndoLabels::kAdjustCropView;
    EXPECT_EQ(click.releaseBranch(false), ReleaseBranch::Click);
}

TEST(GestureState, FinalRedrawIsPartialOnlyAfterAMoveWithoutRefit)
{
    CanvasGestureState s;
    EXPECT_TRUE(s.fullRedrawAtRelease());
    s.currentZGbeingRepositioned = 0;
    EXPECT_FALSE(s.fullRedrawAtRelease());
    s.forceRedrawOnMouseUP = true;
    EXPECT_TRUE(s.fullRedrawAtRelease());
}

TEST(GestureState, ReleaseResetReturnsToIdle)
{
    CanvasGestureState s;
    s.recordPosition(10, 20);
    s.currentZGbeingRepositioned = 3;
    s.currentZGbeingResizedFromCorner = 1;
    s.currentZGbeingSlidered = 2;
    s.forceRedrawOnMouseUP = true;
    s.breakoutpoint = 40;
    s.inMouseUp = true;
    EXPECT_TRUE(s.samePosition(10, 20));
    s.resetAfterRelease();
    EXPECT_TRUE(s.isIdle());
    EXPECT_FALSE(s.inMouseUp);
    EXPECT_FALSE(s.forceRedrawOnMouseUP);
    EXPECT_EQ(s.breakoutpoint, -1);
}

} // namespace
