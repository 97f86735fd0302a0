// Snapping moved groups and dragged text boxes to the page, and spacing two
// groups by their inner margin.
#include "editor/snapping/GroupSnap.h"
#include "editor/snapping/PageSnap.h"
#include "editor/snapping/TextSnap.h"
#include "../../model/GroupFixtures.h"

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
    EXPECT_DOUBLE_EQ(PageSnap::safeInset("false", "5", "mm", 300), 0);
    EXPECT_NEAR(PageSnap::safeInset("true", "5", "mm", 300), 5 / 25.4 * 300, 1e-9);
    EXPECT_DOUBLE_EQ(PageSnap::safeInset("true", "0.25", "inches", 300), 75);
    EXPECT_DOUBLE_EQ(PageSnap::safeInset("true", "", "inches", 300), 0);
}

TEST(PageSnap, TheSelectionMovesTogetherOntoAnEdgeAndTheGutter)
{
    GroupFixtures::AlbumScope open(7200, 3600, 38, 300);
    QList<ZeelGroupPtr> groups{box(40, 1000, 500, 400), box(1000, 1200, 500, 400), box(30, 30, 100, 100, false)};
    std::vector<GroupSnap::GuideLine> guides;
    EXPECT_TRUE(PageSnap::AssessForAligmentToPage(groups, *groups[1], kAlbum, 0, false, guides));
    // The left edge took the selection from 40 to 0; both moved by -40, the
    // unselected group stayed.
    EXPECT_DOUBLE_EQ(groups[0]->left, 0);
    EXPECT_DOUBLE_EQ(groups[1]->left, 960);
    EXPECT_DOUBLE_EQ(groups[2]->left, 30);
    ASSERT_FALSE(guides.empty());
    EXPECT_DOUBLE_EQ(guides[0].x1, 0);
    EXPECT_DOUBLE_EQ(guides[0].y1, 1000);

    // A group whose centre lies 20 from the gutter is centred on it.
    QList<ZeelGroupPtr> one{box(3080, 600, 1000, 400)};
    guides.clear();
    PageSnap::AssessForAligmentToPage(one, *one[0], kAlbum, 0, false, guides);
    EXPECT_DOUBLE_EQ(one[0]->left, 3100);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_DOUBLE_EQ(guides[0].x1, 3600);

    // The crop view stops everything.
    guides.clear();
    EXPECT_FALSE(PageSnap::AssessForAligmentToPage(one, *one[0], kAlbum, 0, true, guides));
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

TEST(EqualSpacing, BorderlessGroupsWithOneMarginAreSpacedByIt)
{
    GroupFixtures::AlbumScope open(7200, 3600, 38, 300);
    auto other = box(3000, 1000, 1000, 800);
    other->margin = 30;
    // Dragged right edge 15 short of other.left - margin: put at the margin.
    auto d = box(1955, 1100, 1000, 600);
    d->margin = 30;
    std::vector<GroupSnap::GuideLine> guides;
    GroupSnap::AssessForAligmentBorderAsMargin(*d, *other, false, false, guides);
    EXPECT_DOUBLE_EQ(d->Right(), 2970);
    ASSERT_EQ(guides.size(), 1u);
    EXPECT_TRUE(guides[0].margin);
    EXPECT_DOUBLE_EQ(guides[0].x1, 2970);
    EXPECT_DOUBLE_EQ(guides[0].x2, 3000);
    // Shift held, a border, or another margin: nothing.
    for (int variant = 0; variant < 3; ++variant) {
        auto e = box(1955, 1100, 1000, 600);
        e->margin = variant == 2 ? 30.5 : 30;
        e->border = variant == 1 ? 5 : 0;
        guides.clear();
        GroupSnap::AssessForAligmentBorderAsMargin(*e, *other, variant == 0, false, guides);
        EXPECT_DOUBLE_EQ(e->left, 1955) << variant;
        EXPECT_TRUE(guides.empty()) << variant;
    }
}

} // namespace
