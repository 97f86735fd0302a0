// Whole layout runs by layout string: the forms, the transposed mode, free
// size and the failures.
#include "model/CollageLayout.h"
#include "support/ScriptedAnswers.h"

#include <gtest/gtest.h>

namespace {

std::vector<CollageItem> pictures(std::initializer_list<std::pair<double, double>> sizes)
{
    std::vector<CollageItem> items;
    for (auto [w, h] : sizes) {
        CollageItem item;
        item.pictureWidth = item.cropWidth = w;
        item.pictureHeight = item.cropHeight = h;
        items.push_back(item);
    }
    return items;
}

std::vector<CollageItem> squares(int n)
{
    std::vector<CollageItem> items;
    for (int i = 0; i < n; ++i)
        items.push_back(pictures({{200, 200}}).front());
    return items;
}

std::vector<int> allOf(const std::vector<CollageItem>& items)
{
    std::vector<int> order;
    for (int i = 0; i < int(items.size()); ++i)
        order.push_back(i);
    return order;
}

struct LaidOut {
    std::vector<CollageItem> items;
    CollageStyle s;
    std::optional<std::vector<int>> result;
    bool framedAll = false;
    LaidOut(std::vector<CollageItem> i, const QString& layoutString, double extent, double border, double margin,
        bool maxVert = false, bool freeSize = false, double target = 0)
        : items(std::move(i))
    {
        s.maxWidth = extent;
        s.borderWidth = border;
        s.margin = margin;
        s.strokeWidth = 7;
        s.height = target;
        CollageLayout engine(items, allOf(items), s, maxVert, freeSize);
        result = engine.run(allOf(items), layoutString);
        framedAll = engine.framedEvery(allOf(items));
    }
    const CollageItem& operator[](int i) const { return items[std::size_t(i)]; }
};

void expectFrame(const CollageItem& item, double left, double top, double width, double height)
{
    EXPECT_NEAR(item.left, left, 1e-9);
    EXPECT_NEAR(item.top, top, 1e-9);
    EXPECT_NEAR(item.width, width, 1e-9);
    EXPECT_NEAR(item.height, height, 1e-9);
}

} // namespace

TEST(CollageRun, ColumnsOneTwo)
{
    LaidOut r(pictures({{300, 200}, {200, 200}, {200, 200}}), "1|2", 1000, 10, 10);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(*r.result, (std::vector<int>{0, 1, 2}));
    expectFrame(r[0], 10, 10, 731.25, 487.5);
    expectFrame(r[1], 751, 10, 238.75, 238.75);
    expectFrame(r[2], 751, 259, 238.75, 238.75);
    EXPECT_EQ(r.s.strokeWidth, 0);
}

TEST(CollageRun, ColumnsEndAtTheFarBorder)
{
    struct Case { QString layout; int images; double extent, border, margin; };
    const std::vector<Case> cases = {
        {"1|1", 2, 1001, 7, 3}, {"2|1", 3, 999, 10, 10}, {"1|2|1", 4, 1234, 13, 8},
        {"2|2|2|2", 8, 777, 0, 5}, {"3|1|3", 7, 2000, 20, 11},
    };
    for (const Case& c : cases) {
        std::vector<CollageItem> items;
        for (int i = 0; i < c.images; ++i)
            items.push_back(pictures({{300.0 + 37 * i, 200.0 + 11 * (i % 3)}}).front());
        LaidOut r(items, c.layout, c.extent, c.border, c.margin);
        ASSERT_TRUE(r.result) << c.layout.toStdString();
        // every column's images share one left and width; lefts step by width + margin
        const CollageItem& last = r.items.back();
        EXPECT_NEAR(last.left + last.width, c.extent - c.border, 0.5) << c.layout.toStdString();
        for (const auto& item : r.items) {
            EXPECT_EQ(item.left, std::round(item.left));
            EXPECT_EQ(item.top, std::round(item.top));
        }
    }
}

TEST(CollageRun, ColumnsWithTargetHeightEndExactlyThere)
{
    // "2|1": each column's stack is stretched to the target height
    LaidOut r(pictures({{300, 200}, {300, 250}, {200, 300}}), "2|1", 1000, 10, 10, false, false, 700);
    ASSERT_TRUE(r.result);
    EXPECT_DOUBLE_EQ(std::round(r[1].top + r[1].height + 10), 700);
    EXPECT_DOUBLE_EQ(std::round(r[2].top + r[2].height + 10), 700);
    EXPECT_DOUBLE_EQ(r[1].top, std::round(r[0].top + r[0].height + 10));
}

