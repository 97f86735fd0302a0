// Placement requests and oversized groups carried out in preview renderings
// of the album open in the main window.
#include "RenderFixtures.h"

#include "render/PlacementRepair.h"
#include "render/SpreadPicture.h"

#include <gtest/gtest.h>

using namespace RenderFixtures;
using GroupFixtures::AlbumScope;
using SpreadRender::repairGroupPlacement;

namespace {
// A group at the given rectangle whose last rendering was rtW x rtH.
ZeelGroupPtr placed(double left, double top, double width, double height, double rtW = 100, double rtH = 100)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(width);
    g->setHeight(height);
    g->setRunTimeWidth(rtW);
    g->setRunTimeHeight(rtH);
    return g;
}
} // namespace

TEST(PlacementRepair, EditorAndPrintRenderingsOfTheOpenAlbumActThumbnailsDoNot)
{
    {
        AlbumScope album(4000, 2000);
        ZeelGroupPtr g = placed(0, 0, 1000, 2500);
        EXPECT_FALSE(repairGroupPlacement(*g, 0.1, 150)); // thumbnail height
        EXPECT_EQ(g->height(), 2500);
        EXPECT_TRUE(repairGroupPlacement(*g, 0.1, 151));
        EXPECT_EQ(g->height(), 2000);
        EXPECT_EQ(g->top, 0);

        // The print, at the album's own height, acts as the editor does: a
        // spread the editor never showed prints placed as it would show it.
        ZeelGroupPtr printed = placed(300, 100, 1000, 800);
        printed->shouldCenterAfterPositioning = true;
        EXPECT_FALSE(repairGroupPlacement(*printed, 1, 2000));
        EXPECT_EQ(printed->left, 500);
        EXPECT_EQ(printed->top, 600);
        EXPECT_EQ(printed->runTimeLeft(), 500);
        // The request stays with the group: a drawing writes none away.
        EXPECT_TRUE(printed->shouldCenterAfterPositioning);
        ZeelGroupPtr tall = placed(0, 0, 1000, 2500);
        EXPECT_TRUE(repairGroupPlacement(*tall, 1, 2000));
        EXPECT_EQ(tall->height(), 2000);
    }
    OpenAlbum::install({});
    ZeelGroupPtr g = placed(0, 0, 1000, 2500);
    EXPECT_FALSE(repairGroupPlacement(*g, 0.1, 500));
    EXPECT_EQ(g->height(), 2500);
}

TEST(PlacementRepair, SizeCases)
{
    AlbumScope album(4000, 2000);
    struct Case {
        const char* name;
        double left, width, height;
        bool persistMaxPage;
        bool restart;
        double newLeft, newWidth, newHeight;
    };
    const Case cases[] = {
        {"page-locked, middle on the right page", 1000, 2500, 500, true, true, 2000, 2000, 500},
        {"page-locked, middle on the left page", 200, 2500, 500, true, true, 0, 2000, 500},
        {"wider than the spread", 300, 4500, 500, false, true, 0, 4000, 500},
        {"fits", 300, 1000, 500, false, false, 300, 1000, 500},
    };
    for (const Case& c : cases) {
        ZeelGroupPtr g = placed(c.left, 0, c.width, c.height);
        g->persistMaxPage = c.persistMaxPage;
        EXPECT_EQ(repairGroupPlacement(*g, 0.1, 400), c.restart) << c.name;
        EXPECT_EQ(g->left, c.newLeft) << c.name;
        EXPECT_EQ(g->width(), c.newWidth) << c.name;
        EXPECT_EQ(g->height(), c.newHeight) << c.name;
    }
}

TEST(PlacementRepair, DerivedSideFromTheRenderedAspect)
{
    AlbumScope album(4000, 2000);
    ZeelGroupPtr g = placed(100, 0, 500, 1000, 400, 200);
    g->shouldSetDimensions = true;
    g->setDrawMaxVert(true);
    EXPECT_FALSE(repairGroupPlacement(*g, 0.1, 400));
    EXPECT_EQ(g->width(), 2000);
    EXPECT_FALSE(g->shouldSetDimensions);

    ZeelGroupPtr wide = placed(100, 0, 500, 2500, 400, 200);
    wide->shouldSetDimensions = true;
    wide->setDrawMaxVert(true);
    EXPECT_TRUE(repairGroupPlacement(*wide, 0.1, 400));
    EXPECT_EQ(wide->left, 0);
    EXPECT_EQ(wide->width(), 4000);
    EXPECT_FALSE(wide->shouldSetDimensions);

    ZeelGroupPtr tall = placed(0, 300, 1000, 10, 100, 300);
    tall->shouldSetDimensions = true;
    EXPECT_TRUE(repairGroupPlacement(*tall, 0.1, 400));
    EXPECT_EQ(tall->top, 0);
    EXPECT_EQ(tall->height(), 2000);
}

TEST(PlacementRepair, CentringOnThePage)
{
    AlbumScope album(4000, 2000);
    PrefsScope prefs;
    struct Case {
        double left, width, expectedLeft;
    };
    // A group wider than a page and left of the middle keeps its left.
    const Case cases[] = {{300, 1000, 500}, {2510, 1000, 2500}, {2100, 2500, 1500}, {1500, 2500, 1500}};
    for (const Case& c : cases) {
        ZeelGroupPtr g = placed(c.left, 0, c.width, 800);
        g->shouldCenterAfterPositioning = true;
        EXPECT_FALSE(repairGroupPlacement(*g, 0.5, 400));
        EXPECT_EQ(g->left, c.expectedLeft) << c.left;
        EXPECT_EQ(g->top, 600);
        EXPECT_TRUE(g->shouldCenterAfterPositioning);
        EXPECT_EQ(g->runTimeLeft(), c.expectedLeft * 0.5);
        EXPECT_EQ(g->runTimeTop(), 300);
    }
}

