#include "ControlTestSupport.h"
#include "widgets/controls/ZSProgressBar.h"

#include <gtest/gtest.h>

using namespace controltest;

namespace {
const QColor kBrand(0x00, 0x94, 0xAE);
const QColor kTrack(0xF6, 0xF6, 0xF6);
const QColor kHost(255, 0, 0);

struct Bar {
    Host host;
    ZSProgressBar* bar = new ZSProgressBar(&host);
    Bar(int width, int height)
    {
        bar->setGeometry(10, 10, width, height);
        bar->show();
    }
};
} // namespace

TEST(ZSProgressBar, BarLengthIsTheValuesShare)
{
    struct Case {
        qint64 value;
        qint64 maximum;
        int width;
        int bar;
    };
    const QList<Case> cases = {
        {50, 100, 200, 100}, // a new bar is half full
        {33, 100, 250, 82},
        {0, 100, 250, 0},
        {100, 100, 250, 250},
        {300, 100, 250, 750}, // drawn past the edge, cut by the control
        {-5, 100, 250, 0},
        {7, 0, 250, 0},       // a zero maximum shows no bar
        {3, 12, 100, 25},
    };
    for (const Case& c : cases) {
        ZSProgressBar bar;
        bar.Maximum = c.maximum;
        bar.setValue(c.value);
        EXPECT_EQ(std::max(0, bar.barWidth(c.width)), c.bar) << c.value << "/" << c.maximum;
    }
}

TEST(ZSProgressBar, TrackAndBarGeometry)
{
    Bar b(250, 15); // track top (15 - 8) / 2 = 3.5, cut to 3
    b.bar->setValue(33);
    QImage painted = shot(b.bar);
    const int middle = 3 + 4;
    EXPECT_EQ(at(painted, 40, middle), kBrand);
    EXPECT_EQ(at(painted, 80, middle), kBrand);
    EXPECT_EQ(at(painted, 83, middle), kTrack);
    EXPECT_EQ(at(painted, 200, 3), kTrack);
    EXPECT_EQ(at(painted, 200, 10), kTrack);
    // Nothing is painted above or below the track.
    EXPECT_EQ(at(painted, 200, 2), kHost);
    EXPECT_EQ(at(painted, 200, 11), kHost);

    b.bar->overRideBackgroundColor = true;
    b.bar->BGColorForStupidWindoze = QColor(0, 0, 255);
    b.bar->setValue(0);
    painted = shot(b.bar);
    EXPECT_EQ(at(painted, 200, 1), QColor(0, 0, 255));
    EXPECT_EQ(at(painted, 40, middle), kTrack);
}

TEST(ZSProgressBar, ShortControlsCutTheTrack)
{
    Bar b(100, 6); // track top -1
    b.bar->setValue(100);
    const QImage painted = shot(b.bar);
    EXPECT_EQ(at(painted, 50, 0), kBrand);
    EXPECT_EQ(at(painted, 50, 5), kBrand);
}

TEST(ZSProgressBar, ValueRepaintsAtOnceMaximumDoesNot)
{
    Bar b(100, 15);
    PaintCounter paints(b.bar);
    b.bar->setValue(20);
    b.bar->setValue(20);
    EXPECT_EQ(paints.count, 2);
    b.bar->Maximum = 40;
    EXPECT_EQ(paints.count, 2);
    EXPECT_EQ(b.bar->value(), 20);
}
