#include "gallery/ui/GalleryTreeList.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {
QStringList shown(const GalleryTreeList& list)
{
    QStringList rows;
    for (int k = 0; k < list.ListCount(); ++k)
        rows << QString(list.RowDepth(k) * 2, QLatin1Char(' ')) + list.CellText(k);
    return rows;
}
} // namespace

TEST(GalleryTreeListTest, ChildrenInsertedBelowTheirFolderShowInReverse)
{
    GalleryTreeList list;
    list.AddFolder("Weddings");
    list.AddRow("Album Proofs");
    int expansions = 0;
    QObject::connect(&list, &GalleryTreeList::expandRow, [&](int row) {
        ++expansions;
        const int depth = list.RowDepth(row) + 1;
        // Sub-folders first, then galleries, each at the first place.
        for (const char* name : {"F1", "F2"})
            list.InsertFolder(row + 1, name, depth);
        for (const char* name : {"A1", "A2"})
            list.InsertRow(row + 1, name, depth);
        list.setRowTag(row, QJsonObject{{"listed", true}});
    });
    list.setExpanded(0, true);
    list.setExpanded(0, true);
    EXPECT_EQ(expansions, 1);
    EXPECT_EQ(shown(list), (QStringList{"Weddings", "  A2", "  A1", "  F2", "  F1", "Album Proofs"}));
    EXPECT_EQ(list.LastIndex(), 1);
    EXPECT_TRUE(list.RowIsFolder(3));
    EXPECT_FALSE(list.RowIsFolder(1));

    // Rows appended while a folder opens are its children.
    list.setExpanded(3, true);
    EXPECT_EQ(expansions, 2);
    list.setExpanded(1, true); // a plain row does not open
    EXPECT_EQ(expansions, 2);
}

TEST(GalleryTreeListTest, ClosingDropsChildrenButKeepsTheListing)
{
    GalleryTreeList list;
    list.AddFolder("Weddings");
    list.AddRow("Portraits");
    QObject::connect(&list, &GalleryTreeList::expandRow, [&](int row) {
        list.AddFolder("Smith & Jones");
        list.AddRow("Ceremony");
        list.setCellTag(list.LastIndex(), QString("G42"));
        if (!list.RowTag(row).isValid())
            list.setRowTag(row, QJsonObject{{"Gallery", "listed"}});
    });
    QSignalSpy collapsed(&list, &GalleryTreeList::collapseRow);
    list.setExpanded(0, true);
    EXPECT_EQ(shown(list), (QStringList{"Weddings", "  Smith & Jones", "  Ceremony", "Portraits"}));
    EXPECT_EQ(list.CellTag(2).toString(), "G42");
    list.setListIndex(2);
    EXPECT_EQ(list.ListIndex(), 2);
    list.setExpanded(1, true); // nested, then the outer one closes
    ASSERT_EQ(list.ListCount(), 6);

    list.collapseItem(list.itemAtRow(0)); // as the user does
    EXPECT_EQ(shown(list), (QStringList{"Weddings", "Portraits"}));
    ASSERT_EQ(collapsed.count(), 1);
    EXPECT_EQ(collapsed[0][0].toInt(), 0);
    EXPECT_TRUE(list.RowTag(0).isValid());
    EXPECT_LT(list.ListIndex(), list.ListCount()); // no selection left on a deleted row
    EXPECT_EQ(list.LastIndex(), -1);
    EXPECT_FALSE(list.CellTag(1).isValid());

    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.CellText(0), QString());
}

TEST(GalleryTreeListTest, ParentRowIsTheNearestFolderOneLevelUp)
{
    GalleryTreeList list;
    list.AddFolder("Root");
    list.AddRow("Top gallery");
    bool opening = false;
    QObject::connect(&list, &GalleryTreeList::expandRow, [&](int) { opening = true; });
    list.setExpanded(0, true);
    ASSERT_TRUE(opening);
    list.InsertFolder(1, "Folder", 1);     // row 1
    list.setExpanded(1, true);
    list.InsertRow(2, "Deep gallery", 2);  // row 2, in Folder
    list.InsertRow(3, "Plain", 1);         // row 3
    list.InsertRow(4, "Under plain", 2);   // row 4, below a plain row
    EXPECT_EQ(shown(list),
              (QStringList{"Root", "  Folder", "    Deep gallery", "  Plain", "    Under plain", "Top gallery"}));
    EXPECT_EQ(list.getParentRow(0), -1);
    EXPECT_EQ(list.getParentRow(5), -1);
    EXPECT_EQ(list.getParentRow(1), 0);
    EXPECT_EQ(list.getParentRow(2), 1);
    EXPECT_EQ(list.getParentRow(3), 0);
    EXPECT_EQ(list.getParentRow(4), 1); // the plain row on the way is passed over
}
