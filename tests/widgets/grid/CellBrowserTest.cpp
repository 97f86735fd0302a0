// The cell browser in code: grid geometry at scale 1 and 2, the visible
// range and scroll maximum, the list operations and their events, the
// selection, hit tests, the default cell picture and its cache, presses,
// the drag threshold, the drop index and drops.
#include "../WidgetTestSupport.h"

#include "widgets/grid/CellBrowser.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The strip's browser: 695 x 438 points, 170 x 115-point slots, 4 columns.
class Browser : public ::testing::Test {
protected:
    void SetUp() override
    {
        browser.resize(695, 438);
        browser.cellWidth = 170;
        browser.cellHeight = 115;
        browser.execDrag = [this](QDrag& drag) { drags << QString::fromUtf8(drag.mimeData()->data(CellBrowser::kDragMimeType)); };
        QObject::connect(&browser, &CellBrowser::CellSelected, [this](const WQCellRef& c) { log << "sel " + c->fileName; });
        QObject::connect(&browser, &CellBrowser::CellDeselected,
                         [this](const WQCellRef& c) { log << "desel " + c->fileName; });
        QObject::connect(&browser, &CellBrowser::CellsReordered, [this] { log << "reordered"; });
    }
    // n cells "c0".."c(n-1)", each with a 2:1 thumbnail.
    void fill(int n)
    {
        QList<WQCellRef> made;
        for (int i = 0; i < n; ++i) {
            WQCellRef c = WQCell::create();
            c->fileName = QStringLiteral("c%1").arg(i);
            c->setThumbnail(solidPicture(QSize(200, 100), Qt::blue));
            made << c;
        }
        browser.AddCells(made);
    }
    void paint()
    {
        QImage target(browser.size(), QImage::Format_ARGB32_Premultiplied);
        browser.render(&target);
    }
    QStringList order() const
    {
        QStringList names;
        for (const WQCellRef& c : browser.cells)
            names << c->fileName;
        return names;
    }

    StartupTheme theme;
    CellBrowser browser;
    QStringList log;
    QStringList drags;
};

TEST_F(Browser, SlotsAreCentredAndScaledToDevicePixels)
{
    fill(6);
    struct Case {
        double retina;
        qint64 scroll;
        int index;
        QRect expected;
    } cases[] = {
        {1, 0, 0, QRect(7, 0, 170, 115)},
        {1, 0, 5, QRect(177, 115, 170, 115)},
        {2, 0, 0, QRect(15, 0, 340, 230)},
        {2, 0, 5, QRect(355, 230, 340, 230)},
        {1, 30, 5, QRect(177, 85, 170, 115)},
        {2, 30, 5, QRect(355, 170, 340, 230)},
    };
    for (const Case& c : cases) {
        setWidgetRetina(c.retina);
        browser.setScrollValue(c.scroll);
        EXPECT_EQ(browser.slotRect(c.index), c.expected) << c.retina << " " << c.index;
        paint();
        const WQCellRef& cell = browser.cells.at(c.index);
        EXPECT_EQ(QRect(int(cell->cellLeft), int(cell->cellTop), int(cell->cellWidth), int(cell->cellHeight)),
                  c.expected);
    }
}

TEST_F(Browser, VisibleRangeAndScrollMaximum)
{
    struct Case {
        int cells;
        qint64 scroll;
        int width;
        qint64 first, last, maximum;
    } cases[] = {
        {0, 0, 695, 0, -1, 0},    // empty
        {10, 0, 695, 0, 9, 0},    // 3 rows fit
        {20, 0, 695, 0, 19, 137},
        {20, 137, 695, 4, 19, 137},
        {30, 0, 695, 0, 19, 482},
        {40, 0, 695, 0, 19, 712},
        {40, 712, 695, 24, 39, 712},
        {40, 0, 100, 0, -1, 0},   // no whole slot across
    };
    for (const Case& c : cases) {
        browser.DeleteAllCells();
        fill(c.cells);
        browser.resize(c.width, 438);
        browser.setScrollValue(c.scroll);
        EXPECT_EQ(browser.firstVisibleCellIndex(), c.first) << c.cells << " at " << c.scroll;
        EXPECT_EQ(browser.lastVisibleCellIndex(), c.last) << c.cells << " at " << c.scroll;
        qint64 reported = -1;
        auto link = QObject::connect(&browser, &CellBrowser::ScrollMaxChange, [&](qint64 m) { reported = m; });
        paint();
        QObject::disconnect(link);
        EXPECT_EQ(reported, c.maximum) << c.cells;
    }
}

