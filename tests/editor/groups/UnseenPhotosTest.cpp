// The word for photos no layout of their page shows: what it names (how
// many, how small, what takes the room, what to do) and where it says
// nothing because some layout of the page would show them.
#include "../../model/GroupFixtures.h"

#include "editor/groups/UnseenPhotos.h"
#include "model/LayoutCandidates.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// A group of `count` 4:3 photos laid out by `columns` even columns at
// `width`, held to the page's height as the album holds a group, at `left`.
ZeelGroupPtr evenGroup(qsizetype count, qint64 columns, double width, double left, double margin, double height)
{
    std::vector<GroupFixtures::ItemShape> items(std::size_t(count), GroupFixtures::ItemShape{40, 30});
    const ZeelGroupPtr g = GroupFixtures::group(items, ModuleImage::evenColumns(count, columns), width, 0, margin);
    g->SetWidthAndCheckZGHeightBounds(0, height);
    g->setDrawMaxVert(false);
    g->setWidth(std::min(g->width(), width));
    g->setHeight(std::min(g->height(), height));
    g->left = left;
    return g;
}

} // namespace

TEST(UnseenPhotos, TheWordNamesTheCountTheSizeTheCauseAndWhatToDo)
{
    const struct {
        const char* what;
        double spreadWidth, pageHeight;
        qsizetype photos;
        qint64 columns;
        double width, left, margin;
        QStringList says; // empty: nothing is said
        QStringList saysNot;
    } rows[] = {
        {"5,000 photos over a page, gaps of 50", 7200, 3600, 5000, 72, 3600, 0, 50,
         {"The 5000 photos of the group on the left page are drawn under a pixel across (under 0.08 mm in print)",
          "the gaps of 50 pixels between them (the group's Margin) take the page's room.",
          "\nNarrow the Margin, spread the photos over more spreads, or Undo."},
         {}},
        {"5,000 photos over a small page without gaps", 720, 360, 5000, 80, 360, 360, 0,
         {"The 5000 photos of the group on the right page are drawn about ", " pixels across (0.",
          "its page holds that many photos only at under 10 pixels each.",
          "\nSpread the photos over more spreads, or Undo."},
         {"Margin"}},
        // Without their gaps as well: the count, not the Margin, is the cause.
        {"5,000 photos over a small page, gaps of 5", 720, 360, 5000, 60, 360, 0, 5,
         {"The 5000 photos of the group on the left page are drawn under a pixel across",
          "its page holds that many photos only at under 10 pixels each.",
          "\nSpread the photos over more spreads, or Undo."},
         {"Margin"}},
        {"12,000 photos across the spread", 7200, 3600, 12000, 150, 7200, 0, 50,
         {"The 12000 photos of the group across the spread are drawn under a pixel across"}, {}},
        {"1,296 photos over a page", 7200, 3600, 1296, 40, 3600, 0, 50, {}, {}},
        // Every photo under a pixel, yet the page shows them laid out over it.
        {"1,296 photos in a hairline", 7200, 3600, 1296, 4, 156, 0, 50, {}, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const GroupFixtures::AlbumScope album(row.spreadWidth, row.pageHeight);
        const ZeelGroupPtr group = evenGroup(row.photos, row.columns, row.width, row.left, row.margin, row.pageHeight);
        const QString word =
            UnseenPhotos::word({group, group}, OpenAlbum::Size{row.spreadWidth, row.pageHeight, 0, 300});
        if (row.says.isEmpty()) {
            EXPECT_TRUE(word.isEmpty()) << word.toStdString();
            continue;
        }
        EXPECT_EQ(word.count(QStringLiteral("too small to be seen however the group is laid out")), 1)
            << word.toStdString();
        for (const QString& part : row.says)
            EXPECT_TRUE(word.contains(part)) << word.toStdString();
        for (const QString& part : row.saysNot)
            EXPECT_FALSE(word.contains(part)) << word.toStdString();
    }
}
