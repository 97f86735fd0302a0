#include "PreviewFixtures.h"
#include "app/Exceptions.h"
#include "editor/preview/CanvasOverlays.h"
#include "editor/preview/PictureDrawing.h"

#include <QPainter>
#include <limits>

#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

namespace {

QImage blank(int w, int h)
{
    QImage p(w, h, QImage::Format_ARGB32_Premultiplied);
    p.fill(Qt::black);
    return p;
}

QRgb at(const QImage& p, int x, int y) { return p.pixelColor(x, y).rgb(); }

} // namespace

TEST(GuideLines, LinesAndRoundedBands)
{
    QImage p = blank(600, 300);
    {
        PaintTarget t(&p);
        drawGuideLines(t, {GuideLine{1002, 100, 1404, 500, true}, GuideLine{100, 900, 1900, 900, false}}, 0.3);
    }
    // Band from x 301 (300.6) for 121 (120.6) pixels: 301 … 421.
    EXPECT_NE(at(p, 301, 100), QColor(Qt::black).rgb());
    EXPECT_NE(at(p, 421, 100), QColor(Qt::black).rgb());
    EXPECT_EQ(at(p, 422, 100), QColor(Qt::black).rgb());
    EXPECT_EQ(at(p, 300, 100), QColor(Qt::black).rgb());
    // An ordinary guide is one opaque yellow picture pixel.
    EXPECT_EQ(at(p, 200, 270), QColor(255, 255, 0).rgb());
    EXPECT_EQ(at(p, 200, 269), QColor(Qt::black).rgb());
    EXPECT_EQ(at(p, 200, 271), QColor(Qt::black).rgb());
}

TEST(GuideLines, NothingToDrawNeedsNoPicture)
{
    PaintTarget none(nullptr);
    EXPECT_NO_THROW(drawGuideLines(none, {}, 1));
    EXPECT_THROW(drawGuideLines(none, {GuideLine{}}, 1), NilObjectException);
}

TEST(SafeGuides, InsetInInchesOrMillimetres)
{
    // 24 x 12 inches at 300 dpi shown 960 x 480.
    const double scale = 960.0 / (24 * 300);
    struct Case {
        const char *on, *value, *units;
        int a, r, b;
    };
    const Case cases[] = {
        {"true", "0.5", "inches", 20, 940, 460},
        {"TRUE", "12.7", "mm", 20, 940, 460},
        {"true", "5", "MM", 8, 952, 472},
        {"true", "0.0393700787", "cm", 2, 958, 478}, // cm counts as inches
    };
    for (const Case& c : cases) {
        QImage p = blank(962, 482);
        PaintTarget t(&p);
        drawSafeGuides(t, QString::fromLatin1(c.on), QString::fromLatin1(c.value), QString::fromLatin1(c.units), 300,
                       scale, 960, 480);
        t.end();
        const QRgb grey = QColor(204, 204, 204).rgb();
        EXPECT_EQ(at(p, c.a, 200), grey) << c.value << c.units;
        EXPECT_EQ(at(p, c.r, 200), grey) << c.value << c.units;
        EXPECT_EQ(at(p, 300, c.a), grey) << c.value << c.units;
        EXPECT_EQ(at(p, 300, c.b), grey) << c.value << c.units;
        EXPECT_EQ(at(p, c.a + 1, 200), QColor(Qt::black).rgb());
    }
}

TEST(SafeGuides, OnlyTheWordTrueSwitchesThemOn)
{
    for (const char* on : {"yes", "1", ""}) {
        QImage p = blank(100, 100);
        PaintTarget t(&p);
        drawSafeGuides(t, QString::fromLatin1(on), QStringLiteral("0.1"), QString(), 300, 1, 100, 100);
        t.end();
        EXPECT_EQ(p, blank(100, 100)) << on;
    }
}

