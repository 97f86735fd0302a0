#include "StripFixture.h"
#include <QApplication>
#include <QWheelEvent>

namespace {
void fillCells(ImageBrowser* strip, int count)
{
    strip->cells.clear();
    for (int i = 0; i < count; ++i)
        strip->cells << WQCell::create();
}
} // namespace

TEST_F(StripFixture, WheelSpeedGrowsWithTheRowsAndIsCapped)
{
    ZSScrollBar* bar = panel->ZSScrollBar1();
    ASSERT_EQ(strip()->width(), 946);
    // Before the strip has an offscreen picture a wheel unit is one step.
    ASSERT_TRUE(strip()->buffer().isNull());
    fillCells(strip(), 50);
    bar->setMaximum(100000);
    EXPECT_TRUE(panel->ImageBrowser1_MouseWheel(strip(), 0, 0, 0, 1));
    EXPECT_EQ(bar->Value(), 1);

    const struct {
        qint64 cellWidth;
        int cells;
        int delta;
        qint64 expected;
    } cases[] = {
        {120, 50, 1, 106},   // 5.3425 + 1
        {120, 50, -1, 93},
        {120, 5, 1, 102},    // 1 + 1
        {240, 1000, 1, 130}, // capped at 30
        {240, 1000, 3, 190},
    };
    for (const auto& k : cases) {
        strip()->cellWidth = k.cellWidth;
        fillCells(strip(), k.cells);
        strip()->drawBuffer();
        bar->setMaximum(100000);
        bar->setValue(100);
        EXPECT_TRUE(panel->ImageBrowser1_MouseWheel(strip(), 0, 0, 0, k.delta));
        EXPECT_EQ(bar->Value(), k.expected) << k.cellWidth << " " << k.cells << " " << k.delta;
        EXPECT_EQ(strip()->scrollValue(), k.expected);
    }
    EXPECT_FALSE(panel->ImageBrowser1_MouseWheel(strip(), 0, 0, 7, 0));
    EXPECT_EQ(bar->Value(), 190);
    bar->setValue(0);
    panel->ImageBrowser1_MouseWheel(strip(), 0, 0, 0, -1);
    EXPECT_EQ(bar->Value(), 0);
}

TEST_F(StripFixture, AShrinkingMaximumPullsTheScrollPositionBack)
{
    ZSScrollBar* bar = panel->ZSScrollBar1();
    strip()->drawBuffer(); // the empty strip has reported its maximum, 0
    bar->setMaximum(1000);
    bar->setValue(500);
    strip()->cellWidth = 180;
    panel->ImageBrowser1_ScrollMaxChange(strip(), 300);
    EXPECT_EQ(bar->Value(), 300);
    EXPECT_EQ(bar->Maximum(), 300);
    EXPECT_EQ(bar->PageStep, 180);
    EXPECT_EQ(strip()->scrollValue(), 300);

    // The strip reports its own maximum from its rows: 12 cells of 120 in
    // rows of 7 make two rows, 240 high in a strip 114 high.
    strip()->cellWidth = 120;
    fillCells(strip(), 12);
    strip()->drawBuffer();
    EXPECT_EQ(strip()->scrollMaximum(), 240 - strip()->height());
    EXPECT_EQ(bar->Maximum(), strip()->scrollMaximum());
}

TEST_F(StripFixture, AWheelNotchScrollsWholeRowsAsADesktopList)
{
    // 50 cells of 120 in rows of 7: 8 rows. The strip pulled up to three
    // rows high scrolls the system's three lines a notch, a row a line.
    ZSScrollBar* bar = panel->ZSScrollBar1();
    strip()->cellWidth = 120;
    fillCells(strip(), 50);
    strip()->resize(strip()->width(), 368);
    strip()->drawBuffer();
    ASSERT_EQ(bar->Maximum(), 8 * 120 - 368);
    QApplication::setWheelScrollLines(3);
    const auto turn = [&](int eighths, QPoint pixels = {}) {
        const QPointF at(100, 50);
        QWheelEvent wheel(at, strip()->mapToGlobal(at), pixels, QPoint(0, eighths), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip(), &wheel);
    };
    turn(-120); // one notch towards the end
    EXPECT_EQ(bar->Value(), 360);
    EXPECT_EQ(strip()->scrollValue(), 360);
    turn(120);
    EXPECT_EQ(bar->Value(), 0);
    // A fine wheel's eighths add up to the notch.
    for (int i = 0; i < 7; ++i)
        turn(-15);
    EXPECT_EQ(bar->Value(), 0);
    turn(-15);
    EXPECT_EQ(bar->Value(), 360);
    // From between two rows a notch ends at a row's top; the end of the
    // strip stops it.
    bar->setValue(400);
    turn(120);
    EXPECT_EQ(bar->Value(), 120) << "from 400, in row 4, up three rows";
    turn(-360);
    EXPECT_EQ(bar->Value(), bar->Maximum());

    // At its placed height the strip shows one whole row: a notch moves one.
    strip()->resize(strip()->width(), 174);
    strip()->drawBuffer();
    bar->setValue(0);
    turn(-120);
    EXPECT_EQ(bar->Value(), 120);

    // A trackpad's pixels keep the wheel units of the strip's own speed.
    bar->setValue(100);
    turn(-8, QPoint(0, -8));
    EXPECT_GT(bar->Value(), 100);
    EXPECT_LT(bar->Value(), 120);
}
