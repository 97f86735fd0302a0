// The choosers without an editor, as the Output settings pane holds them:
// every click only reports its button's name, in order with hideParent and
// the beep, and no picker opens. The names are the contract the owners
// compare against. A small host widget stands in for the pane.
#include "editor/colours/CCBGColor.h"
#include "editor/colours/CCMarginColor.h"
#include "support/ScriptedAnswers.h"
#include "widgets/ZSButtonPicture.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Host {
    Host()
    {
        window.resize(300, 250);
        background = new CCBGColor(&window);
        margin = new CCMarginColor(&window);
        margin->move(0, 120);
        background->systemBeep = [this] { log << QStringLiteral("beep"); };
        QObject::connect(background, &CCBGColor::ButtonClicked, [this](const QString& n) { log << n; });
        QObject::connect(background, &CCBGColor::hideParent, [this] { log << QStringLiteral("hideParent"); });
        QObject::connect(margin, &CCMarginColor::buttonClicked, [this](const QString& n) { log << n; });
        QObject::connect(margin, &CCMarginColor::hideParent, [this] { log << QStringLiteral("hideParent"); });
        window.show();
    }
    QWidget window;
    CCBGColor* background;
    CCMarginColor* margin;
    QStringList log;
};

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
}

} // namespace

TEST(ChooserReportOnly, EachButtonReportsItsNameAndOnlyThePickerButtonsAskToHide)
{
    Host host;
    ScriptedAnswers answers;
    const QList<std::pair<ZSButtonPicture*, QStringList>> cases = {
        {host.background->ZSButtonPictureBlack(), {"ZSButtonPictureBlack"}},
        {host.background->ZSButtonPictureWhite(), {"ZSButtonPictureWhite"}},
        {host.background->ZSButtonPictureOther(), {"ZSButtonPictureOther", "hideParent"}},
        {host.background->ZSButtonPictureImage(), {"ZSButtonPictureImage", "hideParent", "beep"}},
        {host.margin->ZSButtonPictureTrans(), {"ZSButtonPictureTrans"}},
        {host.margin->ZSButtonPictureBlack(), {"ZSButtonPictureBlack"}},
        {host.margin->ZSButtonPictureWhite(), {"ZSButtonPictureWhite"}},
        {host.margin->ZSButtonPictureOther(), {"ZSButtonPictureOther", "hideParent"}},
    };
    for (const auto& [button, expected] : cases) {
        host.log.clear();
        EXPECT_EQ(button->objectName(), expected.first());
        click(button);
        EXPECT_EQ(host.log, expected) << expected.first().toStdString();
    }
    EXPECT_TRUE(answers.asked().isEmpty()) << "the owner opens its own picker";
    EXPECT_TRUE(host.background->isVisible()) << "a chooser never hides itself";
    EXPECT_TRUE(host.margin->isVisible());
}

TEST(ChooserReportOnly, LayoutOfTheButtons)
{
    CCBGColor background;
    CCMarginColor margin;
    EXPECT_EQ(background.size(), QSize(125, 100));
    EXPECT_EQ(margin.size(), QSize(121, 76));
    const QList<std::pair<ZSButtonPicture*, QRect>> frames = {
        {background.ZSButtonPictureBlack(), {15, 15, 25, 18}}, {background.ZSButtonPictureWhite(), {49, 15, 25, 18}},
        {background.ZSButtonPictureOther(), {15, 42, 95, 18}}, {background.ZSButtonPictureImage(), {15, 69, 95, 18}},
        {margin.ZSButtonPictureTrans(), {15, 15, 25, 18}},     {margin.ZSButtonPictureBlack(), {49, 15, 25, 18}},
        {margin.ZSButtonPictureWhite(), {83, 15, 25, 18}},     {margin.ZSButtonPictureOther(), {15, 43, 93, 18}},
    };
    for (const auto& [button, frame] : frames) {
        EXPECT_EQ(button->geometry(), frame) << button->objectName().toStdString();
        EXPECT_FALSE(button->pictureUp.isNull()) << button->objectName().toStdString();
        EXPECT_LE(button->pictureUp.width(), frame.width());
        EXPECT_LE(button->pictureUp.height(), frame.height());
        EXPECT_EQ(button->BGColorForStupidWindoze(), QColor(217, 217, 217));
    }
    // The background chooser offers no transparent background.
    EXPECT_TRUE(background.ZSButtonPictureTrans()->isHidden());
    EXPECT_EQ(background.ZSButtonPictureTrans()->objectName(), QStringLiteral("ZSButtonPictureTrans"));
}
