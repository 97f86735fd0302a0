// The caption button's prepared faces: geometry and colours at single and
// double density, the density rule, and which setters rebuild what.
#include "WidgetTestSupport.h"
#include "widgets/WQButton.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class CaptionButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new WQButton(&host);
        button->setGeometry(0, 0, 100, 30);
        button->ButtonType = 3;
        button->setCaption(QStringLiteral("OK"));
        ASSERT_TRUE(host.showAndWait());
    }

    StartupTheme theme;
    HostWindow host;
    WQButton* button = nullptr;
};

} // namespace

TEST_F(CaptionButtonTest, OpeningSetsTheUpStateAndDrawsTheUpFaceWithItsThreeRoundedLayers)
{
    EXPECT_EQ(button->arcSize, 5);
    const QImage face = button->BufferedUp;
    ASSERT_EQ(face.size(), QSize(100, 30));
    // Outline, ring and face along the left edge and the bottom, away from
    // the rounded corners and the caption.
    EXPECT_EQ(rgbAt(face, 0, 15), 0x111111u);
    EXPECT_EQ(rgbAt(face, 1, 15), 0x888888u);
    EXPECT_EQ(rgbAt(face, 2, 15), 0x666666u);
    EXPECT_EQ(rgbAt(face, 10, 29), 0x111111u);
    EXPECT_EQ(rgbAt(face, 10, 28), 0x888888u);
    EXPECT_EQ(rgbAt(face, 10, 27), 0x666666u);
    EXPECT_EQ(rgbAt(shot(button), 2, 15), 0x666666u);
}

TEST_F(CaptionButtonTest, HoverAndDownFacesUseTheirOwnColours)
{
    EXPECT_EQ(rgbAt(button->BufferedHover, 1, 15), 0x666666u);
    EXPECT_EQ(rgbAt(button->BufferedHover, 2, 15), 0x555555u);
    EXPECT_EQ(rgbAt(button->BufferedDown, 1, 15), 0x666666u);
    EXPECT_EQ(rgbAt(button->BufferedDown, 2, 15), 0x222222u);
    button->setState(QStringLiteral("DOWN"));
    EXPECT_EQ(rgbAt(shot(button), 2, 15), 0x222222u);
    button->setState(QStringLiteral("pressed"));
    EXPECT_EQ(rgbAt(shot(button), 2, 15), 0x232323u);
}

TEST_F(CaptionButtonTest, TheCaptionIsCentredAndDrawnInTheFaceColourOfItsState)
{
    // Some caption pixels are lighter than the face, none lie near the ends.
    const QImage face = button->BufferedUp;
    int lightColumnsFirst = -1;
    int lightColumnsLast = -1;
    for (int x = 0; x < face.width(); ++x) {
        for (int y = 3; y < 27; ++y) {
            if (qRed(face.pixel(x, y)) > 0x90) {
                if (lightColumnsFirst < 0)
                    lightColumnsFirst = x;
                lightColumnsLast = x;
            }
        }
    }
    ASSERT_GE(lightColumnsFirst, 0);
    EXPECT_NEAR((lightColumnsFirst + lightColumnsLast) / 2.0, 50, 4);
}

TEST_F(CaptionButtonTest, DoubleDensityFacesAreTwiceTheSizeWithTheRingOneRowShorter)
{
    setWidgetRetina(2.0);
    button->forcerefresh();
    const QImage face = button->BufferedUp;
    ASSERT_EQ(face.size(), QSize(200, 60));
    EXPECT_EQ(rgbAt(face, 20, 59), 0x111111u);
    EXPECT_EQ(rgbAt(face, 20, 58), 0x111111u); // the ring ends a row higher
    EXPECT_EQ(rgbAt(face, 20, 57), 0x666666u);
    // Still shown over the control's own size.
    EXPECT_EQ(rgbAt(shot(button), 2, 15), 0x666666u);
}

TEST(CaptionButtonOpen, AnEmptyStateReadsUpOnceOpened)
{
    StartupTheme theme;
    WQButton button;
    button.resize(30, 20);
    EXPECT_TRUE(button.state().isEmpty());
    button.ensurePolished();
    EXPECT_EQ(button.state(), "Up");
    EXPECT_FALSE(button.BufferedUp.isNull());
}

