// Stretching groups by their handles and inner gaps, measured against the
// press snapshot: sizes, the 250 minimum, the limits of the spread and the
// crops that keep each picture's proportions.
#include "editor/resize/GroupStretch.h"
#include "editor/resize/MarginDrag.h"
#include "editor/resize/ResizeDispatch.h"
#include "model/LayoutStrings.h"
#include "model/SelectedMargin.h"
#include "../../model/GroupFixtures.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr double kScale = 0.1; // spread pixels per album pixel

// A laid-out group of pictures w × h each, its canvas frame and image frames
// in spread pixels as the editor's drawing leaves them.
ZeelGroupPtr drawnGroup(int images, double left, double top, double width, int w = 400, int h = 300)
{
    std::vector<GroupFixtures::ItemSpec> items(images, GroupFixtures::ItemSpec{w, h});
    ZeelGroupPtr g = GroupFixtures::group(items, ModuleImage::getDefaultLayoutString(images), width);
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->setRunTimeLeft(left * kScale);
    g->setRunTimeTop(top * kScale);
    g->setRunTimeWidth(g->width() * kScale);
    g->setRunTimeHeight(g->height() * kScale);
    g->setRunTimeScale(kScale);
    for (const LayerPtr& image : g->baseLayer->sublayers) {
        image->left *= kScale;
        image->top *= kScale;
        image->Width *= kScale;
        image->Height *= kScale;
    }
    return g;
}

// The press on a handle: the fixed sides and the snapshot.
void press(ZeelGroup& g, const char* anchor, qint64 fixedX, qint64 fixedY)
{
    g.currentResizeAnchor = QString::fromLatin1(anchor);
    g.currentResizeAnchorX = fixedX;
    g.currentResizeAnchorY = fixedY;
    GroupStretch::setMouseDown(g);
}

TEST(GroupStretch, RightEdgeFollowsThePointerFromTheSnapshotAndRefusesUnder250)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    auto g = drawnGroup(1, 1000, 500, 1000); // canvas 100 … 200
    press(*g, "RightCenter", 100, -1);
    const double height = g->height();
    // Steps are absolute: 220 then back to 160 gives the width of 160 alone.
    GroupStretch::stretchRight(*g, 220, kScale);
    GroupStretch::stretchRight(*g, 160, kScale);
    EXPECT_DOUBLE_EQ(g->width(), 600);
    EXPECT_DOUBLE_EQ(g->left, 1000);
    EXPECT_DOUBLE_EQ(g->height(), height);
    // 24 spread pixels = 240 album pixels: refused, the last step stays.
    GroupStretch::stretchRight(*g, 124, kScale);
    EXPECT_DOUBLE_EQ(g->width(), 600);
    GroupStretch::stretchRight(*g, 125, kScale); // exactly 250 is taken
    EXPECT_DOUBLE_EQ(g->width(), 250);
    // The image frame took the whole change and its crop the frame's shape,
    // keeping the crop's height around its centre.
    const Layer& image = *g->baseLayer->sublayers[0];
    EXPECT_NEAR(image.Width, 25, 1e-9);
    EXPECT_TRUE(image.lockCrop);
    EXPECT_NEAR(image.pictureCropWidth / image.pictureCropHeight, image.Width / image.Height, 1e-9);
    EXPECT_NEAR(image.pictureCropLeft + image.pictureCropWidth / 2, 200, 1e-9);
}

TEST(GroupStretch, TopEdgeKeepsTheBottomAndAGrowingCropGivesUpWidth)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    auto g = drawnGroup(1, 1000, 1000, 1000); // 1000 × 750, bottom 1750
    press(*g, "TopCenter", -1, 175);
    GroupStretch::stretchTop(*g, 150, kScale, false, 0); // top 1500: 250 exactly
    EXPECT_DOUBLE_EQ(g->top, 1500);
    EXPECT_DOUBLE_EQ(g->height(), 250);
    GroupStretch::stretchTop(*g, 151, kScale, false, 0); // 240: refused
    EXPECT_DOUBLE_EQ(g->top, 1500);
    // Twice as tall as the picture allows at this width: full picture height,
    // the crop narrower and centred.
    GroupStretch::stretchTop(*g, 25, kScale, false, 0);
    EXPECT_DOUBLE_EQ(g->Bottom(), 1750);
    const Layer& image = *g->baseLayer->sublayers[0];
    EXPECT_DOUBLE_EQ(image.pictureCropTop, 0);
    EXPECT_DOUBLE_EQ(image.pictureCropHeight, 300);
    EXPECT_NEAR(image.pictureCropWidth, 300 * 1000.0 / 1500.0, 1e-9);
    EXPECT_NEAR(image.pictureCropLeft + image.pictureCropWidth / 2, 200, 1e-9);
}

