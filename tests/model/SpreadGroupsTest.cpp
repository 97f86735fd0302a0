// Group upkeep on a spread: drop zones, renumbering, replacing a group by
// identity and re-applying kept maximise and centring.
#include "GroupFixtures.h"

#include "model/Spread.h"

#include <gtest/gtest.h>

namespace {
using GroupFixtures::AlbumScope;
using GroupFixtures::group;

ZeelGroupPtr oneImageGroup(double width = 1000)
{
    return group({{400, 300}}, QStringLiteral("1/0"), width);
}
} // namespace

TEST(SpreadDropZone, ThirdsAndHalvesOfTheLastDrawnPicture)
{
    struct Case {
        double w, h, x, y;
        const char* zone;
    };
    const Case cases[] = {
        {900, 300, 299, 0, "west coast"},   {900, 300, 300, 0, ""},
        {900, 300, 301, 149, "north prairies"}, {900, 300, 301, 150, "prairies"},
        {900, 300, 600, 0, ""},             {900, 300, 601, 0, "east coast"},
        {900, 300, -5, 0, "west coast"},    {900, 300, 2000, 0, "east coast"},
        {0, 0, 0, 0, ""},                   {0, 0, 1, 0, "east coast"},
        {0, 0, -1, 0, "west coast"},
    };
    for (const Case& c : cases) {
        Spread s;
        s.spreadRTWidth = c.w;
        s.spreadRTHeight = c.h;
        s.dropZone = QStringLiteral("stale");
        s.setDropZone(c.x, c.y);
        EXPECT_EQ(s.dropZone, QString::fromLatin1(c.zone)) << c.w << " " << c.x << "," << c.y;
    }
}

TEST(SpreadGroupList, ResetZGIndexesFollowsTheStackingOrder)
{
    Spread s;
    s.ZeelGroups = {oneImageGroup(), oneImageGroup(), oneImageGroup()};
    s.ResetZGIndexes();
    const ZeelGroupPtr front = s.ZeelGroups.takeLast();
    s.ZeelGroups.insert(0, front);
    s.ResetZGIndexes();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(s.ZeelGroups[i]->spreadIndex, i);
    EXPECT_EQ(front->spreadIndex, 0);

    Spread empty;
    empty.ResetZGIndexes();
    empty.setZeelGroup(front);
    empty.handleZGPersists();
    EXPECT_TRUE(empty.ZeelGroups.isEmpty());
}

TEST(SpreadGroupList, SetZeelGroupReplacesEveryEntryWithTheSameIdentity)
{
    Spread s;
    const ZeelGroupPtr a = oneImageGroup();
    const ZeelGroupPtr b = oneImageGroup();
    const ZeelGroupPtr twin = ZeelGroup::create(a.get());
    s.ZeelGroups = {a, b, twin};

    ZeelGroupPtr edited = ZeelGroup::create(a.get());
    edited->UniqueId = a->UniqueId.toUpper();
    s.setZeelGroup(edited);
    EXPECT_EQ(s.ZeelGroups[0], edited);
    EXPECT_EQ(s.ZeelGroups[1], b);
    EXPECT_EQ(s.ZeelGroups[2], edited);

    const ZeelGroupPtr stranger = oneImageGroup();
    s.setZeelGroup(stranger);
    EXPECT_EQ(s.ZeelGroups.size(), 3);
    EXPECT_FALSE(s.ZeelGroups.contains(stranger));
}

TEST(SpreadPersists, KeptMaximiseIsReappliedSpreadFirst)
{
    AlbumScope album(6000, 2000);
    Spread s;
    const ZeelGroupPtr both = oneImageGroup(500);
    both->persistMaxSpread = true;
    both->persistMaxPage = true;
    const ZeelGroupPtr page = oneImageGroup(500);
    page->persistMaxPage = true;
    page->shouldCenterToSpreadAfterPositioning = true;
    s.ZeelGroups = {both, page};

    s.handleZGPersists();

    // A 4:3 image across 6000 would be 4500 high: held at the page height.
    EXPECT_EQ(both->height(), 2000);
    EXPECT_LE(both->width(), 6000);
    EXPECT_TRUE(both->persistMaxSpread);
    EXPECT_FALSE(both->persistMaxPage);
    EXPECT_TRUE(both->shouldCenterToSpreadAfterPositioning);
    EXPECT_FALSE(both->shouldCenterAfterPositioning);

    EXPECT_NEAR(page->width(), 2000.0 * 4 / 3, 1);
    EXPECT_EQ(page->height(), 2000);
    EXPECT_TRUE(page->persistMaxPage);
    EXPECT_TRUE(page->shouldCenterAfterPositioning);
    EXPECT_FALSE(page->shouldCenterToSpreadAfterPositioning);
}

TEST(SpreadPersists, CentredGroupsAreMarkedAndMarksAreNeverCleared)
{
    AlbumScope album(6000, 2000);
    Spread s;
    const ZeelGroupPtr onLeftPage = oneImageGroup(1000);
    onLeftPage->setHeight(750);
    onLeftPage->left = 1000;
    onLeftPage->top = 625;
    const ZeelGroupPtr offCentre = oneImageGroup(1000);
    offCentre->setHeight(750);
    offCentre->left = 10;
    offCentre->top = 10;
    offCentre->shouldCenterToSpreadAfterPositioning = true;
    const ZeelGroupPtr untouched = oneImageGroup(1000);
    untouched->setHeight(750);
    s.ZeelGroups = {onLeftPage, offCentre, untouched};

    s.handleZGPersists();

    EXPECT_TRUE(onLeftPage->shouldCenterAfterPositioning);
    EXPECT_FALSE(onLeftPage->shouldCenterToSpreadAfterPositioning);
    EXPECT_TRUE(offCentre->shouldCenterToSpreadAfterPositioning);
    EXPECT_FALSE(offCentre->shouldCenterAfterPositioning);
    EXPECT_FALSE(untouched->shouldCenterAfterPositioning);
    EXPECT_EQ(untouched->width(), 1000);
}