TEST(CollageRun, RowsTwoOne)
{
    LaidOut r(pictures({{300, 200}, {200, 200}, {400, 200}}), "2/1", 1000, 10, 10);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(*r.result, (std::vector<int>{0, 1, 2}));
    // first row: 970 shared by ratios 1.5 and 1
    EXPECT_DOUBLE_EQ(r[0].width, 582);
    EXPECT_DOUBLE_EQ(r[1].width, 388);
    EXPECT_DOUBLE_EQ(r[1].left, 602);
    EXPECT_DOUBLE_EQ(r[0].top, 10);
    // second row below the first, across the whole width
    EXPECT_DOUBLE_EQ(r[2].top, std::round(10 + 10 + 388.0));
    EXPECT_DOUBLE_EQ(r[2].width, 980);
    EXPECT_DOUBLE_EQ(r[2].height, 490);
}

TEST(CollageRun, RowsWithTargetHeight)
{
    LaidOut r(pictures({{300, 200}, {200, 200}, {400, 200}}), "2/1", 1000, 10, 10, false, false, 950);
    ASSERT_TRUE(r.result);
    EXPECT_DOUBLE_EQ(std::round(r[2].top + r[2].height + 10), 950);
    EXPECT_DOUBLE_EQ(r[2].top, std::round(r[0].top + r[0].height + 10));
}

TEST(CollageRun, SingleLineForms)
{
    {   // one row whatever follows the 0
        LaidOut r(squares(2), "2/0/5", 1000, 0, 10);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.result->size(), 2u);
        EXPECT_DOUBLE_EQ(r[1].left, 505);
        EXPECT_DOUBLE_EQ(r[1].top, 0);
    }
    {   // "3|0" with four images: one column of all four
        LaidOut r(squares(4), "3|0", 500, 10, 10);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.result->size(), 4u);
        for (int i = 0; i < 4; ++i) {
            expectFrame(r[i], 10, 10 + i * 490, 480, 480);
        }
    }
    {   // "3/0" with three images: one row
        LaidOut r(squares(3), "3/0", 320, 10, 0);
        ASSERT_TRUE(r.result);
        EXPECT_DOUBLE_EQ(r[2].left, 210);
        EXPECT_DOUBLE_EQ(r[2].top, 10);
        EXPECT_DOUBLE_EQ(r[2].width, 100);
    }
}

TEST(CollageRun, OneImageIgnoresTheString)
{
    for (const QString& layout : {QString("1/0"), QString("2|3"), QString()}) {
        LaidOut r(pictures({{3000, 2000}}), layout, 1000, 10, 0);
        ASSERT_TRUE(r.result);
        expectFrame(r[0], 10, 10, 980, 980 * 2.0 / 3);
    }
    // height governs: the fit works in real coordinates and is not transposed
    LaidOut r(pictures({{3000, 2000}}), "1/0", 800, 10, 0, true);
    ASSERT_TRUE(r.result);
    expectFrame(r[0], 10, 10, 1170, 780);
}

TEST(CollageRun, ImagesBeyondTheCounts)
{
    {   // rows: the fifth image gets no frame and is left out of the list
        auto items = squares(5);
        items[4].width = 77;
        LaidOut r(items, "2/2", 1000, 0, 0);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(*r.result, (std::vector<int>{0, 1, 2, 3}));
        EXPECT_DOUBLE_EQ(r[4].width, 77);
    }
    {   // rows: the second row holds one image
        LaidOut r(squares(3), "2/2", 1000, 0, 0);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.result->size(), 3u);
        EXPECT_DOUBLE_EQ(r[2].width, 1000);
    }
    {   // columns: images five and six keep their frames and stay in the list
        auto items = squares(6);
        items[5].left = 123;
        LaidOut r(items, "2|2", 1000, 0, 0);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(r.result->size(), 6u);
        EXPECT_DOUBLE_EQ(r[5].left, 123);
    }
}