TEST(GroupStretch, HandleDispatchLimitsThePointerToTheSpread)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    auto g = drawnGroup(1, 1000, 500, 1000);
    press(*g, "RightCenter", 100, -1);
    ResizeDispatch::adjustZGSizeFromCornerOREdge(*g, 900, 0, kScale, 600, 300);
    EXPECT_DOUBLE_EQ(g->Right(), 6000);
    auto h = drawnGroup(1, 1000, 500, 1000);
    press(*h, "LeftCenter", 200, -1);
    ResizeDispatch::adjustZGSizeFromCornerOREdge(*h, -40, 0, kScale, 600, 300);
    EXPECT_DOUBLE_EQ(h->left, 0);
    EXPECT_DOUBLE_EQ(h->Right(), 2000);
    // No handle, or a fixed side off the spread: nothing.
    auto k = drawnGroup(1, 1000, 500, 1000);
    press(*k, "", 100, 50);
    ResizeDispatch::adjustZGSizeFromCornerOREdge(*k, 300, 200, kScale, 600, 300);
    press(*k, "BottomRight", -5, 50);
    ResizeDispatch::adjustZGSizeFromCornerOREdge(*k, 300, 200, kScale, 600, 300);
    EXPECT_DOUBLE_EQ(k->width(), 1000);
    EXPECT_DOUBLE_EQ(k->left, 1000);
}

TEST(GroupStretch, ShiftCornerSetsTheWidthAndKeepsTheOppositeCorner)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    auto g = drawnGroup(1, 1000, 1000, 1000); // 1000 × 750
    const double right = g->Right(), bottom = g->Bottom();
    press(*g, "TopLeft", 200, qint64(bottom * kScale));
    // 60 spread pixels left of the fixed corner: 600 wide, the layout's 450 high.
    ResizeDispatch::adjustZGSizeFromCorner(*g, 140, kScale, 600, 6000, 3000);
    EXPECT_DOUBLE_EQ(g->width(), 600);
    EXPECT_DOUBLE_EQ(g->height(), 450);
    EXPECT_DOUBLE_EQ(g->Right(), right);
    EXPECT_DOUBLE_EQ(g->Bottom(), bottom);
    // An edge handle: only the free-size mode goes.
    auto e = drawnGroup(2, 1000, 1000, 1000);
    e->shouldSetDimensions = true;
    press(*e, "RightCenter", 100, -1);
    ResizeDispatch::adjustZGSizeFromCorner(*e, 400, kScale, 600, 6000, 3000);
    EXPECT_DOUBLE_EQ(e->width(), 1000);
    EXPECT_FALSE(e->shouldSetDimensions);
}

TEST(MarginDrag, ASideBySideGapInRowsResizesTheTwoNeighboursWithinTheirInsets)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    auto g = drawnGroup(2, 0, 0, 2000);
    ASSERT_TRUE(g->InRows());
    const Layer& B = *g->baseLayer->sublayers[0];
    const Layer& A = *g->baseLayer->sublayers[1];
    const double widthB = B.Width, widthA = A.Width;
    auto gap = std::make_shared<SelectedMargin>();
    gap->betweenlayers = QStringLiteral("0,1");
    gap->l = B.left + B.Width - 5;
    gap->w = 10;
    gap->h = 20; // AR 0.5: a gap between columns
    g->sm = gap;
    GroupStretch::setMouseDown(*g);
    const qint64 down = qint64(B.left + B.Width);
    // 10 spread pixels right: B grows and A shrinks by 100 album pixels.
    MarginDrag::adjustZGSizeFromMargin(*g, down + 10, 999, down, 0, kScale);
    EXPECT_NEAR(B.Width, widthB + 10, 1e-9);
    EXPECT_NEAR(A.Width, widthA - 10, 1e-9);
    EXPECT_NEAR(gap->l, B.left + B.Width - 5, 1e-9);
    // Far beyond the after image: held 15 spread pixels inside its right edge
    // (as the last step left it).
    const double upper = std::trunc(A.left + A.Width - 15);
    MarginDrag::adjustZGSizeFromMargin(*g, 5000, 0, down, 0, kScale);
    EXPECT_NEAR(B.Width, widthB + (upper - down), 1e-9);
}

} // namespace
