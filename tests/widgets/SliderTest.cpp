// The slider: value from a drag, the setter's rules, the end of a gesture,
// and what a paint draws.
#include "WidgetTestSupport.h"
#include "widgets/WQSlider.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <cmath>

namespace {

class SliderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        slider = new WQSlider(&host);
        slider->setGeometry(10, 10, 126, 20);
        ASSERT_TRUE(host.showAndWait());
    }

    // The knob's left edge, found from the brand-coloured dot in the middle
    // of the knob artwork, whose first whole column is the knob's seventh.
    int knobColumn()
    {
        const QImage face = shot(slider);
        for (int x = 0; x < face.width(); ++x) {
            if (rgbAt(face, x, 10) == 0x0094AEu)
                return x - 6;
        }
        return -1;
    }

    StartupTheme theme;
    HostWindow host;
    WQSlider* slider = nullptr;
};

} // namespace

TEST_F(SliderTest, ADragPutsThePointerOnTheKnobCentreAndMapsItOverTheUsableWidth)
{
    EXPECT_EQ(slider->usableWidth, 111);
    const struct {
        int x;
        double value;
    } cases[] = {{7, 0}, {118, 100}, {62, 50}, {-20, 0}, {300, 100}, {40, 30}};
    for (const auto& each : cases) {
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(50, 10));
        QTest::mouseMove(slider, QPoint(each.x, 10));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(each.x, 10));
        EXPECT_EQ(slider->value(), each.value) << each.x;
    }
}

TEST_F(SliderTest, APressAndReleaseWithoutMovingEndsTheGestureWithoutChange)
{
    slider->setValue(20);
    QStringList events;
    QObject::connect(slider, &WQSlider::ValueChanged, [&] { events << "ValueChanged"; });
    QObject::connect(slider, &WQSlider::MouseUp, [&] { events << "MouseUp"; });
    QObject::connect(slider, &WQSlider::finishedChanging, [&] { events << "finishedChanging"; });
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(90, 10));
    EXPECT_EQ(slider->value(), 20);
    EXPECT_EQ(events, QStringList({"MouseUp", "finishedChanging"}));
    EXPECT_TRUE(slider->hasFocus());
}

TEST_F(SliderTest, AnOwnerThatTakesThePressStopsTheGesture)
{
    slider->MouseDown = [] { return true; };
    QSignalSpy finished(slider, &WQSlider::finishedChanging);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(50, 10));
    QTest::mouseMove(slider, QPoint(100, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_EQ(slider->value(), 50);
    EXPECT_EQ(finished.count(), 0);
}

TEST_F(SliderTest, OnlyTheColumnOfThePressIsNotAssigned)
{
    QSignalSpy changed(slider, &WQSlider::ValueChanged);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(62, 10));
    QTest::mouseMove(slider, QPoint(62, 15));
    EXPECT_EQ(changed.count(), 0);
    QTest::mouseMove(slider, QPoint(63, 15)); // still 50, still reported
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(slider->value(), 50);
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(63, 15));
}

TEST(SliderValue, TheSetterClampsRoundsAndReportsByItsFlags)
{
    StartupTheme theme;
    WQSlider slider;
    QSignalSpy changed(&slider, &WQSlider::ValueChanged);
    const struct {
        qint64 min;
        qint64 max;
        bool decimals;
        double assigned;
        double stored;
    } cases[] = {
        {0, 100, false, 2.5, 3},   {0, 100, true, 2.5, 2.5},  {0, 100, false, 49.4, 49},
        {-10, 100, false, -5, 0},  {10, 200, false, 3, 10},   {0, 100, false, 101, 100},
        {0, 100, false, -0.5, 0},  {75, 100, false, 87.5, 88},
    };
    for (const auto& each : cases) {
        slider.min = each.min;
        slider.max = each.max;
        slider.AllowDecimals = each.decimals;
        slider.setValue(each.assigned);
        EXPECT_EQ(slider.value(), each.stored) << each.assigned;
    }
    EXPECT_EQ(changed.count(), 8); // also for values that did not change

    slider.setValue(std::nan(""));
    EXPECT_EQ(slider.value(), 88);

    slider.liveUpdate = false;
    slider.setValue(80);
    slider.liveUpdate = true;
    slider.FireChangedEvent = false;
    slider.setValue(81);
    EXPECT_EQ(changed.count(), 8);
    EXPECT_EQ(slider.value(), 81);
}

