// The crop commands' model work: the fixed-ratio rule on picture sizes, the
// selected groups re-cropped and put back on their centres, the uncrop, the
// auto crop's choice of page or spread and its largest image.
#include "../../model/GroupFixtures.h"

#include "editor/commands/CropCommands.h"
#include "model/Layer.h"
#include "model/Spread.h"

#include <gtest/gtest.h>

namespace {

using CropCommands::Ratio;

struct RatioCase {
    int w, h;
    Ratio ratio;
    QRectF crop;
};

TEST(CropCommands, RatioCropIsTheLargestCentredRectangleWithFractionsKept)
{
    const RatioCase cases[] = {
        {1000, 600, CropCommands::kSquare, {200, 0, 600, 600}},
        {1000, 600, CropCommands::kThreeFour, {100, 0, 800, 600}},
        {1000, 600, CropCommands::kTwoThree, {50, 0, 900, 600}},
        {600, 1000, CropCommands::kSquare, {0, 200, 600, 600}},
        {600, 1000, CropCommands::kThreeFour, {0, 100, 600, 800}},
        {600, 1000, CropCommands::kTwoThree, {0, 50, 600, 900}},
        {1000, 700, CropCommands::kTwoThree, {0, (700 - 1000 * 0.6666666666666666) / 2, 1000, 1000 * 0.6666666666666666}},
        {1000, 700, CropCommands::kThreeFour, {(1000 - 700 * 1.3333333333333333) / 2, 0, 700 * 1.3333333333333333, 700}},
        {800, 800, CropCommands::kSquare, {0, 0, 800, 800}},
        {800, 800, CropCommands::kThreeFour, {0, 100, 800, 600}},
        {800, 800, CropCommands::kTwoThree, {0, (800 - 800 * 0.6666666666666666) / 2, 800, 800 * 0.6666666666666666}},
        {1001, 600, CropCommands::kSquare, {200.5, 0, 600, 600}},
        // An upright picture narrower than the ratio: the width limits.
        {500, 1000, CropCommands::kThreeFour, {0, (1000 - 500 * 1.3333333333333333) / 2, 500, 500 * 1.3333333333333333}},
    };
    for (const RatioCase& c : cases) {
        const QRectF got = CropCommands::ratioCrop(c.w, c.h, c.ratio);
        EXPECT_DOUBLE_EQ(got.left(), c.crop.left()) << c.w << "x" << c.h << " k " << c.ratio.k;
        EXPECT_DOUBLE_EQ(got.top(), c.crop.top()) << c.w << "x" << c.h << " k " << c.ratio.k;
        EXPECT_DOUBLE_EQ(got.width(), c.crop.width()) << c.w << "x" << c.h << " k " << c.ratio.k;
        EXPECT_DOUBLE_EQ(got.height(), c.crop.height()) << c.w << "x" << c.h << " k " << c.ratio.k;
    }
}

class CropSpread : public ::testing::Test {
protected:
    static constexpr double W = 6000;
    static constexpr double H = 3000;

    ZeelGroupPtr add(double left, double top, double width, std::vector<GroupFixtures::ItemShape> items,
                     bool selected = true)
    {
        ZeelGroupPtr g = GroupFixtures::group(items, items.size() == 1 ? QStringLiteral("1/0") : QStringLiteral("2/0"),
                                              width);
        g->SetWidthAndCheckZGHeightBounds(0, H);
        g->left = left;
        g->top = top;
        g->selected = selected;
        spread.ZeelGroups.append(g);
        return g;
    }
    static void expectCrop(const LayerPtr& item, QRectF crop)
    {
        EXPECT_DOUBLE_EQ(item->pictureCropLeft, crop.left());
        EXPECT_DOUBLE_EQ(item->pictureCropTop, crop.top());
        EXPECT_DOUBLE_EQ(item->pictureCropWidth, crop.width());
        EXPECT_DOUBLE_EQ(item->pictureCropHeight, crop.height());
    }

