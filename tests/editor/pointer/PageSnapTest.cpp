// Snapping moved groups and dragged text boxes to the page: edges, safe
// lines, the centre line, the gutter and the page centres.
#include "editor/snapping/GroupSnap.h"
#include "editor/snapping/PageSnap.h"
#include "editor/snapping/TextSnap.h"
#include "../../model/GroupFixtures.h"

#include <vector>
#include <gtest/gtest.h>

namespace {

ZeelGroupPtr box(double left, double top, double w, double h, bool selected = true)
{
    auto g = ZeelGroup::create();
    g->left = left;
    g->top = top;
    g->setWidth(w);
    g->setHeight(h);
    g->selected = selected;
    return g;
}

TextPicturePtr text(qint64 left, qint64 top, qint64 w, qint64 h)
{
    auto t = std::make_shared<TextPicture>();
    t->left = left;
    t->top = top;
    t->width = w;
    t->height = h;
    t->selected = true;
    return t;
}

// 12 × 12 inch pages at 300 dpi, trim 38: edge distance 57.
const PageSnap::Album kAlbum{7200, 3600, 300, 38};

TEST(PageSnap, SafeInsetReadsItsUnits)
{
    struct Case {
        const char* on;
        const char* value;
        const char* units;
        double expected;
    };
    const Case cases[] = {
        {"true", "5", "mm", 5 / 25.4 * 300}, {"TRUE", "5mm", "MM", 5 / 25.4 * 300}, {"true", "0.25", "inches", 75},
        {"true", "0.25", "cm", 75},  // any unit but millimetres counts as inches
        {"true", "", "inches", 0},   {"false", "5", "mm", 0},
        {"", "5", "mm", 0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PageSnap::safeInset(c.on, c.value, c.units, 300), c.expected, 1e-9) << c.on << c.value << c.units;
    }
}

TEST(PageSnap, TheSelectionMovesOntoEdgesSafeLinesCentreLineGutterAndPageCentres)
{
    struct Box {
        double left, top, w, h;
        bool selected = true;
    };
    struct Line {
        double x1, x2, y1, y2;
    };
    struct Case {
        const char* name;
        PageSnap::Album album;
        double safe;
        std::vector<Box> groups; // the last one is dragged
        std::vector<double> lefts, tops;
        std::vector<Line> lines;
    };
    // 12 × 12 inch pages at 300 dpi: W 7200, H 3600, E = 37.5.
    const PageSnap::Album large{7200, 3600, 300, 0};
    const PageSnap::Album trimmed{7200, 3600, 300, 38}; // M = M2 = 57
    const double S5mm = 5 / 25.4 * 300;               // 59.06
    const Case cases[] = {
        {"30 from the left edge", large, 0, {{30, 1000, 500, 400}}, {0}, {1000}, {{0, 0, 1000, 1400}}},
        {"40 from the left edge", large, 0, {{40, 1000, 500, 400}}, {40}, {1000}, {}},
        {"past the left edge", large, 0, {{-200, 1000, 500, 400}}, {0}, {1000}, {{0, 0, 1000, 1400}}},
        // Only a selected group past the edge's limit (1 here) stands for the
        // edge; otherwise the dragged group does.
        {"another group 30 from the edge", large, 0, {{30, 2000, 500, 400}, {500, 1000, 500, 400}}, {30, 500},
         {2000, 1000}, {}},
        {"an unselected group at the edge", large, 0, {{-50, 2000, 500, 400, false}, {500, 1000, 500, 400}},
         {-50, 500}, {2000, 1000}, {}},
        // Safe line 5 mm in: within an eighth of an inch of it the top goes
        // onto it; nearer the edge, onto the edge.
        {"near the top safe line", large, S5mm, {{500, 30, 500, 400}}, {500}, {S5mm}, {{500, 1000, S5mm, S5mm}}},
        {"nearer the top edge", large, S5mm, {{500, 10, 500, 400}}, {500}, {0}, {{500, 1000, 0, 0}}},
        {"near the right safe line", large, S5mm, {{6660, 1000, 500, 400}}, {6700 - S5mm},
         {1000}, {{7200 - S5mm, 7200 - S5mm, 1000, 1400}}},
        // The centre line's move is rounded: 0.4 below stays (a line still
        // shows), 0.6 below moves up by 1.
        {"0.4 below the centre line", trimmed, 0, {{500, 1600.4, 1000, 400}}, {500}, {1600.4},
         {{0, 7200, 1800, 1800}}},
        {"0.6 below the centre line", trimmed, 0, {{500, 1600.6, 1000, 400}}, {500}, {1599.6},
         {{0, 7200, 1800, 1800}}},
        // The gutter's and the page centres' moves are not.
        {"0.4 right of the gutter", trimmed, 0, {{3100.4, 500, 1000, 400}}, {3100}, {500}, {{3600, 3600, 0, 3600}}},
        {"0.3 right of the left page's centre", trimmed, 0, {{1300.3, 500, 1000, 400}}, {1300}, {500},
         {{1800, 1800, 0, 3600}}},
        {"near the right page's centre", trimmed, 0, {{4930, 500, 1000, 400}}, {4900}, {500},
         {{5400, 5400, 0, 3600}}},
        // A page exactly 6 inches wide is small: the edges snap within the
        // trim (not 1.5 trims) and centres within the trim alone.
        {"small album, 50 from the edge", {3600, 3600, 300, 38}, 0, {{50, 1000, 500, 400}}, {50}, {1000}, {}},
        {"6.01-inch pages, 50 from the edge", {3606, 3600, 300, 38}, 0, {{50, 1000, 500, 400}}, {0}, {1000},
         {{0, 0, 1000, 1400}}},
        {"small album, 30 from the gutter", {3600, 3600, 300, 38}, 0, {{1580, 1000, 500, 400}}, {1550}, {1000},
         {{1800, 1800, 0, 3600}}},
        {"small album without trim, 1 from the gutter", {3600, 3600, 300, 0}, 0, {{1551, 1000, 500, 400}}, {1551},
         {1000}, {}},
        {"small album without trim, on the gutter", {3600, 3600, 300, 0}, 0, {{1550, 1000, 500, 400}}, {1550},
         {1000}, {{1800, 1800, 0, 3600}}},
        // A selection across the spread: left edge, then the right safe line,
        // then the gutter from the centre measured after both.
        {"a selection across the spread", large, 50, {{10, 1000, 3000, 400}, {4195, 1000, 3000, 400}}, {7.5, 4192.5},
         {1000, 1000}, {{0, 0, 1000, 1400}, {7150, 7150, 1000, 1400}, {3600, 3600, 0, 3600}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupFixtures::AlbumScope open(c.album.width, c.album.height, c.album.trim, c.album.dpi);
        QList<ZeelGroupPtr> groups;
        for (const Box& b : c.groups)
            groups.append(box(b.left, b.top, b.w, b.h, b.selected));
        std::vector<GroupSnap::GuideLine> guides;
        // The dragged group is selected: the flag is always true.
        EXPECT_TRUE(PageSnap::AssessForAligmentToPage(groups, *groups.last(), c.album, c.safe, false, guides));
        for (qsizetype i = 0; i < groups.size(); ++i) {
            EXPECT_NEAR(groups[i]->left, c.lefts[i], 1e-9) << i;
            EXPECT_NEAR(groups[i]->top, c.tops[i], 1e-9) << i;
        }
        ASSERT_EQ(guides.size(), c.lines.size());
        for (size_t i = 0; i < guides.size(); ++i) {
            EXPECT_NEAR(guides[i].x1, c.lines[i].x1, 1e-9) << i;
            EXPECT_NEAR(guides[i].x2, c.lines[i].x2, 1e-9) << i;
            EXPECT_NEAR(guides[i].y1, c.lines[i].y1, 1e-9) << i;
            EXPECT_NEAR(guides[i].y2, c.lines[i].y2, 1e-9) << i;
            EXPECT_FALSE(guides[i].margin);
        }
    }
}

TEST(PageSnap, NothingWhileACropShows)
{
    GroupFixtures::AlbumScope open(7200, 3600, 38, 300);
    QList<ZeelGroupPtr> one{box(30, 600, 1000, 400)};
    std::vector<GroupSnap::GuideLine> guides;
    EXPECT_FALSE(PageSnap::AssessForAligmentToPage(one, *one[0], kAlbum, 0, true, guides));
    EXPECT_DOUBLE_EQ(one[0]->left, 30);
    EXPECT_TRUE(guides.empty());
}

TEST(TextSnap, SelectedBoxesSnapToEdgesAndCentres)
{
    GroupFixtures::AlbumScope open(7200, 3600, 38, 300);
    const PageSnap::Album album = kAlbum;
    const double safe = 75; // 0.25 inches: d = 75 throughout
    struct Case {
        QList<TextPicturePtr> txt;
        QList<qint64> lefts, tops;
        int lines;
    };
    const Case cases[] = {
        {{text(60, 500, 1000, 200)}, {0}, {500}, 1},
        {{text(500, 500, 1000, 200), text(50, 1000, 300, 100)}, {450, 0}, {500, 1000}, 1},
        {{text(40, 500, 7140, 200)}, {30}, {500}, 3},
        {{text(200, 1660, 1000, 300)}, {200}, {1650}, 1},
        {{text(3060, 500, 1001, 200)}, {3099}, {500}, 1},
    };
    for (const Case& c : cases) {
        QList<TextPicturePtr> txt = c.txt;
        std::vector<GroupSnap::GuideLine> guides;
        TextSnap::AssessForAligmentToPageText(txt, 0, album, safe, guides);
        for (int i = 0; i < txt.size(); ++i) {
            EXPECT_EQ(txt[i]->left, c.lefts[i]) << c.txt[0]->left;
            EXPECT_EQ(txt[i]->top, c.tops[i]) << c.txt[0]->left;
        }
        EXPECT_EQ(int(guides.size()), c.lines) << c.txt[0]->left;
    }
}

} // namespace