TEST_F(Browser, ListOperationsRaiseTheirEventsAndRepaintOnlyWhereSaid)
{
    QStringList events;
    QObject::connect(&browser, &CellBrowser::CellAddedProgress,
                     [&](qint64 done, qint64 total) { events << QStringLiteral("progress %1/%2").arg(done).arg(total); });
    QObject::connect(&browser, &CellBrowser::CellAdded, [&](const WQCellRef& c) { events << "added " + c->fileName; });
    QObject::connect(&browser, &CellBrowser::CellAddedProgressDone, [&] { events << "done"; });
    QObject::connect(&browser, &CellBrowser::CellDeleted, [&](qint64 i) { events << QStringLiteral("deleted %1").arg(i); });

    const int before = browser.repaintRequests();
    browser.AddCells({});
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(browser.repaintRequests(), before);

    WQCellRef a = WQCell::create(), b = WQCell::create();
    a->fileName = "a";
    b->fileName = "b";
    browser.AddCells({a, nullptr, b});
    EXPECT_EQ(events, (QStringList{"progress 1/3", "added a", "progress 3/3", "added b", "done"}));
    EXPECT_EQ(browser.cells.size(), 2);

    events.clear();
    const int painted = browser.repaintRequests();
    WQCellRef c = WQCell::create();
    c->fileName = "c";
    browser.InsertCell(2, c); // cannot append
    browser.InsertCell(-1, c);
    browser.InsertCell(0, nullptr);
    EXPECT_TRUE(events.isEmpty());
    browser.InsertCell(1, c);
    EXPECT_EQ(order(), (QStringList{"a", "c", "b"}));
    browser.DeleteCell(3);
    browser.DeleteCell(0);
    EXPECT_EQ(events, (QStringList{"added c", "deleted 0"}));
    EXPECT_EQ(browser.repaintRequests(), painted) << "insert and delete leave the repaint to the caller";

    c->cellPictureBuffer = QImage(4, 4, QImage::Format_ARGB32);
    browser.UpdateCell(c, 0);
    EXPECT_TRUE(c->cellPictureBuffer.isNull());
    EXPECT_EQ(browser.repaintRequests(), painted + 1);
    EXPECT_EQ(browser.getCell(2), nullptr);

    events.clear();
    browser.DeleteAllCells();
    EXPECT_TRUE(browser.cells.isEmpty());
    EXPECT_TRUE(events.isEmpty()) << "no CellDeleted";
}

TEST_F(Browser, SelectionEventsAndQuietMirroring)
{
    fill(4);
    const int before = browser.repaintRequests();
    browser.SelectCell(-1, false);
    browser.SelectCell(4, false);
    EXPECT_EQ(browser.repaintRequests(), before);
    EXPECT_TRUE(log.isEmpty());

    browser.SelectCell(2, false);
    browser.SelectCell(2, false); // raised again
    browser.SelectCell(0, true);
    EXPECT_EQ(log, (QStringList{"sel c2", "sel c2"}));
    log.clear();
    const int beforeDeselect = browser.repaintRequests();
    browser.DeselectAll(false);
    EXPECT_EQ(log, (QStringList{"desel c0", "desel c2"}));
    EXPECT_EQ(browser.repaintRequests(), beforeDeselect + 1);
    browser.SelectCell(1, true);
    log.clear();
    browser.DeselectAll(true);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(browser.cells[1]->selected);

    const int scrolled = browser.repaintRequests();
    browser.setScrollValue(0);
    EXPECT_EQ(browser.repaintRequests(), scrolled) << "the same value does not repaint";
}

