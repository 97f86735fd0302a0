#include "ControlTestSupport.h"
#include "widgets/PictureResources.h"
#include "widgets/controls/VQCheckBox.h"

#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace controltest;

namespace {
const QColor kLight(0xF6, 0xF6, 0xF6);
const QColor kTickFill(0x00, 0x94, 0xAE);

struct Box {
    Host host;
    VQCheckBox* box = new VQCheckBox(&host);
    Box(int width = 150, int height = 20)
    {
        box->setGeometry(10, 10, width, height);
        box->show();
    }
};
} // namespace

TEST(VQCheckBox, ClickInvertsStateAndReportsOnce)
{
    Box b;
    QSignalSpy changed(b.box, &VQCheckBox::valuedChanged);
    QTest::mouseClick(b.box, Qt::LeftButton, Qt::NoModifier, QPoint(60, 10));
    EXPECT_TRUE(b.box->state());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(b.box->hasFocus() || !b.box->isActiveWindow());

    // Pressed on the control, released outside: it counts all the same.
    QTest::mousePress(b.box, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseRelease(b.box, Qt::LeftButton, Qt::NoModifier, QPoint(400, 200));
    EXPECT_FALSE(b.box->state());
    EXPECT_EQ(changed.count(), 2);
}

TEST(VQCheckBox, HostWritesRepaintWithoutEvent)
{
    Box b;
    QSignalSpy changed(b.box, &VQCheckBox::valuedChanged);
    PaintCounter paints(b.box);
    b.box->setState(true);
    b.box->setState(true);
    b.box->setCaption(QStringLiteral("Sharpen"));
    b.box->setTextColor(Qt::black);
    b.box->setBgcolor(Qt::blue);
    EXPECT_EQ(paints.count, 5);
    EXPECT_EQ(changed.count(), 0);
}

TEST(VQCheckBox, BoxPictureFollowsTheState)
{
    Box b(150, 20); // box top (20 - 14) / 2 = 3; (11, 11) of the box is fill
    EXPECT_EQ(at(shot(b.box), 11, 14), QColor(Qt::white));
    b.box->setState(true);
    EXPECT_EQ(at(shot(b.box), 11, 14), kTickFill);
}

TEST(VQCheckBox, BackgroundAndCaptionPlace)
{
    Box b(150, 20);
    b.box->setBgcolor(QColor(0, 0, 255));
    EXPECT_EQ(at(shot(b.box), 140, 2), kLight); // no override: the theme's
    b.box->OverrideBGColor = true;
    b.box->setTextColor(QColor(0, 0, 0));
    b.box->setCaption(QStringLiteral("Include text layers in the output as well"));
    const QImage painted = shot(b.box);
    EXPECT_EQ(at(painted, 140, 1), QColor(0, 0, 255));
    // The caption starts 5 points right of the tick picture and runs on one
    // line to the control's edge.
    const int captionLeft = PictureResources::picture(QStringLiteral("checkboxtick")).width() + 5;
    int firstInk = -1;
    bool inkAtRightEdge = false;
    for (int x = 15; x < painted.width(); ++x) {
        for (int y = 0; y < painted.height(); ++y) {
            if (at(painted, x, y) != QColor(0, 0, 255)) {
                if (firstInk < 0)
                    firstInk = x;
                if (x >= painted.width() - 3)
                    inkAtRightEdge = true;
            }
        }
    }
    EXPECT_GE(firstInk, captionLeft);
    EXPECT_LE(firstInk, captionLeft + 2);
    EXPECT_TRUE(inkAtRightEdge);
}

TEST(VQCheckBox, ShortControlDrawsTheBoxAboveItsTop)
{
    Box b(150, 11); // (11 - 14) / 2 = -1 (cut toward zero, not -2)
    b.box->setState(true);
    const QImage painted = shot(b.box);
    // Row 0 of the control is row 1 of the tick picture.
    const QImage tick = PictureResources::picture(QStringLiteral("checkboxtick"));
    QImage expected(14, 14, QImage::Format_RGB32);
    expected.fill(kLight);
    {
        QPainter p(&expected);
        p.drawImage(0, 0, tick);
    }
    for (int x = 0; x < 14; ++x)
        EXPECT_EQ(at(painted, x, 0), at(expected, x, 1)) << x;
}
