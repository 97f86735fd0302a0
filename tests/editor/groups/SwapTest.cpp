// Swapping two items by a double-click pick-up and a drop: the swap itself
// and every way a drop is refused.
#include "../drops/DropFixture.h"

#include "model/OpenAlbum.h"

#include <QTest>

namespace {

class Swap : public DropFixture {
protected:
    // Picks up item `from` of `source` and drops it on item `to` of `dest`.
    void swap(const ZeelGroupPtr& source, qint64 from, const ZeelGroupPtr& dest, qint64 to,
              const QString& mode = QStringLiteral("Switch"))
    {
        auto pick = std::make_shared<DragLayer>();
        pick->sourceZG = source;
        pick->sourceLayerIndex = from;
        pick->destZG = dest;
        pick->destLayerIndex = to;
        pick->mode = mode;
        panel->currentDragLayer = pick;
        panel->dragLayerPicture = QImage(4, 4, QImage::Format_ARGB32);
        panel->ProcessCurrentDragLayer();
    }
    bool pickUpEnded() const { return !panel->currentDragLayer && panel->dragLayerPicture.isNull(); }
};

TEST_F(Swap, ADoubleClickAndADragSwapWithinAGroup)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("g"), 3), 0, 0, 1200);
    QTest::mouseDClick(canvas(), Qt::LeftButton, {}, onImage(*group, 2, true));
    ASSERT_TRUE(panel->currentDragLayer);
    const auto data = textDrag(QStringLiteral("draglayer"));
    dragAndDrop(onImage(*group, 0, false), *data);
    EXPECT_EQ(pathsOf(*group), (QStringList{"g2.jpg", "g1.jpg", "g0.jpg"}));
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("swap pictures")});
    EXPECT_TRUE(pickUpEnded());
    EXPECT_FALSE(group->baseLayer->sublayers[0]->clonePictures);
    EXPECT_FALSE(group->baseLayer->sublayers[0]->origPicture().isNull()) << "the picture came along";
}

TEST_F(Swap, ItemsTradePlacesAndBothGroupsFitTheirNewItems)
{
    const ZeelGroupPtr wide = addGroup({image("w0.jpg", 90, 40), image("w1.jpg", 90, 40)}, 0, 0, 800);
    const ZeelGroupPtr tall = addGroup({image("t0.jpg", 30, 90)}, 1000, 0, 300);
    ASSERT_LT(tall->width(), tall->height());
    swap(tall, 0, wide, 1);
    EXPECT_EQ(pathsOf(*wide), (QStringList{"w0.jpg", "t0.jpg"}));
    EXPECT_EQ(pathsOf(*tall), QStringList{"w1.jpg"});
    EXPECT_GT(tall->width(), tall->height()) << "the frame takes the landscape picture";
    EXPECT_LE(wide->height(), H);
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("swap pictures")});
    EXPECT_TRUE(pickUpEnded());

    // The slot itself: its item is replaced by a copy of itself.
    const LayerPtr before = wide->baseLayer->sublayers[0];
    swap(wide, 0, wide, 0);
    EXPECT_NE(wide->baseLayer->sublayers[0], before);
    EXPECT_EQ(pathsOf(*wide), (QStringList{"w0.jpg", "t0.jpg"}));
    EXPECT_EQ(undoLabels().size(), 2);

    // A colour box is an item like any other.
    auto box = Layer::create();
    box->ImagePath = Layer::kColorLayerMarker + QStringLiteral("1");
    box->colorpic = std::make_shared<ColorPicture>();
    wide->baseLayer->sublayers << box;
    wide->LayoutCode = QStringLiteral("3|0");
    swap(tall, 0, wide, 2);
    EXPECT_TRUE(tall->baseLayer->sublayers[0]->isColorLayer());
    EXPECT_EQ(undoLabels().size(), 3);
}

TEST_F(Swap, RefusedDropsEndThePickUpAndChangeNothing)
{
    const ZeelGroupPtr a = addGroup(images(QStringLiteral("a"), 2), 0, 0, 800);
    const ZeelGroupPtr b = addGroup(images(QStringLiteral("b"), 1), 1000, 0, 600);
    auto text = Layer::create();
    text->ImagePath = Layer::kTextLayerMarker + QStringLiteral("hello");
    text->txtpic = std::make_shared<TextPicture>();
    b->baseLayer->sublayers << text;
    struct Case {
        const char* name;
        ZeelGroupPtr dest;
        qint64 from, to;
        QString mode;
    } cases[] = {
        {"a text item as the target", b, 0, 1, QStringLiteral("Switch")},
        {"a drop on no item", b, 0, -1, QStringLiteral("Switch")},
        {"an item gone since the pick-up", b, 0, 5, QStringLiteral("Switch")},
        {"no target group", nullptr, 0, 0, QStringLiteral("Switch")},
        {"another kind of gesture", b, 0, 0, QStringLiteral("Move")},
    };
    for (const Case& c : cases) {
        a->shouldSetDimensions = false;
        b->shouldSetDimensions = false;
        const int redraws = panel->drawPreviewCount();
        swap(a, c.from, c.dest, c.to, c.mode);
        EXPECT_EQ(pathsOf(*a), (QStringList{"a0.jpg", "a1.jpg"})) << c.name;
        EXPECT_TRUE(undoLabels().isEmpty()) << c.name;
        EXPECT_TRUE(pickUpEnded()) << c.name;
        EXPECT_EQ(panel->drawPreviewCount(), redraws + 1) << c.name;
        // Neither group is left for the next drawing to size.
        EXPECT_FALSE(a->shouldSetDimensions) << c.name;
        EXPECT_FALSE(b->shouldSetDimensions) << c.name;
    }
    // A picked-up text item may go onto an image.
    swap(b, 1, a, 0);
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("swap pictures")});

    // Nothing picked up: not even a redraw.
    const int redraws = panel->drawPreviewCount();
    panel->currentDragLayer.reset();
    panel->ProcessCurrentDragLayer();
    EXPECT_EQ(panel->drawPreviewCount(), redraws);

    // No album open: the swap cannot lay the groups out; the pick-up stays.
    OpenAlbum::install({});
    swap(a, 0, b, 0);
    EXPECT_TRUE(panel->currentDragLayer);
    EXPECT_EQ(panel->drawPreviewCount(), redraws);
    EXPECT_EQ(undoLabels().size(), 1);
}

} // namespace
