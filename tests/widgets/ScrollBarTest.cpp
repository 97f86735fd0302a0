// The scroll bar's knob size and place read back from what it draws, paging,
// dragging, the wheel, and a range of zero.
#include "WidgetTestSupport.h"
#include "widgets/ZSScrollBar.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QRgb brand = 0x0094AE;
const QRgb resting = 0xF2F2F2;

class ScrollBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bar = new ZSScrollBar(&host);
        bar->setGeometry(10, 10, 15, 114);
        bar->BackgroundColorResting = QColor(resting);
        bar->BackgroundColorHover = QColor(0xFF, 0xFF, 0xFF);
        ASSERT_TRUE(host.showAndWait());
        bar->setMaximum(100);
    }

    // The first and last rows of the knob's colour down the bar's middle.
    std::pair<int, int> knobRows()
    {
        const QImage face = shot(bar);
        int first = -1;
        int last = -1;
        for (int y = 0; y < face.height(); ++y) {
            if (rgbAt(face, 7, y) == brand) {
                if (first < 0)
                    first = y;
                last = y;
            }
        }
        return {first, last};
    }

    StartupTheme theme;
    HostWindow host;
    ZSScrollBar* bar = nullptr;
};

} // namespace

TEST_F(ScrollBarTest, TheKnobShowsTheShareInViewAndRunsFromThreePointsToTheEndOfTheRail)
{
    // 114 * 114 / (114 + 100) = 60.7, cut to 60; the rail is 114 - 60 - 6.
    bar->setValue(0);
    auto [top, bottom] = knobRows();
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom - top + 1, 60);
    EXPECT_EQ(bar->availableRailSize, 48);
    // Eleven points thick, two from each side.
    const QImage face = shot(bar);
    EXPECT_EQ(rgbAt(face, 1, 30), resting);
    EXPECT_EQ(rgbAt(face, 2, 30), brand);
    EXPECT_EQ(rgbAt(face, 12, 30), brand);
    EXPECT_EQ(rgbAt(face, 13, 30), resting);

    bar->setValue(100);
    EXPECT_EQ(knobRows().first, 3 + 48);
    bar->setValue(50);
    EXPECT_EQ(knobRows().first, 3 + 24);
    EXPECT_EQ(bar->knobLeft, 2);
    EXPECT_EQ(bar->knobRight, 13);
}

TEST_F(ScrollBarTest, AVeryLargeRangeStillGivesANinePointKnob)
{
    bar->setMaximum(100000);
    auto [top, bottom] = knobRows();
    EXPECT_EQ(top, 3);
    EXPECT_EQ(bottom - top + 1, 9);
}

TEST_F(ScrollBarTest, APressOnTheTrackPagesByPageStepTowardThePress)
{
    bar->setValue(50);
    shot(bar); // places the knob
    bar->PageStep = 10;
    QSignalSpy changed(bar, &ZSScrollBar::ValueChanged);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 110));
    EXPECT_EQ(bar->Value(), 60);
    // From the setter, from the press, from the release.
    EXPECT_EQ(changed.count(), 3);
    shot(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 1));
    EXPECT_EQ(bar->Value(), 50);

    // The default step of -1 turns the direction round.
    bar->PageStep = -1;
    bar->LiveScroll = false;
    changed.clear();
    shot(bar);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 110));
    EXPECT_EQ(bar->Value(), 49);
    EXPECT_EQ(changed.count(), 2); // the press and the release only
}

TEST_F(ScrollBarTest, DraggingTheKnobMapsThePointerOverTheWholeBarToTheValue)
{
    bar->setValue(0);
    shot(bar);
    QSignalSpy changed(bar, &ZSScrollBar::ValueChanged);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(7, 20));
    EXPECT_TRUE(bar->hitKnob);
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseMove(bar, QPoint(7, 20)); // at the press point: nothing
    EXPECT_EQ(bar->Value(), 0);
    QTest::mouseMove(bar, QPoint(7, 57));
    EXPECT_EQ(bar->Value(), 50); // 57 / 114 * 100
    EXPECT_EQ(changed.count(), 2);
    QTest::mouseMove(bar, QPoint(7, 200));
    EXPECT_EQ(bar->Value(), 100); // clamped
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(7, 200));
    EXPECT_FALSE(bar->hitKnob);
    EXPECT_EQ(bar->mouseDownY, -1);
    EXPECT_EQ(changed.count(), 5);
    EXPECT_EQ(knobRows().first, 3 + 48);
}

