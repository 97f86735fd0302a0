// Snapping a dragged group to another group: which test acts for which
// handle, the move and resize forms, the same-height hold of a resize, and
// the equal spacing of borderless groups.
#include "StretchFixtures.h"

#include "editor/resize/GroupStretch.h"
#include "editor/snapping/GroupSnap.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

using namespace StretchFixtures;

ZeelGroupPtr box(double left, double top, double w, double h)
{
    auto g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(w);
    g->setHeight(h);
    return g;
}

constexpr double k = 0.1;

// A laid-out one-picture group (4:3) pressed on `anchor`.
ZeelGroupPtr resizing(double left, double top, double width, const char* anchor)
{
    ZeelGroupPtr g = drawnGroup(1, left, top, width, k);
    press(*g, QString::fromLatin1(anchor));
    return g;
}

GroupSnap::SnapContext resizeContext(qint64 pointerX = 0, bool shift = false)
{
    GroupSnap::SnapContext c;
    c.moving = false;
    c.shift = shift;
    c.pointerX = pointerX;
    c.scale = k;
    return c;
}

TEST(GroupSnap, EachTestActsByItsFormForTheHandleDragged)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    // The other group: 1000 × 800 at (3000, 2000); right 4000, bottom 2800,
    // centres (3500, 2400).
    const auto o = box(3000, 2000, 1000, 800);
    struct Case {
        const char* name;
        std::function<ZeelGroupPtr()> dragged;
        bool moving, shift;
        qint64 pointerX;
        double left, top, width, height; // afterwards
        size_t guides;
        bool same; // a same-height or same-width snap
    };
    const Case cases[] = {
        {"moving, tops", [] { return box(500, 1988, 1000, 750); }, true, false, 0, 500, 2000, 1000, 750, 1, false},
        {"moving, vertical centres", [] { return box(500, 2030, 1000, 750); }, true, false, 0, 500, 2025, 1000, 750,
         1, false},
        {"moving, horizontal centres", [] { return box(3105, 500, 800, 300); }, true, false, 0, 3100, 500, 800, 300,
         1, false},
        {"moving, tops 20 apart", [] { return box(500, 1980, 1000, 750); }, true, false, 0, 500, 2000, 1000, 750, 1,
         false},
        {"moving, tops 20.01 apart", [] { return box(500, 1979.99, 1000, 750); }, true, false, 0, 500, 1979.99,
         1000, 750, 0, false},
        // Same height while moving: top, middle and bottom guides.
        {"moving, same height", [] { return box(500, 2012, 700, 800); }, true, false, 0, 500, 2000, 700, 800, 3,
         true},
        // Bottoms level only within a millionth: no same-height snap, the tops meet.
        {"moving, bottoms nearly level", [] { return box(500, 2010, 300, 790.000001); }, true, false, 0, 500, 2000,
         300, 790.000001, 1, false},
        {"moving, same width", [] { return box(3010, 500, 1000, 300); }, true, false, 0, 3000, 500, 1000, 300, 3,
         true},
        // While resizing a group never snaps by its centres: the bottom edge
        // is stretched onto the other's instead.
        {"bottom edge near the bottom, centres near", [] { return resizing(500, 2030, 1000, "BottomCenter"); },
         false, false, 0, 500, 2030, 1000, 770, 1, false},
        {"top edge, horizontal centres near", [] { return resizing(3105, 500, 800, "TopCenter"); }, false, false, 0,
         3105, 500, 800, 600, 0, false},
        // A handle that does not drag the tested edge moves the group.
        {"left edge, tops near", [] { return resizing(500, 1988, 1000, "LeftCenter"); }, false, false, 0, 500, 2000,
         1000, 750, 1, false},
        {"top-left corner, tops near", [] { return resizing(500, 1988, 1000, "TopLeft"); }, false, false, 0, 500,
         2000, 1000, 738, 1, false},
        {"top-left corner with Shift, tops near", [] { return resizing(500, 1988, 1000, "TopLeft"); }, false, true,
         0, 500, 2000, 1000, 750, 1, false},
        {"bottom-left corner, lefts near", [] { return resizing(3015, 500, 800, "BottomLeft"); }, false, false, 0,
         3000, 500, 815, 600, 1, false},
        {"right edge, rights near", [] { return resizing(2500, 500, 1480, "RightCenter"); }, false, false, 0, 2500,
         500, 1500, 1110, 1, false},
        {"right edge with Shift, rights near", [] { return resizing(2500, 500, 1480, "RightCenter"); }, false, true,
         0, 2520, 500, 1480, 1110, 1, false},
        // Already as wide as the other and level with it: left and width are
        // set directly, even while a corner is dragged.
        {"a corner, same width", [] { return resizing(3000, 500, 1000, "TopRight"); }, false, false, 0, 3000, 500,
         1000, 750, 3, true},
        // Same height while resizing without Shift: the top meets, the width
        // is redone from the pointer and the height set to the other's.
        {"bottom-right corner, same height", [] { return resizing(1000, 2000, 1040, "BottomRight"); }, false, false,
         210, 1000, 2000, 1100, 800, 3, true},
        {"top edge, same height", [] { return resizing(1000, 2000, 1040, "TopCenter"); }, false, false, 210, 1000,
         2000, 1040, 800, 3, true},
        // With Shift the group takes the other's height in proportion.
        {"Shift, same height", [] { return box(0, 2010, 300, 790); }, true, true, 0, 0, 2000, 300.0 / 790 * 800,
         800, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr d = c.dragged();
        GroupSnap::SnapContext context = c.moving ? GroupSnap::SnapContext{} : resizeContext(c.pointerX, c.shift);
        context.shift = c.shift;
        std::vector<GroupSnap::GuideLine> guides;
        const auto same = GroupSnap::AssessForAligment(*d, *o, context, guides);
        ASSERT_TRUE(same.has_value());
        EXPECT_EQ(*same, c.same);
        EXPECT_NEAR(d->left, c.left, 1e-9);
        EXPECT_NEAR(d->top, c.top, 1e-9);
        EXPECT_NEAR(d->width(), c.width, 1e-9);
        EXPECT_NEAR(d->height(), c.height, 1e-9);
        EXPECT_EQ(guides.size(), c.guides);
        EXPECT_DOUBLE_EQ(o->left, 3000); // the other group is never moved
        EXPECT_DOUBLE_EQ(o->top, 2000);
        if (d->baseLayer && !d->baseLayer->sublayers.isEmpty())
            expectUndistorted(*d, c.name);
    }
}