TEST(CollageRun, FramedEveryTellsWhetherAnImageKeptTheFrameItHad)
{
    // The designs grid keeps drawings only of runs whose frames owe nothing
    // to the frames the images had before.
    const auto withoutPicture = [](int n, int which) {
        auto items = squares(n);
        items[std::size_t(which)].hasPicture = false;
        items[std::size_t(which)].pictureWidth = items[std::size_t(which)].pictureHeight = 0;
        return items;
    };
    const struct {
        const char* layout;
        std::vector<CollageItem> items;
        bool framedAll;
    } cases[] = {
        {"2|2", squares(4), true},
        {"2/2", squares(4), true},
        {"1|3", squares(4), true},
        {"4", squares(4), true},
        {"1|0", squares(4), true}, // a single column frames each image
        {"anything", squares(1), true},
        {"2|2", squares(6), false},          // two images beyond the counts
        {"2/2", squares(5), false},          // one image beyond the rows
        {"2|3", squares(4), false},          // the count mismatch fails the run
        {"2/2", withoutPicture(4, 0), false}, // the row follows a frame that was kept
        {"1|0", withoutPicture(3, 1), false},
        {"2|2", withoutPicture(4, 3), true}, // a column frames by the crop's shape
    };
    for (const auto& c : cases) {
        ScriptedAnswers answers;
        LaidOut r(c.items, c.layout, 1000, 0, 0);
        EXPECT_EQ(r.framedAll, c.framedAll) << c.layout << " over " << c.items.size();
    }
    ScriptedAnswers answers;
    LaidOut vertical(squares(4), "2|2", 1000, 0, 0, /*maxVert=*/true);
    EXPECT_TRUE(vertical.framedAll);
}

TEST(CollageRun, CountMismatchGivesNoListAndKeepsFrames)
{
    for (const QString& layout : {QString("2|3"), QString("0|4"), QString("1|0|3")}) {
        ScriptedAnswers answers;
        auto items = squares(4);
        items[0].left = 42;
        LaidOut r(items, layout, 1000, 0, 0);
        EXPECT_FALSE(r.result) << layout.toStdString();
        EXPECT_DOUBLE_EQ(r[0].left, 42);
        EXPECT_EQ(answers.askedTexts().size(), 1);
    }
}

