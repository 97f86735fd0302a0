// The crop panel's arithmetic, headless: the fit, the conversions between
// canvas points and picture pixels, the handle hit test, resizing, moving,
// zooming and the fixed ratios.
#include "editor/crop/CropGeometry.h"

#include <gtest/gtest.h>

using namespace CropGeometry;

namespace {

void expectRect(const Rect& r, double left, double top, double width, double height, const char* what = "")
{
    EXPECT_DOUBLE_EQ(r.left, left) << what;
    EXPECT_DOUBLE_EQ(r.top, top) << what;
    EXPECT_DOUBLE_EQ(r.width, width) << what;
    EXPECT_DOUBLE_EQ(r.height, height) << what;
}

} // namespace

TEST(CropGeometry, FitKeepsTheAspectInWholePointsAndCentres)
{
    struct Case {
        double w, h, cw, ch;
        double left, top, width, height;
    } cases[] = {
        {3000, 2000, 783, 265, 192.5, 0, 398, 265}, // too tall at full width
        {1500, 1000, 1000, 600, 50, 0, 900, 600},
        {1000, 1000, 800, 900, 0, 50, 800, 800},    // square: landscape rule
        {1000, 2000, 800, 600, 250, 0, 300, 600},   // portrait
        {1000, 4000, 100, 600, 0, 100, 100, 400},   // portrait too wide at full height
        {0, 100, 800, 600, 400, 300, 0, 0},
    };
    for (const Case& c : cases) {
        const Frame f = fit(c.w, c.h, c.cw, c.ch);
        EXPECT_DOUBLE_EQ(f.left, c.left) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.top, c.top) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.width, c.width) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(f.height, c.height) << c.w << "x" << c.h;
    }
}

TEST(CropGeometry, ConversionsBetweenPicturePixelsAndCanvasPoints)
{
    const Frame shown{0, 0, 783, 522};
    // Saving: no rounding.
    const Rect px = toPicturePixels(Rect{100, 50, 391.5, 261}, 1500, 1000, shown);
    EXPECT_NEAR(px.left, 191.5708812, 1e-6);
    EXPECT_NEAR(px.top, 95.7854406, 1e-6);
    EXPECT_DOUBLE_EQ(px.width, 750);
    EXPECT_DOUBLE_EQ(px.height, 500);

    const Frame f{50, 0, 900, 600};
    struct Case {
        Rect crop;
        Rect shownAs;
        const char* what;
    } cases[] = {
        {{0, 0, 1500, 1000}, {45, 30, 810, 540}, "uncropped: nine tenths, centred, fractions kept"},
        {{300, 150, 600, 400}, {180, 90, 360, 240}, "a crop, to whole points"},
        {{0, 0, 1000, 1000}, {0, 0, 600, 600}, "cropped at the top-left corner only keeps its crop"},
        {{1, 0, 1500, 1000}, {1, 0, 900, 600}, "a full crop at an offset keeps its own rectangle"},
        {{101, 0, 1000, 1000}, {61, 0, 600, 600}, "60.6 rounds to 61"},
    };
    for (const Case& c : cases) {
        const Rect r = fromPicturePixels(c.crop, 1500, 1000, f);
        expectRect(r, c.shownAs.left, c.shownAs.top, c.shownAs.width, c.shownAs.height, c.what);
    }
}