TEST(GroupSnap, TheSameHeightHoldOfAResizeLastsWithinTwentySpreadPixels)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    const auto o = box(3000, 2000, 1000, 750);
    // Its top 5 below the other's and the bottoms level: the same height.
    const ZeelGroupPtr d = resizing(500, 2005, 1000, "RightCenter");
    d->setHeight(745);
    GroupSnap::SnapContext c = resizeContext(400);
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::AssessForAligment(*d, *o, c, guides);
    EXPECT_EQ(c.breakoutpoint, 400);
    EXPECT_DOUBLE_EQ(d->top, 2000);
    for (const qint64 x : {420, 380}) { // still held at both ends
        c.pointerX = x;
        d->top = 2005;
        GroupSnap::AssessForAligment(*d, *o, c, guides);
        EXPECT_EQ(c.breakoutpoint, 400) << x;
        EXPECT_DOUBLE_EQ(d->top, 2000) << x;
    }
    for (const qint64 x : {421, 379}) { // released: no vertical snap in this call
        c.breakoutpoint = 400;
        c.pointerX = x;
        d->top = 2005;
        d->setDrawMaxVert(true);
        GroupSnap::AssessForAligment(*d, *o, c, guides);
        EXPECT_EQ(c.breakoutpoint, -1) << x;
        EXPECT_FALSE(d->drawMaxVert()) << x;
        EXPECT_DOUBLE_EQ(d->top, 2005) << x;
    }
}

TEST(GroupSnap, TheLastOtherGroupWinsAndACropViewStopsAll)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    const auto first = box(3000, 2000, 1000, 800);
    const auto second = box(5000, 2015, 1000, 800);
    const auto d = box(500, 2010, 300, 200);
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::SnapContext c;
    GroupSnap::AssessForAligment(*d, *first, c, guides);
    GroupSnap::AssessForAligment(*d, *second, c, guides);
    EXPECT_DOUBLE_EQ(d->top, 2015);

    // An image showing its crop view: no snap, no guide, no answer.
    auto e = box(1010, 1000, 300, 200);
    e->baseLayer = Layer::create();
    auto image = Layer::create();
    image->setP(GroupFixtures::solid(100, 100, Qt::gray));
    image->pictureCropWidth = 50;
    image->lockCrop = false;
    e->baseLayer->sublayers.append(image);
    ASSERT_TRUE(image->needsOpaquenessDrawn());
    guides.clear();
    EXPECT_FALSE(GroupSnap::AssessForAligment(*e, *box(1000, 1000, 400, 400), c, guides).has_value());
    EXPECT_DOUBLE_EQ(e->left, 1010);
    EXPECT_TRUE(guides.empty());
}

TEST(GroupSnap, AnExactEdgeAfterACornerStepKeepsTheStepsOtherAxis)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    const auto o = box(3000, 3000, 1000, 800); // right edge 4000
    for (const bool corner : {true, false}) {
        SCOPED_TRACE(corner ? "corner" : "edge");
        // 600 × 450 at (3400, 500); on the canvas 60 × 45 at (340, 50).
        const ZeelGroupPtr d = resizing(3400, 500, 600, corner ? "BottomRight" : "RightCenter");
        // The pointer step: 590 wide and, for the corner, 400 high.
        if (corner)
            GroupStretch::stretchRightBottom(*d, 399, 90, k);
        else
            GroupStretch::stretchRight(*d, 399, k);
        const Layer& image = *d->baseLayer->sublayers[0];
        const double stepCropHeight = image.pictureCropHeight;
        std::vector<GroupSnap::GuideLine> guides;
        GroupSnap::SnapContext c = resizeContext(399);
        GroupSnap::AssessForAligment(*d, *o, c, guides);
        EXPECT_DOUBLE_EQ(d->Right(), 4000);
        EXPECT_DOUBLE_EQ(d->height(), corner ? 400 : 450);
        // The corner's height stays in effect: the crop keeps the height the
        // step gave it (not the snapshot's); the edge's keeps the snapshot's.
        EXPECT_NEAR(image.pictureCropHeight, stepCropHeight, 1e-9);
        if (corner) {
            EXPECT_LT(stepCropHeight, 299);
        }
        expectUndistorted(*d, "snapped");
    }
}

