// Fitting a group to a whole box in one step, and again to the album after
// the album changed size: how the change is shared among the images, and
// what each form measures from.
#include "StretchFixtures.h"

#include "editor/resize/GroupStretch.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace StretchFixtures;
using GroupFixtures::ItemShape;

TEST(BoxFit, EachImageTakesItsShareOfTheChangeOnEachAxis)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    struct Case {
        const char* name;
        std::vector<ItemShape> items;
        const char* layout;
        double width, margin;        // as laid out
        std::vector<double> widths;  // the snapshot's frames, album pixels
        double dW, dH;
        std::vector<double> wider, taller; // each frame's change
    };
    const ItemShape square{400, 400};
    const Case cases[] = {
        // A 600-wide column beside a column of two: shares 0.6 and 0.4.
        {"1|2 wider", {{300, 400}, square, square}, "1|2", 1000, 0, {600, 400, 400}, 100, 0, {60, 40, 40}, {0, 0, 0}},
        // In its column the single image takes the whole change of height.
        {"1|2 taller", {{300, 400}, square, square}, "1|2", 1000, 0, {600, 400, 400}, 0, 200, {0, 0, 0},
         {200, 100, 100}},
        // Each row grows by the whole change, shared by its images.
        {"2/3 wider", {square, square, square, square, square}, "2/3", 1200, 0, {600, 600, 400, 400, 400}, 300, 0,
         {150, 150, 100, 100, 100}, {0, 0, 0, 0, 0}},
        // With "0" after the separator the margin between the images counts
        // in the area they share: together they grow by 120, not 122.
        {"2/0 with a margin", {{400, 300}, {400, 300}}, "2/0", 1220, 20, {600, 600}, 122, 0, {60, 60}, {0, 0}},
        {"1/0", {{400, 300}}, "1/0", 1000, 0, {1000}, 100, 50, {100}, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = drawnGroup(c.items, QString::fromLatin1(c.layout), 0, 0, c.width, 1, c.margin);
        GroupStretch::setMouseDown(*g);
        const LayerList& before = g->mousedownZG->baseLayer->sublayers;
        for (size_t i = 0; i < c.widths.size(); ++i) {
            ASSERT_DOUBLE_EQ(before[i]->Width, c.widths[i]);
        }
        GroupStretch::stretchGeneric(*g, 1, 0, 0, g->width() + c.dW, g->height() + c.dH);
        for (size_t i = 0; i < c.wider.size(); ++i) {
            const Layer& image = *g->baseLayer->sublayers[i];
            EXPECT_NEAR(image.Width - before[i]->Width, c.wider[i], 1e-9) << "image " << i;
            EXPECT_NEAR(image.Height - before[i]->Height, c.taller[i], 1e-9) << "image " << i;
        }
        expectUndistorted(*g, c.name);
    }
}

TEST(BoxFit, AnyBoxMeasuresFromTheGroupAndAPageFromTheSnapshot)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    constexpr double k = 0.5;
    for (const bool page : {false, true}) {
        SCOPED_TRACE(page ? "page" : "any box");
        const ZeelGroupPtr g = drawnGroup(1, 101, 50, 1000, k); // 1000 × 750
        GroupStretch::setMouseDown(*g);
        // The group has been given another width since the snapshot.
        g->setWidth(1200);
        g->setDrawMaxVert(true);
        g->persistMaxPage = g->persistMaxSpread = g->shouldSetDimensions = true;
        const double canvasLeft = g->runTimeLeft();
        if (page)
            GroupStretch::stretchPageSpread(*g, k, 3000, 1500, 1500);
        else
            GroupStretch::stretchGeneric(*g, k, 3000, 40, 1500, 1500);
        const Layer& image = *g->baseLayer->sublayers[0];
        // The change: 1500 − 1200 from the group, 1500 − 1000 from the snapshot.
        EXPECT_NEAR(image.Width, (page ? 1500 : 1000 + 300) * k, 1e-9);
        EXPECT_NEAR(image.Height, 1500 * k, 1e-9);
        EXPECT_DOUBLE_EQ(g->left, 3000);
        EXPECT_DOUBLE_EQ(g->top, page ? 0 : 40);
        EXPECT_DOUBLE_EQ(g->width(), 1500);
        EXPECT_DOUBLE_EQ(g->height(), 1500);
        // Only the box of any size is drawn at once; neither moves the canvas left.
        EXPECT_EQ(g->runTimeWidth(), page ? 500 : 750);
        EXPECT_DOUBLE_EQ(g->runTimeLeft(), canvasLeft);
        EXPECT_FALSE(g->shouldSetDimensions);
        EXPECT_EQ(g->persistMaxPage, page);
        EXPECT_EQ(g->persistMaxSpread, page);
        EXPECT_TRUE(g->drawMaxVert());
        expectUndistorted(*g, "fit");
    }
    // A pasted size around a centre that lies near the spread's corner:
    // applied as given, off the spread.
    const ZeelGroupPtr g = drawnGroup(1, 101, 50, 301, k);
    GroupStretch::setMouseDown(*g);
    GroupStretch::stretchGeneric(*g, k, -249, -150, 1000, 600);
    EXPECT_DOUBLE_EQ(g->left, -249);
    EXPECT_DOUBLE_EQ(g->top, -150);
    EXPECT_DOUBLE_EQ(g->width(), 1000);
    EXPECT_DOUBLE_EQ(g->height(), 600);
    expectUndistorted(*g, "pasted");
}