TEST(Rulers, StepChoiceAtTheThresholds)
{
    EXPECT_DOUBLE_EQ(rulerStep(true, 30).step, 0.2);
    EXPECT_DOUBLE_EQ(rulerStep(true, 29.5).step, 0.5);
    EXPECT_DOUBLE_EQ(rulerStep(true, 12).step, 0.5);
    EXPECT_DOUBLE_EQ(rulerStep(true, 11.9).step, 1);
    EXPECT_DOUBLE_EQ(rulerStep(false, 48).step, 0.125);
    EXPECT_DOUBLE_EQ(rulerStep(false, 24).step, 0.25);
    EXPECT_EQ(rulerStep(false, 24).inset, 3);
    EXPECT_DOUBLE_EQ(rulerStep(false, 12).step, 0.5);
    EXPECT_DOUBLE_EQ(rulerStep(false, 11).step, 1);
}

TEST(Rulers, InchesWorkedThrough)
{
    // 24 x 12 inches drawn 720 x 360 at R = 1: 30 points per inch, step 1/4.
    QImage p = blank(720, 360);
    RulerInput in{24 * 300, 12 * 300, 300, QStringLiteral("Inches"), 0.1, 720, 360, 1};
    PaintTarget t(&p);
    EXPECT_DOUBLE_EQ(drawRulers(t, in), 0.25);
    t.end();
    const QRgb tick = QColor(250, 250, 250).rgb();
    // Left ruler: 3/4 inch at y 23 is a quarter tick from x 15; 1 inch at y 30 a whole tick from x 8.
    EXPECT_EQ(at(p, 15, 23), tick);
    EXPECT_NE(at(p, 14, 23), tick);
    EXPECT_EQ(at(p, 8, 30), tick);
    // Top ruler: the same at x 23 and x 30.
    EXPECT_EQ(at(p, 23, 15), tick);
    EXPECT_EQ(at(p, 30, 8), tick);
    // Grid lines: light at quarter inches, dark at whole ones, across the spread.
    const QColor light = p.pixelColor(400, 23), dark = p.pixelColor(400, 30);
    EXPECT_GT(light.red(), dark.red());
    EXPECT_GT(dark.red(), 0);
    // The half inch (y 15) lies under the band's edge and is skipped whole.
    EXPECT_EQ(at(p, 400, 15), QColor(Qt::black).rgb());
}

TEST(Rulers, CentimetresAtDoubleDensityRoundBeforeDividing)
{
    // H / EH = 59.4 picture pixels per cm at R = 2: 29.5 points, step 0.5 cm.
    const double heightCm = 10;
    const double dpi = 254;
    const double albumHeight = heightCm / 2.54 * dpi; // 1000 output pixels
    const double scale = 594.0 / albumHeight;
    QImage p = blank(1200, 600);
    RulerInput in{2000, albumHeight, dpi, QStringLiteral("MM"), scale, 1188, 594, 2};
    PaintTarget t(&p);
    EXPECT_DOUBLE_EQ(drawRulers(t, in), 0.5);
}

TEST(Rulers, NoResolutionOrSizeDrawsBandsWithoutTicks)
{
    for (RulerInput in : {RulerInput{7200, 3600, 0, QString(), 0.1, 720, 360, 1},
                          RulerInput{7200, 0, 300, QString(), 0.1, 720, 360, 1},
                          RulerInput{-5, 3600, 300, QString(), 0.1, 720, 360, 1}}) {
        QImage p = blank(720, 360);
        p.fill(Qt::white);
        PaintTarget t(&p);
        EXPECT_DOUBLE_EQ(drawRulers(t, in), 0);
        t.end();
        EXPECT_NE(at(p, 100, 5), QColor(Qt::white).rgb()); // the band
        EXPECT_EQ(at(p, 400, 200), QColor(Qt::white).rgb()); // no grid
    }
}