TEST(EqualSpacing, BorderlessGroupsWithOneMarginAreSpacedByIt)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    // The other group: 1000 × 800 at (3000, 1000), margin 30.
    struct Case {
        const char* name;
        double left, top, w, h; // the dragged group, margin 30 unless given
        const char* anchor;
        bool snappedToPage;
        double newLeft, newTop;
        std::vector<GroupSnap::GuideLine> bands;
        double border = 0, margin = 30;
    };
    using B = GroupSnap::GuideLine;
    const Case cases[] = {
        {"left of it", 1955, 1100, 1000, 600, "", false, 1970, 1100, {B{2970, 3000, 1100, 1700, true}}},
        {"above it", 3100, 190, 600, 800, "", false, 3100, 170, {B{3100, 3700, 970, 1000, true}}},
        {"below it", 3100, 1845, 600, 400, "", false, 3100, 1830, {B{3100, 3700, 1800, 1830, true}}},
        {"right of it", 4050, 1100, 600, 400, "", false, 4030, 1100, {B{4000, 4030, 1100, 1500, true}}},
        {"20 beyond", 1990, 1100, 1000, 600, "", false, 1970, 1100, {B{2970, 3000, 1100, 1700, true}}},
        {"20.01 beyond", 1990.01, 1100, 1000, 600, "", false, 1990.01, 1100, {}},
        {"a border", 1955, 1100, 1000, 600, "", false, 1955, 1100, {}, 5},
        {"another margin", 1955, 1100, 1000, 600, "", false, 1955, 1100, {}, 0, 30.5},
        // Apart on the other axis the groups still snap; the band is then
        // upside down (the canvas leaves such a band undrawn).
        {"far above, left of it", 1955, 100, 1000, 300, "", false, 1970, 100, {B{2970, 3000, 1000, 400, true}}},
        // Off a corner: both axes, two bands.
        {"off its corner", 1960, 180, 1000, 800, "", false, 1970, 170,
         {B{2970, 3000, 1000, 980, true}, B{3000, 2970, 970, 1000, true}}},
        // The edge a handle drags is not snapped; the others move the group.
        {"dragged by its right edge", 1955, 1100, 1000, 600, "TopRight", false, 1955, 1100, {}},
        {"dragged by its top right, right of it", 4050, 1100, 600, 400, "TopRight", false, 4030, 1100,
         {B{4000, 4030, 1100, 1500, true}}},
        // Centred on the album's height after a page snap: not moved up or
        // down, still sideways. Without the page snap the test is not made.
        {"centred vertically, below it", 3100, 1820, 600, 360, "", true, 3100, 1820, {}},
        {"centred vertically, no page snap", 3100, 1820, 600, 360, "", false, 3100, 1830,
         {B{3100, 3700, 1800, 1830, true}}},
        {"centred vertically, left of it", 1955, 1200, 1000, 1600, "", true, 1970, 1200,
         {B{2970, 3000, 1200, 1800, true}}},
        // Centred both ways on its page: never moved here, page snap or not.
        {"centred on its page", 1040, 1600, 1920, 800, "", false, 1040, 1600, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto other = box(3000, 1000, 1000, 800);
        other->margin = 30;
        auto d = box(c.left, c.top, c.w, c.h);
        d->margin = c.margin;
        d->border = c.border;
        d->currentResizeAnchor = QString::fromLatin1(c.anchor);
        std::vector<GroupSnap::GuideLine> guides;
        GroupSnap::AssessForAligmentBorderAsMargin(*d, *other, false, c.snappedToPage, guides);
        EXPECT_DOUBLE_EQ(d->left, c.newLeft);
        EXPECT_DOUBLE_EQ(d->top, c.newTop);
        ASSERT_EQ(guides.size(), c.bands.size());
        for (size_t i = 0; i < guides.size(); ++i) {
            EXPECT_TRUE(guides[i].margin);
            EXPECT_DOUBLE_EQ(guides[i].x1, c.bands[i].x1) << i;
            EXPECT_DOUBLE_EQ(guides[i].x2, c.bands[i].x2) << i;
            EXPECT_DOUBLE_EQ(guides[i].y1, c.bands[i].y1) << i;
            EXPECT_DOUBLE_EQ(guides[i].y2, c.bands[i].y2) << i;
        }
    }
    // Shift held: nothing.
    auto other = box(3000, 1000, 1000, 800);
    auto d = box(1955, 1100, 1000, 600);
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::AssessForAligmentBorderAsMargin(*d, *other, true, false, guides);
    EXPECT_DOUBLE_EQ(d->left, 1955);
    EXPECT_TRUE(guides.empty());
}

} // namespace