TEST_F(Browser, HitTestTakesTheSlotHeightAndTheThumbnailWidth)
{
    fill(8);
    paint();
    // 2:1 thumbnails in 170 x 115 slots: 140 x 70 at left 15.
    const WQCellRef& c0 = browser.cells[0];
    ASSERT_EQ(c0->cellThumbWidth, 140);
    const int right = int(c0->cellThumbLeft + c0->cellThumbWidth);
    EXPECT_EQ(browser.getCellFromXY(right, 50), c0);
    EXPECT_EQ(browser.getCellFromXY(right + 1, 50), nullptr) << "the gap between thumbnails";
    EXPECT_EQ(browser.getCellFromXY(30, 115), c0) << "the line between rows belongs to the upper cell";
    EXPECT_EQ(browser.getCellFromXY(30, 116), browser.cells[4]);

    setWidgetRetina(2);
    paint();
    // (10, 10) points is tested as (20, 20) device pixels.
    EXPECT_EQ(browser.getCellFromXY(int(c0->cellThumbLeft / 2) + 1, 10), c0);
    EXPECT_EQ(c0->cellWidth, 340);
}

TEST_F(Browser, DefaultPictureFitsTheThumbnail)
{
    struct Case {
        QSize thumbnail;
        qint64 cellW, cellH;
        QRect frame; // left, top relative to the cell; width, height
    } cases[] = {
        {{300, 200}, 170, 115, QRect(15, 0, 140, 93)},
        {{200, 300}, 170, 115, QRect(57, 0, 56, 85)},
        {{100, 100}, 170, 115, QRect(42, 0, 85, 85)},
        {{101, 100}, 170, 115, QRect(42, 0, 85, 85)},
        {{90, 100}, 60, 200, QRect(15, 0, 30, 33)},
    };
    for (const Case& c : cases) {
        WQCellRef cell = WQCell::create();
        cell->fileName = "x";
        cell->setThumbnail(solidPicture(c.thumbnail, Qt::red));
        cell->cellWidth = c.cellW;
        cell->cellHeight = c.cellH;
        const QImage picture = browser.drawCellDefault(cell);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(int(c.cellW), int(c.cellH)));
        EXPECT_EQ(cell->cellThumbLeft, c.frame.left()) << c.thumbnail.width() << "x" << c.thumbnail.height();
        EXPECT_EQ(QSize(int(cell->cellThumbWidth), int(cell->cellThumbHeight)), c.frame.size());
    }
    WQCellRef bare = WQCell::create();
    EXPECT_TRUE(browser.drawCellDefault(bare).isNull());
}

TEST_F(Browser, CachedPicturesAreReusedUntilEmptied)
{
    fill(2);
    int asked = 0;
    browser.customCellPictureEvent = [&](const WQCellRef&) {
        ++asked;
        return QImage();
    };
    paint();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(browser.cells[0]->cellPictureBuffer.isNull()) << "the default picture is cached";
    paint();
    EXPECT_EQ(asked, 2);
    browser.SelectCell(1, true);
    paint();
    EXPECT_EQ(asked, 3);
}