namespace {

// An image of a 1000 x 1000 file whose crop is the whole loaded picture,
// printed at width x height output pixels (scale 1).
LayerPtr printed(double width, double height)
{
    LayerPtr l = image(0, 0, width, height);
    l->setImagefilewidth(1000);
    l->setImagefileheight(1000);
    loadCropped(*l, 100, 100, 0, 0, 100, 100);
    return l;
}

qint64 percentFor(double width, double height)
{
    LayerPtr l = printed(width, height);
    l->pixelationPercent = 77;
    QImage p = blank(50, 50);
    QImage icon = blank(24, 24);
    PaintTarget t(&p);
    drawWarningMarks(t, {group(0, 0, width, height, {l})}, 1, icon);
    return l->pixelationPercent;
}

} // namespace

TEST(WarningMarks, EnlargementInPerCent)
{
    EXPECT_EQ(percentFor(1200, 1200), 0);
    EXPECT_EQ(percentFor(1100, 1300), 130);
    EXPECT_EQ(percentFor(1234, 1000), 123);
    EXPECT_EQ(percentFor(1236, 1000), 124);
}

TEST(WarningMarks, IconSitsFivePixelsInsideTheCorner)
{
    LayerPtr l = image(10, 20, 200, 100);
    l->setImagefilewidth(100);
    l->setImagefileheight(100);
    loadCropped(*l, 100, 100, 0, 0, 100, 100);
    QImage p = blank(400, 300);
    QImage icon(24, 24, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::red);
    PaintTarget t(&p);
    drawWarningMarks(t, {group(100, 50, 300, 200, {l})}, 1, icon);
    t.end();
    EXPECT_EQ(at(p, 281, 141), QColor(Qt::red).rgb());
    EXPECT_EQ(at(p, 280, 141), QColor(Qt::black).rgb());
    EXPECT_EQ(at(p, 304, 164), QColor(Qt::red).rgb());
    EXPECT_EQ(l->pixelationPercent, 200);
}

TEST(WarningMarks, SkippedItemsKeepTheirPercentage)
{
    LayerPtr colour = printed(5000, 5000);
    colour->ImagePath = QStringLiteral("thisisacolorlayer=1");
    colour->pixelationPercent = 150;
    LayerPtr missing = printed(5000, 5000);
    missing->warning = QStringLiteral("FILE MISSING");
    missing->pixelationPercent = 140;
    // No picture held: the crop is measured on the file as with one.
    LayerPtr unloaded = image(0, 0, 5000, 5000);
    unloaded->setImagefilewidth(1000);
    unloaded->setImagefileheight(1000);
    unloaded->setWholeCrop();
    unloaded->pixelationPercent = 130;
    // Neither a picture nor the file's size: nothing to measure, no
    // enlargement claimed.
    LayerPtr unknown = image(0, 0, 5000, 5000);
    unknown->pixelationPercent = 120;
    QImage p = blank(50, 50);
    PaintTarget t(&p);
    drawWarningMarks(t, {group(0, 0, 10, 10, {colour, missing, unloaded, unknown})}, 1, blank(24, 24));
    EXPECT_EQ(colour->pixelationPercent, 150);
    EXPECT_EQ(missing->pixelationPercent, 140);
    EXPECT_EQ(unloaded->pixelationPercent, 500);
    EXPECT_EQ(unknown->pixelationPercent, 0);
}

// The white missing-file picture on a white spread hides the design: the
// missing photo's cell is outlined on the canvas, one pixel inside its
// edge; a photo that is there gets no outline.
TEST(WarningMarks, AMissingPhotosCellIsOutlined)
{
    LayerPtr missing = image(10, 20, 200, 100);
    missing->markPhotoMissing();
    LayerPtr present = image(220, 20, 50, 50);
    QImage p = blank(400, 300);
    p.fill(Qt::white);
    PaintTarget t(&p);
    drawWarningMarks(t, {group(100, 50, 300, 200, {missing, present})}, 1, blank(24, 24));
    t.end();
    const QRgb white = QColor(Qt::white).rgb();
    // The cell: 110 … 309 across, 70 … 169 down.
    for (const QPoint edge : {QPoint(110, 70), QPoint(309, 70), QPoint(110, 169), QPoint(309, 169), QPoint(200, 70),
                              QPoint(110, 120), QPoint(309, 120), QPoint(200, 169)})
        EXPECT_LT(p.pixelColor(edge).lightness(), 128) << edge.x() << ", " << edge.y();
    for (const QPoint off : {QPoint(109, 120), QPoint(310, 120), QPoint(200, 69), QPoint(200, 170), QPoint(111, 71),
                             QPoint(200, 120)})
        EXPECT_EQ(at(p, off.x(), off.y()), white) << off.x() << ", " << off.y();
    // The photo that is there: nothing drawn on its edge.
    EXPECT_EQ(at(p, 320, 70), white);
    EXPECT_EQ(at(p, 320, 119), white);
}

