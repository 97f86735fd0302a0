#include "ControlTestSupport.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/WQSliderDouble.h"

#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace controltest;

namespace {
const QColor kBrand(0x00, 0x94, 0xAE);

// The editor's linked margin and border slider: 126 x 40, 0 to 250.
struct Slider {
    Host host;
    WQSliderDouble* slider = new WQSliderDouble(&host);
    Slider()
    {
        slider->setGeometry(10, 10, 126, 40);
        slider->min = 0;
        slider->max = 250;
        slider->rail1Top = 8;
        slider->rail2Top = 28;
        slider->show();
    }
    void press(int x) { QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20)); }
    void drag(int x) { QTest::mouseMove(slider, QPoint(x, 20)); }
    void release(int x) { QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(x, 20)); }
};

// The leftmost column holding the knob's brand-coloured mark.
int knobMarkColumn(const QImage& painted)
{
    for (int x = 0; x < painted.width(); ++x)
        for (int y = 0; y < painted.height(); ++y)
            if (at(painted, x, y) == kBrand)
                return x;
    return -1;
}
} // namespace

TEST(WQSliderDouble, AssignmentClampsAndRounds)
{
    struct Case {
        double assigned;
        double stored;
        bool decimals;
        qint64 min;
    };
    const QList<Case> cases = {
        {300, 100, false, 0}, {-5, 0, false, 0},    {42.5, 43, false, 0},
        {42.4, 42, false, 0}, {42.4, 42.4, true, 0}, {-5, 0, false, -10},
    };
    for (const Case& c : cases) {
        WQSliderDouble slider;
        slider.AllowDecimals = c.decimals;
        slider.min = c.min;
        slider.setValue(c.assigned);
        EXPECT_DOUBLE_EQ(slider.value(), c.stored) << c.assigned;
    }
    WQSliderDouble slider;
    slider.setValue(std::nan(""));
    EXPECT_DOUBLE_EQ(slider.value(), 50.0);
}

TEST(WQSliderDouble, EveryAssignmentReportsUnlessSwitchedOff)
{
    WQSliderDouble slider;
    QSignalSpy changed(&slider, &WQSliderDouble::ValueChanged);
    slider.setValue(30);
    slider.setValue(30);
    EXPECT_EQ(changed.count(), 2);
    slider.FireChangedEvent = false;
    slider.setValue(60);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_DOUBLE_EQ(slider.value(), 60);
}

TEST(WQSliderDouble, DragMapsThePointerOntoTheRange)
{
    Slider s;
    EXPECT_EQ(s.slider->usableWidth, 111);
    QSignalSpy changed(s.slider, &WQSliderDouble::ValueChanged);
    QSignalSpy finished(s.slider, &WQSliderDouble::finishedChanging);
    QSignalSpy up(s.slider, &WQSliderDouble::MouseUp);
    s.press(30);
    s.drag(62);
    EXPECT_DOUBLE_EQ(s.slider->value(), 124); // 55 / 111 x 250 = 123.87
    s.drag(30); // back at the press position: nothing
    EXPECT_DOUBLE_EQ(s.slider->value(), 124);
    EXPECT_EQ(changed.count(), 1);
    s.drag(3);
    EXPECT_DOUBLE_EQ(s.slider->value(), 0);
    s.drag(125);
    EXPECT_DOUBLE_EQ(s.slider->value(), 250);
    EXPECT_EQ(finished.count(), 0);
    s.release(125);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(up.count(), 1);

    // A press and release without movement still ends a gesture.
    s.press(40);
    s.release(40);
    EXPECT_DOUBLE_EQ(s.slider->value(), 250);
    EXPECT_EQ(finished.count(), 2);
    EXPECT_EQ(up.count(), 2);
}

TEST(WQSliderDouble, HostThatHandlesThePressTakesTheGesture)
{
    Slider s;
    s.slider->MouseDown = [] { return true; };
    QSignalSpy changed(s.slider, &WQSliderDouble::ValueChanged);
    QSignalSpy finished(s.slider, &WQSliderDouble::finishedChanging);
    QSignalSpy up(s.slider, &WQSliderDouble::MouseUp);
    s.press(30);
    s.drag(90);
    s.release(90);
    EXPECT_EQ(changed.count() + finished.count() + up.count(), 0);
    EXPECT_DOUBLE_EQ(s.slider->value(), 50);
}

TEST(WQSliderDouble, UsableWidthIsFixedWhenItOpens)
{
    Slider s;
    s.slider->resize(300, 40);
    EXPECT_EQ(s.slider->usableWidth, 111);
}

TEST(WQSliderDouble, KnobStandsForTheValue)
{
    Slider s;
    s.slider->setValue(124);
    // Knob left edge 111 x 0.496 = 55; its mark starts 6 points in.
    EXPECT_EQ(knobMarkColumn(shot(s.slider)), 55 + 6);
    s.slider->setValue(0);
    EXPECT_EQ(knobMarkColumn(shot(s.slider)), 6);
    s.slider->min = 5;
    s.slider->max = 5;
    EXPECT_DOUBLE_EQ(s.slider->Percentage(), 0.0);
    EXPECT_EQ(knobMarkColumn(shot(s.slider)), 6);
}

TEST(WQSliderDouble, BackgroundRailsAndOutputRuns)
{
    Slider s;
    QImage painted = shot(s.slider);
    const QColor light = widgetTheme().dayModeBackgroundLight;
    EXPECT_EQ(at(painted, 120, 2), light);
    EXPECT_EQ(at(painted, 120, 8), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(at(painted, 120, 12), QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(at(painted, 120, 28 + 2), QColor(0xDD, 0xDD, 0xDD));
    s.slider->OverrideBGColor = true;
    s.slider->update();
    painted = shot(s.slider);
    EXPECT_EQ(at(painted, 120, 2), QColor(0x23, 0x23, 0x23));

    // While an output job runs nothing is painted, not even the background.
    std::atomic<bool> running{true};
    widgetEnvironment().zeelATronEntireProcessList = &running;
    painted = shot(s.slider);
    widgetEnvironment().zeelATronEntireProcessList = nullptr;
    EXPECT_EQ(at(painted, 120, 2), QColor(255, 0, 0));
}

TEST(WQSliderDouble, EnteringRemembersTheWholeValue)
{
    Slider s;
    s.slider->AllowDecimals = true;
    s.slider->setValue(77.8);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(s.slider, &enter);
    EXPECT_EQ(s.slider->originalValue, 77);
    EXPECT_EQ(s.slider->cursor().shape(), Qt::ArrowCursor);
}