TEST_F(Browser, PressesSelectAndDeselectInOrder)
{
    fill(5);
    paint();
    auto centre = [&](int i) {
        const WQCellRef& c = browser.cells[i];
        return QPoint(int(c->cellThumbLeft + c->cellThumbWidth / 2), int(c->cellThumbTop + c->cellThumbHeight / 2));
    };
    browser.cells[0]->selected = true;
    browser.cells[1]->selected = true;
    EXPECT_TRUE(browser.handleMouseDown(centre(3).x(), centre(3).y(), false, false, false));
    EXPECT_EQ(log, (QStringList{"desel c0", "desel c1", "sel c3"}));

    // A press on one of three selected cells waits for the release.
    browser.cells[0]->selected = true;
    browser.cells[4]->selected = true;
    log.clear();
    browser.handleMouseDown(centre(3).x(), centre(3).y(), false, false, false);
    EXPECT_TRUE(log.isEmpty());
    browser.handleMouseUp(false);
    EXPECT_EQ(log, (QStringList{"desel c0", "desel c4"}));
    EXPECT_TRUE(browser.cellstoDeselect.isEmpty());

    // Contextual presses: a selected cell stays, an unselected one is chosen.
    log.clear();
    EXPECT_FALSE(browser.handleMouseDown(centre(3).x(), centre(3).y(), true, false, false));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_FALSE(browser.handleMouseDown(centre(2).x(), centre(2).y(), true, false, false));
    EXPECT_EQ(log, (QStringList{"desel c3", "sel c2"}));

    // The owner may take the press: nothing changes.
    log.clear();
    browser.MouseDown = [](int, int) { return true; };
    EXPECT_FALSE(browser.handleMouseDown(centre(1).x(), centre(1).y(), false, false, false));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(browser.lastClicked(), 2);
}

TEST_F(Browser, DragStartsTwoDevicePixelsAway)
{
    fill(5);
    paint();
    const WQCellRef& c1 = browser.cells[1];
    const int x = int(c1->cellThumbLeft) + 10, y = int(c1->cellThumbTop) + 10;
    browser.handleMouseDown(x, y, false, false, false);
    browser.handleMouseDrag(x + 1, y + 1);
    EXPECT_TRUE(drags.isEmpty());
    browser.handleMouseDrag(x + 2, y);
    EXPECT_EQ(drags, QStringList{"c1"});

    setWidgetRetina(2);
    paint();
    drags.clear();
    browser.handleMouseDown(int(c1->cellThumbLeft / 2) + 5, 20, false, false, false);
    browser.handleMouseDrag(int(c1->cellThumbLeft / 2) + 6, 20);
    EXPECT_EQ(drags, QStringList{"c1"}) << "one point is two device pixels";

    // A splitter selects but never drags.
    setWidgetRetina(1);
    paint();
    drags.clear();
    browser.cells[2]->filePath = QStringLiteral("This is a spread splitter");
    const WQCellRef& c2 = browser.cells[2];
    browser.handleMouseDown(int(c2->cellThumbLeft) + 5, 20, false, false, false);
    browser.handleMouseDrag(int(c2->cellThumbLeft) + 30, 20);
    EXPECT_TRUE(drags.isEmpty());
}

TEST_F(Browser, DropIndexFollowsTheHalfOfTheCellUnderThePointer)
{
    fill(8); // c7 is last: never a target
    paint();
    auto pressOn = [&](int i) {
        const WQCellRef& c = browser.cells[i];
        browser.handleMouseDown(int(c->cellThumbLeft) + 5, int(c->cellTop) + 20, false, false, false);
    };
    pressOn(3);
    const QString text = QStringLiteral("c3");
    struct Case {
        int cell;
        double fraction; // of the cell's width from its left edge
        qint64 dropIndex;
        bool markAtLeft;
    } cases[] = {
        {5, 0.25, 4, true}, {1, 0.75, 2, false}, {5, 0.5, 5, false}, {4, 0.25, 3, true}, {0, 0.1, 0, true},
    };
    for (const Case& c : cases) {
        const WQCellRef& cell = browser.cells[c.cell];
        const int x = int(cell->cellLeft + cell->cellWidth * c.fraction);
        browser.handleDragOver(x, int(cell->cellTop) + 30, &text);
        EXPECT_EQ(browser.dropIndex, c.dropIndex) << c.cell << " at " << c.fraction;
        EXPECT_EQ(browser.reorderIndicatorLeft, c.markAtLeft ? cell->cellLeft : cell->cellLeft + cell->cellWidth);
    }
    const WQCellRef& self = browser.cells[3];
    browser.handleDragOver(int(self->cellLeft) + 20, 30, &text);
    EXPECT_EQ(browser.dropIndex, -1) << "over the dragged cell itself";
    const WQCellRef& last = browser.cells[7];
    browser.handleDragOver(int(last->cellLeft) + 20, int(last->cellTop) + 30, &text);
    EXPECT_EQ(browser.dropIndex, -1) << "the last cell is no target";
    EXPECT_EQ(browser.reorderIndicatorLeft, -1);
    EXPECT_FALSE(browser.handleDragOver(10, 10, nullptr));
}

