// The double-click pick-up and the drop that trades two images' places.
#include "DropFixture.h"

#include <QTest>

TEST_F(DropFixture, ADoubleClickPicksUpAndTheDropTradesPlaces)
{
    const ZeelGroupPtr first = addGroup(images(QStringLiteral("f"), 2), 0, 0, 800);
    const ZeelGroupPtr second = addGroup(images(QStringLiteral("s"), 1), 1000, 0, 600);
    panel->dragLayerPicture = QImage(4, 4, QImage::Format_ARGB32);

    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onImage(*first, 1, true));
    ASSERT_NE(panel->currentDragLayer, nullptr);
    EXPECT_EQ(panel->currentDragLayer->sourceZG, first);
    EXPECT_EQ(panel->currentDragLayer->sourceLayerIndex, 1);
    EXPECT_EQ(panel->currentDragLayer->destLayerIndex, -1);
    EXPECT_EQ(panel->currentDragLayer->mode, QStringLiteral("Switch"));
    EXPECT_TRUE(panel->dragLayerPicture.isNull());

    const auto data = textDrag(QStringLiteral("draglayer"));
    dragAndDrop(onImage(*second, 0, false), *data);
    EXPECT_EQ(pathsOf(*first), (QStringList{"f0.jpg", "s0.jpg"}));
    EXPECT_EQ(pathsOf(*second), QStringList{"f1.jpg"});
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("swap pictures")});
    EXPECT_EQ(panel->currentDragLayer, nullptr);
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, ADropOnNoImageOnlyEndsThePickUp)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("g"), 2), 0, 0, 800);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onImage(*group, 0, true));
    ASSERT_NE(panel->currentDragLayer, nullptr);
    const auto data = textDrag(QStringLiteral("dragLayer"));
    drop({1500, 900}, *data);
    EXPECT_EQ(pathsOf(*group), (QStringList{"g0.jpg", "g1.jpg"}));
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_EQ(panel->currentDragLayer, nullptr);
}

TEST_F(DropFixture, ATextBoxOverAnImageTakesTheDoubleClick)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("g"), 1), 0, 0, 800);
    auto text = std::make_shared<TextPicture>();
    text->left = 0;
    text->top = 0;
    text->width = 2000;
    text->height = 1000;
    spread->txt.append(text);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onImage(*group, 0, true));
    EXPECT_EQ(panel->currentDragLayer, nullptr);

    spread->txt.clear();
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, {1900, 990});
    EXPECT_EQ(panel->currentDragLayer, nullptr) << "on no item";
}
