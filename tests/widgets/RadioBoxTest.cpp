// The radio box's release rules and its drawn circle.
#include "WidgetTestSupport.h"
#include "widgets/ZSRadioBox.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RadioBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        box = new ZSRadioBox(&host);
        box->setGeometry(10, 10, 120, 20);
        box->setCaption(QStringLiteral("Custom folder"));
        ASSERT_TRUE(host.showAndWait());
    }

    StartupTheme theme;
    HostWindow host;
    ZSRadioBox* box = nullptr;
};

} // namespace

TEST_F(RadioBoxTest, AReleaseAnywhereChoosesTheBoxOnceAndAChosenBoxIgnoresClicks)
{
    QSignalSpy changed(box, &ZSRadioBox::valuedChanged);
    QTest::mousePress(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box->state()); // the press alone changes nothing
    QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_TRUE(box->state());
    EXPECT_EQ(changed.count(), 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box->state());
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(RadioBoxTest, AStandaloneBoxTogglesAtEveryClick)
{
    box->standalone = true;
    QSignalSpy changed(box, &ZSRadioBox::valuedChanged);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(box->state());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(box->state());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(RadioBoxTest, SettingTheStateFromCodeRaisesNothing)
{
    QSignalSpy changed(box, &ZSRadioBox::valuedChanged);
    box->setState(true);
    box->setState(false);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(RadioBoxTest, AChosenBoxShowsTheBrandDiscWithADotAndTheCircleTopIsCut)
{
    const struct {
        int height;
        int circleTop;
    } cases[] = {{20, 2}, {25, 4}};
    for (const auto& each : cases) {
        box->resize(120, each.height);
        box->setState(true);
        QImage face = shot(box);
        const int top = each.circleTop;
        EXPECT_EQ(rgbAt(face, 8, top - 1), 0xF2F2F2u) << each.height;
        EXPECT_EQ(rgbAt(face, 8, top + 2), 0x0094AEu) << each.height;
        EXPECT_EQ(rgbAt(face, 8, top + 8), 0xEAEAEAu) << each.height; // the dot
        EXPECT_EQ(rgbAt(face, 8, top + 14), 0x0094AEu) << each.height;
        EXPECT_EQ(rgbAt(face, 8, top + 17), 0xF2F2F2u) << each.height;

        box->setState(false);
        face = shot(box);
        EXPECT_EQ(rgbAt(face, 8, top + 8), 0xF2F2F2u) << each.height;
        EXPECT_LT(qRed(rgbAt(face, 8, top)), 0x40) << each.height; // the dark outline
    }
}

TEST_F(RadioBoxTest, TheOwnBackgroundShowsOnlyWhenOverriding)
{
    box->setBgcolor(QColor(0xEA, 0xEA, 0xEA));
    box->setTextColor(QColor(0x66, 0x66, 0x66));
    EXPECT_EQ(rgbAt(shot(box), 115, 1), 0xF2F2F2u);
    box->OverrideBGColor = true;
    box->update();
    EXPECT_EQ(rgbAt(shot(box), 115, 1), 0xEAEAEAu);
}

TEST_F(RadioBoxTest, TheCaptionSitsTenPointsRightOfTheCircleAboveItsBaseline)
{
    box->setCaption(QStringLiteral("HHHH"));
    const QImage face = shot(box);
    int firstInkColumn = -1;
    int lowestInkRow = -1;
    for (int x = 17; x < face.width(); ++x) {
        for (int y = 0; y < face.height(); ++y) {
            if (rgbAt(face, x, y) != 0xF2F2F2u) {
                if (firstInkColumn < 0)
                    firstInkColumn = x;
                lowestInkRow = std::max(lowestInkRow, y);
            }
        }
    }
    EXPECT_GE(firstInkColumn, 26);
    EXPECT_LE(firstInkColumn, 28);
    EXPECT_EQ(lowestInkRow, 13); // "H" stands on the baseline at y = 14
}