TEST(SliderValue, EqualBoundsAndANarrowSliderGiveNoNaN)
{
    StartupTheme theme;
    HostWindow host;
    auto* slider = new WQSlider(&host);
    slider->setGeometry(0, 0, 10, 20);
    slider->min = 5;
    slider->max = 5;
    slider->setValue(5);
    ASSERT_TRUE(host.showAndWait());
    EXPECT_EQ(slider->Percentage(), 0);
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(2, 10));
    QTest::mouseMove(slider, QPoint(8, 10));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_EQ(slider->value(), 5);
    EXPECT_FALSE(shot(slider).isNull());
}

TEST_F(SliderTest, TheRailIsShadedFromGreyToWhiteAndItsTopIsRounded)
{
    const QImage face = shot(slider);
    EXPECT_EQ(slider->railTopPosition, 8); // (20 - 5) / 2 = 7.5, halves away from zero
    const QRgb rows[] = {0xCCCCCC, 0xD0D0D0, 0xDDDDDD, 0xF0F0F0, 0xFFFFFF};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(rgbAt(face, 30, 8 + k), rows[k]) << k;
    EXPECT_EQ(rgbAt(face, 30, 7), 0xF2F2F2u);
    slider->resize(126, 25);
    shot(slider);
    EXPECT_EQ(slider->railTopPosition, 10);
}

TEST_F(SliderTest, TheKnobMovesFromTheLeftEdgeToTheUsableWidth)
{
    slider->setValue(0);
    EXPECT_EQ(knobColumn(), 0);
    slider->setValue(100);
    EXPECT_EQ(knobColumn(), 111);
    slider->setValue(50);
    EXPECT_EQ(knobColumn(), 55); // trunc(111 * 0.5)
}

TEST_F(SliderTest, OverridingPaintsItsOwnBackground)
{
    slider->OverRideBGcolor = true;
    slider->update();
    EXPECT_EQ(rgbAt(shot(slider), 125, 0), 0xEAEAEAu);
}

TEST_F(SliderTest, NothingIsDrawnWhileAnOutputJobRuns)
{
    std::atomic<bool> running{true};
    widgetEnvironment().zeelATronEntireProcessList = &running;
    const QImage face = shot(slider);
    EXPECT_EQ(rgbAt(face, 30, 9), 0xFF0000u); // the window behind
    running = false;
    EXPECT_EQ(rgbAt(shot(slider), 30, 9), 0xD0D0D0u);
}

TEST_F(SliderTest, AScaleThatRoundsToTwoDrawsTheDoubleKnobAtHalfSize)
{
    // The double-resolution knob covers the same points as the normal one.
    const QImage single = shot(slider);
    setWidgetRetina(1.6);
    slider->update();
    const QImage doubled = shot(slider);
    EXPECT_EQ(knobColumn(), 55);
    setWidgetRetina(2.6);
    slider->update();
    EXPECT_EQ(shot(slider), single);
    EXPECT_EQ(doubled.size(), single.size());
    EXPECT_NE(doubled, single); // the other artwork
}

TEST_F(SliderTest, JoinedSlidersAlignTheirHalfKnobsToTheSharedEdge)
{
    slider->setValue(0);
    slider->joinedTop = true;
    slider->update();
    QImage face = shot(slider);
    EXPECT_EQ(rgbAt(face, 7, 19), 0x0094AEu); // the top half reaches the bottom edge
    EXPECT_EQ(rgbAt(face, 7, 2), 0xF2F2F2u);
    slider->joinedTop = false;
    slider->joinedBottom = true;
    slider->update();
    face = shot(slider);
    EXPECT_EQ(rgbAt(face, 7, 0), 0x0094AEu); // the bottom half starts at the top edge
    EXPECT_EQ(rgbAt(face, 7, 18), 0xF2F2F2u);
}
