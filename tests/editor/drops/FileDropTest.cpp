// Which dropped files reach the spread: JPEGs and the JPEGs of folders, the
// 40-file limit, refused drops.
#include "DropFixture.h"

#include <QSignalSpy>

namespace {
const QString kAtForty = QStringLiteral(
    "The images have been added to the project below, not to the spread. At 40 images we figure that's fair "
    "enough ;-)");
const QString kSplitting = QStringLiteral(
    "Splitting the images into multiple groups will give you more/better design options. Do you want to continue?");
} // namespace

TEST_F(DropFixture, OtherFilesAreNamedAndLeftOutTheJpegsGoOn)
{
    QStringList files = images(QStringLiteral("j"), 3);
    files.insert(1, image(QStringLiteral("one.png")));
    files.append(image(QStringLiteral("two.png")));
    const auto data = filesDrag(files);
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{QStringLiteral("You can only design with JPEGs... so one.png was not imported"),
                           QStringLiteral("You can only design with JPEGs... so two.png was not imported")}));
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), (QStringList{"j0.jpg", "j1.jpg", "j2.jpg"}));
}

TEST_F(DropFixture, OnlyOtherFilesChangeNothing)
{
    const auto data = filesDrag({image(QStringLiteral("only.png"))});
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, AFolderGivesItsJpegsByName)
{
    const QString photos = folder(QStringLiteral("shoot"));
    image(QStringLiteral("shoot/b.JPG"));
    image(QStringLiteral("shoot/a.jpeg"));
    image(QStringLiteral("shoot/c.png"));
    image(QStringLiteral("shoot/deeper/d.jpg"));
    const auto data = filesDrag({photos});
    dragAndDrop({1800, 500}, *data);
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), (QStringList{"a.jpeg", "b.JPG"}));
    // Sized to the square page, the group takes the design nearest its shape.
    EXPECT_EQ(spread->ZeelGroups.first()->LayoutCode, QStringLiteral("2|0"));
}

TEST_F(DropFixture, FortyFilesFromOutsideGoOnTheSpreadFortyOneStayInTheStrip)
{
    const auto forty = filesDrag(images(QStringLiteral("f"), 40));
    dragAndDrop({100, 500}, *forty);
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->baseLayer->sublayers.size(), 40);

    const auto fortyOne = filesDrag(images(QStringLiteral("g"), 41));
    dragAndDrop({100, 500}, *fortyOne);
    EXPECT_EQ(answers.askedTexts(), QStringList{kAtForty});
    EXPECT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(undoLabels().size(), 1);
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, FortyOneFromTheStripAskFirst)
{
    const QStringList files = images(QStringLiteral("s"), 41);
    const auto data = filesDrag(files, true);
    answers.pushNo();
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts(), QStringList{kSplitting});
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());

    answers.pushYes();
    dragAndDrop({100, 500}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->baseLayer->sublayers.size(), 41);
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("Add item to spread")});
}

TEST_F(DropFixture, RefusedDropsChangeNothing)
{
    const auto data = filesDrag(images(QStringLiteral("r"), 2));
    QSignalSpy beeps(panel.get(), &ccZeel::beep);

    host.importing = true;
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(beeps.count(), 1);
    host.importing = false;

    host.rendering = true;
    dragAndDrop({100, 500}, *data);
    host.rendering = false;

    panel->gettingLayouts = true;
    dragAndDrop({100, 500}, *data);
    panel->gettingLayouts = false;

    EXPECT_TRUE(spread->ZeelGroups.isEmpty());
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_FALSE(panel->inMouseDrop);

    panel->currentSpread.reset();
    drop({100, 500}, *data);
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, ATextGroupIsPassedOver)
{
    ZeelGroupPtr text = ZeelGroup::create();
    text->baseLayer = Layer::create();
    LayerPtr item = Layer::create();
    item->ImagePath = QStringLiteral("THISISATEXTLAYER=1");
    item->Width = 300;
    item->Height = 100;
    text->baseLayer->sublayers.append(item);
    text->setRunTimeLeft(900);
    text->setRunTimeTop(450);
    text->setRunTimeWidth(300);
    text->setRunTimeHeight(100);
    spread->ZeelGroups.append(text);

    const auto data = filesDrag(images(QStringLiteral("t"), 2));
    dragAndDrop({1000, 500}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 2);
    EXPECT_EQ(text->baseLayer->sublayers.size(), 1);
    EXPECT_TRUE(spread->ZeelGroups.at(1)->persistMaxSpread) << "no zone over a group: across the spread";
    EXPECT_FALSE(text->dragHoverAddImage);
}
