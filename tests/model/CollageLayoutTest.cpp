// The layout engine on tables of cases: whole-pixel spreading, column widths,
// row placement, height fitting and the layout run itself.
#include "app/Exceptions.h"
#include "model/CollageLayout.h"
#include "model/WholePixelSpread.h"
#include "support/ScriptedAnswers.h"

#include <gtest/gtest.h>

namespace {

std::vector<CollageItem> pictures(std::initializer_list<std::pair<double, double>> sizes)
{
    std::vector<CollageItem> items;
    for (auto [w, h] : sizes) {
        CollageItem item;
        item.pictureWidth = w;
        item.pictureHeight = h;
        item.cropWidth = w;
        item.cropHeight = h;
        items.push_back(item);
    }
    return items;
}

std::vector<int> allOf(const std::vector<CollageItem>& items)
{
    std::vector<int> order;
    for (int i = 0; i < int(items.size()); ++i)
        order.push_back(i);
    return order;
}

CollageStyle style(double maxWidth, double border, double margin)
{
    CollageStyle s;
    s.maxWidth = maxWidth;
    s.borderWidth = border;
    s.margin = margin;
    return s;
}

struct Engine {
    std::vector<CollageItem> items;
    CollageStyle s;
    CollageLayout layout;
    Engine(std::vector<CollageItem> i, CollageStyle st, bool maxVert = false, bool freeSize = false)
        : items(std::move(i)), s(st), layout(items, allOf(items), s, maxVert, freeSize) {}
};

} // namespace

TEST(WholePixelSpread, SharesQuotientAndRemainderOnTheLastItems)
{
    struct Case { std::int64_t d, n; std::vector<std::int64_t> shares; };
    const std::vector<Case> cases = {
        {2, 3, {0, 1, 1}},    {-2, 3, {0, -1, -1}}, {-3, 3, {-1, -1, -1}},
        {5, 3, {1, 2, 2}},    {-4, 3, {-1, -1, -2}}, {3, 2, {1, 2}},
        {0, 4, {0, 0, 0, 0}}, {1, 4, {0, 0, 0, 1}}, {-7, 2, {-3, -4}},
    };
    for (const Case& c : cases) {
        const WholePixelSpread spread(c.d, c.n);
        std::int64_t sum = 0;
        for (std::int64_t i = 0; i < c.n; ++i) {
            EXPECT_EQ(spread.shareFor(i), c.shares[std::size_t(i)]) << "D=" << c.d << " n=" << c.n << " i=" << i;
            sum += spread.shareFor(i);
        }
        EXPECT_EQ(sum, c.d);
    }
}

TEST(AdjustColumnWidths, SpreadsTheRoundingDifference)
{
    struct Case { std::vector<double> widths; double total; std::vector<double> expected; };
    const std::vector<Case> cases = {
        {{100.4, 199.6}, 300, {100.4, 199.6}},        // rounded sum already right: untouched
        {{10.2, 10.2, 10.2}, 32, {10, 11, 11}},       // positive remainder on the last two
        {{10.2, 10.2, 10.2}, 28, {10, 9, 9}},         // negative remainder on the last two
        {{100.5, 100.5, 100.5}, 300, {100, 100, 100}}, // halves round away from zero, q = -1
        {{10.2, 10.2, 10.2}, 0, {10.2, 10.2, 10.2}},  // no total
        {{10.2, 10.2, 10.2}, -5, {10.2, 10.2, 10.2}},
        {{}, 100, {}},
    };
    CollageStyle s;
    std::vector<CollageItem> none;
    CollageLayout layout(none, {}, s, false, false);
    for (const Case& c : cases) {
        const auto result = layout.adjustColumnWidths(c.widths, c.total);
        ASSERT_EQ(result.size(), c.expected.size());
        for (std::size_t i = 0; i < result.size(); ++i)
            EXPECT_DOUBLE_EQ(result[i], c.expected[i]) << "total " << c.total << " i " << i;
    }
    CollageLayout freeSize(none, {}, s, false, true);
    EXPECT_EQ(freeSize.adjustColumnWidths({10.2, 10.2, 10.2}, 32), (std::vector<double>{10.2, 10.2, 10.2}));
}