TEST_F(Browser, DropsMoveThePressedCell)
{
    fill(6);
    WQCellRef add = WQCell::create();
    add->addcell = true;
    add->fileName = "add";
    add->setThumbnail(solidPicture(QSize(200, 100), Qt::white));
    browser.AddCells({add});
    paint();
    auto over = [&](int i, double fraction) {
        const WQCellRef& c = browser.cells[i];
        const QString text = browser.cells[browser.lastClicked()]->fileName;
        browser.handleDragOver(int(c->cellLeft + c->cellWidth * fraction), int(c->cellTop) + 30, &text);
    };
    auto press = [&](int i) {
        paint();
        const WQCellRef& c = browser.cells[i];
        browser.handleMouseDown(int(c->cellThumbLeft) + 5, int(c->cellTop) + 20, false, false, false);
    };
    press(5);
    over(0, 0.25);
    log.clear();
    browser.handleDropObject();
    EXPECT_EQ(order(), (QStringList{"c5", "c0", "c1", "c2", "c3", "c4", "add"}));
    EXPECT_EQ(log, QStringList{"reordered"});
    EXPECT_EQ(browser.reorderIndicatorLeft, -1);

    // Back onto its own place: the order stands, the event still comes.
    press(3);
    over(4, 0.25);
    log.clear();
    browser.handleDropObject();
    EXPECT_EQ(order(), (QStringList{"c5", "c0", "c1", "c2", "c3", "c4", "add"}));
    EXPECT_EQ(log, QStringList{"reordered"});

    // The add cell asks its owner, and moves nowhere.
    qint64 asked = -1;
    browser.NewCell = [&](qint64 at) {
        asked = at;
        return WQCellRef();
    };
    press(6);
    over(1, 0.75);
    browser.handleDropObject();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(browser.lastClicked(), -1);
    EXPECT_EQ(order().last(), "add");

    // The cells were replaced since the press: the drop does nothing.
    press(5);
    over(0, 0.25);
    browser.DeleteAllCells();
    fill(2);
    log.clear();
    browser.handleDropObject();
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(order(), (QStringList{"c0", "c1"}));
}

TEST_F(Browser, ForeignDragsAreRefused)
{
    fill(4);
    paint();
    QMimeData text;
    text.setText(QStringLiteral("c1"));
    QDragEnterEvent enter(QPoint(20, 20), Qt::MoveAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&browser, &enter);
    EXPECT_FALSE(enter.isAccepted());
    QMimeData own;
    own.setData(CellBrowser::kDragMimeType, "c1");
    QDropEvent drop(QPointF(20, 20), Qt::MoveAction, &own, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&browser, &drop);
    EXPECT_FALSE(drop.isAccepted()) << "the same type from another source";
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(Browser, DoubleClickReportsTheCellAndSelectsItWithoutSelectedEvent)
{
    fill(3);
    paint();
    browser.cells[0]->selected = true;
    WQCellRef reported;
    QObject::connect(&browser, &CellBrowser::CellDoubleClicked, [&](const WQCellRef& c) { reported = c; });
    const WQCellRef& c2 = browser.cells[2];
    browser.handleDoubleClick(int(c2->cellThumbLeft + 2), int(c2->cellThumbTop + 2));
    EXPECT_EQ(reported, c2);
    EXPECT_TRUE(c2->selected);
    EXPECT_EQ(log, QStringList{"desel c0"});
}

} // namespace
