#include "editor/pointer/CanvasPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasPlacement, FittedAndCentredLessTheMargin)
{
    const auto p = CanvasPlacement::fit(1025, 625, 2000, 1000);
    EXPECT_DOUBLE_EQ(p.W, 1000);
    EXPECT_DOUBLE_EQ(p.H, 500);
    EXPECT_DOUBLE_EQ(p.left, 12.5);
    EXPECT_DOUBLE_EQ(p.top, 62.5);
    EXPECT_EQ(p.drawRect(), QRect(12, 62, 1000, 500));
}

TEST(CanvasPlacement, GapHighlightRoundsAfterAddingThePlacement)
{
    const auto p = CanvasPlacement::fit(1025, 625, 2000, 1000);
    EXPECT_EQ(CanvasPlacement::gapHighlight(p, 100, 20, 9, 201, 2), QRect(63, 73, 5, 101));
}

} // namespace

#include "editor/pointer/DragOut.h"

namespace {

TEST(DragOut, RectangleShrunkAroundTheFrameCentreInCanvasPoints)
{
    auto r = DragOut::rectFor(300, 120, 401, 250, 2, 20.5, 10.25);
    EXPECT_EQ(r.rect, QRect(190, 82, 160, 100));
    EXPECT_EQ(r.pictureSide, 160);
    r = DragOut::rectFor(10, 20, 7, 3, 1, 0, 0);
    EXPECT_EQ(r.rect, QRect(10, 20, 5, 2));
    EXPECT_EQ(r.pictureSide, 5);
}

} // namespace

#include "editor/pointer/CanvasPaint.h"
#include "support/SharedPoolHeld.h"

namespace {

TEST(CanvasPaint, PaintsThePictureCentredWithItsOverlays)
{
    QImage canvas(1025, 625, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&canvas);
    CanvasPaint::Layers layers;
    layers.preview = QImage(2000, 1000, QImage::Format_RGB32);
    layers.preview.fill(Qt::black);
    RubberBand band;
    band.l = 100;
    band.t = 100;
    band.w = 50;
    band.h = 40;
    layers.band = band;
    const auto placed = CanvasPaint::paint(g, canvas.size(), layers, 1);
    g.end();
    ASSERT_TRUE(placed.has_value());
    EXPECT_DOUBLE_EQ(placed->left, 12.5);
    EXPECT_DOUBLE_EQ(placed->top, 62.5);
    EXPECT_EQ(QColor(canvas.pixel(5, 5)), QColor(234, 234, 234));
    EXPECT_EQ(QColor(canvas.pixel(20, 70)), QColor(0, 0, 0));
    // Inside the band: the translucent grey over black.
    const QColor inBand(canvas.pixel(112 + 20, 162 + 20));
    EXPECT_GT(inBand.red(), 100);
    EXPECT_LT(inBand.red(), 204);
}

// The spread's picture drawn scaled onto the canvas goes to no pool: with
// every thread of Qt's shared pool held, the canvas is painted all the same.
TEST(CanvasPaint, ThePictureIsPaintedWithoutQtsSharedPool)
{
    CanvasPaint::Layers layers;
    layers.preview = QImage(2000, 1000, QImage::Format_RGB32);
    layers.preview.fill(QColor(200, 30, 40));
    const auto painted = [&] {
        QImage canvas(1025, 625, QImage::Format_ARGB32_Premultiplied);
        QPainter g(&canvas);
        g.setRenderHint(QPainter::SmoothPixmapTransform, true);
        CanvasPaint::paint(g, canvas.size(), layers, 1);
        return canvas;
    };
    const QImage free = painted();
    QImage whilePoolHeld;
    {
        SharedPoolHeld pool;
        EXPECT_TRUE(pool.ranWithoutThePool([&] { whilePoolHeld = painted(); }));
    }
    EXPECT_EQ(QColor(whilePoolHeld.pixel(512, 312)), QColor(200, 30, 40));
    EXPECT_EQ(QColor(whilePoolHeld.pixel(5, 5)), QColor(234, 234, 234));
    EXPECT_EQ(whilePoolHeld, free);
}

TEST(CanvasPaint, WithoutAPictureOnlyTheBackground)
{
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter g(&canvas);
    EXPECT_FALSE(CanvasPaint::paint(g, canvas.size(), {}, 1).has_value());
    g.end();
    EXPECT_EQ(QColor(canvas.pixel(50, 50)), QColor(234, 234, 234));
}

} // namespace