// A damaged file can put a cell partly or wholly off the canvas, or beyond
// any integer: what shows of the outline is where the cell's edges are, and
// nothing else is drawn.
TEST(WarningMarks, AnOutlineOffTheCanvasShowsOnlyItsVisibleEdges)
{
    LayerPtr reachingIn = image(-500, 40, 600, 50); // its right edge at 99
    reachingIn->markPhotoMissing();
    LayerPtr farAway = image(5e298, -5e298, 1e300, 1e300);
    farAway->markPhotoMissing();
    LayerPtr endless = image(0, 0, std::numeric_limits<double>::infinity(), 20);
    endless->markPhotoMissing();
    // A photo that is there, enlarged beyond any integer's per cent.
    LayerPtr huge = printed(1e300, 1e300);
    QImage p = blank(200, 150);
    p.fill(Qt::white);
    PaintTarget t(&p);
    drawWarningMarks(t, {group(0, 0, 200, 150, {reachingIn, farAway, endless, huge})}, 1, blank(24, 24));
    t.end();
    const QRgb white = QColor(Qt::white).rgb();
    for (const QPoint edge : {QPoint(0, 40), QPoint(99, 40), QPoint(99, 89), QPoint(50, 89)})
        EXPECT_LT(p.pixelColor(edge).lightness(), 128) << edge.x() << ", " << edge.y();
    for (const QPoint off : {QPoint(100, 40), QPoint(0, 65), QPoint(50, 65), QPoint(150, 120), QPoint(199, 0)})
        EXPECT_EQ(at(p, off.x(), off.y()), white) << off.x() << ", " << off.y();
    EXPECT_EQ(huge->pixelationPercent, 1000000000);
}

TEST(WarningMarks, MissingGroupPartsEndTheRedraw)
{
    ZeelGroupPtr g = group(0, 0, 10, 10, {});
    g->baseLayer.reset();
    QImage p = blank(10, 10);
    PaintTarget t(&p);
    EXPECT_THROW(drawWarningMarks(t, {g}, 1, blank(24, 24)), NilObjectException);
}

TEST(Rulers, DirectGridLineBlendsLikeThePaintEngine)
{
    QImage direct(60, 40, QImage::Format_ARGB32_Premultiplied);
    direct.fill(QColor(10, 200, 90));
    QImage painted = direct.copy();
    const QColor grid(119, 119, 119, 102);
    ASSERT_TRUE(blendStraightLine(direct, 5, 3, 5, 60, grid)); // clipped at the bottom
    ASSERT_TRUE(blendStraightLine(direct, -4, 7, 30, 7, grid)); // clipped at the left
    {
        QPainter g(&painted);
        g.fillRect(5, 3, 1, 37, grid);
        g.fillRect(0, 7, 31, 1, grid);
    }
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) {
            const QColor a = direct.pixelColor(x, y), b = painted.pixelColor(x, y);
            ASSERT_NEAR(a.red(), b.red(), 1) << x << "," << y;
            ASSERT_NEAR(a.green(), b.green(), 1) << x << "," << y;
        }
    QImage shared = direct;
    EXPECT_FALSE(blendStraightLine(direct, 0, 0, 10, 0, grid)); // would change the other image too
    EXPECT_FALSE(blendStraightLine(direct, 0, 0, 10, 10, grid));
}
