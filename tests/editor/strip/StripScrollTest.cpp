#include "StripFixture.h"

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
