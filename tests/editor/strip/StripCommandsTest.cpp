#include "support/Patience.h"
#include "StripFixture.h"

#include "widgets/controls/DesktopOpen.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QThread>

#include <atomic>

// Saved beside the window: a click in the strip's menu does not wait for
// the disk.
TEST_F(StripFixture, ThumbnailSizeSetsTheCellWidthScrollsBackAndSaves)
{
    openPanel();
    const struct {
        const char* caption;
        const char* stored;
        qint64 width;
    } sizes[] = {{"Large", "Large", 240}, {"medium", "Medium", 180}, {"Small", "Small", 120}, {"Small", "Small", 120}};
    const int waitedFor = prefs->waitedFor;
    for (const auto& size : sizes) {
        panel->ZSScrollBar1()->setMaximum(1000);
        panel->ZSScrollBar1()->setValue(300);
        const int saves = prefs->saves;
        EXPECT_FALSE(panel->ImageBrowser1_ContextualMenuAction(strip(), size.caption));
        EXPECT_EQ(strip()->cellWidth, size.width);
        EXPECT_EQ(strip()->scrollValue(), 0);
        EXPECT_EQ(prefs->getValue("thumbnailSize").toString(), QString(size.stored));
        EXPECT_EQ(prefs->saves, saves + 1);
    }
    EXPECT_EQ(prefs->waitedFor, waitedFor);
}

TEST_F(StripFixture, DeleteRemovesOnlyUnusedSelectedImagesAndSkipsUnlistedPaths)
{
    openPanel();
    const QString used = makeJpeg("used.jpg"), free = makeJpeg("free.jpg"), unlisted = makeJpeg("unlisted.jpg"),
                  kept = makeJpeg("kept.jpg");
    importFiles({used, free, kept});
    importFiles({unlisted}, false);
    placeOnSpread({used});
    selectOnly({used, free, unlisted});

    EXPECT_FALSE(panel->ImageBrowser1_ContextualMenuAction(strip(), "Delete Image(s)"));
    EXPECT_EQ(album->Images, (QStringList{used, kept}));
    ASSERT_EQ(strip()->cells.size(), 2);
    EXPECT_TRUE(cellOf(used)->selected);
    EXPECT_TRUE(cellOf(kept));
    EXPECT_FALSE(panel->ZSButtonIconDrop()->isVisible());

    selectOnly({kept});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Delete Image(s)");
    album->Spreads.clear();
    selectOnly({used});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Delete Image(s)");
    EXPECT_TRUE(strip()->cells.isEmpty());
    EXPECT_TRUE(album->Images.isEmpty());
    EXPECT_TRUE(panel->ZSButtonIconDrop()->isVisible());
}

// Ctrl+A and Delete Image(s) on a strip of thousands is one pass over the
// cells and the album's list, and the cells that go, each with its
// thumbnails, are freed beside the window; the album's list loses each
// deleted image in whatever letter case it holds it, and counts as changed.
TEST_F(StripFixture, DeletingManyImagesFreesTheirCellsOffTheGuiThread)
{
    openPanel();
    struct Recording : WQCell {
        std::shared_ptr<std::atomic<int>> where;
        ~Recording() override { *where = QThread::currentThread() == QCoreApplication::instance()->thread() ? 1 : 2; }
    };
    auto where = std::make_shared<std::atomic<int>>(0);
    const QString used = makeJpeg("used.jpg");
    importFiles({used});
    placeOnSpread({used});
    {
        auto cell = std::make_shared<Recording>();
        cell->where = where;
        cell->filePath = dir.filePath("gone.jpg");
        cell->selected = true;
        strip()->cells << cell;
    }
    album->Images << dir.filePath("GONE.jpg");
    album->changes.wasSavedNSynched = true;
    strip()->selectAll();
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Delete Image(s)");
    EXPECT_EQ(album->Images, QStringList{used});
    ASSERT_EQ(strip()->cells.size(), 1);
    EXPECT_EQ(strip()->cells.first()->filePath, used);
    EXPECT_FALSE(album->changes.wasSavedNSynched) << "the autosave is told of the change";
    ASSERT_TRUE(QTest::qWaitFor([&] { return where->load() != 0; }, Patience::kMs));
    EXPECT_EQ(where->load(), 2) << "freed on the GUI thread";
}

