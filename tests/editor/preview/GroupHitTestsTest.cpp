#include "PreviewFixtures.h"
#include "editor/preview/GroupHitTests.h"

#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

namespace {

HitContext context(double retina = 1)
{
    HitContext c;
    c.retina = retina;
    c.icons.optionsDelete = QSize(16, 16);
    c.icons.optionsCrop = QSize(16, 16);
    c.icons.optionsMore = QSize(16, 16);
    c.icons.itLock = QSize(16, 16);
    c.icons.itUnlock = QSize(16, 16);
    c.icons.lock = QSize(16, 16);
    c.icons.out = QSize(16, 16);
    c.icons.del = QSize(16, 16);
    c.warningIcon = QSize(24, 24);
    return c;
}

// L = 100, T = 50, W = 200, H = 100: R = 300, B = 150.
ZeelGroupPtr plainGroup() { return group(100, 50, 200, 100, {image(0, 0, 200, 100)}); }

} // namespace

TEST(GroupHitTests, HandleZonesCornersFirst)
{
    struct Case {
        int x, y;
        bool inside;
        const char* anchor;
    };
    const Case cases[] = {
        {95, 45, true, "TopLeft"},      {108, 58, true, "TopLeft"},     {109, 58, true, "TopCenter"},
        {292, 58, true, "TopRight"},    {291, 58, true, "TopCenter"},   {305, 45, true, "TopRight"},
        {95, 100, true, "LeftCenter"},  {305, 100, true, "RightCenter"}, {200, 155, true, "BottomCenter"},
        {300, 150, true, "BottomRight"}, {200, 100, true, ""},          {94, 100, false, ""},
        {200, 158, false, ""},
    };
    for (const Case& c : cases) {
        ZeelGroupPtr g = plainGroup();
        g->currentResizeAnchor = QStringLiteral("before");
        EXPECT_EQ(withinMyBounds(*g, c.x, c.y, context()), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(g->currentResizeAnchor, QString::fromLatin1(c.anchor)) << c.x << "," << c.y;
    }
}

TEST(GroupHitTests, OutsideTheCatchmentBoxKeepsTheAnchor)
{
    for (auto [x, y] : {std::pair{91, 100}, std::pair{200, 159}}) {
        ZeelGroupPtr g = plainGroup();
        g->currentResizeAnchor = QStringLiteral("TopLeft");
        EXPECT_FALSE(withinMyBounds(*g, x, y, context()));
        EXPECT_EQ(g->currentResizeAnchor, QStringLiteral("TopLeft"));
    }
}

TEST(GroupHitTests, TextGroupIsNeverGivenAHandle)
{
    ZeelGroupPtr g = group(100, 50, 200, 100, {image(0, 0, 200, 100, QStringLiteral("THISISATEXTLAYER=1"))});
    g->currentResizeAnchor = QStringLiteral("RightCenter");
    EXPECT_TRUE(withinMyBounds(*g, 95, 45, context()));
    EXPECT_EQ(g->currentResizeAnchor, QStringLiteral("RightCenter"));
}

TEST(GroupHitTests, NarrowGroupTakesTheEarlierCorner)
{
    ZeelGroupPtr g = group(100, 50, 10, 100, {image(0, 0, 10, 100)});
    EXPECT_TRUE(withinMyBounds(*g, 105, 50, context()));
    EXPECT_EQ(g->currentResizeAnchor, QStringLiteral("TopLeft"));
}

TEST(GroupHitTests, ToolbarWinsOverHandlesAndGroupWithoutBaseLayerMisses)
{
    ZeelGroupPtr g = plainGroup();
    g->selected = true;
    Layer& img = *g->baseLayer->sublayers.first();
    img.hover = true;
    img.toolsLeft = 95; // the bar reaches over the top-left handle
    img.toolsTop = 45;
    img.toolsWidth = 190;
    img.toolsHeight = 16;
    g->currentResizeAnchor = QStringLiteral("kept");
    EXPECT_TRUE(withinMyBounds(*g, 96, 46, context()));
    EXPECT_EQ(g->currentResizeAnchor, QStringLiteral("kept"));
    EXPECT_TRUE(g->isWithinLayerTools);
    // Off the bar the flag goes again.
    EXPECT_TRUE(withinMyBounds(*g, 200, 120, context()));
    EXPECT_FALSE(g->isWithinLayerTools);

    ZeelGroupPtr empty = plainGroup();
    empty->baseLayer.reset();
    EXPECT_FALSE(withinMyBounds(*empty, 200, 100, context()));
}

TEST(GroupHitTests, SimpleBoundsAreInclusive)
{
    ZeelGroupPtr g = plainGroup();
    EXPECT_TRUE(withinMyBoundsSimple(*g, 100, 50));
    EXPECT_TRUE(withinMyBoundsSimple(*g, 300, 150));
    EXPECT_FALSE(withinMyBoundsSimple(*g, 99, 50));
    EXPECT_FALSE(withinMyBoundsSimple(*g, 95, 45));
}

TEST(GroupHitTests, WarningIconOpensThePopUpOnlyAbove100)
{
    for (int percent : {100, 101}) {
        ZeelGroupPtr g = plainGroup();
        g->baseLayer->sublayers.first()->pixelationPercent = percent;
        HitContext c = context();
        QStringList shown;
        c.showPixelationWarning = [&](const QString& m, Layer&) { shown << m; };
        // The icon zone: right edge 300 - 24 - 5 … 295, bottom 150 - 29 … 145.
        EXPECT_TRUE(withinLayer(*g, 290, 140, c));
        EXPECT_EQ(shown.size(), percent > 100 ? 1 : 0);
        if (percent > 100) {
            EXPECT_EQ(shown.first(), QStringLiteral("This image has been upscaled by 101%"));
        }
    }
    // Four pixels from the frame's corner: hovered, no pop-up.
    ZeelGroupPtr g = plainGroup();
    g->baseLayer->sublayers.first()->pixelationPercent = 135;
    HitContext c = context();
    int shown = 0;
    c.showPixelationWarning = [&](const QString&, Layer&) { ++shown; };
    EXPECT_TRUE(withinLayer(*g, 296, 146, c));
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(g->baseLayer->sublayers.first()->hover);
}

TEST(GroupHitTests, ImageOffThePointerLosesItsMarksAndLocksItsCrop)
{
    ZeelGroupPtr g = group(100, 50, 200, 100, {image(0, 0, 100, 100), image(100, 0, 100, 100)});
    Layer& left = *g->baseLayer->sublayers.at(0);
    Layer& right = *g->baseLayer->sublayers.at(1);
    right.lockCrop = false;
    right.hover = true;
    right.buttonCrop = true;
    right.adjustingCropSlider = true;
    EXPECT_TRUE(withinLayer(*g, 150, 100, context()));
    EXPECT_TRUE(left.hover);
    EXPECT_FALSE(right.hover);
    EXPECT_TRUE(right.lockCrop);
    EXPECT_FALSE(right.buttonCrop);
    EXPECT_FALSE(right.adjustingCropSlider);

    // On the shared edge both images are hovered.
    EXPECT_TRUE(withinLayer(*g, 200, 100, context()));
    EXPECT_TRUE(left.hover);
    EXPECT_TRUE(right.hover);
}

TEST(GroupHitTests, OnAToolbarOnlyTheHoveredImageIsVisited)
{
    ZeelGroupPtr g = group(100, 50, 200, 100, {image(0, 0, 100, 100), image(100, 0, 100, 100)});
    g->isWithinLayerTools = true;
    Layer& left = *g->baseLayer->sublayers.at(0);
    left.buttonMore = true;
    left.lockCrop = false;
    EXPECT_FALSE(withinLayer(*g, 260, 100, context())); // not hovered: skipped, right is not hovered either
    EXPECT_TRUE(left.buttonMore);
    EXPECT_FALSE(left.lockCrop);
}