TEST(CollageRun, HugeCountsHoldTheImagesThereAre)
{
    // Counts from a file beyond any group: a count holds at most the images
    // there are, so nothing overflows and rows take what exists.
    struct Case {
        const char* layout; bool maxVert; double targetHeight;
        std::optional<std::size_t> laidOut; int messages;
    };
    const Case cases[] = {
        {"9223372036854775807/1", false, 0, 3, 0},
        {"1e300/2", false, 0, 3, 0},
        {"9223372036854775807|-9223372036854775805", true, 0, 3, 0}, // rows once transposed
        {"9223372036854775807|-9223372036854775805", false, 0, std::nullopt, 1},
        {"9223372036854775807|9223372036854775807", false, 0, std::nullopt, 1},
        {"-9223372036854775808|2|1", false, 0, std::nullopt, 1},
        // fitting the stack to a height finds more images asked for than exist
        {"9223372036854775807/1", false, 700, std::nullopt, 0},
        {"9223372036854775807|0", false, 700, std::nullopt, 0},
        {"-9223372036854775808|0", false, 700, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        ScriptedAnswers answers;
        LaidOut r(squares(3), c.layout, 1000, 0, 10, c.maxVert, false, c.targetHeight);
        ASSERT_EQ(r.result.has_value(), c.laidOut.has_value()) << c.layout;
        if (c.laidOut) {
            EXPECT_EQ(r.result->size(), *c.laidOut) << c.layout;
            // one line of three: a common top (left when transposed)
            for (const CollageItem& item : r.items)
                EXPECT_DOUBLE_EQ(c.maxVert ? item.left : item.top, 0) << c.layout;
        }
        EXPECT_EQ(answers.askedTexts().size(), c.messages) << c.layout;
    }
}

TEST(CollageRun, EmptyRowIsSkipped)
{
    // rows 1, 1, 0, 1: the empty third row is skipped, the last image goes
    // below the second row
    LaidOut r(squares(3), "1/1/0/1", 1000, 0, 10);
    ASSERT_TRUE(r.result);
    EXPECT_EQ(r.result->size(), 3u);
    EXPECT_DOUBLE_EQ(r[1].top, 1010);
    EXPECT_DOUBLE_EQ(r[2].top, 2020);
}

TEST(CollageRun, HeightGovernedIsTransposedBack)
{
    // "1|2" height-governed: laid out as "1/2" and turned back: two columns,
    // each filling the height less the border (and the gap in the second)
    LaidOut r(squares(3), "1|2", 1000, 10, 10, true);
    ASSERT_TRUE(r.result);
    EXPECT_DOUBLE_EQ(r[0].height, 980);
    EXPECT_DOUBLE_EQ(r[0].top, 10);
    EXPECT_DOUBLE_EQ(r[1].left, r[2].left);
    EXPECT_GT(r[1].left, r[0].left + r[0].width);
    EXPECT_DOUBLE_EQ(r[1].top, 10);
    EXPECT_DOUBLE_EQ(r[1].height + r[2].height + 10, 980);
    EXPECT_DOUBLE_EQ(r[2].top + r[2].height, 990);
}

TEST(CollageRun, FreeSizeKeepsFractions)
{
    LaidOut r(pictures({{300, 200}, {200, 200}, {200, 200}}), "1|2", 1000, 10.4, 10, false, true);
    ASSERT_TRUE(r.result);
    EXPECT_DOUBLE_EQ(r[0].left, 10.4);
    EXPECT_NEAR(r[1].left, 10.4 + 10 + r[0].width, 1e-9);
    EXPECT_NEAR(r[1].left + r[1].width, 1000 - 10.4, 1e-9);
}

// An item whose shape is not known (a photo missing whose size was never
// read: the basis its crop is kept on may be the other way round) holds a
// guess. Run to its group's height, every other item gets a frame of its
// own shape and the group ends at its height; with one such item every frame
// is the one the true shape gives.
TEST(CollageRun, AnItemOfUnknownShapeTakesTheShareItsGroupLeaves)
{
    struct Case {
        QString layout;
        std::vector<std::pair<double, double>> shapes;
        std::vector<int> unknown;
    };
    const std::vector<Case> cases = {
        {"1|2", {{300, 400}, {400, 300}, {400, 300}}, {0}},
        {"2|1", {{400, 300}, {300, 400}, {400, 300}}, {1}},
        {"3|1|2", {{300, 400}, {400, 300}, {300, 450}, {400, 300}, {400, 300}, {200, 300}}, {1}},
        {"2/1", {{400, 300}, {300, 400}, {400, 300}}, {1}},
        {"3|0", {{400, 300}, {300, 200}, {400, 300}}, {1}},
        {"2|2", {{400, 300}, {400, 300}, {300, 400}, {300, 400}}, {0, 2}},
    };
    const auto itemsOf = [](const Case& c, bool guessed) {
        std::vector<CollageItem> items;
        for (std::size_t i = 0; i < c.shapes.size(); ++i) {
            auto [w, h] = c.shapes[i];
            const bool unknown = guessed && std::count(c.unknown.begin(), c.unknown.end(), int(i)) > 0;
            // The guess: the stored frame's shape, the other way round.
            if (unknown)
                std::swap(w, h);
            CollageItem item = pictures({{w, h}}).front();
            item.shapeUnknown = unknown;
            items.push_back(item);
        }
        return items;
    };
    const auto end = [](const LaidOut& r) {
        double bottom = 0;
        for (const CollageItem& item : r.items)
            bottom = std::max(bottom, item.top + item.height);
        return std::round(bottom + 10);
    };
    // Frames are on whole pixels: a stack of them meets its end a pixel or
    // two otherwise, which the height fitting shares out.
    constexpr double kPixels = 2.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.toStdString());
        // The group's height as its file keeps it: laid out with every shape.
        const LaidOut whole(itemsOf(c, false), c.layout, 1000, 10, 10);
        const double height = end(whole);
        const LaidOut r(itemsOf(c, true), c.layout, 1000, 10, 10, false, false, height);
        ASSERT_TRUE(r.result);
        EXPECT_EQ(end(r), height);
        for (std::size_t i = 0; i < c.shapes.size(); ++i) {
            SCOPED_TRACE("item " + std::to_string(i));
            const auto [w, h] = c.shapes[i];
            if (std::count(c.unknown.begin(), c.unknown.end(), int(i)) == 0) {
                EXPECT_NEAR(r[int(i)].height, r[int(i)].width * h / w, kPixels) << "a known item is stretched";
            }
            if (c.unknown.size() == 1) {
                EXPECT_NEAR(r[int(i)].left, whole[int(i)].left, kPixels);
                EXPECT_NEAR(r[int(i)].top, whole[int(i)].top, kPixels);
                EXPECT_NEAR(r[int(i)].width, whole[int(i)].width, kPixels);
                EXPECT_NEAR(r[int(i)].height, whole[int(i)].height, kPixels);
            }
        }
    }
    // A free run has no height to reach: the guess stands.
    const Case free{"1|2", {{300, 400}, {400, 300}, {400, 300}}, {0}};
    const LaidOut r(itemsOf(free, true), free.layout, 1000, 10, 10, false, true);
    ASSERT_TRUE(r.result);
    EXPECT_NEAR(r[0].height, r[0].width * 300 / 400, 1e-6);
}
