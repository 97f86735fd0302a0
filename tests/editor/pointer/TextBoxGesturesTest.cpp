#include "editor/pointer/TextBoxGestures.h"

#include <gtest/gtest.h>

namespace {

using namespace TextBoxGestures;

TextPicturePtr box(qint64 left, qint64 top, qint64 width, qint64 height, bool selected = false)
{
    auto t = std::make_shared<TextPicture>();
    t->left = left;
    t->top = top;
    t->width = width;
    t->height = height;
    t->selected = selected;
    return t;
}

TEST(TextBoxGestures, PressHitsTheTopBoxAndSelectsItAlone)
{
    TextList txt{box(0, 0, 400, 400, true), box(100, 100, 400, 400), nullptr};
    const auto r = press(txt, 60, 60, 0.25, false); // inside both (scaled 0..100 and 25..125)
    EXPECT_EQ(r.hit, TextHit::Body);
    EXPECT_EQ(r.index, 1);
    EXPECT_TRUE(txt[1]->selected);
    EXPECT_TRUE(txt[1]->shouldDrawTextBound);
    EXPECT_FALSE(txt[0]->selected);
    EXPECT_EQ(txt[1]->lastLeft, 25);
    EXPECT_EQ(txt[0]->lastTop, 0);
}

TEST(TextBoxGestures, ShiftOrAnAlreadySelectedBoxKeepsTheSelection)
{
    TextList txt{box(0, 0, 400, 400, true), box(1000, 0, 400, 400)};
    press(txt, 260, 10, 0.25, true);
    EXPECT_TRUE(txt[0]->selected);
    EXPECT_TRUE(txt[1]->selected);

    TextList again{box(0, 0, 400, 400, true), box(1000, 0, 400, 400, true)};
    press(again, 10, 10, 0.25, false);
    EXPECT_TRUE(again[0]->selected);
    EXPECT_TRUE(again[1]->selected);
}

TEST(TextBoxGestures, ResizeStripMarksTheBoxAndDeselectsTheOthers)
{
    TextList txt{box(0, 0, 400, 400, true), box(1000, 0, 401, 400)};
    // right edge of box 1 at (1000 + 401) × 0.25 = 350.25; the strip is 342.25 … 350.25
    const auto r = press(txt, 345, 10, 0.25, false);
    EXPECT_EQ(r.hit, TextHit::ResizeStrip);
    EXPECT_EQ(txt[1]->lastTop, kResizeMarker);
    EXPECT_EQ(txt[1]->lastWidth, 100);
    EXPECT_FALSE(txt[1]->selected); // its own selection is left alone
    EXPECT_FALSE(txt[0]->selected);
    qint64 index = 7;
    EXPECT_EQ(getLayerDragAction(txt, index), QString()); // the marked box is not selected
    EXPECT_EQ(index, -1);
}

TEST(TextBoxGestures, MissDeselectsAllAndNothingIsHitWithoutAScale)
{
    TextList txt{box(0, 0, 400, 400, true)};
    EXPECT_EQ(press(txt, 10, 10, 0, false).hit, TextHit::None);
    EXPECT_FALSE(txt[0]->selected);
}

TEST(TextBoxGestures, DragActionPrefersAMoveOverAResize)
{
    TextList txt{box(0, 0, 10, 10, true), box(0, 0, 10, 10, true), box(0, 0, 10, 10)};
    txt[1]->lastTop = kResizeMarker;
    qint64 index = -1;
    EXPECT_EQ(getLayerDragAction(txt, index), kDragText);
    EXPECT_EQ(index, 0);
    txt[0]->selected = false;
    EXPECT_EQ(getLayerDragAction(txt, index), kResizeText);
    EXPECT_EQ(index, 1);
}

TEST(TextBoxGestures, MoveRewritesEverySelectedBoxFromItsSnapshot)
{
    TextList txt{box(400, 0, 10, 10, true), box(200, 0, 10, 10, true), box(401, 0, 10, 10)};
    press(txt, -100, -100, 0.25, true); // snapshots only: hits nothing
    txt[0]->selected = txt[1]->selected = true;
    EXPECT_EQ(moveSelected(txt, 30, 0, 0.25), 1); // the highest selected index is the reference
    EXPECT_EQ(txt[0]->left, 520);
    EXPECT_EQ(txt[1]->left, 320);
    EXPECT_EQ(txt[2]->left, 401);

    TextList one{box(401, 0, 10, 10, true)};
    one[0]->lastLeft = 100;
    moveSelected(one, 0, 0, 0.25);
    EXPECT_EQ(one[0]->left, 400);
    TextList none{box(0, 0, 10, 10)};
    EXPECT_EQ(moveSelected(none, 5, 5, 1), -1);
}

TEST(TextBoxGestures, AnyMovementAsksForTheUndoLabel)
{
    // A move along one axis only records its state like any other move.
    EXPECT_EQ(moveLabel(QString(), 30, 0), QStringLiteral("Dragging Text"));
    EXPECT_EQ(moveLabel(QString(), 0, -4), QStringLiteral("Dragging Text"));
    EXPECT_EQ(moveLabel(QString(), 0, 0), QString());
    EXPECT_EQ(moveLabel(QStringLiteral("Dragging Text"), 0, 0), QStringLiteral("Dragging Text"));
}

TEST(TextBoxGestures, ResizeCutsAndKeepsTheMinimumWidth)
{
    struct Case {
        qint64 lastWidth, dx;
        double scale;
        qint64 width;
    };
    const Case cases[] = {
        {250, -240, 0.25, 80}, {100, 0, 0.5003, 199}, {100, 0, 0.25, 400}, {100, 20, 0.25, 480},
    };
    for (const Case& c : cases) {
        TextPicture t;
        t.left = 5;
        t.lastWidth = c.lastWidth;
        resize(t, c.dx, c.scale);
        EXPECT_EQ(t.width, c.width) << c.lastWidth << "+" << c.dx;
        EXPECT_EQ(t.left, 5);
    }
}

TEST(TextBoxGestures, ShiftingTheSelectionCutsTowardZero)
{
    TextList txt{box(10, 10, 1, 1, true), box(1, 1, 1, 1, true), box(5, 5, 1, 1)};
    adjustSelectedTextsLeft(txt, -2.7);
    adjustSelectedTextsTop(txt, -2.7);
    EXPECT_EQ(txt[0]->left, 7);
    EXPECT_EQ(txt[1]->left, -1);
    EXPECT_EQ(txt[1]->top, -1);
    EXPECT_EQ(txt[2]->left, 5);
}

TEST(TextBoxGestures, ReleaseSnapshotsClearTheResizeMarker)
{
    TextList txt{box(30, 40, 1, 1, true)};
    txt[0]->lastTop = kResizeMarker;
    releaseSnapshots(txt);
    EXPECT_EQ(txt[0]->lastLeft, 30);
    EXPECT_EQ(txt[0]->lastTop, 40);
    EXPECT_TRUE(anySelected(txt));
}

} // namespace
