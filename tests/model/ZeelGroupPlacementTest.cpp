// Placement tests on both pages, with and without the centring shift, and
// the bounds fix.
#include "GroupFixtures.h"

#include "app/AppContext.h"
#include "prefs/Preferences.h"

#include <gtest/gtest.h>

using namespace GroupFixtures;

namespace {
// A spread of 4000 x 2000: pages 2000 wide.
ZeelGroupPtr box(double left, double top, double width, double height, const QString& layout = {})
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(width);
    g->setHeight(height);
    g->LayoutCode = layout;
    return g;
}
} // namespace

TEST(ZeelGroupPlacement, InRows)
{
    for (const QString& layout : {QString("1/0"), QString("2/0"), QString()})
        EXPECT_TRUE(box(0, 0, 1, 1, layout)->InRows()) << layout.toStdString();
    for (const QString& layout : {QString("2|1|2"), QString("1|3")})
        EXPECT_FALSE(box(0, 0, 1, 1, layout)->InRows());
}

TEST(ZeelGroupPlacement, CentredOnPagesAndSpread)
{
    AlbumScope album(4000, 2000);
    struct Case { double left, top, width; bool onPage, onSpread; };
    const std::vector<Case> cases = {
        {500, 500, 1000, true, false},     // left page
        {2500, 500, 1000, true, false},    // right page
        {1500, 500, 1000, false, true},    // spread
        {500.5, 500, 1000, true, false},   // half a pixel off
        {500.6, 500, 1000, false, false},
        {500, 500.6, 1000, false, false},
        {-0.5, 500, 2001, true, false},    // one pixel wider than a page
        {-0.75, 500, 2001.5, false, false},
        {999.25, 500, 2001.5, false, true},
    };
    for (const Case& c : cases) {
        const ZeelGroupPtr g = box(c.left, c.top, c.width, 1000);
        EXPECT_EQ(g->isCentered(), c.onPage) << c.left << "," << c.top << " w " << c.width;
        EXPECT_EQ(g->isCenteredToSpread(), c.onSpread) << c.left << "," << c.top << " w " << c.width;
    }
    EXPECT_TRUE(box(500, 0, 1000, 1000)->isCenteredLeftHorizontally(0.5));
    EXPECT_FALSE(box(500, 0, 1000, 1000)->isCenteredRightHorizontally(0.5));
}

TEST(ZeelGroupPlacement, CentringShiftMirrorsThePages)
{
    AlbumScope album(4000, 2000, 60);
    Preferences prefs;
    Preferences* saved = appContext().prefs;
    appContext().prefs = &prefs;
    prefs.setValue("centerToTrim", "true"); // shift = trim / 2 = 30
    EXPECT_TRUE(box(530, 500, 1000, 1000)->isCentered());
    EXPECT_FALSE(box(500, 500, 1000, 1000)->isCentered());
    EXPECT_TRUE(box(2470, 500, 1000, 1000)->isCentered());
    EXPECT_FALSE(box(2500, 500, 1000, 1000)->isCentered());
    // a group one page wide gets no shift
    EXPECT_TRUE(box(0, 500, 2000, 1000)->isCentered());
    appContext().prefs = saved;
}

TEST(ZeelGroupPlacement, FullBleedMaxPageMaxSpread)
{
    AlbumScope album(4000, 2000);
    struct Case { ZeelGroupPtr g; bool left, right, spread, maxPage, maxSpread; };
    std::vector<Case> cases;
    cases.push_back({box(0, 0, 2000, 2000), true, false, false, false, false});
    cases.push_back({box(1, 1, 1998, 1998), true, false, false, false, false});
    cases.push_back({box(2000, 0, 2000, 2000), false, true, false, false, false});
    cases.push_back({box(0, 0, 4000, 2000), false, false, true, false, false});
    cases.push_back({box(2200, 0, 1600, 2000), false, false, false, true, false});
    cases.push_back({box(2200, 1, 1600, 2000), false, false, false, false, false});
    cases.push_back({box(2000, 50, 2000, 1900), false, false, false, true, false});
    cases.push_back({box(0, 50, 4000, 1900), false, false, false, false, true});
    cases.push_back({box(500, 0, 3000, 2000), false, false, false, false, true});
    for (const Case& c : cases) {
        EXPECT_EQ(c.g->isFullBleed("LEFT", 2), c.left) << c.g->left << " " << c.g->width();
        EXPECT_EQ(c.g->isFullBleed("right", 2), c.right) << c.g->left << " " << c.g->width();
        EXPECT_EQ(c.g->isFullBleed("spread", 2), c.spread);
        EXPECT_EQ(c.g->isMaxPage(), c.maxPage) << c.g->left << " " << c.g->top << " " << c.g->width();
        EXPECT_EQ(c.g->isMaxSpread(), c.maxSpread) << c.g->left << " " << c.g->top << " " << c.g->width();
    }
    EXPECT_FALSE(box(1, 1, 1998, 1998)->isFullBleed("left", 0.5));
    EXPECT_FALSE(box(0, 0, 2000, 2000)->isFullBleed("", 1000));
}

TEST(ZeelGroupPlacement, NoAlbumAnswersFalse)
{
    const ZeelGroupPtr g = box(0, 0, 2000, 2000);
    EXPECT_FALSE(g->isFullBleed("left", 2));
    EXPECT_FALSE(g->isMaxPage());
    EXPECT_FALSE(g->isMaxSpread());
    EXPECT_FALSE(g->isCentered());
    EXPECT_FALSE(g->isTextZG());
}

TEST(ZeelGroupPlacement, FixLeftAndTopBounds)
{
    struct Case { double left, top, width, height, newLeft, newTop; };
    const std::vector<Case> cases = {
        {-10, 0, 100, 100, 0, 0},
        {900, 0, 200, 100, 800, 0},
        {10, 0, 1200, 100, -200, 0},
        {-10, 0, 1200, 100, 0, 0},
        {0, -5, 100, 900, 0, 0},
        {0, 750, 100, 100, 0, 700},
        {100, 100, 100, 100, 100, 100},
    };
    for (const Case& c : cases) {
        ZeelGroupPtr g = box(c.left, c.top, c.width, c.height);
        g->FixLeftAndTopBounds(1000, 800);
        EXPECT_EQ(g->left, c.newLeft);
        EXPECT_EQ(g->top, c.newTop);
        EXPECT_EQ(g->width(), c.width);
    }
}