    GroupFixtures::AlbumScope open{W, H};
    Spread spread;
};

TEST_F(CropSpread, SelectedGroupsAreReCroppedLaidOutAgainAndPutBackOnTheirCutCentres)
{
    ZeelGroupPtr a = add(0, 0, 1000, {{1000, 600}, {600, 1000}});
    ZeelGroupPtr b = add(3000, 500, 1200, {{800, 800}});
    ZeelGroupPtr untouched = add(100, 100, 800, {{1000, 600}}, false);
    a->left = 100.9 - a->width() / 2;
    a->top = 1200;
    const double oldTop = a->top + a->height() / 2;
    const double bCentreX = std::trunc(b->left + b->width() / 2);
    a->baseLayer->sublayers.at(0)->pictureCropLeft = 17; // an earlier crop is replaced
    a->baseLayer->sublayers.at(0)->lockCrop = true;       // and a lock is no shield
    CropCommands::cropSelected(spread, CropCommands::kSquare, H, OpenAlbum::current());

    expectCrop(a->baseLayer->sublayers.at(0), {200, 0, 600, 600});
    expectCrop(a->baseLayer->sublayers.at(1), {0, 200, 600, 600});
    EXPECT_EQ(a->baseLayer->sublayers.at(0)->p().size(), QSize(600, 600)) << "rebuilt from the new crop";
    expectCrop(b->baseLayer->sublayers.at(0), {0, 0, 800, 800});
    expectCrop(untouched->baseLayer->sublayers.at(0), {0, 0, 1000, 600});
    // Two squares side by side: the group is now twice as wide as high.
    EXPECT_NEAR(a->width() / a->height(), 2.0, 0.02);
    // Centre x 100.9 cut to 100; the left edge then pokes out and is held at 0.
    EXPECT_EQ(a->left, 0);
    EXPECT_DOUBLE_EQ(a->top, std::trunc(oldTop) - a->height() / 2);
    EXPECT_DOUBLE_EQ(b->left + b->width() / 2, bCentreX);
}

TEST_F(CropSpread, ReCentredGroupsAreKeptInsideTheAlbumOnlyWhenOneIsOpen)
{
    ZeelGroupPtr g = add(5500, 2800, 1000, {{1000, 600}});
    CropCommands::cropSelected(spread, CropCommands::kTwoThree, H, OpenAlbum::current());
    EXPECT_DOUBLE_EQ(g->left, W - g->width());
    EXPECT_DOUBLE_EQ(g->top, H - g->height());

    ZeelGroupPtr free = add(5500, 2800, 1000, {{1000, 600}});
    g->selected = false;
    CropCommands::cropSelected(spread, CropCommands::kTwoThree, H, std::nullopt);
    EXPECT_GT(free->left + free->width(), W);
}

TEST_F(CropSpread, ATallLayoutIsHeldToThePageHeightAndAnItemWithoutPictureKeepsItsCrop)
{
    ZeelGroupPtr tall = add(0, 0, 2000, {{600, 1000}, {600, 1000}});
    tall->setWidth(5000);
    ZeelGroupPtr mixed = add(3000, 0, 1000, {{1000, 600}});
    LayerPtr empty = Layer::create();
    empty->pictureCropLeft = 5;
    empty->pictureCropWidth = 50;
    empty->pictureCropHeight = 60;
    mixed->baseLayer->sublayers.append(empty);
    CropCommands::cropSelected(spread, CropCommands::kTwoThree, H, OpenAlbum::current());
    EXPECT_EQ(tall->height(), H);
    EXPECT_TRUE(tall->drawMaxVert());
    expectCrop(mixed->baseLayer->sublayers.at(0), {50, 0, 900, 600});
    EXPECT_EQ(empty->pictureCropLeft, 5);
    EXPECT_EQ(empty->pictureCropWidth, 50);
    EXPECT_FALSE(empty->hasChanged);
}

TEST_F(CropSpread, UncropGivesBackTheWholePictureNarrowsToTheSpreadAndTopsAFullHeightGroup)
{
    ZeelGroupPtr g = add(0, 700, 1000, {{1000, 600}, {600, 1000}});
    ZeelGroupPtr tall = add(0, 700, 1000, {{600, 1000}, {600, 1000}});
    for (const LayerPtr& item : g->baseLayer->sublayers) {
        item->pictureCropLeft = 10;
        item->pictureCropTop = 20;
        item->pictureCropWidth = 300;
        item->pictureCropHeight = 300;
        item->lockCrop = true;
    }
    g->setWidth(2000);
    tall->setWidth(W + 500);
    const double top = g->top;
    CropCommands::uncropSelected(spread, W, H);
    expectCrop(g->baseLayer->sublayers.at(0), {0, 0, 1000, 600});
    expectCrop(g->baseLayer->sublayers.at(1), {0, 0, 600, 1000});
    EXPECT_TRUE(g->baseLayer->sublayers.at(1)->lockCrop);
    EXPECT_DOUBLE_EQ(g->baseLayer->sublayers.at(0)->cpw(), 1);
    EXPECT_DOUBLE_EQ(g->baseLayer->sublayers.at(0)->cph(), 1);
    EXPECT_EQ(g->width(), 2000);
    EXPECT_EQ(g->top, top);
    // Narrowed to 6000 two upright pictures are far taller than the page: the
    // height governs, equals the page height, and the group goes to the top.
    EXPECT_LE(tall->width(), W);
    EXPECT_TRUE(tall->drawMaxVert());
    EXPECT_EQ(tall->height(), H);
    EXPECT_EQ(tall->top, 0);

    Layer noPicture;
    noPicture.pictureCropWidth = 7;
    EXPECT_FALSE(CropCommands::uncrop(noPicture));
    EXPECT_EQ(noPicture.pictureCropWidth, 7);
}

struct TargetCase {
    bool page, spread;
    double left, width;
    double x, w;
    bool pageChosen;
};

TEST_F(CropSpread, AutoCropTargetIsThePageOrTheSpreadByTheOuterSixthsOrTheCentre)
{
    const TargetCase cases[] = {
        {false, false, 900, 2000, 0, 3000, true},
        {false, false, 1000, 2000, 0, 6000, false},
        {false, false, 3500, 1600, 3000, 3000, true},
        {false, false, 200, 3000, 0, 3000, true},
        {false, false, 200, 3001, 0, 6000, false},
        {false, false, 1500, 1000, 0, 6000, false},
        {false, false, 4000, 1000, 0, 6000, false}, // right edge exactly 5000
        {true, false, 2999.9 - 500, 1000, 0, 3000, true},
        {true, false, 2500, 1000, 3000, 3000, true},
        {true, false, -500, 5000, 0, 3000, true},
        {true, true, 4000, 1000, 3000, 3000, true},
        {false, true, 100, 100, 0, 6000, false},
    };
    for (const TargetCase& c : cases) {
        ZeelGroup g;
        g.left = c.left;
        g.setWidth(c.width);
        const CropCommands::Target t = CropCommands::autoCropTarget(c.page, c.spread, g, W);
        EXPECT_EQ(t.left, c.x) << c.left << " " << c.width << " page " << c.page;
        EXPECT_EQ(t.width, c.w) << c.left << " " << c.width << " page " << c.page;
        EXPECT_EQ(t.page, c.pageChosen) << c.left << " " << c.width << " page " << c.page;
    }
}

TEST_F(CropSpread, LargestItemIsTheFirstOfTheLargestFramesAndZeroForNone)
{
    ZeelGroupPtr g = add(0, 0, 1000, {{10, 10}, {10, 10}, {10, 10}});
    const double frames[][2] = {{100, 50}, {70, 70}, {50, 100}};
    for (int i = 0; i < 3; ++i) {
        g->baseLayer->sublayers.at(i)->Width = frames[i][0];
        g->baseLayer->sublayers.at(i)->Height = frames[i][1];
    }
    EXPECT_EQ(CropCommands::largestItem(*g), 0);
    g->baseLayer->sublayers.at(1)->Width = 71.5; // 71.5 x 70 = 5005
    EXPECT_EQ(CropCommands::largestItem(*g), 1);
    for (const LayerPtr& item : g->baseLayer->sublayers)
        item->Width = item->Height = 0.9;
    EXPECT_EQ(CropCommands::largestItem(*g), 0);
    g->baseLayer->sublayers.clear();
    EXPECT_EQ(CropCommands::largestItem(*g), 0);
}

} // namespace