TEST(GetColumnWidths, SolvesCommonColumnHeight)
{
    struct Case {
        std::vector<CollageItem> items; QStringList counts; double maxWidth, margin; bool maxVert;
        std::vector<double> expected;
    };
    const std::vector<Case> cases = {
        {pictures({{1500, 1000}, {1000, 1500}}), {"1", "1"}, 1000, 0, false, {692.3077, 307.6923}},
        {pictures({{1500, 1000}, {1000, 1500}}), {"1", "1"}, 1000, 10, false, {685.3846, 304.6154}},
        {pictures({{100, 100}, {100, 100}, {100, 100}}), {"2", "1"}, 900, 0, false, {300, 600}},
        // transposed: the 1500 x 1000 crop counts with ratio 2/3
        {pictures({{1500, 1000}, {1000, 1500}}), {"1", "1"}, 1000, 0, true, {307.6923, 692.3077}},
        // images beyond the counts take no part
        {pictures({{100, 100}, {100, 100}, {500, 100}}), {"1", "1"}, 1000, 0, false, {500, 500}},
    };
    for (const Case& c : cases) {
        auto items = c.items;
        CollageStyle s = style(c.maxWidth, 0, c.margin);
        CollageLayout layout(items, allOf(items), s, c.maxVert, false);
        const auto widths = layout.getColumnWidths(allOf(items), c.counts);
        ASSERT_EQ(widths.size(), c.expected.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.expected[i], 1e-3);
    }
}

TEST(GetColumnWidths, CountMismatchShowsTheMessageOnceAndGivesNothing)
{
    for (const QStringList& counts : {QStringList{"3", "2"}, QStringList{"2", "0"}, QStringList{"0", "3"}}) {
        ScriptedAnswers answers;
        auto items = pictures({{100, 100}, {100, 100}, {100, 100}, {100, 100}});
        CollageStyle s = style(1000, 0, 0);
        CollageLayout layout(items, allOf(items), s, false, false);
        EXPECT_TRUE(layout.getColumnWidths(allOf(items), counts).empty()) << counts.join('|').toStdString();
        EXPECT_EQ(answers.askedTexts(), QStringList{CollageLayout::unexpectedCountMessage()});
    }
}

TEST(MaximiseOneLayer, FitsTheGoverningExtent)
{
    struct Case { bool maxVert; bool realFrame; double tab; double border; bool freeSize;
                  double left, width, height; };
    const std::vector<Case> cases = {
        {false, true, 0, 10, false, 10, 980, 653.3333},
        {false, true, 30, 10, false, 10, 980, 653.3333},  // the tab does not count when width governs
        {true, true, 30, 10, false, 10, 1125, 750},       // E = 800 below
        {true, false, 30, 10, false, 10, 750, 1125},
        {false, true, 0, 10.4, false, 10, 979.2, 652.8},  // border rounded for the position only
        {false, true, 0, 10.4, true, 10.4, 979.2, 652.8},
    };
    for (const Case& c : cases) {
        auto items = pictures({{3000, 2000}});
        CollageStyle s = style(c.maxVert ? 800 : 1000, c.border, 0);
        s.tabHeight = c.tab;
        CollageLayout layout(items, allOf(items), s, c.maxVert, c.freeSize);
        ASSERT_TRUE(layout.maximiseOneLayer(0, c.realFrame));
        EXPECT_DOUBLE_EQ(items[0].left, c.left);
        EXPECT_DOUBLE_EQ(items[0].top, c.left);
        EXPECT_NEAR(items[0].width, c.width, 1e-3);
        EXPECT_NEAR(items[0].height, c.height, 1e-3);
    }
}

TEST(MaximiseOneLayer, ItemWithoutPictureIsLeftAlone)
{
    auto items = pictures({{3000, 2000}});
    items[0].hasPicture = false;
    items[0].width = 7;
    CollageStyle s = style(1000, 10, 0);
    CollageLayout layout(items, allOf(items), s, false, false);
    EXPECT_FALSE(layout.maximiseOneLayer(0, true));
    EXPECT_EQ(items[0].width, 7);
    EXPECT_EQ(items[0].left, 0);
}

TEST(AdjustLayerWidths, MakesRowWidthsAddUp)
{
    struct Case { std::vector<double> widths; double total; std::vector<double> expected; };
    const std::vector<Case> cases = {
        {{100.4, 100.4, 100.4}, 300, {100.4, 100.4, 100.4}},
        {{100.6, 100.6, 100.6}, 300, {100, 100, 100}},
        {{50.2, 50.2}, 103, {51, 52}},
        {{100.4, 100.4, 100.4}, 301.2, {100, 100, 101}},
        {{100.6, 100.6, 99.8}, 301, {101, 101, 99}},
        {{100.4, 100.4, 100.4, 100.4}, 401.6, {100, 100, 101, 101}},
    };
    for (const Case& c : cases) {
        std::vector<CollageItem> items(c.widths.size());
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i].width = c.widths[i];
        CollageStyle s = style(1000, 0, 0);
        CollageLayout layout(items, allOf(items), s, false, false);
        layout.adjustLayerWidths(true, allOf(items), c.total);
        for (std::size_t i = 0; i < items.size(); ++i)
            EXPECT_DOUBLE_EQ(items[i].width, c.expected[i]) << "total " << c.total << " i " << i;
    }
}

