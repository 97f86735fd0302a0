// Stretching groups by their handles, their inner gaps and exact values,
// always measured against the press snapshot: the boxes that come out, the
// 250 minimum, the crop rule (no picture is ever stretched), and steps that
// do not drift.
#include "StretchFixtures.h"

#include "app/Exceptions.h"
#include "editor/resize/GroupStretch.h"
#include "editor/resize/MarginDrag.h"
#include "editor/resize/ResizeDispatch.h"
#include "model/SelectedMargin.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace StretchFixtures;
using GroupFixtures::ItemShape;

constexpr double k = 0.1; // spread pixels per album pixel

// "1|2": a 600-wide portrait column beside two 400 × 400 squares, 1000 × 800
// at (1000, 1000); on the canvas 100 × 80 at (100, 100).
ZeelGroupPtr columns(double left = 1000)
{
    return drawnGroup({{300, 400}, {400, 400}, {400, 400}}, QStringLiteral("1|2"), left, 1000, 1000, k);
}

// "2/3": two 600 squares over three 400 squares, 1200 × 1000 at (1000, 1000).
ZeelGroupPtr rows()
{
    return drawnGroup({{400, 400}, {400, 400}, {400, 400}, {400, 400}, {400, 400}}, QStringLiteral("2/3"), 1000,
                      1000, 1200, k);
}

// n pictures 400 × 300 side by side in one row, each 600 wide, at (1000, 1000).
ZeelGroupPtr sideBySide(int n)
{
    return drawnGroup(std::vector<ItemShape>(n, ItemShape{400, 300}), QStringLiteral("%1/0").arg(n), 1000, 1000,
                      600.0 * n, k);
}

std::shared_ptr<SelectedMargin> gap(const char* between, double w, double h)
{
    auto sm = std::make_shared<SelectedMargin>();
    sm->betweenlayers = QString::fromLatin1(between);
    sm->w = w;
    sm->h = h;
    return sm;
}

