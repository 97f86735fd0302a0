// The selected inner margin of a group and the small editing records.
#include "model/ColorPicture.h"
#include "model/EditingRecords.h"
#include "model/Layer.h"
#include "model/PictureOps.h"
#include "model/SelectedMargin.h"

#include <gtest/gtest.h>

namespace {
// A base layer whose items stand at the given (left, top) positions.
LayerPtr itemsAt(const std::vector<std::pair<double, double>>& positions)
{
    LayerPtr base = Layer::create();
    for (const auto& [left, top] : positions) {
        LayerPtr item = Layer::create();
        item->left = left;
        item->top = top;
        base->sublayers.append(item);
    }
    return base;
}

SelectedMargin between(const char* indexes)
{
    SelectedMargin margin;
    margin.betweenlayers = QString::fromLatin1(indexes);
    return margin;
}
} // namespace

TEST(SelectedMargin, IndexesAndAspectOfTheBand)
{
    EXPECT_EQ(between("2,3").LayerBefore(), 2);
    EXPECT_EQ(between("2,3").LayerAfter(), 3);
    EXPECT_EQ(between("").LayerBefore(), 0);
    EXPECT_EQ(between("").LayerAfter(), 0);
    EXPECT_EQ(between("4").LayerAfter(), 0);

    SelectedMargin band;
    band.w = 10;
    band.h = 400;
    EXPECT_DOUBLE_EQ(band.AR(), 0.025);
    band.w = 600;
    band.h = 10;
    EXPECT_DOUBLE_EQ(band.AR(), 60);
    band.h = 0;
    EXPECT_EQ(band.AR(), 0);
}

TEST(SelectedMargin, ColumnsAndRowsOnEitherSideOfTheGap)
{
    // Column layout "2|2": items 0 and 1 on the left, 2 and 3 on the right.
    const LayerPtr columnsBase = itemsAt({{0, 0}, {0, 300}, {500, 0}, {500, 300}});
    EXPECT_EQ(between("1,2").LeftColumnAffectedLayers(*columnsBase), (QList<qint64>{1, 0}));
    EXPECT_EQ(between("1,2").RightColumnAffectedLayers(*columnsBase), (QList<qint64>{2, 3}));

    // Rows of 3 and 2 items.
    const LayerPtr rowsBase = itemsAt({{0, 0}, {200, 0}, {400, 0}, {0, 300}, {300, 300}});
    EXPECT_EQ(between("2,3").TopRowAffectedLayers(*rowsBase), (QList<qint64>{2, 1, 0}));
    EXPECT_EQ(between("2,3").BottomRowAffectedLayers(*rowsBase), (QList<qint64>{3, 4}));

    // Equality is exact and the scan does not stop at the first difference.
    const LayerPtr unevenBase = itemsAt({{0, 0}, {0.0001, 100}, {0, 200}, {0, 300}});
    EXPECT_EQ(between("3,4").LeftColumnAffectedLayers(*unevenBase), (QList<qint64>{3, 2, 0}));

    // Indexes past the group's items give nothing.
    const SelectedMargin stale = between("5,6");
    EXPECT_TRUE(stale.LeftColumnAffectedLayers(*columnsBase).isEmpty());
    EXPECT_TRUE(stale.RightColumnAffectedLayers(*columnsBase).isEmpty());
    EXPECT_TRUE(stale.TopRowAffectedLayers(*columnsBase).isEmpty());
    EXPECT_TRUE(stale.BottomRowAffectedLayers(*columnsBase).isEmpty());
}

TEST(EditingRecords, StartValues)
{
    const DragLayer drag;
    EXPECT_EQ(drag.mode, QStringLiteral("Switch"));
    EXPECT_EQ(drag.sourceLayerIndex, -1);
    EXPECT_EQ(drag.destLayerIndex, -1);
    EXPECT_FALSE(drag.sourceZG);

    const ColorPicture blank;
    EXPECT_EQ(blank.bgCol, Color::rgb(0, 0, 0));
    EXPECT_EQ(PictureOps::drawColorPicture(&blank).size(), QSize(100, 100));
}

TEST(EditingRecords, CopiedColourItemHasItsOwnBox)
{
    Layer source;
    source.ImagePath = Layer::kColorLayerMarker + QStringLiteral("color");
    source.colorpic = std::make_shared<ColorPicture>();
    source.colorpic->bgCol = Color::rgb(200, 10, 10);
    source.colorpic->width = 1000;
    Layer copy(&source);
    ASSERT_TRUE(copy.colorpic);
    copy.colorpic->bgCol = Color::rgb(0, 0, 255);
    EXPECT_EQ(source.colorpic->bgCol, Color::rgb(200, 10, 10));
    EXPECT_EQ(copy.colorpic->width, 1000);
}