TEST(CropGeometry, HitTestZonesInTheirOrder)
{
    // The rectangle spans 60..260 × 60..160 on the canvas.
    const Frame f{10, 20, 400, 300};
    const Rect crop{50, 40, 200, 100};
    struct Case {
        int x, y;
        const char* anchor;
    } cases[] = {
        {60, 60, "LeftTop"},       {66, 66, "LeftTop"},       {260, 60, "RightTop"},     {254, 66, "RightTop"},
        {60, 160, "LeftBottom"},   {260, 160, "RightBottom"}, {260, 110, "RightCenter"}, {257, 113, "RightCenter"},
        {60, 110, "LeftCenter"},   {60, 107, "LeftCenter"},   {60, 106, "Inside"},       {160, 60, "CenterTop"},
        {157, 66, "CenterTop"},    {160, 160, "CenterBottom"}, {150, 100, "Inside"},     {59, 110, ""},
        {261, 110, ""},            {160, 59, ""},             {160, 161, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withinAnchor(crop, f, c.x, c.y), QString::fromLatin1(c.anchor)) << c.x << "," << c.y;

    // A rectangle 10 wide: both bands overlap; corners go left first, the
    // middle goes right first.
    const Rect narrow{50, 40, 10, 100};
    EXPECT_EQ(withinAnchor(narrow, f, 65, 60), QStringLiteral("LeftTop"));
    EXPECT_EQ(withinAnchor(narrow, f, 65, 110), QStringLiteral("RightCenter"));
}

TEST(CropGeometry, ResizingByEachHandle)
{
    const Frame f{50, 0, 900, 600};
    const Rect crop{100, 100, 400, 300}; // canvas 150..550 × 100..400
    struct Case {
        const char* anchor;
        int x, y;
        bool keep;
        Rect expected;
    } cases[] = {
        {"RightBottom", 650, 450, false, {100, 100, 500, 350}},
        {"LeftTop", 100, 50, false, {50, 50, 450, 350}},
        {"RightTop", 650, 20, false, {100, 20, 500, 380}},
        {"LeftBottom", 100, 500, false, {50, 100, 450, 400}},
        {"CenterTop", 999, 40, false, {100, 40, 400, 360}},
        {"CenterBottom", 999, 300, false, {100, 100, 400, 200}},
        {"LeftCenter", 250, 999, false, {200, 100, 300, 300}},
        {"RightCenter", 300, 999, false, {100, 100, 150, 300}},
        // Kept ratio 4:3: the bottom handles round, the top ones keep fractions.
        {"RightBottom", 651, 0, true, {100, 100, 501, 376}},
        {"RightTop", 651, 0, true, {100, 24.25, 501, 375.75}},
        {"LeftTop", 149, 0, true, {99, 99.25, 401, 300.75}},
        // The dragged edge stops at 10 points, the opposite edge stays.
        {"LeftCenter", 900, 999, false, {490, 100, 10, 300}},
        {"CenterBottom", 999, 0, false, {100, 100, 400, 10}},
        {"RightBottom", 0, 0, true, {100, 100, 13.333333333333334, 10}},
        {"Inside", 0, 0, false, {100, 100, 400, 300}},
        {"nothing", 0, 0, false, {100, 100, 400, 300}},
    };
    for (const Case& c : cases) {
        const Rect r = adjust(crop, f, c.x, c.y, QString::fromLatin1(c.anchor), c.keep, false);
        expectRect(r, c.expected.left, c.expected.top, c.expected.width, c.expected.height, c.anchor);
    }
}

TEST(CropGeometry, ClampsMoveBackOrShrinkAtTheRatio)
{
    const Frame f{0, 0, 900, 600};
    const Rect crop{500, 100, 400, 300}; // touches the right edge
    // Free: pushed back inside at its size, then cut to the picture.
    expectRect(adjust(crop, f, 1000, 350, "RightBottom", true, false), 400, 100, 500, 375, "kept ratio, moved back");
    expectRect(adjust(crop, f, 2000, 350, "RightBottom", false, false), 0, 100, 900, 250, "cut to the picture");
    // A ratio button down: shrinks at the ratio, left edge where it was.
    expectRect(adjust(crop, f, 1000, 350, "RightBottom", true, true), 500, 100, 400, 300, "shrunk at the ratio");

    // Moving keeps the size and stops at the edges.
    expectRect(moveTo(crop, f, 2000, 150, 50, 50), 500, 100, 400, 300);
    expectRect(moveTo(crop, f, -300, -300, 50, 50), 0, 0, 400, 300);
    expectRect(moveTo(Rect{19.9, 0, 400, 300}, f, 100, 50, 80, 0), 20, 50, 400, 300);
}

TEST(CropGeometry, ZoomKeepsTheCentreAndTheRatio)
{
    const Frame f{0, 0, 900, 600};
    const Rect atRightEdge{700, 100, 200, 100};
    // Free: moved left, the slider's width kept.
    expectRect(zoom(atRightEdge, f, 300, false), 600, 75, 300, 150);
    // Ratio down: left edge moves by half the growth, right edge stays.
    expectRect(zoom(atRightEdge, f, 300, true), 650, 75, 250, 125);
    // Taller than the picture: cut, the ratio lost.
    expectRect(zoom(Rect{0, 0, 400, 400}, f, 900, false), 0, 0, 900, 600);
    // Never lower than the least side, however wide the rectangle.
    const Rect slim = zoom(Rect{0, 0, 900, 10}, f, 10, false);
    EXPECT_DOUBLE_EQ(slim.width, 10);
    EXPECT_DOUBLE_EQ(slim.height, 10);
}

TEST(CropGeometry, FixedRatios)
{
    // Icons: the largest rectangle of the ratio.
    expectRect(ratioSize(Frame{0, 0, 1000, 400}, 0.5, false), 0, 0, 800, 400, "2:1 too tall at full width");
    expectRect(ratioSize(Frame{0, 0, 900, 600}, 2.0 / 3.0, false), 0, 0, 900, 600, "exactly the picture's ratio");
    expectRect(ratioSize(Frame{0, 0, 900, 600}, 1, true), 0, 0, 600, 600, "1:1 takes the smaller side");
    // Re-centred on the previous centre as far as it fits.
    expectRect(recentre(300, 300, Frame{0, 0, 900, 600}, 800, 100), 600, 0, 300, 300);
    expectRect(recentre(900, 300, Frame{0, 0, 900, 600}, 100, 200), 0, 50, 900, 300);

    // Text buttons follow the picture's orientation; a square counts as wide.
    expectRect(textRatioOriented(Frame{0, 0, 600, 600}, 2.0 / 3.0), 0, 100, 600, 400, "3:2 on a square");
    expectRect(textRatioOriented(Frame{0, 0, 400, 600}, 0.75), 0, (600 - 400 / 0.75) / 2, 400, 400 / 0.75,
               "3:4 upright, cut to the width");
    expectRect(textRatioAlbum(Frame{0, 0, 900, 600}, 3), 0, 150, 900, 300, "spread 6000 x 2000");
    expectRect(textRatioAlbum(Frame{0, 0, 900, 600}, 1.5), 0, 0, 900, 600, "page of the same");
}
