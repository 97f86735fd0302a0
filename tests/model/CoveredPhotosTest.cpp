// What hides photos or texts on a spread in print, judged on what is drawn:
// photos' cells under later items or over the spine or off the spread, text
// boxes the same, a group's margin only where it is drawn, and only what a
// change made.
#include "model/CoveredPhotos.h"

#include "GroupFixtures.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/TextPicture.h"
#include "model/ZeelGroup.h"

#include <gtest/gtest.h>

using namespace CoveredPhotos;

namespace {

using Pairs = QList<QPair<quintptr, quintptr>>;
using Ids = QList<quintptr>;

Item photo(quintptr id, Box box)
{
    return Item{id, box, true, true};
}
Item margin(quintptr id, Box box)
{
    return Item{id, box, false, true};
}
Item colourBox(quintptr id, Box box)
{
    return Item{id, box, false, true};
}

// On a spread 2000 x 1000: pages 0..1000 and 1000..2000; items in the order
// drawn.
TEST(CoveredPhotos, WhatIsDrawnOverAPhotoOrOverAPagesEdgeIsFoundAndTouchingIsNot)
{
    const struct {
        const char* what;
        QList<Item> drawn;
        Pairs covering;
        Ids crossing;
    } cases[] = {
        {"one photo on each page", {photo(1, {100, 100, 800, 600}), photo(2, {1005, 0, 995, 1000})}, {}, {}},
        {"two pages' photos meeting at the spine", {photo(1, {0, 0, 1000, 1000}), photo(2, {1000, 0, 1000, 1000})}, {}, {}},
        {"within a pixel of the spine and the edges",
         {photo(1, {-0.5, 0, 1000.8, 1000.5}), photo(2, {1000, 0, 1000.9, 1000})},
         {},
         {}},
        {"a left photo over the spine and under the right one",
         {photo(1, {300, 100, 900, 600}), photo(2, {1005, 0, 995, 1000})},
         {{1, 2}},
         {1}},
        {"a photo drawn over a page's background photo",
         {photo(1, {0, 0, 1000, 1000}), photo(2, {200, 200, 300, 200})},
         {{1, 2}},
         {}},
        {"a photo off the bottom of the page", {photo(1, {100, 900, 300, 200})}, {}, {1}},
        {"a photo off the spread's left edge", {photo(1, {-40, 0, 300, 200})}, {}, {1}},
        {"three photos, the last over both others",
         {photo(1, {0, 0, 500, 500}), photo(2, {500, 0, 500, 500}), photo(3, {400, 400, 200, 200})},
         {{1, 3}, {2, 3}},
         {}},
        {"a drawn margin across the spine, the photos on their pages",
         {margin(1, {900, 0, 200, 400}), photo(2, {900, 0, 95, 400}), photo(3, {1005, 0, 95, 400})},
         {},
         {}},
        {"a photo under another group's drawn margin",
         {photo(1, {100, 100, 300, 300}), margin(2, {350, 100, 400, 300}), photo(3, {420, 120, 300, 260})},
         {{1, 2}},
         {}},
        {"a text box over a photo and across the spine",
         {photo(1, {600, 100, 300, 300}), photo(2, {700, 300, 600, 100})},
         {{1, 2}},
         {2}},
        {"a colour box under a photo, or off the spread", {colourBox(1, {0, 0, 600, 600}), photo(2, {100, 100, 200, 200}),
                                                           colourBox(3, {1900, 900, 200, 200})},
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finding finding = find(c.drawn, 2000, 1000);
        EXPECT_EQ(finding.covering, c.covering);
        EXPECT_EQ(finding.crossing, c.crossing);
    }
    const Finding then{{{1, 2}}, {1}};
    const Finding now{{{1, 2}, {2, 3}}, {1, 3}};
    EXPECT_EQ(madeBy(then, now), (Finding{{{2, 3}}, {3}}));
    EXPECT_EQ(madeBy(now, then), Finding{});
}

// Groups laid out as a print lays them out (two 3:2 photos in a row, the
// group 800 wide with a 60 px margin between them, 370 x 247 each): a
// spread is named exactly where the change left a photo's cell or a text
// box under another item or over a page's edge, and a design made so before
// is not named.
TEST(CoveredPhotos, AChangeNamesTheSpreadsWhereAPhotoOrATextIsNowHidden)
{
    const GroupFixtures::AlbumScope open(2000, 1000);
    FolvaneProject album;
    album.setWidth(2000);
    album.setHeight(1000);
    const auto groupAt = [](double left, double top, bool clearMargin, double border = 0) {
        ZeelGroupPtr group = GroupFixtures::group({{300, 200}, {300, 200}}, "2/0", 800, border, 60);
        group->transparentMargin = clearMargin;
        group->SetWidthAndCheckZGHeightBounds(100, 1000);
        group->left = left;
        group->top = top;
        return group;
    };
    const auto textAt = [](qint64 left, qint64 top, qint64 width) {
        auto text = std::make_shared<TextPicture>();
        text->left = left;
        text->top = top;
        text->width = width;
        text->height = 100;
        return text;
    };
    for (int i = 0; i < 8; ++i) {
        SpreadPtr spread = Spread::create();
        spread->Order = i;
        album.Spreads << spread;
    }
    // Each spread: a group on the left page, its photos at 100..470 and
    // 530..900, 100..347 down.
    for (const SpreadPtr& spread : album.Spreads)
        spread->ZeelGroups << groupAt(100, 100, true);
    // Spreads 5 and 6: a second group on the right page, with a 40 px
    // border, drawn on spread 5 and clear on spread 6; spread 8: a text box
    // over the left photo from the start.
    album.Spreads[4]->ZeelGroups << groupAt(1100, 100, false, 40);
    album.Spreads[5]->ZeelGroups << groupAt(1100, 100, true, 40);
    album.Spreads[7]->txt << textAt(150, 150, 200);
    const QList<Finding> before = findingsOf(album);
    EXPECT_TRUE(spreadsNewlyHiding(before, album).isEmpty());

    // Spread 1: moved so that the spine lies in the margin between its
    // photos (600..970 and 1030..1400): its box crosses the spine, no photo
    // does.
    album.Spreads[0]->ZeelGroups[0]->left = 600;
    // Spread 2: moved so that its right photo crosses the spine.
    album.Spreads[1]->ZeelGroups[0]->left = 500;
    // Spread 3: a text box put over the right photo and across the spine.
    album.Spreads[2]->txt << textAt(800, 150, 400);
    // Spread 4: a text box across the spine, over no photo.
    album.Spreads[3]->txt << textAt(800, 800, 400);
    // Spreads 5 and 6: the right group moved below the left one so that its
    // top border alone lies over the left group's photos (327..367 down,
    // over their last 20 px; its own photos from 367 down).
    for (const int s : {4, 5}) {
        album.Spreads[s]->ZeelGroups[1]->left = 100;
        album.Spreads[s]->ZeelGroups[1]->top = 327;
    }
    // Spread 7: a text box in the margin between the photos (475..515).
    album.Spreads[6]->txt << textAt(475, 150, 40);
    const QStringList named = spreadsNewlyHiding(before, album);
    EXPECT_EQ(named, QStringList({"Spread 2", "Spread 3", "Spread 4", "Spread 5"})) << named.join(u',').toStdString();
    const QString told = notice(named);
    EXPECT_TRUE(told.contains(QStringLiteral("photos or text boxes on Spread 2, Spread 3, Spread 4 and Spread 5 lie "
                                             "under another item or cross the edge of a page")))
        << told.toStdString();
    EXPECT_TRUE(notice({}).isEmpty());
}

} // namespace
