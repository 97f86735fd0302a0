#include "editor/snapping/GroupSnap.h"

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