// A group that stands within half a pixel of where its request puts it
// (a file's 2500.5 for a centred 2500) stays where it is: centred exactly
// at every drawing it would move by that fraction, and a save of an album
// only paged would differ from its file.
TEST(PlacementRepair, AGroupCentredWithinHalfAPixelStaysWhereItIs)
{
    AlbumScope album(4000, 2000);
    PrefsScope prefs;
    struct Case {
        const char* name;
        bool onSpread;
        double left, top;
        bool moves;
    };
    const Case cases[] = {
        {"page, half a pixel right", false, 2500.5, 600, false},
        {"page, half a pixel up", false, 2500, 599.5, false},
        {"page, a pixel right", false, 2501, 600, true},
        {"spread, half a pixel right", true, 1500.5, 600, false},
        {"spread, half a pixel down and left", true, 1499.5, 600.5, false},
        {"spread, 0.6 pixels down", true, 1500, 600.6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeelGroupPtr g = placed(c.left, c.top, 1000, 800);
        (c.onSpread ? g->shouldCenterToSpreadAfterPositioning : g->shouldCenterAfterPositioning) = true;
        for (int drawing = 0; drawing < 2; ++drawing) {
            EXPECT_FALSE(repairGroupPlacement(*g, 0.5, 400));
            EXPECT_EQ(g->left, c.moves ? (c.onSpread ? 1500 : 2500) : c.left);
            EXPECT_EQ(g->top, c.moves ? 600 : c.top);
        }
    }
}

TEST(PlacementRepair, TrimOffsetMovesPageGroupsTowardTheGutter)
{
    AlbumScope album(4000, 2000, 60, 300);
    PrefsScope prefs;
    prefs.set("centerToTrim", "true");
    ZeelGroupPtr leftPage = placed(300, 0, 1000, 800);
    ZeelGroupPtr rightPage = placed(2500, 0, 1000, 800);
    leftPage->shouldCenterAfterPositioning = rightPage->shouldCenterAfterPositioning = true;
    repairGroupPlacement(*leftPage, 0.5, 400);
    repairGroupPlacement(*rightPage, 0.5, 400);
    EXPECT_EQ(leftPage->left, 530);
    EXPECT_EQ(rightPage->left, 2470);
}

TEST(PlacementRepair, CentringOnTheSpreadStaysRequested)
{
    AlbumScope album(4000, 2000);
    ZeelGroupPtr g = placed(0, 0, 1000, 800);
    g->shouldCenterToSpreadAfterPositioning = true;
    for (int pass = 0; pass < 2; ++pass) {
        g->left = 7;
        EXPECT_FALSE(repairGroupPlacement(*g, 0.5, 400));
        EXPECT_EQ(g->left, 1500);
        EXPECT_EQ(g->top, 600);
        EXPECT_TRUE(g->shouldCenterToSpreadAfterPositioning);
    }
}

TEST(PlacementRepair, RenderingStartsAgainAtTheRepairedSize)
{
    AlbumScope open(400, 200);
    auto project = album(400, 200);
    SpreadPtr s = spread(*project);
    // a group taller than the album: cut to the album's height, then drawn
    ZeelGroupPtr g = solidGroup(0, 50, 100, 300, QColor(255, 0, 0));
    s->ZeelGroups << g;
    const QImage picture = SpreadRender::getPicture(*s, 800, 400, true, -1, 0, false);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(g->height(), 200);
    EXPECT_EQ(g->top, 0);
    EXPECT_EQ(g->runTimeTop(), 0);
    EXPECT_EQ(picture.pixelColor(10, 2), QColor(255, 0, 0));
}

// What the canvas carries out before each drawing writes nothing the album
// records but the fit of the groups kept maximised, which the read and the
// commands give them too: a group that happens to stand centred is marked to
// stay centred by no drawing (the read and the commands mark what they lay
// out), so paging and a Save never turn a group's centring on.
TEST(PlacementRepair, TheCanvasPassFitsKeptGroupsAndMarksNone)
{
    AlbumScope album(6000, 2000);
    Spread s;
    const ZeelGroupPtr centred = GroupFixtures::group({{400, 300}}, QStringLiteral("1/0"), 1000);
    centred->setHeight(750);
    centred->left = 2500;
    centred->top = 625;
    const ZeelGroupPtr onPage = GroupFixtures::group({{400, 300}}, QStringLiteral("1/0"), 1000);
    onPage->setHeight(750);
    onPage->left = 1000;
    onPage->top = 625;
    const ZeelGroupPtr kept = GroupFixtures::group({{400, 300}}, QStringLiteral("1/0"), 500);
    kept->persistMaxPage = true;
    s.ZeelGroups = {centred, onPage, kept};
    ASSERT_TRUE(centred->isCenteredToSpread());
    ASSERT_TRUE(onPage->isCentered());

    SpreadRender::fitKeptGroupsOnTheCanvas(s);

    for (const ZeelGroupPtr& g : {centred, onPage}) {
        EXPECT_FALSE(g->shouldCenterAfterPositioning);
        EXPECT_FALSE(g->shouldCenterToSpreadAfterPositioning);
    }
    EXPECT_EQ(kept->height(), 2000) << "fitted to its page";
    EXPECT_NEAR(kept->width(), 2000.0 * 4 / 3, 1);
    EXPECT_TRUE(kept->shouldCenterAfterPositioning) << "a group kept to its page stands centred on it";
}
