#include "StripFixture.h"

#include <QMenu>

namespace {
QStringList captions(QMenu& menu)
{
    QStringList list;
    for (QAction* a : menu.actions())
        list << a->text();
    return list;
}

WQCellRef addCell(ImageBrowser* strip, const QString& path, const QString& warning = QString())
{
    WQCellRef cell = WQCell::create();
    cell->filePath = path;
    cell->fileName = path.section('/', -1);
    cell->warning = warning;
    strip->cells << cell;
    return cell;
}
} // namespace

TEST_F(StripFixture, MenuEntriesFollowTheSelection)
{
    const QString missingUsed = "/gone/used.jpg", present = "/here/free.jpg", presentUsed = "/here/used.jpg";
    WQCellRef a = addCell(strip(), missingUsed, "FILE MISSING");
    WQCellRef b = addCell(strip(), present);
    WQCellRef c = addCell(strip(), presentUsed);
    placeOnSpread({missingUsed, presentUsed});
    const QStringList tail{"Deselect All", "Sort Images", "Thumbnails", "Export Used Images", "Hide Used Images"};

    struct Case {
        QList<WQCellRef> selected;
        QStringList head;
    };
    const QList<Case> cases{
        {{}, {}},
        {{a}, {"Relink Image"}},
        {{a, b}, {"Open in Editor", "Preview Image", "Relink Image", "Delete Image(s)"}},
        {{c}, {"Open in Editor", "Preview Image"}},
    };
    for (const Case& k : cases) {
        for (const WQCellRef& cell : strip()->cells)
            cell->selected = k.selected.contains(cell);
        QMenu menu;
        EXPECT_FALSE(panel->ImageBrowser1_ConstructContextualMenu(strip(), menu, 0, 0));
        EXPECT_EQ(captions(menu), k.head + tail) << k.head.join(',').toStdString();
    }

    // A hidden selected cell still counts; the hide entry turns into show.
    strip()->hideUsedImages = true;
    for (const WQCellRef& cell : strip()->cells)
        cell->selected = cell == b;
    QMenu hidden;
    panel->ImageBrowser1_ConstructContextualMenu(strip(), hidden, 0, 0);
    EXPECT_TRUE(captions(hidden).contains("Delete Image(s)"));
    EXPECT_EQ(captions(hidden).last(), QStringLiteral("Show All Images"));
}

TEST_F(StripFixture, MenuSubmenusCarryTheSizeMarkAndNoMenuDuringAZeelRun)
{
    openPanel();
    prefs->setValue("thumbnailSize", "medium");
    QMenu menu;
    panel->ImageBrowser1_ConstructContextualMenu(strip(), menu, 0, 0);
    QMenu* sort = menu.actions().at(1)->menu();
    QMenu* sizes = menu.actions().at(2)->menu();
    ASSERT_TRUE(sort && sizes);
    EXPECT_EQ(captions(*sort), (QStringList{"Sort by Filename (asc)", "Sort by Filename (desc)", "Sort by date (asc)",
                                            "Sort by date (desc)"}));
    EXPECT_EQ(captions(*sizes), (QStringList{"Small", "Medium", "Large"}));
    EXPECT_FALSE(sizes->actions().at(0)->isChecked());
    EXPECT_TRUE(sizes->actions().at(1)->isChecked());

    host.rendering = true;
    QMenu during;
    EXPECT_TRUE(panel->ImageBrowser1_ConstructContextualMenu(strip(), during, 0, 0));
    EXPECT_TRUE(during.isEmpty());
}