TEST_F(ScrollBarTest, ValueIsClampedAndReportedOnEverySetWhileLive)
{
    QSignalSpy changed(bar, &ZSScrollBar::ValueChanged);
    bar->setValue(500);
    bar->setValue(100);
    bar->setValue(-3);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(changed.count(), 3);
    bar->LiveScroll = false;
    bar->setValue(10);
    EXPECT_EQ(changed.count(), 3);
}

TEST_F(ScrollBarTest, TheWheelStepsTenPerNotchAndGoesOnToTheHolder)
{
    bar->setValue(50);
    EXPECT_FALSE(sendWheel(bar, QPoint(0, -120))); // one notch toward the end
    EXPECT_EQ(bar->Value(), 60);
    sendWheel(bar, QPoint(0, 240));
    EXPECT_EQ(bar->Value(), 40);
}

TEST_F(ScrollBarTest, HoverShowsOnlyWhileThereIsARange)
{
    sendEnter(bar);
    EXPECT_EQ(rgbAt(shot(bar), 7, 1), 0xFFFFFFu);
    sendLeave(bar);
    EXPECT_EQ(rgbAt(shot(bar), 7, 1), resting);
    bar->setMaximum(0);
    sendEnter(bar);
    EXPECT_EQ(rgbAt(shot(bar), 7, 1), resting);
}

TEST_F(ScrollBarTest, ARangeOfZeroShowsNoKnobAndPressesOnlyClamp)
{
    bar->setMaximum(0);
    bar->setValue(30);
    EXPECT_EQ(bar->Value(), 0);
    EXPECT_EQ(knobRows().first, -1);
    bar->PageStep = 10;
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(7, 50));
    EXPECT_FALSE(bar->hitKnob);
    EXPECT_EQ(bar->Value(), 0);
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(7, 5));
    QTest::mouseMove(bar, QPoint(7, 90));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(7, 90));
    EXPECT_EQ(bar->Value(), 0);
}

TEST(ScrollBarShapes, WiderThanHighIsHorizontalAndASquareIsVertical)
{
    StartupTheme theme;
    HostWindow host;
    auto* flat = new ZSScrollBar(&host);
    flat->setGeometry(0, 0, 114, 15);
    flat->BackgroundColorResting = QColor(resting);
    auto* square = new ZSScrollBar(&host);
    square->setGeometry(0, 50, 40, 40);
    auto* thin = new ZSScrollBar(&host);
    thin->setGeometry(0, 100, 4, 100);
    ASSERT_TRUE(host.showAndWait());
    for (ZSScrollBar* bar : {flat, square, thin})
        bar->setMaximum(100);

    const QImage face = shot(flat);
    EXPECT_TRUE(flat->horizontal);
    EXPECT_EQ(rgbAt(face, 2, 7), resting);
    EXPECT_EQ(rgbAt(face, 3, 7), brand);
    EXPECT_EQ(flat->knobTop, 2);
    flat->setValue(100);
    shot(flat);
    EXPECT_EQ(flat->knobLeft, 3 + 48);

    shot(square);
    EXPECT_FALSE(square->horizontal);

    // Too thin for a knob: the track alone, and nothing to hit.
    shot(thin);
    EXPECT_FALSE(thin->hasKnob());
    thin->setValue(40);
    EXPECT_EQ(thin->Value(), 40);
}

TEST(ScrollBarShapes, GrowingOnlyTheWidthKeepsTheKnobThickness)
{
    StartupTheme theme;
    HostWindow host;
    auto* bar = new ZSScrollBar(&host);
    bar->setGeometry(0, 0, 15, 114);
    ASSERT_TRUE(host.showAndWait());
    bar->setMaximum(100);
    shot(bar);
    bar->resize(25, 114);
    shot(bar);
    EXPECT_EQ(bar->knobRight - bar->knobLeft, 11);
    bar->resize(25, 120);
    shot(bar);
    EXPECT_EQ(bar->knobRight - bar->knobLeft, 21);
}