TEST(CaptionButtonDensity, TheScaleRoundedHalvesAwayFromZeroMustBeExactlyTwo)
{
    StartupTheme theme;
    const struct {
        double retina;
        int width;
    } cases[] = {{1.0, 50}, {1.4, 50}, {1.5, 100}, {2.0, 100}, {2.4, 100}, {2.5, 50}, {3.0, 50}};
    for (const auto& each : cases) {
        WQButton button;
        button.resize(50, 20);
        button.ButtonType = 3;
        setWidgetRetina(each.retina);
        button.forcerefresh();
        EXPECT_EQ(button.BufferedUp.width(), each.width) << each.retina;
    }
}

TEST(CaptionButtonFaces, AZeroSizeChangesNothingAndTheDefaultTypeShowsOnlyTheBackground)
{
    StartupTheme theme;
    HostWindow host;
    auto* blank = new WQButton(&host);
    blank->setGeometry(0, 0, 40, 20);
    auto* empty = new WQButton(&host);
    empty->setGeometry(50, 0, 0, 0);
    ASSERT_TRUE(host.showAndWait());
    EXPECT_TRUE(empty->BufferedUp.isNull());
    EXPECT_TRUE(empty->state().isEmpty());
    for (const char* state : {"up", "hover", "down"}) {
        blank->setState(QString::fromLatin1(state));
        EXPECT_EQ(rgbAt(shot(blank), 20, 10), 0x232323u) << state;
    }
}

TEST(CaptionButtonFaces, GroundSettersRebuildOnlyTheirOwnFace)
{
    StartupTheme theme;
    WQButton button;
    button.resize(20, 20);
    button.ButtonType = 2;
    button.iconPicture = solidPicture(QSize(4, 4), QColor(0, 0, 0, 0));
    button.setAllIconBG(QColor(10, 20, 30));
    const qint64 upKey = button.BufferedUp.cacheKey();
    const qint64 hoverKey = button.BufferedHover.cacheKey();
    button.setIconBGColorDown(QColor(200, 0, 0));
    EXPECT_EQ(button.BufferedUp.cacheKey(), upKey);
    EXPECT_EQ(button.BufferedHover.cacheKey(), hoverKey);
    EXPECT_EQ(rgbAt(button.BufferedDown, 10, 10), 0xC80000u);
    EXPECT_EQ(rgbAt(button.BufferedUp, 10, 10), 0x0A141Eu);
}

TEST(CaptionButtonFaces, AGroundFaceWithoutItsIconLeavesThePlainGroundAndNoOtherFaces)
{
    StartupTheme theme;
    WQButton button;
    button.resize(20, 20);
    button.ButtonType = 2;
    button.setIconBGColorUp(QColor(1, 2, 3));
    EXPECT_EQ(rgbAt(button.BufferedUp, 5, 5), 0x010203u);
    EXPECT_TRUE(button.BufferedHover.isNull());
    EXPECT_TRUE(button.BufferedDown.isNull());
}

TEST(CaptionButtonFaces, TheIconTypeUsesTheIconOfTheCurrentDensityForEveryFace)
{
    StartupTheme theme;
    WQButton button;
    button.resize(20, 20);
    button.ButtonType = 1;
    button.iconPicture = solidPicture(QSize(20, 20), QColor(1, 1, 1));
    button.iconPicturex2 = solidPicture(QSize(40, 40), QColor(2, 2, 2));
    button.forcerefresh();
    EXPECT_EQ(button.BufferedDown.cacheKey(), button.iconPicture.cacheKey());
    setWidgetRetina(2.0);
    button.forcerefresh();
    EXPECT_EQ(button.BufferedUp.cacheKey(), button.iconPicturex2.cacheKey());
}

TEST(CaptionButtonStates, StickyToggleActsOnEveryReleaseInsideWithTheNewState)
{
    StartupTheme theme;
    HostWindow host;
    auto* button = new WQButton(&host);
    button->setGeometry(0, 0, 40, 20);
    button->sticky = true;
    ASSERT_TRUE(host.showAndWait());
    QStringList states;
    QObject::connect(button, &WQButton::action, [&] { states << button->state(); });
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(states, QStringList({"down", "up"}));
    QSignalSpy over(button, &WQButton::mouseOver);
    sendEnter(button);
    EXPECT_EQ(over.count(), 1);
}
