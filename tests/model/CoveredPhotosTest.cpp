// What hides photos on a spread in print: groups over one another, groups
// over the spine or off the spread, and only what a change made.
#include "model/CoveredPhotos.h"

#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"

#include <gtest/gtest.h>

using namespace CoveredPhotos;

namespace {

using Pairs = QList<QPair<qsizetype, qsizetype>>;
using Indexes = QList<qsizetype>;

// On a spread 2000 x 1000: pages 0..1000 and 1000..2000.
TEST(CoveredPhotos, GroupsOverOneAnotherOrOverAPagesEdgeAreFoundAndTouchingOnesAreNot)
{
    const struct {
        const char* what;
        QList<Box> groups;
        Pairs covering;
        Indexes crossing;
    } cases[] = {
        {"one group on each page", {{100, 100, 800, 600}, {1005, 0, 995, 1000}}, {}, {}},
        {"two pages' groups meeting at the spine", {{0, 0, 1000, 1000}, {1000, 0, 1000, 1000}}, {}, {}},
        {"within a pixel of the spine and the edges", {{-0.5, 0, 1000.8, 1000.5}, {1000, 0, 1000.9, 1000}}, {}, {}},
        {"a left group over the spine and under the right one",
         {{300, 100, 900, 600}, {1005, 0, 995, 1000}},
         {{0, 1}},
         {0}},
        {"a photo group on a page's background group", {{0, 0, 1000, 1000}, {200, 200, 300, 200}}, {{0, 1}}, {}},
        {"a group off the bottom of the page", {{100, 900, 300, 200}}, {}, {0}},
        {"a group off the spread's left edge", {{-40, 0, 300, 200}}, {}, {0}},
        {"a group across the whole spread", {{0, 0, 2000, 800}}, {}, {0}},
        {"three groups, the last over both others",
         {{0, 0, 500, 500}, {500, 0, 500, 500}, {400, 400, 200, 200}},
         {{0, 2}, {1, 2}},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Finding finding = find(c.groups, 2000, 1000);
        EXPECT_EQ(finding.covering, c.covering);
        EXPECT_EQ(finding.crossing, c.crossing);
    }
}

// A spread designed across the spine, or with a photo on its background,
// was so before the change: only what the change made counts.
TEST(CoveredPhotos, OnlyWhatTheChangeMadeIsNamedSpreadBySpread)
{
    const Finding then{{{0, 1}}, {0}};
    const Finding now{{{0, 1}, {1, 2}}, {0, 2}};
    EXPECT_EQ(madeBy(then, now), (Finding{{{1, 2}}, {2}}));
    EXPECT_EQ(madeBy(now, then), Finding{});

    FolvaneProject album;
    album.setWidth(2000);
    album.setHeight(1000);
    const auto groupAt = [](double left, double top, double width, double height) {
        ZeelGroupPtr group = ZeelGroup::create();
        group->left = left;
        group->top = top;
        group->setWidth(width);
        group->setHeight(height);
        return group;
    };
    for (int i = 0; i < 4; ++i) {
        SpreadPtr spread = Spread::create();
        spread->Order = i;
        album.Spreads << spread;
    }
    // Spread 1: one group on each page; spread 2: across the spine from the
    // start; spread 3: one group on each page; spread 4: empty.
    album.Spreads[0]->ZeelGroups = {groupAt(100, 100, 800, 600), groupAt(1005, 0, 995, 1000)};
    album.Spreads[1]->ZeelGroups = {groupAt(0, 0, 2000, 1000), groupAt(200, 200, 300, 200)};
    album.Spreads[2]->ZeelGroups = {groupAt(100, 100, 400, 300), groupAt(1005, 0, 995, 1000)};
    const QList<Finding> before = findingsOf(album);
    EXPECT_TRUE(spreadsNewlyHiding(before, album).isEmpty());
    EXPECT_TRUE(notice({}).isEmpty());

    // A square album, the groups' sizes kept: spread 1's left group now
    // reaches over the spine under the right page's; spread 3's lies off the
    // page's foot.
    album.setWidth(1600);
    album.setHeight(800);
    album.Spreads[0]->ZeelGroups[0]->left = 300;
    album.Spreads[0]->ZeelGroups[1]->left = 805;
    album.Spreads[1]->ZeelGroups[0]->setWidth(1600);
    album.Spreads[1]->ZeelGroups[0]->setHeight(800);
    album.Spreads[2]->ZeelGroups[0]->top = 600;
    album.Spreads[2]->ZeelGroups[1]->left = 805;
    album.Spreads[2]->ZeelGroups[1]->setWidth(795);
    album.Spreads[2]->ZeelGroups[1]->setHeight(800);
    const QStringList named = spreadsNewlyHiding(before, album);
    EXPECT_EQ(named, QStringList({"Spread 1", "Spread 3"}));
    const QString told = notice(named);
    EXPECT_TRUE(told.contains(QStringLiteral("groups on Spread 1 and Spread 3 cover one another"))) << told.toStdString();
    EXPECT_TRUE(notice({"Spread 1", "Spread 2", "Spread 5"}).contains(QStringLiteral("Spread 1, Spread 2 and Spread 5")));
}

} // namespace