TEST(AdjustLayerWidths, DoesNothingWhenSwitchedOff)
{
    struct Case { bool adjust; double maxWidth; double total; bool freeSize; };
    for (const Case& c : std::vector<Case>{{false, 1000, 300, false}, {true, 0, 300, false},
                                           {true, 1000, 0, false}, {true, 1000, 300, true}}) {
        std::vector<CollageItem> items(3);
        for (auto& item : items)
            item.width = 100.6;
        CollageStyle s = style(c.maxWidth, 0, 0);
        CollageLayout layout(items, allOf(items), s, false, c.freeSize);
        layout.adjustLayerWidths(c.adjust, allOf(items), c.total);
        for (const auto& item : items)
            EXPECT_DOUBLE_EQ(item.width, 100.6);
    }
}

TEST(PositionNimagesInARow, WorkedExample)
{
    Engine e(pictures({{300, 200}, {200, 200}, {200, 300}}), style(1000, 20, 10));
    e.layout.positionNimagesInARow({0, 1, 2});
    const double h = 940 / (1.5 + 1 + 2.0 / 3);
    const std::vector<double> lefts = {20, 475, 782};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(e.items[i].left, lefts[i]);
        EXPECT_DOUBLE_EQ(e.items[i].top, 20);
        EXPECT_NEAR(e.items[i].height, h, 1e-9);
    }
    EXPECT_NEAR(e.items[0].width, 445.263, 1e-3);
    EXPECT_DOUBLE_EQ(std::round(e.items[2].left + e.items[2].width), 980);
}

TEST(PositionNimagesInARow, SingleFreeSizeTransposedAndStarvedRows)
{
    {   // one layer takes the whole available width
        Engine e(pictures({{300, 200}}), style(1000, 20, 10));
        e.layout.positionNimagesInARow({0});
        EXPECT_DOUBLE_EQ(e.items[0].width, 960);
        EXPECT_DOUBLE_EQ(e.items[0].height, 640);
        EXPECT_DOUBLE_EQ(e.items[0].left, 20);
    }
    {   // free size: nothing rounded
        Engine e(pictures({{300, 200}, {200, 200}, {200, 300}}), style(1000, 20.3, 10), false, true);
        e.layout.positionNimagesInARow({0, 1, 2});
        EXPECT_DOUBLE_EQ(e.items[0].left, 20.3);
        EXPECT_NEAR(e.items[1].left, 20.3 + e.items[0].width + 10, 1e-9);
        EXPECT_NEAR(e.items[0].width + e.items[1].width + e.items[2].width, 1000 - 40.6 - 20, 1e-9);
    }
    {   // height governs: ratios are height over width
        Engine e(pictures({{300, 100}, {100, 100}}), style(1000, 0, 0), true);
        e.layout.positionNimagesInARow({0, 1});
        EXPECT_DOUBLE_EQ(e.items[0].width, 250);
        EXPECT_DOUBLE_EQ(e.items[1].width, 750);
    }
    {   // border and margins eat the row: frames stay at least one pixel wide
        Engine e(pictures({{300, 200}, {200, 200}}), style(30, 10, 20));
        e.layout.positionNimagesInARow({0, 1});
        for (const auto& item : e.items) {
            EXPECT_GE(item.width, 1);
            EXPECT_TRUE(std::isfinite(item.height));
            EXPECT_GT(item.height, 0);
        }
    }
    {
        Engine e(pictures({}), style(1000, 0, 0));
        EXPECT_TRUE(e.layout.positionNimagesInARow({}).empty());
    }
}