TEST(GroupStretch, EveryStretchGivesTheBoxItsValuesAndNoPictureIsStretched)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    using G = ZeelGroup;
    using namespace GroupStretch;
    const double same = NAN; // the value is not checked
    struct Case {
        const char* name;
        std::function<ZeelGroupPtr()> make;
        const char* anchor;
        std::function<void(G&)> step;
        double left, top, width, height;
        double frameHeightScale = 1;
        bool recrops = true; // the step re-crops (else the layout re-frames)
    };
    const Case cases[] = {
        {"right edge", [] { return columns(); }, "RightCenter", [](G& g) { stretchRight(g, 250, k); }, 1000, 1000,
         1500, 800},
        {"left edge", [] { return columns(); }, "LeftCenter", [](G& g) { stretchLeft(g, 20, k, 0); }, 200, 1000,
         1800, 800},
        {"bottom edge", [] { return columns(); }, "BottomCenter", [](G& g) { stretchBottom(g, 230, k, false); },
         1000, 1000, 1000, 1300},
        {"top edge", [] { return columns(); }, "TopCenter", [](G& g) { stretchTop(g, 50, k, false, 0); }, 1000,
         500, 1000, 1300},
        {"top-left corner", [] { return columns(); }, "TopLeft", [](G& g) { stretchLeftTop(g, 40, 60, k); }, 400,
         600, 1600, 1200},
        {"top-right corner", [] { return columns(); }, "TopRight", [](G& g) { stretchRightTop(g, 160, 150, k); },
         1000, 1500, 600, 300},
        {"bottom-left corner", [] { return columns(); }, "BottomLeft",
         [](G& g) { stretchLeftBottom(g, 150, 260, k); }, 1500, 1000, 500, 1600},
        {"bottom-right corner", [] { return columns(); }, "BottomRight",
         [](G& g) { stretchRightBottom(g, 300, 140, k); }, 1000, 1000, 2000, 400},
        {"bottom-right in one call", [] { return columns(); }, "BottomRight",
         [](G& g) { stretchBottom2(g, 300, 140, k); }, 1000, 1000, 2000, 400},
        {"a group reaching past the spread's left edge", [] { return columns(-500); }, "RightCenter",
         [](G& g) { stretchRight(g, 120, k); }, -500, 1000, 1700, 800},
        {"exact left", [] { return columns(); }, "LeftCenter", [](G& g) { stretchLeftReal(g, 700, k, false); },
         700, 1000, 1300, 800},
        {"exact right", [] { return columns(); }, "RightCenter", [](G& g) { stretchRightreal(g, 1700, k, false); },
         1000, 1000, 1700, 800},
        {"exact bottom", [] { return columns(); }, "BottomCenter",
         [](G& g) { stretchBottomreal(g, 500, k, false); }, 1000, 1000, 1000, 500},
        {"exact top", [] { return columns(); }, "TopCenter", [](G& g) { stretchTopReal(g, 1300, k, false); },
         1000, 1300, 1000, 500},
        // A corner step, then the snapping puts one of its edges exactly:
        // the other axis of the step stays in effect.
        {"corner, then exact right", [] { return columns(); }, "BottomRight",
         [](G& g) {
             stretchRightBottom(g, 300, 140, k);
             stretchRightreal(g, 1900, k, true);
         },
         1000, 1000, 1900, 400},
        {"corner, then exact left", [] { return columns(); }, "BottomLeft",
         [](G& g) {
             stretchLeftBottom(g, 150, 260, k);
             stretchLeftReal(g, 900, k, true);
         },
         900, 1000, 1100, 1600},
        {"corner, then exact bottom", [] { return columns(); }, "TopLeft",
         [](G& g) {
             stretchLeftTop(g, 40, 60, k);
             stretchBottomreal(g, 1000, k, true);
         },
         400, 600, 1600, 1000},
        {"corner, then exact top", [] { return columns(); }, "TopRight",
         [](G& g) {
             stretchRightTop(g, 160, 150, k);
             stretchTopReal(g, 1200, k, true);
         },
         1000, 1200, 600, 600},
        {"Shift corner", [] { return columns(); }, "BottomRight",
         [](G& g) { ResizeDispatch::adjustZGSizeFromCorner(g, 230, k, 600, 6000, 3000); }, 1000, 1000, 1300, same,
         1, false},
        {"a whole box", [] { return columns(); }, "", [](G& g) { stretchGeneric(g, k, 100, 200, 2500, 600); }, 100,
         200, 2500, 600},
        {"the right page", [] { return columns(); }, "", [](G& g) { stretchPageSpread(g, k, 3000, 3000, 3000); },
         3000, 0, 3000, 3000},
        // Inner gaps: the images beside the gap trade space, the box stays.
        {"gap between columns", [] { return columns(); }, "",
         [](G& g) {
             g.sm = gap("0,1", 10, 40);
             setMouseDown(g);
             MarginDrag::adjustZGSizeFromMargin(g, 175, 0, 160, 0, k);
         },
         1000, 1000, 1000, 800},
        {"gap between rows", [] { return rows(); }, "",
         [](G& g) {
             g.sm = gap("1,2", 120, 10);
             setMouseDown(g);
             MarginDrag::adjustZGSizeFromMargin(g, 0, 170, 0, 160, k);
         },
         1000, 1000, 1200, 1000},
        {"side heights kept in album pixels", [] { return rows(); }, "",
         [](G& g) {
             setMouseDown(g);
             stretchBottomSideLayerReal(g, 170, 160, k, {0, 1}, false);
             stretchTopSideLayerReal(g, 170, 160, k, {2, 3, 4}, false);
         },
         1000, 1000, 1200, 1000, k},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = c.make();
        if (*c.anchor)
            press(*g, QString::fromLatin1(c.anchor));
        else
            GroupStretch::setMouseDown(*g);
        unmark(*g);
        c.step(*g);
        EXPECT_DOUBLE_EQ(g->left, c.left);
        EXPECT_DOUBLE_EQ(g->top, c.top);
        EXPECT_DOUBLE_EQ(g->width(), c.width);
        if (!std::isnan(c.height)) {
            EXPECT_DOUBLE_EQ(g->height(), c.height);
        }
        expectUndistorted(*g, c.name, c.frameHeightScale);
        if (c.recrops) // every re-cropped image is crop-locked, and only those
            for (const LayerPtr& image : g->baseLayer->sublayers) {
                EXPECT_EQ(image->lockCrop, image->hasChanged);
            }
    }
}

