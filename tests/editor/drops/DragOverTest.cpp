// The feedback while something is dragged over the canvas.
#include "DropFixture.h"

#include "editor/drops/GroupHits.h"

TEST_F(DropFixture, FilesOverGroupsMarkThemAndOutsideNameTheZone)
{
    const ZeelGroupPtr a = addGroup(images(QStringLiteral("a"), 1), 100, 100, 400);
    const ZeelGroupPtr b = addGroup(images(QStringLiteral("b"), 1), 100 + a->width() / 2, 100, 400);
    const auto data = filesDrag({image(QStringLiteral("x.jpg"))});

    const QPoint overBoth(static_cast<int>(b->runTimeLeft()) + 1, static_cast<int>(b->runTimeTop()) + 1);
    ASSERT_TRUE(GroupHits::insideBox(*a, overBoth));
    EXPECT_TRUE(dragMove(overBoth, *data));
    EXPECT_TRUE(a->dragHoverAddImage);
    EXPECT_TRUE(b->dragHoverAddImage) << "overlapping groups are marked together";
    EXPECT_TRUE(spread->dropZone.isEmpty());

    struct Case {
        QPoint at;
        const char* zone;
    };
    for (const Case c : {Case{{-20, 900}, "west coast"}, Case{{1000, 50}, "north prairies"},
                         Case{{1000, 990}, "prairies"}, Case{{2100, 900}, "east coast"}}) {
        EXPECT_TRUE(dragMove(c.at, *data));
        EXPECT_EQ(spread->dropZone, QLatin1String(c.zone));
        EXPECT_FALSE(a->dragHoverAddImage);
    }

    // Within one zone the canvas is redrawn once, on entering it.
    dragMove({1500, 900}, *data);
    const int redraws = panel->drawPreviewCount();
    dragMove({1600, 900}, *data);
    dragMove({1700, 800}, *data);
    EXPECT_EQ(panel->drawPreviewCount(), redraws);

    dragLeave();
    EXPECT_TRUE(spread->dropZone.isEmpty());
    EXPECT_EQ(panel->drawPreviewCount(), redraws + 1);
}

TEST_F(DropFixture, APickedUpImageLooksForAnotherImage)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("p"), 2), 100, 100, 800);
    panel->currentDragLayer = std::make_shared<DragLayer>();
    panel->currentDragLayer->sourceZG = group;
    panel->currentDragLayer->sourceLayerIndex = 0;
    const auto data = textDrag(QStringLiteral("DRAGlayer"));

    EXPECT_TRUE(dragMove(onImage(*group, 1, true), *data));
    EXPECT_EQ(panel->currentDragLayer->destZG, group);
    EXPECT_EQ(panel->currentDragLayer->destLayerIndex, 1);

    EXPECT_FALSE(dragMove(onImage(*group, 0, true), *data)) << "over itself only: refused";
    EXPECT_EQ(panel->currentDragLayer->destZG, nullptr);
    EXPECT_EQ(panel->currentDragLayer->destLayerIndex, -1);
    EXPECT_FALSE(group->dragHoverAddImage);
}