TEST_F(StripFixture, SortAndDeselectCommands)
{
    openPanel();
    const QString b = makeJpeg("IMG_10.jpg"), a = makeJpeg("IMG_9.jpg");
    importFiles({b, a});
    cellOf(a)->dateCreated = QDateTime(QDate(2020, 1, 1), QTime(0, 0));
    cellOf(b)->dateCreated = QDateTime(QDate(2021, 1, 1), QTime(0, 0));
    const auto order = [this] {
        QStringList list;
        for (const WQCellRef& c : strip()->cells)
            list << c->fileName;
        return list;
    };
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Sort by Filename (asc)");
    EXPECT_EQ(order(), (QStringList{"IMG_9.jpg", "IMG_10.jpg"}));
    EXPECT_EQ(strip()->LastUsedSortOrder, QStringLiteral("fileName"));
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Sort by date (desc)");
    EXPECT_EQ(order(), (QStringList{"IMG_10.jpg", "IMG_9.jpg"}));
    EXPECT_EQ(strip()->LastUsedSortOrder, QStringLiteral("datedesc"));

    selectOnly({a, b});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Deselect All");
    EXPECT_TRUE(strip()->selectedCells().isEmpty());
    EXPECT_FALSE(panel->ImageBrowser1_ContextualMenuAction(strip(), "No Such Entry"));
}

TEST_F(StripFixture, RelinkPointsEveryUseAtTheChosenFile)
{
    openPanel();
    const QString goneA = dir.filePath("old/a.jpg"), goneB = dir.filePath("old/b.jpg");
    importFiles({goneA, goneB});
    ASSERT_EQ(strip()->cells.size(), 2);
    EXPECT_EQ(cellOf(goneA)->warning, QStringLiteral("FILE MISSING"));
    const LayerList layers = placeOnSpread({goneA, goneB, goneA});
    const QString found = makeJpeg("found-a.jpg", Qt::yellow, dir.filePath("new"));
    selectOnly({goneA, goneB});

    answers.push(Answer{}); // b, the last cell, first: cancelled
    answers.pushFile(found);
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Relink Image");
    // Two files asked for, then, once the chosen file was looked at beside
    // the window, the offer to fix it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.asked().size() >= 3; }, 120000));
    finishDecodes();
    ASSERT_EQ(answers.asked().size(), 3);
    EXPECT_TRUE(answers.asked().at(2).text.startsWith(QStringLiteral("You have image/s without the correct orientation")));
    EXPECT_EQ(answers.asked().at(0).text, QStringLiteral("locate b.jpg"));
    EXPECT_EQ(answers.asked().at(1).text, QStringLiteral("locate a.jpg"));
    EXPECT_EQ(answers.asked().at(1).initialPath, goneA);
    EXPECT_EQ(strip()->cells.at(0)->filePath, found);
    EXPECT_FALSE(strip()->cells.at(0)->selected);
    EXPECT_TRUE(strip()->cells.at(0)->warning.isEmpty());
    EXPECT_EQ(layers.at(0)->ImagePath, found);
    EXPECT_EQ(layers.at(2)->ImagePath, found);
    EXPECT_TRUE(layers.at(0)->hasChanged);
    EXPECT_FALSE(layers.at(0)->origPicture().isNull());
    EXPECT_EQ(layers.at(1)->ImagePath, goneB);
    EXPECT_EQ(album->Images, (QStringList{found, goneB}));
    // The made file has no EXIF block: its orientation cannot be read. The
    // fix was declined, so the entry stays.
    EXPECT_EQ(panel->noOrientation, QStringList{found});
}

TEST_F(StripFixture, DelayedRefreshReloadsTheFileOpenedInTheEditor)
{
    openPanel();
    prefs->setValue("firstruntips", "4096");
    QList<QUrl> opened;
    DesktopOpen::setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const QString a = makeJpeg("a.jpg", Qt::blue), b = makeJpeg("b.jpg", Qt::blue);
    importFiles({a, b});
    const LayerList layers = placeOnSpread({a, b});
    selectOnly({a, b});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Open in Editor");
    // Only the selected image with the highest index is opened, once its
    // folder has been looked at beside the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, Patience::kMs));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl::fromLocalFile(b)}));
    EXPECT_EQ(panel->openInEditorFile, b);
    EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 1);

    const int draws = panel->drawPreviewCount();
    answers.pushNo();
    panel->TimerDelayRefresh_Action(panel->TimerDelayRefresh());
    EXPECT_FALSE(layers.at(1)->hasChanged);
    EXPECT_EQ(panel->drawPreviewCount(), draws);

    // Changed outside; a Yes reads the remembered file again.
    makeJpeg("a.jpg", Qt::red);
    makeJpeg("b.jpg", Qt::red);
    answers.pushYes();
    panel->TimerDelayRefresh_Action(panel->TimerDelayRefresh());
    finishDecodes();
    EXPECT_TRUE(layers.at(1)->hasChanged);
    EXPECT_GT(qRed(layers.at(1)->origPicture().pixel(5, 5)), 200);
    EXPECT_FALSE(layers.at(0)->hasChanged);
    EXPECT_GT(qRed(cellOf(b)->thumbnail().pixel(5, 5)), 200);
    EXPECT_GT(panel->drawPreviewCount(), draws);
    DesktopOpen::setOpener({});
}