// One picture with a given crop, laid out 400 wide (so 400 × 300 for a 4:3
// crop) at the spread's origin, drawn at scale 1.
ZeelGroupPtr cropped(int pw, int ph, double left, double top, double width, double height)
{
    ZeelGroupPtr g = GroupFixtures::group({{pw, ph}}, QStringLiteral("1/0"), 400);
    Layer& image = *g->baseLayer->sublayers[0];
    image.pictureCropLeft = left;
    image.pictureCropTop = top;
    image.pictureCropWidth = width;
    image.pictureCropHeight = height;
    image.hasChanged = true; // the layout takes the shape of the crop
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->setRunTimeWidth(g->width());
    g->setRunTimeHeight(g->height());
    return g;
}

TEST(GroupStretch, TheCropTakesTheFrameShapeInBothBranchesAndStaysOnThePicture)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    struct Case {
        const char* name;
        int pw, ph;                   // the picture
        double l, t, w, h;            // its crop: 4:3, so the frame is 400 × 300
        bool across;                  // a new width (else a new height)
        qint64 to;                    // the new frame width or height
        double el, et, ew, eh;        // the crop that comes out
    };
    const Case cases[] = {
        // Wider: the crop keeps its height and centre while it fits...
        {"wider, fits", 2000, 1500, 600, 450, 800, 600, true, 500, 500, 450, 1000, 600},
        // ...and spans the picture, giving up height around the centre, when not.
        {"wider than the picture", 1200, 1500, 200, 450, 800, 600, true, 1000, 0, 570, 1200, 360},
        // Exactly as wide as the picture takes the full-width branch: the top
        // is centred again (on the centre kept on the picture), not copied.
        {"wider, exactly the picture", 1200, 1500, 200, -10, 800, 600, true, 600, 0, 0, 1200, 600},
        {"wider at the picture's left edge", 2000, 1500, 0, 450, 800, 600, true, 600, 0, 450, 1200, 600},
        {"wider at the picture's right edge", 2000, 1500, 1200, 450, 800, 600, true, 600, 800, 450, 1200, 600},
        {"taller, fits", 2000, 1500, 600, 450, 800, 600, false, 450, 600, 300, 800, 900},
        {"taller than the picture", 2000, 1000, 600, 200, 800, 600, false, 600, 1000 - 1000.0 / 3, 0, 2000.0 / 3,
         1000},
        {"taller, exactly the picture", 2000, 1200, -10, 300, 800, 600, false, 600, 0, 0, 800, 1200},
        {"taller at the picture's bottom edge", 2000, 1500, 600, 900, 800, 600, false, 450, 600, 600, 800, 900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = cropped(c.pw, c.ph, c.l, c.t, c.w, c.h);
        ASSERT_DOUBLE_EQ(g->baseLayer->sublayers[0]->Width, 400);
        ASSERT_DOUBLE_EQ(g->baseLayer->sublayers[0]->Height, 300);
        press(*g, c.across ? QStringLiteral("RightCenter") : QStringLiteral("BottomCenter"));
        if (c.across)
            GroupStretch::stretchRight(*g, c.to, 1);
        else
            GroupStretch::stretchBottom(*g, c.to, 1, false);
        const Layer& image = *g->baseLayer->sublayers[0];
        EXPECT_NEAR(image.pictureCropLeft, c.el, 1e-9);
        EXPECT_NEAR(image.pictureCropTop, c.et, 1e-9);
        EXPECT_NEAR(image.pictureCropWidth, c.ew, 1e-9);
        EXPECT_NEAR(image.pictureCropHeight, c.eh, 1e-9);
    }
}

TEST(GroupStretch, AnExactWidthAfterACornerCentresOnTheSnapshotsCrop)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    // The snapshot's crop is centred at x 400, near the picture's left edge;
    // the corner step widens it to 1200, held at the edge (centred at 600).
    const ZeelGroupPtr g = cropped(2000, 1500, 0, 450, 800, 600);
    press(*g, QStringLiteral("BottomRight"));
    GroupStretch::stretchRightBottom(*g, 600, 300, 1);
    const Layer& image = *g->baseLayer->sublayers[0];
    ASSERT_DOUBLE_EQ(image.pictureCropLeft, 0);
    ASSERT_DOUBLE_EQ(image.pictureCropWidth, 1200);
    // The snapping narrows it to 450: the crop keeps the step's height and
    // is centred on the snapshot's crop (400), not on the step's (600).
    GroupStretch::stretchRightreal(*g, 450, 1, true);
    EXPECT_DOUBLE_EQ(image.pictureCropWidth, 900);
    EXPECT_DOUBLE_EQ(image.pictureCropHeight, 600);
    EXPECT_DOUBLE_EQ(image.pictureCropLeft, 0);
}

