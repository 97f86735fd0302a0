// The up / hover / down machine of the picture and icon buttons, driven by
// real pointer events, and what each state draws.
#include "WidgetTestSupport.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSButtonPicture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QColor upColour(0, 0, 200);
const QColor hoverColour(0, 200, 0);
const QColor downColour(200, 0, 0);

class PictureButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        button = new ZSButtonPicture(&host);
        button->setGeometry(10, 10, 40, 20);
        button->pictureUp = solidPicture(QSize(10, 10), upColour);
        button->pictureHover = solidPicture(QSize(10, 10), hoverColour);
        button->pictureDown = solidPicture(QSize(10, 10), downColour);
        button->setBGColorForStupidWindoze(QColor(234, 234, 234));
        button->setState(QStringLiteral("up"));
        ASSERT_TRUE(host.showAndWait());
    }

    QRgb centre() { return rgbAt(shot(button), 20, 10); }

    StartupTheme theme;
    HostWindow host;
    ZSButtonPicture* button = nullptr;
};

} // namespace

TEST_F(PictureButtonTest, PlainButtonGoesUpHoverDownHoverAndActsOnRelease)
{
    QSignalSpy over(button, &ZSButtonPicture::MouseOver);
    QSignalSpy exit(button, &ZSButtonPicture::MouseExit);
    QString stateAtAction;
    QObject::connect(button, &ZSButtonPicture::Action, [&] { stateAtAction = button->state(); });

    EXPECT_EQ(centre(), upColour.rgb() & 0xFFFFFF);
    sendEnter(button);
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(button->state(), "hover");
    EXPECT_EQ(centre(), hoverColour.rgb() & 0xFFFFFF);

    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->state(), "down");
    EXPECT_EQ(centre(), downColour.rgb() & 0xFFFFFF);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(6, 6));
    EXPECT_EQ(stateAtAction, "hover");
    EXPECT_EQ(button->state(), "hover");

    sendLeave(button);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_EQ(button->state(), "up");
    // The background is the same in every state.
    EXPECT_EQ(rgbAt(shot(button), 1, 1), 0xEAEAEAu);
}

TEST_F(PictureButtonTest, ReleaseOutsideRaisesNothingAndStaysDownUntilThePointerLeaves)
{
    QSignalSpy action(button, &ZSButtonPicture::Action);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_EQ(action.count(), 0);
    EXPECT_EQ(button->state(), "down");
    sendLeave(button);
    EXPECT_EQ(button->state(), "up");
}

TEST_F(PictureButtonTest, StickyButtonTogglesAtThePressAndKeepsDownWhileThePointerComesAndGoes)
{
    button->sticky = true;
    QStringList statesAtAction;
    QObject::connect(button, &ZSButtonPicture::Action, [&] { statesAtAction << button->state(); });
    QSignalSpy over(button, &ZSButtonPicture::MouseOver);
    QSignalSpy exit(button, &ZSButtonPicture::MouseExit);

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->state(), "down");
    sendLeave(button);
    sendEnter(button);
    EXPECT_EQ(over.count(), 1);
    EXPECT_EQ(exit.count(), 1);
    EXPECT_EQ(button->state(), "down");

    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(button->state(), "up");
    EXPECT_EQ(statesAtAction, QStringList({"down", "up"}));
    sendMove(button, QPointF(7, 7));
    EXPECT_EQ(button->state(), "hover");
}

TEST_F(PictureButtonTest, FarEdgesCountAsInsideAndAPressOutsideSetsUpAndIsDeclined)
{
    auto* loose = new ZSButtonPicture; // no parent, so a declined press is not taken by one
    loose->resize(40, 20);
    loose->sticky = true;
    EXPECT_TRUE(sendPress(loose, QPointF(40, 20)));
    EXPECT_EQ(loose->state(), "down");
    EXPECT_FALSE(sendPress(loose, QPointF(41, 5)));
    EXPECT_EQ(loose->state(), "up");
    EXPECT_FALSE(sendPress(loose, QPointF(-1, 5)));
    delete loose;
}

