#include "editor/resize/GroupStretch.h"
#include "editor/snapping/GroupSnap.h"
#include "model/LayoutStrings.h"
#include "../../model/GroupFixtures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

ZeelGroupPtr group(double left, double top, double w, double h)
{
    auto g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(w);
    g->setHeight(h);
    return g;
}

TEST(GroupSnap, EdgesWithinTwentyAlbumPixelsMeet)
{
    struct Case {
        double left, top;  // dragged 300 × 200
        double newLeft, newTop;
        bool same;
    };
    // other: left 1000, top 1000, 400 × 400 (right 1400, bottom 1400, centres 1200)
    const Case cases[] = {
        {1020, 500, 1000, 500, false},   // lefts, 20 exactly
        {1021, 500, 1021, 500, false},   // 21: no snap
        {1115, 1195, 1100, 1200, false}, // rights (1415 → 1400); bottoms (1395 → 1400)
        {1055, 1110, 1050, 1100, false}, // horizontal centres (1205 → 1200), vertical centres (1210 → 1200)
        {100, 985, 100, 1000, false},    // tops
    };
    for (const Case& c : cases) {
        auto d = group(c.left, c.top, 300, 200);
        auto o = group(1000, 1000, 400, 400);
        std::vector<GroupSnap::GuideLine> guides;
        const auto same = GroupSnap::snapMovedGroup(*d, *o, true, false, guides);
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(*same, c.same);
        EXPECT_DOUBLE_EQ(d->left, c.newLeft) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(d->top, c.newTop) << c.left << "," << c.top;
        EXPECT_DOUBLE_EQ(o->left, 1000);
    }
}

TEST(GroupSnap, SameSizeSnapsLeaveThreeGuidesAndAskForAFullRedraw)
{
    auto d = group(1010, 3000, 400, 400);
    auto o = group(1000, 1000, 400, 400);
    std::vector<GroupSnap::GuideLine> guides;
    EXPECT_EQ(GroupSnap::snapMovedGroup(*d, *o, true, false, guides), std::optional<bool>(true));
    EXPECT_DOUBLE_EQ(d->left, 1000);
    ASSERT_EQ(guides.size(), 3u);
    EXPECT_DOUBLE_EQ(guides[1].x1, 1200);
    EXPECT_DOUBLE_EQ(guides[1].x2, 1200);
    EXPECT_DOUBLE_EQ(guides[0].y1, 1000);
    EXPECT_DOUBLE_EQ(guides[0].y2, 3400);
}

TEST(GroupSnap, AGroupShowingACropViewIsNotSnapped)
{
    auto d = group(1010, 1000, 300, 200);
    d->baseLayer = Layer::create();
    auto image = Layer::create();
    QImage picture(100, 100, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    image->setP(picture);
    image->pictureCropWidth = 50;
    image->lockCrop = false;
    d->baseLayer->sublayers.append(image);
    ASSERT_TRUE(image->needsOpaquenessDrawn());
    auto o = group(1000, 1000, 400, 400);
    std::vector<GroupSnap::GuideLine> guides;
    EXPECT_FALSE(GroupSnap::snapMovedGroup(*d, *o, true, false, guides).has_value());
    EXPECT_DOUBLE_EQ(d->left, 1010);
    EXPECT_TRUE(guides.empty());
}

} // namespace

namespace {

// A laid-out one-image group with its press snapshot, resized by `anchor`.
ZeelGroupPtr resizing(double left, double top, double width, const char* anchor)
{
    ZeelGroupPtr g = GroupFixtures::group({{400, 300}}, ModuleImage::getDefaultLayoutString(1), width);
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->currentResizeAnchor = QString::fromLatin1(anchor);
    g->currentResizeAnchorX = 0;
    g->currentResizeAnchorY = 0;
    GroupStretch::setMouseDown(*g);
    return g;
}

TEST(GroupSnap, AResizedGroupStretchesItsDraggedEdgeAndNeverSnapsByItsCentre)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    auto o = group(3000, 2000, 1000, 800);
    GroupSnap::SnapContext resize;
    resize.moving = false;
    resize.pointerX = 300;
    resize.scale = 0.1;
    std::vector<GroupSnap::GuideLine> guides;

    // Its right edge 15 short of the other's: stretched onto it, left kept.
    auto d = resizing(2000, 500, 1985, "RightCenter");
    GroupSnap::AssessForAligment(*d, *o, resize, guides);
    EXPECT_DOUBLE_EQ(d->left, 2000);
    EXPECT_DOUBLE_EQ(d->Right(), 4000);

    // With Shift the same edge moves the group instead.
    auto s = resizing(2000, 500, 1985, "RightCenter");
    GroupSnap::SnapContext shifted = resize;
    shifted.shift = true;
    GroupSnap::AssessForAligment(*s, *o, shifted, guides);
    EXPECT_DOUBLE_EQ(s->left, 2015);
    EXPECT_DOUBLE_EQ(s->width(), 1985);

    // Centres within 20 while resizing: nothing.
    auto c = resizing(2810, 100, 1400, "BottomCenter"); // centre 3510, edges far
    guides.clear();
    GroupSnap::AssessForAligment(*c, *o, resize, guides);
    EXPECT_DOUBLE_EQ(c->left, 2810);
    EXPECT_TRUE(guides.empty());
}

TEST(GroupSnap, ASameHeightSnapOfAResizeHoldsWithinTwentyPixelsOfWhereItTookHold)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    auto o = group(3000, 2000, 1000, 750);
    auto d = resizing(500, 2010, 1000, "RightCenter"); // 750 high, top 10 below
    GroupSnap::SnapContext c;
    c.moving = false;
    c.scale = 0.1;
    std::vector<GroupSnap::GuideLine> guides;
    d->setHeight(750);
    d->top = 2000;
    c.pointerX = 150;
    GroupSnap::AssessForAligment(*d, *o, c, guides);
    EXPECT_EQ(c.breakoutpoint, 150);
    c.pointerX = 170; // still held
    GroupSnap::AssessForAligment(*d, *o, c, guides);
    EXPECT_EQ(c.breakoutpoint, 150);
    c.pointerX = 171; // released: no vertical snap in this call
    d->setDrawMaxVert(true);
    GroupSnap::AssessForAligment(*d, *o, c, guides);
    EXPECT_EQ(c.breakoutpoint, -1);
    EXPECT_FALSE(d->drawMaxVert());
}

} // namespace
