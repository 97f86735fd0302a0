// The comparison canvas's and the navigator's arithmetic, on the worked
// figures of a print-size album.
#include "output/preview/PreviewGeometry.h"

#include <gtest/gtest.h>

using namespace PreviewGeometry;

TEST(PreviewGeometry, FittedPictureIsCentredAndDividerKeptOnIt)
{
    // A 2:1 rendering in a 1500 x 600 canvas: 1200 x 600, 150 in from each side.
    EXPECT_EQ(pictureRect(false, QSize(1500, 600), QSize(2400, 1200)), QRect(150, 0, 1200, 600));
    EXPECT_EQ(pictureRect(true, QSize(1500, 600), QSize(2400, 1200)), QRect(0, 0, 1500, 600));
    // 2800 pixels at scale 2, or 1400 at scale 1, in 1500 points: 50 .. 1450.
    for (const auto& [pixels, retina] : {std::pair{2800, 2.0}, std::pair{1400, 1.0}}) {
        const Bounds b = dividerBounds(false, 1500, pixels, retina);
        EXPECT_EQ(b.left, 50);
        EXPECT_EQ(b.right, 1450);
    }
    const Bounds full = dividerBounds(true, 1500, 2800, 2.0);
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.right, 1500);
}

TEST(PreviewGeometry, CanvasPanIsScaledAndClampedToTheAlbum)
{
    // Album 7200 x 3600, canvas 1400 x 700: ten points left move 51 pixels.
    EXPECT_EQ(panOnCanvas(0, 7200, 1400, 500, 490), 51);
    EXPECT_EQ(panOnCanvas(0, 7200, 1400, 500, 520), 0);
    EXPECT_EQ(panOnCanvas(5790, 7200, 1400, 500, 400), 5800);
    EXPECT_EQ(panOnCanvas(2890, 3600, 700, 500, 400), 2900);
    // An album narrower than the canvas keeps its offset at 0.
    EXPECT_EQ(panOnCanvas(0, 1000, 1400, 500, 400), 0);
    EXPECT_EQ(clampOffset(-30, 1000, 1400), 0);
}

TEST(PreviewGeometry, NavigatorOutlineAndPanFollowTheOverview)
{
    const Overview view = overview(QSize(2800, 933), QSize(223, 70));
    EXPECT_EQ(view.width, 210);
    EXPECT_EQ(view.height, 70);
    EXPECT_EQ(view.left, 13);
    EXPECT_EQ(view.top, 0);
    const QSizeF album(7200, 2400);
    const QSize canvas(1400, 700);
    EXPECT_EQ(outline(view, album, canvas, 3000, 1000), QRect(100, 29, 41, 21));
    EXPECT_EQ(outline(view, album, canvas, 0, 0), QRect(13, 0, 41, 21));
    EXPECT_EQ(outline(view, album, canvas, 5800, 1700), QRect(182, 49, 41, 21));
    // Five points right and two down from (3000, 1000).
    EXPECT_EQ(panOnNavigator(3000, 7200, 210, 1400, 0, 5), 3171);
    EXPECT_EQ(panOnNavigator(1000, 2400, 70, 700, 0, 2), 1068);
    // One point right 34, one left 35; nothing left of the spread.
    EXPECT_EQ(panOnNavigator(3000, 7200, 210, 1400, 10, 11), 3034);
    EXPECT_EQ(panOnNavigator(3000, 7200, 210, 1400, 11, 10), 2965);
    EXPECT_EQ(panOnNavigator(20, 7200, 210, 1400, 10, 0), 0);
    EXPECT_EQ(panOnNavigator(5700, 7200, 210, 1400, 0, 50), 5800);
    // An overview narrower in proportion fills the height, flush right.
    const Overview tall = overview(QSize(300, 100), QSize(223, 70));
    EXPECT_EQ(tall.height, 70);
    EXPECT_EQ(tall.left + tall.width, 223);
    EXPECT_GT(tall.left, 0);
}