TEST_F(PictureButtonTest, StatesCompareWithoutCaseAndOtherTextsShowTheBackgroundOnly)
{
    button->setState(QStringLiteral("DoWn"));
    EXPECT_EQ(centre(), downColour.rgb() & 0xFFFFFF);
    button->setState(QStringLiteral("sideways"));
    EXPECT_EQ(centre(), 0xEAEAEAu);
    button->setState(QString());
    EXPECT_EQ(centre(), 0xEAEAEAu);
}

TEST_F(PictureButtonTest, TheWheelGoesOnToTheHolderAndChangesNothing)
{
    EXPECT_FALSE(sendWheel(button, QPoint(0, -120)));
    EXPECT_EQ(button->state(), "up");
}

TEST_F(PictureButtonTest, APictureLargerThanTheButtonIsCutOffEvenlyWithTheOffsetCutTowardZero)
{
    // Thirteen columns on a ten-point button: the offset is -1.5, cut to -1,
    // so the button's first column shows the picture's second column.
    QImage picture(13, 10, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0, 0, 255));
    for (int y = 0; y < 10; ++y) {
        picture.setPixelColor(0, y, QColor(255, 255, 0));
        picture.setPixelColor(1, y, QColor(0, 255, 0));
    }
    button->resize(10, 10);
    button->pictureUp = picture;
    button->update();
    EXPECT_EQ(rgbAt(shot(button), 0, 5), 0x00FF00u);
}

TEST(IconButton, EachStateFillsItsOwnColourAndOtherTextsFillTheCommonOne)
{
    StartupTheme theme;
    HostWindow host;
    auto* button = new ZSButtonIcon(&host);
    button->setGeometry(0, 0, 30, 30);
    button->colorUp = QColor(51, 51, 51);
    button->colorHover = QColor(34, 34, 34);
    button->colorDown = QColor(0, 148, 174);
    button->setBGColorForAll(QColor(1, 2, 3));
    ASSERT_TRUE(host.showAndWait());

    const struct {
        const char* state;
        QRgb fill;
    } cases[] = {{"Up", 0x333333}, {"hover", 0x222222}, {"DOWN", 0x0094AE}, {"", 0x010203}, {"other", 0x010203}};
    for (const auto& each : cases) {
        button->setState(QString::fromLatin1(each.state));
        EXPECT_EQ(rgbAt(shot(button), 15, 15), each.fill) << each.state;
    }
}

TEST(IconButton, InADisabledParentThePointerCrossingRaisesAndChangesNothing)
{
    StartupTheme theme;
    HostWindow host;
    auto* panel = new QWidget(&host);
    auto* button = new ZSButtonIcon(panel);
    ASSERT_TRUE(host.showAndWait());
    button->setState(QStringLiteral("up"));
    QSignalSpy over(button, &ZSButtonIcon::MouseOver);
    QSignalSpy exit(button, &ZSButtonIcon::MouseExit);

    panel->setEnabled(false);
    sendEnter(button);
    EXPECT_EQ(button->state(), "up");
    button->setState(QStringLiteral("down"));
    sendLeave(button);
    EXPECT_EQ(button->state(), "down");
    EXPECT_EQ(over.count() + exit.count(), 0);

    // A disabled picture button has no such check.
    auto* picture = new ZSButtonPicture(panel);
    picture->setState(QStringLiteral("up"));
    sendEnter(picture);
    EXPECT_EQ(picture->state(), "hover");
}

TEST(PictureButton, CarriesTheExemptionFromBackgroundChanges)
{
    ZSButtonPicture button;
    EXPECT_FALSE(button.excemptFromBGColorChange);
    EXPECT_EQ(button.BGColorForStupidWindoze(), QColor(35, 35, 35));
    EXPECT_TRUE(button.state().isEmpty());
}
