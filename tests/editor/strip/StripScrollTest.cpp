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

// An album opened, another's or the same, or none (File > New, Close
// Project), after the strip was scrolled to its end, with the used images
// hidden or not: the strip shows its first cells from its start, and the
// scroll bar stands where the strip is, over the strip's own range.
TEST_F(StripFixture, AnOpeningShowsTheStripFromItsStartWithTheScrollBarAgreeing)
{
    openPanel();
    ZSScrollBar* bar = panel->ZSScrollBar1();
    QStringList many, fewer;
    for (int i = 0; i < 40; ++i)
        many << makeJpeg(QStringLiteral("a%1.jpg").arg(i), QColor::fromHsv(i * 9, 200, 200));
    for (int i = 0; i < 20; ++i)
        fewer << makeJpeg(QStringLiteral("b%1.jpg").arg(i), Qt::darkRed);
    strip()->cellWidth = 120;
    const QList<QStringList> opened{fewer, many, {}};
    for (const bool hide : {false, true}) {
        for (const QStringList& images : opened) {
            album->Images = many;
            panel->loadFolvaneProjectImages(album.get());
            strip()->waitForImports();
            bar->setValue(bar->Maximum());
            ASSERT_GT(bar->Value(), 0);
            ASSERT_EQ(strip()->scrollValue(), bar->Value());
            prefs->setValue("hideUsedImages", hide ? QStringLiteral("true") : QStringLiteral("false"));
            FolvaneProject other;
            other.Images = images;
            panel->loadFolvaneProjectImages(images.isEmpty() ? nullptr : &other);
            strip()->waitForImports();
            SCOPED_TRACE(testing::Message() << "hidden " << hide << ", images " << images.size());
            EXPECT_EQ(strip()->hideUsedImages, hide);
            EXPECT_EQ(bar->Value(), 0);
            EXPECT_EQ(strip()->scrollValue(), 0);
            EXPECT_EQ(bar->Maximum(), strip()->scrollMaximum());
            if (!images.isEmpty()) {
                ASSERT_FALSE(strip()->shownCells().isEmpty());
                EXPECT_EQ(strip()->shownCells().first()->filePath, images.first());
                EXPECT_EQ(strip()->cellAt(QPoint(5, 5)), strip()->shownCells().first());
            }
        }
    }
}