TEST(GroupStretch, AStepUnder250OrWithoutExtentWritesNothing)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    using G = ZeelGroup;
    using namespace GroupStretch;
    constexpr double s = 0.5;
    // One 1000 × 750 picture at (200, 200): on the canvas 500 × 375 at (100, 100).
    struct Case {
        const char* name;
        const char* anchor;
        std::function<void(G&)> step;
        bool taken;
    };
    const Case cases[] = {
        {"right, 250", "RightCenter", [](G& g) { stretchRight(g, 225, s); }, true},
        {"right, 248", "RightCenter", [](G& g) { stretchRight(g, 224, s); }, false},
        {"left, 250", "LeftCenter", [](G& g) { stretchLeft(g, 475, s, 0); }, true},
        {"left, 248", "LeftCenter", [](G& g) { stretchLeft(g, 476, s, 0); }, false},
        {"left, a width given under 250", "LeftCenter", [](G& g) { stretchLeft(g, 100, s, 249); }, false},
        {"left, pointer past the fixed side", "LeftCenter", [](G& g) { stretchLeft(g, 700, s, 600); }, false},
        {"bottom, 250", "BottomCenter", [](G& g) { stretchBottom(g, 225, s, false); }, true},
        {"bottom, 248", "BottomCenter", [](G& g) { stretchBottom(g, 224, s, false); }, false},
        {"top, 250", "TopCenter", [](G& g) { stretchTop(g, 350, s, false, 0); }, true},
        {"top, 248", "TopCenter", [](G& g) { stretchTop(g, 351, s, false, 0); }, false},
        {"top below the bottom", "TopCenter", [](G& g) { stretchTop(g, 600, s, false, 0); }, false},
        {"exact right, 250", "RightCenter", [](G& g) { stretchRightreal(g, 250, s, false); }, true},
        {"exact right, 249.5", "RightCenter", [](G& g) { stretchRightreal(g, 249.5, s, false); }, false},
        {"exact left, 250", "LeftCenter", [](G& g) { stretchLeftReal(g, 950, s, false); }, true},
        {"exact left, 249.5", "LeftCenter", [](G& g) { stretchLeftReal(g, 950.5, s, false); }, false},
        {"exact bottom, 249.99", "BottomCenter", [](G& g) { stretchBottomreal(g, 249.99, s, false); }, false},
        {"exact top, 250", "TopCenter", [](G& g) { stretchTopReal(g, 700, s, false); }, true},
        {"exact top, 249.99", "TopCenter", [](G& g) { stretchTopReal(g, 700.01, s, false); }, false},
        {"one call, both under 250", "BottomRight", [](G& g) { stretchBottom2(g, 224, 224, s); }, false},
        {"scale 0", "RightCenter", [](G& g) { stretchRightreal(g, 500, 0, false); }, false},
        {"a box at scale 0", "", [](G& g) { stretchGeneric(g, 0, 0, 0, 500, 500); }, false},
        {"an empty box", "", [](G& g) { stretchGeneric(g, s, 0, 0, 0, 500); }, false},
        {"a side to zero width", "", [](G& g) { stretchRightSideLayer(g, -1000, 0, s, {0}, true); }, false},
        {"a side to zero height", "", [](G& g) { stretchTopSideLayer(g, -750, 0, s, {0}, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = drawnGroup(1, 200, 200, 1000, s);
        if (*c.anchor)
            press(*g, QString::fromLatin1(c.anchor));
        else
            GroupStretch::setMouseDown(*g);
        unmark(*g);
        const State before = stateOf(*g);
        c.step(*g);
        const State after = stateOf(*g);
        EXPECT_EQ(after == before, !c.taken);
        if (c.taken) {
            EXPECT_TRUE(after.width == 250 || after.height == 250);
        }
    }
}

TEST(GroupStretch, ACornerAppliesEachAxisOnItsOwnAndNeedsBothFixedSides)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    using G = ZeelGroup;
    using namespace GroupStretch;
    // 1000 × 750 at (1000, 1000); on the canvas 100 × 75 at (100, 100).
    struct Case {
        const char* name;
        const char* anchor;
        std::function<void(G&)> setUp;
        std::function<void(G&)> step;
        bool widthChanges, heightChanges;
    };
    const auto none = [](G&) {};
    const Case cases[] = {
        {"width only", "BottomRight", none, [](G& g) { stretchRightBottom(g, 250, 120, k); }, true, false},
        {"height only", "BottomRight", none, [](G& g) { stretchRightBottom(g, 120, 250, k); }, false, true},
        {"height only, top-left", "TopLeft", none, [](G& g) { stretchLeftTop(g, 190, 20, k); }, false, true},
        {"no fixed top", "TopLeft", [](G& g) { g.hasResizeAnchorY = false; },
         [](G& g) { stretchLeftTop(g, 20, 20, k); }, false, false},
        {"no fixed right side", "TopRight", [](G& g) { g.hasResizeAnchorX = false; },
         [](G& g) { stretchRightTop(g, 300, 20, k); }, false, false},
        {"one call, no fixed top", "BottomRight", [](G& g) { g.hasResizeAnchorY = false; },
         [](G& g) { stretchBottom2(g, 300, 300, k); }, true, false},
        {"one call, no fixed left side", "BottomRight", [](G& g) { g.hasResizeAnchorX = false; },
         [](G& g) { stretchBottom2(g, 300, 300, k); }, false, false},
        {"one call, width under 250", "BottomRight", none, [](G& g) { stretchBottom2(g, 120, 300, k); }, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = drawnGroup(1, 1000, 1000, 1000, k);
        press(*g, QString::fromLatin1(c.anchor));
        c.setUp(*g);
        g->shouldSetDimensions = true;
        c.step(*g);
        EXPECT_EQ(g->width() != 1000, c.widthChanges) << g->width();
        EXPECT_EQ(g->height() != 750, c.heightChanges) << g->height();
        // A width step, and only a width step, ends the free-size mode.
        EXPECT_EQ(g->shouldSetDimensions, !c.widthChanges);
        expectUndistorted(*g, c.name);
    }
}

TEST(GroupStretch, CanvasSizesRoundHalfAwayFromZeroAndGapLimitsCutTowardZero)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    // The canvas setters: 2.5 → 3 and −2.5 → −3.
    ZeelGroup g;
    struct Rounded {
        double value, expected;
    };
    for (const Rounded r : {Rounded{12.5, 13}, Rounded{-12.5, -13}, Rounded{2.5, 3}, Rounded{-2.5, -3}}) {
        g.setRunTimeWidth(r.value);
        g.setRunTimeLeft(r.value);
        EXPECT_EQ(g.runTimeWidth(), r.expected) << r.value;
        EXPECT_EQ(g.runTimeLeft(), r.expected) << r.value;
    }
    // A box fitted at scale 0.5: 1225 × 0.5 = 612.5 is drawn 613 wide.
    const ZeelGroupPtr box = drawnGroup(1, 0, 0, 1000, 0.5);
    GroupStretch::setMouseDown(*box);
    GroupStretch::stretchGeneric(*box, 0.5, 0, 0, 1225, 919);
    EXPECT_EQ(box->runTimeWidth(), 613);
    EXPECT_EQ(box->runTimeHeight(), 460);

    // The gap's limits: the pointer is held 15 spread pixels inside the image
    // before the gap, the sum cut toward zero (−20.5 + 15 = −5.5 → −5,
    // 100.7 + 15 → 115).
    struct Limit {
        double runTimeLeft, beforeLeft;
        qint64 expected;
    };
    for (const Limit l : {Limit{-20, -0.5, -5}, Limit{0, 100.7, 115}}) {
        const ZeelGroupPtr two = drawnGroup(2, 0, 0, 2000, 0.5);
        two->setRunTimeLeft(l.runTimeLeft);
        Layer& before = *two->baseLayer->sublayers[0];
        before.left = l.beforeLeft;
        two->sm = gap("0,1", 10, 20);
        GroupStretch::setMouseDown(*two);
        const double frame = two->mousedownZG->baseLayer->sublayers[0]->Width;
        const qint64 down = 300;
        MarginDrag::adjustZGSizeFromMargin(*two, -1000, 0, down, 0, 0.5);
        EXPECT_NEAR(before.Width, (frame + (double(l.expected) - down) / 0.5) * 0.5, 1e-9) << l.beforeLeft;
    }
}

TEST(GroupStretch, APathOfStepsEndsWhereOneStepToItsLastPointEnds)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    using G = ZeelGroup;
    using namespace GroupStretch;
    struct Case {
        const char* name;
        const char* anchor;
        std::function<void(G&, qint64, qint64)> step;
        std::vector<std::pair<qint64, qint64>> path;
    };
    const Case cases[] = {
        {"right edge", "RightCenter", [](G& g, qint64 x, qint64) { stretchRight(g, x, k); },
         {{300, 0}, {130, 0}, {260, 0}}},
        {"bottom-left corner", "BottomLeft", [](G& g, qint64 x, qint64 y) { stretchLeftBottom(g, x, y, k); },
         {{20, 300}, {160, 140}, {60, 230}}},
        {"top-right corner", "TopRight", [](G& g, qint64 x, qint64 y) { stretchRightTop(g, x, y, k); },
         {{400, 20}, {160, 130}, {250, 50}}},
        {"one call", "BottomRight", [](G& g, qint64 x, qint64 y) { stretchBottom2(g, x, y, k); },
         {{400, 300}, {140, 130}, {250, 200}}},
        // The width is refused at every step (under 250) while the height
        // follows: the crops must not narrow from step to step.
        {"corner with its width held", "BottomRight",
         [](G& g, qint64 x, qint64 y) { stretchRightBottom(g, x, y, k); }, {{110, 400}, {110, 150}, {110, 200}}},
        {"inner gap", "", [](G& g, qint64 x, qint64) { MarginDrag::adjustZGSizeFromMargin(g, x, 0, 160, 0, k); },
         {{185, 0}, {120, 0}, {170, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto make = [&] {
            ZeelGroupPtr g = columns();
            if (*c.anchor) {
                press(*g, QString::fromLatin1(c.anchor));
            } else {
                g->sm = gap("0,1", 10, 40);
                setMouseDown(*g);
            }
            return g;
        };
        const ZeelGroupPtr walked = make();
        for (const auto& [x, y] : c.path)
            c.step(*walked, x, y);
        const ZeelGroupPtr jumped = make();
        c.step(*jumped, c.path.back().first, c.path.back().second);
        EXPECT_TRUE(stateOf(*walked) == stateOf(*jumped));
        c.step(*jumped, c.path.back().first, c.path.back().second); // and again: the same
        EXPECT_TRUE(stateOf(*walked) == stateOf(*jumped));
        expectUndistorted(*walked, c.name);
    }
}

TEST(GroupStretch, ImagesLostOrWithoutAPicture)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    // The pointer stretches stop quietly at an image the group lost since
    // the press; the box fits report it once the images before it are done.
    for (const bool box : {false, true}) {
        SCOPED_TRACE(box ? "box fit" : "pointer");
        const ZeelGroupPtr g = columns();
        press(*g, QStringLiteral("RightCenter"));
        g->baseLayer->sublayers.removeLast();
        unmark(*g);
        g->shouldSetDimensions = true;
        if (box) {
            EXPECT_THROW(GroupStretch::stretchGeneric(*g, k, 1000, 1000, 1500, 800), OutOfBoundsException);
        }
        else
            GroupStretch::stretchRight(*g, 250, k);
        EXPECT_DOUBLE_EQ(g->width(), 1500);
        EXPECT_TRUE(g->baseLayer->sublayers[1]->lockCrop);
        EXPECT_EQ(g->shouldSetDimensions, box); // the box fit ended at the failure
    }
    const ZeelGroupPtr g = columns();
    press(*g, QStringLiteral("BottomRight"));
    g->baseLayer->sublayers.removeLast();
    g->shouldSetDimensions = true;
    EXPECT_THROW(GroupStretch::stretchBottom2(*g, 250, 250, k), OutOfBoundsException);
    EXPECT_TRUE(g->shouldSetDimensions);
    EXPECT_DOUBLE_EQ(g->height(), 800); // the height step did not run

    // An image whose picture is not loaded takes its share of the frame and
    // keeps its crop.
    const ZeelGroupPtr h = columns();
    press(*h, QStringLiteral("RightCenter"));
    Layer& bare = *h->baseLayer->sublayers[0];
    bare.setP(QImage());
    bare.pictureCropWidth = 123;
    GroupStretch::stretchRight(*h, 250, k);
    EXPECT_NEAR(bare.Width, (600 + 0.6 * 500) * k, 1e-9);
    EXPECT_DOUBLE_EQ(bare.pictureCropWidth, 123);
    expectUndistorted(*h, "the others");
}

// A photo missing whose frame the album knows, and one showing another
// picture in its cell (a square saved under its name) whose design's frame
// the album knows, are re-cropped on that frame as the photo itself is: the
// same crop of record, the same cell shape, so the group holds with every
// crop and the photo put back moves nothing; the other picture stays shown.
// A photo missing whose frame was never read keeps its crop.
TEST(GroupStretch, AMissingPhotoOrAnotherPictureIsReCroppedOnTheFrameTheAlbumKnows)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    const ImageFrame design{QSize(300, 400), false, false};
    // The portrait of columns() measured on its file's frame, its crop the
    // whole photo as a file gives it (nothing recorded).
    const auto measured = [&design] {
        const ZeelGroupPtr g = columns();
        Layer& photo = *g->baseLayer->sublayers[0];
        photo.setImageFileFrame(design);
        photo.readCrop(QRectF(0, 0, 960, 1280), 100);
        return g;
    };
    const ZeelGroupPtr there = measured();
    press(*there, QStringLiteral("RightCenter"));
    GroupStretch::stretchRight(*there, 250, k);
    const Layer& photo = *there->baseLayer->sublayers[0];
    ASSERT_LT(photo.pictureCropHeight, 1280 - 1) << "the stretch re-crops the photo";

    enum class State { MissingFrameKnown, AnotherPicture, MissingFrameNeverRead };
    const struct {
        const char* name;
        State state;
    } cases[] = {
        {"missing, its frame known", State::MissingFrameKnown},
        {"another picture, its design's frame known", State::AnotherPicture},
        {"missing, its frame never read", State::MissingFrameNeverRead},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = c.state == State::MissingFrameNeverRead ? columns() : measured();
        Layer& item = *g->baseLayer->sublayers[0];
        const QRectF before = item.crop();
        switch (c.state) {
        case State::MissingFrameKnown:
        case State::MissingFrameNeverRead:
            item.markPhotoMissing();
            break;
        case State::AnotherPicture:
            item.setImageFileFrame(ImageFrame{QSize(400, 400), false, false});
            item.showInCellMadeOn(design, QSizeF(300, 400));
            ASSERT_TRUE(item.shownInStoredCell());
            break;
        }
        press(*g, QStringLiteral("RightCenter"));
        GroupStretch::stretchRight(*g, 250, k);
        EXPECT_DOUBLE_EQ(item.Width, photo.Width);
        if (c.state == State::MissingFrameNeverRead) {
            EXPECT_EQ(item.crop(), before) << "a crop of no known frame is kept";
            continue;
        }
        EXPECT_DOUBLE_EQ(item.pictureCropLeft, photo.pictureCropLeft);
        EXPECT_DOUBLE_EQ(item.pictureCropTop, photo.pictureCropTop);
        EXPECT_DOUBLE_EQ(item.pictureCropWidth, photo.pictureCropWidth);
        EXPECT_DOUBLE_EQ(item.pictureCropHeight, photo.pictureCropHeight);
        EXPECT_DOUBLE_EQ(item.zoomToWrite(), photo.zoomToWrite());
        const QSizeF shape = item.cropShape();
        const QSizeF photoShape = there->baseLayer->sublayers[0]->cropShape();
        EXPECT_NEAR(shape.width() / shape.height(), photoShape.width() / photoShape.height(), 1e-12);
        EXPECT_FALSE(item.recordedFrame()) << "a frame recorded of a file that does not give it";
        if (c.state == State::AnotherPicture)
            EXPECT_TRUE(item.shownInStoredCell()) << "the other picture is no longer shown in the cell";
    }
}

TEST(MarginDrag, TheGapPicksItsImagesByItsShapeAndTheLayout)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    struct Case {
        const char* name;
        std::function<ZeelGroupPtr()> make;
        const char* between;
        double w, h;                    // the gap's band: its shape says its direction
        qint64 x, y, downX, downY;      // the pointer and the press
        std::vector<size_t> grow, shrink; // by 100 album pixels
    };
    const Case cases[] = {
        {"side by side in rows: the two neighbours", [] { return sideBySide(3); }, "0,1", 10,
         20, 170, 0, 160, 0, {0}, {1}},
        {"a square band counts as side by side", [] { return sideBySide(3); }, "1,2", 10, 10,
         210, 0, 220, 0, {2}, {1}},
        {"a band without extent counts as side by side", [] { return sideBySide(3); }, "1,2",
         0, 10, 210, 0, 220, 0, {2}, {1}},
        {"between columns: whole columns", [] { return columns(); }, "0,1", 10, 40, 170, 0, 160, 0, {0}, {1, 2}},
        {"stacked in rows: whole rows", [] { return rows(); }, "1,2", 120, 10, 0, 170, 0, 160, {0, 1}, {2, 3, 4}},
        {"stacked in a column: the two neighbours", [] { return columns(); }, "1,2", 40, 10, 0, 130, 0, 140, {2},
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ZeelGroupPtr g = c.make();
        g->sm = gap(c.between, c.w, c.h);
        const bool across = g->sm->AR() > 1;
        GroupStretch::setMouseDown(*g);
        unmark(*g);
        const State before = stateOf(*g);
        MarginDrag::adjustZGSizeFromMargin(*g, c.x, c.y, c.downX, c.downY, k);
        const State after = stateOf(*g);
        for (size_t i = 0; i < after.images.size(); ++i) {
            const double was = across ? before.images[i].Height : before.images[i].Width;
            const double is = across ? after.images[i].Height : after.images[i].Width;
            double change = 0;
            if (std::find(c.grow.begin(), c.grow.end(), i) != c.grow.end())
                change = 100 * k;
            if (std::find(c.shrink.begin(), c.shrink.end(), i) != c.shrink.end())
                change = -100 * k;
            EXPECT_NEAR(is, was + change, 1e-9) << "image " << i;
            EXPECT_EQ(after.images[i].hasChanged, change != 0) << "image " << i;
        }
        EXPECT_DOUBLE_EQ(g->width(), before.width);
        EXPECT_DOUBLE_EQ(g->height(), before.height);
        expectUndistorted(*g, c.name);
        // The band moved with the before image's far edge.
        const Layer& b = *g->baseLayer->sublayers[g->sm->LayerBefore()];
        if (across) {
            EXPECT_NEAR(g->sm->t, g->runTimeTop() + b.top + b.Height - 5, 1e-9);
        }
        else
            EXPECT_NEAR(g->sm->l, g->runTimeLeft() + b.left + b.Width - 5, 1e-9);
    }
}

TEST(MarginDrag, AStepThatWouldEmptyAnImageOrNamesNoImageChangesNothing)
{
    GroupFixtures::AlbumScope album(6000, 3000);
    // The pointer is held 15 spread pixels inside both images, but the travel
    // counts from the press: with the press far right of where the gap now
    // lies, a step can still take the whole image before it.
    const ZeelGroupPtr g = sideBySide(2); // two 60-wide images on the canvas
    g->sm = gap("0,1", 10, 20);
    GroupStretch::setMouseDown(*g);
    unmark(*g);
    const State before = stateOf(*g);
    MarginDrag::adjustZGSizeFromMargin(*g, 100, 0, 260, 0, k); // held at 115: d = −1450
    EXPECT_TRUE(stateOf(*g) == before);
    g->sm = gap("0,7", 10, 20);
    MarginDrag::adjustZGSizeFromMargin(*g, 170, 0, 160, 0, k);
    EXPECT_TRUE(stateOf(*g) == before);
}

} // namespace
