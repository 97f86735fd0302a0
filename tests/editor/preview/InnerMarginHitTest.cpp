#include "PreviewFixtures.h"
#include "editor/preview/InnerMarginHit.h"

#include <gtest/gtest.h>

using namespace EditorPreview;
using namespace PreviewFixtures;

namespace {

// Two rows at L = 100, T = 50: row 0 holds two images with a 10-pixel gap
// (x 195 … 205), row 1 one image; the rows are 10 apart (y 100 … 110).
ZeelGroupPtr rowsGroup()
{
    return group(100, 50, 200, 100, {image(0, 0, 95, 50), image(105, 0, 95, 50), image(0, 60, 200, 40)},
                 QStringLiteral("2/1"));
}

// The same with the axes swapped: column 0 two images, column 1 one.
ZeelGroupPtr columnsGroup()
{
    return group(100, 50, 100, 200, {image(0, 0, 50, 95), image(0, 105, 50, 95), image(60, 0, 40, 200)},
                 QStringLiteral("2|1"));
}

} // namespace

TEST(InnerMarginHit, RowLayoutBandsAndTies)
{
    ZeelGroupPtr g = rowsGroup();
    // Inside a row: a vertical band the left image high.
    auto inRow = withinImageBorder(*g, 200, 70);
    ASSERT_TRUE(inRow);
    EXPECT_EQ(inRow->betweenlayers(), QStringLiteral("0,1"));
    EXPECT_DOUBLE_EQ(inRow->l, 190);
    EXPECT_DOUBLE_EQ(inRow->t, 50);
    EXPECT_DOUBLE_EQ(inRow->w, 20);
    EXPECT_DOUBLE_EQ(inRow->h, 50);
    EXPECT_LE(inRow->AR(), 1);
    // Band edges count.
    EXPECT_TRUE(withinImageBorder(*g, 190, 70));
    EXPECT_TRUE(withinImageBorder(*g, 210, 70));
    EXPECT_FALSE(withinImageBorder(*g, 211, 70));

    // Between rows: the whole group's width, any x.
    auto between = withinImageBorder(*g, 95, 105);
    ASSERT_TRUE(between);
    EXPECT_EQ(between->betweenlayers(), QStringLiteral("1,2"));
    EXPECT_DOUBLE_EQ(between->l, 100);
    EXPECT_DOUBLE_EQ(between->t, 95);
    EXPECT_DOUBLE_EQ(between->w, 200);
    EXPECT_DOUBLE_EQ(between->h, 20);
    EXPECT_GT(between->AR(), 1);
    EXPECT_TRUE(withinImageBorder(*g, 150, 95));
    EXPECT_TRUE(withinImageBorder(*g, 150, 115));
    EXPECT_FALSE(withinImageBorder(*g, 150, 116));

    // Where the bands cross: inside row 0 the gap inside the row wins; on
    // row 0's bottom edge the gap between the rows.
    EXPECT_EQ(withinImageBorder(*g, 200, 97)->betweenlayers(), QStringLiteral("0,1"));
    EXPECT_EQ(withinImageBorder(*g, 200, 100)->betweenlayers(), QStringLiteral("1,2"));
    // Inside an image: no gap.
    EXPECT_FALSE(withinImageBorder(*g, 150, 70));
}

TEST(InnerMarginHit, ColumnLayoutBandsAndTies)
{
    ZeelGroupPtr g = columnsGroup();
    auto inColumn = withinImageBorder(*g, 120, 150);
    ASSERT_TRUE(inColumn);
    EXPECT_EQ(inColumn->betweenlayers(), QStringLiteral("0,1"));
    EXPECT_DOUBLE_EQ(inColumn->l, 100);
    EXPECT_DOUBLE_EQ(inColumn->t, 140);
    EXPECT_DOUBLE_EQ(inColumn->w, 50);
    EXPECT_DOUBLE_EQ(inColumn->h, 20);

    auto between = withinImageBorder(*g, 155, 40); // above the images counts
    ASSERT_TRUE(between);
    EXPECT_EQ(between->betweenlayers(), QStringLiteral("1,2"));
    EXPECT_DOUBLE_EQ(between->l, 145);
    EXPECT_DOUBLE_EQ(between->t, 50);
    EXPECT_DOUBLE_EQ(between->w, 20);
    EXPECT_DOUBLE_EQ(between->h, 200);

    EXPECT_EQ(withinImageBorder(*g, 147, 150)->betweenlayers(), QStringLiteral("0,1"));
    EXPECT_EQ(withinImageBorder(*g, 150, 150)->betweenlayers(), QStringLiteral("1,2"));
}

TEST(InnerMarginHit, SingleImageAndMissingBaseLayerHaveNoGap)
{
    ZeelGroupPtr one = group(100, 50, 200, 100, {image(0, 0, 200, 100)}, QStringLiteral("1/0"));
    EXPECT_FALSE(withinImageBorder(*one, 200, 100));
    EXPECT_FALSE(withinImageBorder(*one, 200, 148));
    ZeelGroupPtr none = rowsGroup();
    none->baseLayer.reset();
    EXPECT_FALSE(withinImageBorder(*none, 200, 70));
}

TEST(InnerMarginHit, NoInnerMarginGivesATenPixelBand)
{
    ZeelGroupPtr g = group(0, 0, 200, 100, {image(0, 0, 100, 100), image(100, 0, 100, 100)}, QStringLiteral("2/0"));
    auto band = withinImageBorder(*g, 100, 50);
    ASSERT_TRUE(band);
    EXPECT_DOUBLE_EQ(band->w, 10);
    EXPECT_DOUBLE_EQ(band->l, 95);
}