TEST(AdjustLayerHeights, RowsShareTheDifferenceOverRows)
{
    {
        std::vector<CollageItem> items(3);
        items[0] = {10, 10, 100, 289};
        items[1] = {120, 10, 100, 289};
        items[2] = {10, 309, 200, 280};
        CollageStyle s = style(1000, 10, 10);
        s.height = 600;
        CollageLayout layout(items, allOf(items), s, false, false);
        layout.adjustLayerHeights(true, {"2", "1"});
        EXPECT_DOUBLE_EQ(items[0].height, 289);
        EXPECT_DOUBLE_EQ(items[1].height, 289);
        EXPECT_DOUBLE_EQ(items[2].height, 281);
        EXPECT_DOUBLE_EQ(items[2].top, 309);
        EXPECT_DOUBLE_EQ(items[2].top + items[2].height + 10, 600);
    }
    {   // D = 5 over three rows: q = 1, r = 2
        std::vector<CollageItem> items(3);
        items[0] = {0, 0, 100, 100};
        items[1] = {0, 100, 100, 100};
        items[2] = {0, 200, 100, 95};
        CollageStyle s = style(1000, 0, 0);
        s.height = 300;
        CollageLayout layout(items, allOf(items), s, false, false);
        layout.adjustLayerHeights(true, {"1", "1", "1"});
        EXPECT_DOUBLE_EQ(items[0].height, 101);
        EXPECT_DOUBLE_EQ(items[1].height, 102);
        EXPECT_DOUBLE_EQ(items[2].height, 97);
        EXPECT_DOUBLE_EQ(items[1].top, 101);
        EXPECT_DOUBLE_EQ(items[2].top, 203);
        EXPECT_DOUBLE_EQ(items[2].top + items[2].height, 300);
    }
}

TEST(AdjustLayerHeights, ColumnsAreFittedOneByOne)
{
    {
        std::vector<CollageItem> items(3);
        items[0] = {0, 0, 500, 500};      // already ends at the target
        items[1] = {510, 0, 200, 244.2};
        items[2] = {510, 254, 200, 244.2};
        CollageStyle s = style(1000, 0, 10);
        s.height = 500;
        CollageLayout layout(items, allOf(items), s, false, false);
        layout.adjustLayerHeights(false, {"1", "2"});
        EXPECT_DOUBLE_EQ(items[0].height, 500);
        EXPECT_DOUBLE_EQ(items[1].height, 245.2);
        EXPECT_DOUBLE_EQ(items[2].height, 245.2);
        EXPECT_DOUBLE_EQ(items[1].top, 0);
        EXPECT_DOUBLE_EQ(items[2].top, 255);
    }
    {   // negative difference, D = -4 over three: -1, -1, -2
        std::vector<CollageItem> items(3);
        items[0] = {0, 0, 100, 100};
        items[1] = {0, 100, 100, 100};
        items[2] = {0, 200, 100, 104};
        CollageStyle s = style(1000, 0, 0);
        s.height = 300;
        CollageLayout layout(items, allOf(items), s, false, false);
        layout.adjustLayerHeights(false, {"3", "0"});
        EXPECT_DOUBLE_EQ(items[0].height, 99);
        EXPECT_DOUBLE_EQ(items[1].height, 99);
        EXPECT_DOUBLE_EQ(items[2].height, 102);
        EXPECT_DOUBLE_EQ(items[2].top + items[2].height, 300);
    }
}

TEST(AdjustLayerHeights, NoTargetFreeSizeOrTransposedChangesNothing)
{
    struct Case { double target; bool maxVert; bool freeSize; };
    for (const Case& c : std::vector<Case>{{0, false, false}, {500, true, false}, {500, false, true}}) {
        std::vector<CollageItem> items(1);
        items[0] = {0, 0, 100, 100};
        CollageStyle s = style(1000, 0, 0);
        s.height = c.target;
        CollageLayout layout(items, allOf(items), s, c.maxVert, c.freeSize);
        layout.adjustLayerHeights(true, {"1", "0"});
        EXPECT_DOUBLE_EQ(items[0].height, 100);
    }
}

TEST(AdjustLayerHeights, CountsBeyondTheImagesFail)
{
    std::vector<CollageItem> items(2);
    CollageStyle s = style(1000, 0, 0);
    s.height = 500;
    CollageLayout layout(items, allOf(items), s, false, false);
    EXPECT_THROW(layout.adjustLayerHeights(true, {"2", "1"}), OutOfBoundsException);
    EXPECT_THROW(layout.adjustLayerHeights(false, {"0", "2"}), OutOfBoundsException);
    std::vector<CollageItem> none;
    CollageLayout empty(none, {}, s, false, false);
    EXPECT_THROW(empty.adjustLayerHeights(true, {"1", "0"}), OutOfBoundsException);
}