TEST(BoxFit, AfterAnAlbumResizeEachGroupFitsTheNewSpread)
{
    GroupFixtures::AlbumScope album(8000, 4000);
    constexpr double W = 8000, H = 4000;
    struct Case {
        const char* name;
        double width;                        // laid out 4:3 at (500, 300)
        std::function<void(ZeelGroup&)> mark;
        double spreadW, spreadH, k;
        double left, top, boxWidth, boxHeight; // NAN: not checked
        std::function<bool(const ZeelGroup&)> flags;
    };
    const auto none = [](ZeelGroup&) {};
    const Case cases[] = {
        {"no spread width", 1000, none, 0, H, 0.1, 500, 300, 1000, 750, [](const ZeelGroup&) { return true; }},
        {"a negative spread height", 1000, [](ZeelGroup& g) { g.persistbleedspread = true; }, W, -1, 0.1, 500, 300,
         1000, 750, [](const ZeelGroup& g) { return g.persistbleedspread; }},
        {"bleeding over the spread", 1000,
         [](ZeelGroup& g) { g.persistbleedspread = g.persistMaxSpread = g.persistMaxPage = true; }, W, H, 0.1, 0, 0,
         W, H,
         [](const ZeelGroup& g) { return !g.persistbleedspread && !g.persistMaxSpread && !g.persistMaxPage; }},
        {"bleeding over the left page", 1000, [](ZeelGroup& g) { g.persistbleedpageleft = true; }, W, H, 0.1, 0, 0,
         W / 2, H,
         [](const ZeelGroup& g) {
             return !g.persistbleedpageleft && g.shouldCenterAfterPositioning
                 && !g.shouldCenterToSpreadAfterPositioning;
         }},
        {"bleeding over the right page", 1000,
         [](ZeelGroup& g) {
             g.persistbleedpageright = true;
             g.shouldCenterToSpreadAfterPositioning = true;
         },
         W, H, 0.1, W / 2, 0, W / 2, H,
         [](const ZeelGroup& g) {
             return !g.persistbleedpageright && g.shouldCenterAfterPositioning
                 && !g.shouldCenterToSpreadAfterPositioning;
         }},
        // Without a spread on the canvas a bleeding group is narrowed like any other.
        {"bleeding, no spread shown", 9000, [](ZeelGroup& g) { g.persistbleedspread = true; }, W, H, 0, NAN, NAN,
         NAN, NAN, [](const ZeelGroup& g) { return g.persistbleedspread; }},
        {"maximised to its page", 1000, [](ZeelGroup& g) { g.persistMaxPage = true; }, W, H, 0.1, 500, 300, W / 2,
         NAN, [](const ZeelGroup& g) { return g.persistMaxPage; }},
        {"maximised to the spread", 1000, [](ZeelGroup& g) { g.persistMaxSpread = true; }, W, H, 0.1, NAN, NAN,
         NAN, H, [](const ZeelGroup& g) { return g.persistMaxSpread; }},
        {"narrower than the spread", 1000, none, W, H, 0.1, 500, 300, 1000, 750,
         [](const ZeelGroup&) { return true; }},
        // Wider: narrowed to the spread and laid out again, its height within
        // 100 … the spread's height (here at most, the layout then governed
        // by the height), the box kept on the spread.
        {"wider than the spread", 9000, none, W, H, 0.1, NAN, NAN, NAN, H, [](const ZeelGroup&) { return true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = drawnGroup(1, 500, 300, c.width, 0.1);
        c.mark(*g);
        GroupStretch::RepairAfterResize(*g, c.spreadW, c.spreadH, c.k);
        if (!std::isnan(c.left)) {
            EXPECT_DOUBLE_EQ(g->left, c.left);
        }
        if (!std::isnan(c.top)) {
            EXPECT_DOUBLE_EQ(g->top, c.top);
        }
        if (!std::isnan(c.boxWidth)) {
            EXPECT_DOUBLE_EQ(g->width(), c.boxWidth);
        }
        if (!std::isnan(c.boxHeight)) {
            EXPECT_DOUBLE_EQ(g->height(), c.boxHeight);
        }
        if (c.spreadW > 0 && c.spreadH > 0) {
            EXPECT_GE(g->left, 0);
            EXPECT_GE(g->top, 0);
            EXPECT_LE(g->Right(), c.spreadW + 1e-9);
            EXPECT_LE(g->Bottom(), c.spreadH + 1e-9);
            EXPECT_GE(g->height(), 100);
        }
        EXPECT_TRUE(c.flags(*g));
        expectUndistorted(*g, c.name);
    }
}

} // namespace
