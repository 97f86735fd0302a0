// Selection, pointer, keys, scrolling and the context menu of the grid,
// driven by real events.
#include "GridTestSupport.h"
#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

// 3 columns of 100 x 100: cells a..g in rows 0 to 2.
struct GridFixture : ::testing::Test {
    std::unique_ptr<WQGridListbox> grid = shownGrid(300, 300);
    QList<WQCellRef> cells;
    void SetUp() override
    {
        cells = namedCells({"a", "b", "c", "d", "e", "f", "g"});
        grid->SetCurrentCells(cells);
    }
    void click(int row, int column, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const int top = (row - grid->ScrollPosition()) * 100;
        QTest::mouseClick(grid->viewport(), button, modifiers, QPoint(column * 100 + 50, top + 50));
    }
    QStringList selectedNames() const
    {
        QStringList names;
        for (const WQCellRef& cell : grid->getSelectedCells())
            names << cell->fileName;
        return names;
    }
};

using GridSelection = GridFixture;
using GridPointer = GridFixture;

} // namespace

TEST_F(GridSelection, SingleModeClickDeselectsOthersInWalkOrder)
{
    grid->singleCellSectionOnly = true;
    grid->SelectCell(0, 0, false);
    grid->SelectCell(1, 2, false);
    grid->SelectCell(2, 0, false);
    EventLog log(*grid);
    click(1, 0);
    EXPECT_EQ(log.lines, QStringList({"deselected a", "deselected f", "deselected g", "selected d 1"}));
    EXPECT_EQ(selectedNames(), QStringList({"d"}));

    log.clear();
    click(1, 0);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(selectedNames(), QStringList({"d"}));
}

TEST_F(GridSelection, SingleModeCustomCellAnnouncesEveryClick)
{
    grid->singleCellSectionOnly = true;
    cells.at(4)->layoutString = QStringLiteral("Custom");
    EventLog log(*grid);
    click(1, 1);
    click(1, 1);
    click(1, 1);
    EXPECT_EQ(log.lines, QStringList({"selected e 1", "selected e 1", "selected e 1"}));
}

TEST_F(GridSelection, MultipleModeTogglesWhateverTheModifier)
{
    grid->singleCellSectionOnly = false;
    grid->SelectCell(0, 0, false);
    EventLog log(*grid);
    click(0, 1);
    click(0, 2, Qt::LeftButton, Qt::ShiftModifier);
    click(1, 0, Qt::LeftButton, Qt::ControlModifier);
    click(0, 1);
    EXPECT_EQ(log.lines, QStringList({"selected b 0", "selected c 0", "selected d 1", "deselected b"}));
    EXPECT_EQ(selectedNames(), QStringList({"a", "c", "d"}));
}

TEST_F(GridSelection, ContextualAndEmptyClicksChangeNothing)
{
    for (bool single : {true, false}) {
        grid->singleCellSectionOnly = single;
        grid->SelectCell(0, 0, false);
        EventLog log(*grid);
        click(0, 1, Qt::RightButton);
        click(2, 2); // after the last cell
        click(4, 0); // below the last row
        EXPECT_TRUE(log.lines.isEmpty()) << single;
        EXPECT_EQ(selectedNames(), QStringList({"a"}));
    }
}

TEST_F(GridSelection, Commands)
{
    EventLog log(*grid);
    grid->SelectCell(-1, 0, true);
    grid->SelectCell(0, 3, true);
    grid->SelectCell(2, 2, true); // no cell there
    grid->SelectCell(1, 1, false);
    EXPECT_TRUE(log.lines.isEmpty());
    grid->SelectCell(1, 1, true);
    EXPECT_EQ(log.lines, QStringList({"selected e 1"}));

    log.clear();
    grid->SelectAll();
    EXPECT_EQ(log.lines.size(), 6); // e was selected already
    EXPECT_EQ(log.lines.first(), QString("selected a 0"));
    EXPECT_EQ(log.lines.last(), QString("selected g 2"));
    EXPECT_EQ(grid->getSelectedCount(), 7);

    log.clear();
    grid->DeselectAll();
    EXPECT_EQ(log.lines.size(), 7);
    grid->DeselectAll();
    EXPECT_EQ(log.lines.size(), 7);

    grid->SelectAll();
    log.clear();
    grid->DeselectAllSILENT();
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(grid->getSelectedCount(), 0);
}

TEST_F(GridSelection, Queries)
{
    EXPECT_TRUE(grid->getSelectedCells().isEmpty());
    EXPECT_EQ(grid->getSelectedIndex(), 0);
    grid->SelectCell(2, 0, false);
    grid->SelectCell(1, 2, false);
    EXPECT_EQ(grid->getSelectedIndex(), 1);
    EXPECT_EQ(selectedNames(), QStringList({"f", "g"}));

    cells.at(5)->filePath = QStringLiteral("/tmp/f.jpg");
    cells.at(6)->filePath = QStringLiteral("relative/g.jpg");
    const QList<QFileInfo> files = grid->getSelectedFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(files.first().absoluteFilePath(), QString("/tmp/f.jpg"));
}

TEST_F(GridPointer, ScrollByKeysAndWheelMovesTheClickTarget)
{
    // Seven cells in three columns: rows 0 to 2; a 100-high view shows one.
    grid->resize(300, 100);
    EXPECT_EQ(grid->ScrollPosition(), 0);
    QTest::keyClick(grid.get(), Qt::Key_Down);
    EXPECT_EQ(grid->ScrollPosition(), 1);
    EventLog log(*grid);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(50, 50));
    EXPECT_EQ(log.lines, QStringList({"selected d 1"}));

    QWheelEvent wheel(QPointF(50, 50), grid->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->viewport(), &wheel);
    EXPECT_EQ(grid->ScrollPosition(), 2);
    QTest::keyClick(grid.get(), Qt::Key_Up);
    EXPECT_EQ(grid->ScrollPosition(), 1);
}

namespace {
// A host that offers "Open" for the cell under the pointer.
class GridWithMenu : public WQGridListbox {
protected:
    bool ConstructContextualMenu(QMenu* base, int x, int y) override
    {
        QAction* open = base->addAction(QStringLiteral("Open"));
        open->setData(QVariant::fromValue(getCellFromXY(x, y)));
        base->addAction(QStringLiteral("Nothing"));
        return true;
    }
};
} // namespace

TEST(GridContextMenu, ChoiceOpensTheCellsFile)
{
    QStringList opened;
    DesktopOpen::setOpener([&](const QUrl& url) {
        opened << url.toLocalFile();
        return true;
    });
    QString choose = QStringLiteral("Open");
    GridListBox::setMenuChooser([&](QMenu& menu, const QPoint&) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text() == choose)
                return action;
        return nullptr;
    });

    GridWithMenu grid;
    grid.resize(300, 300);
    grid.show();
    QList<WQCellRef> cells = namedCells({"a", "b"});
    cells.at(1)->filePath = QStringLiteral("/photos/b.jpg");
    grid.SetCurrentCells(cells);

    auto rightClick = [&](QPoint point) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, grid.viewport()->mapToGlobal(point));
        QApplication::sendEvent(grid.viewport(), &event);
    };
    rightClick(QPoint(150, 50));
    EXPECT_EQ(opened, QStringList({"/photos/b.jpg"}));
    rightClick(QPoint(50, 50)); // a cell without a file
    choose = QStringLiteral("Nothing");
    rightClick(QPoint(150, 50)); // an item without a cell
    EXPECT_EQ(opened, QStringList({"/photos/b.jpg"}));
    EXPECT_EQ(grid.getSelectedCount(), 0);

    // The grid itself offers no menu: nothing is shown, nothing opens.
    WQGridListbox plain;
    plain.resize(300, 300);
    plain.SetCurrentCells(cells);
    bool shown = false;
    GridListBox::setMenuChooser([&](QMenu&, const QPoint&) -> QAction* {
        shown = true;
        return nullptr;
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(150, 50), QPoint(150, 50));
    QApplication::sendEvent(plain.viewport(), &event);
    EXPECT_FALSE(shown);

    GridListBox::setMenuChooser({});
    DesktopOpen::setOpener({});
}

TEST_F(GridPointer, HostHoverFromPointerShowsOnceOnASelectedDesign)
{
    // The grid never sets hover itself; a host marks the cell under the
    // pointer and repaints, and the frame shows at that paint only.
    grid->forDesignLayouts = true;
    grid->bgcol = QColor(0xF2, 0xF2, 0xF2);
    grid->resize(200, 300); // thumbnail box from x 54: the frame stands alone
    QList<WQCellRef> designs = namedCells({"a", "b"});
    for (const WQCellRef& cell : designs)
        cell->setThumbnail(picture(300, 200));
    grid->SetCurrentCells(designs);
    grid->SelectCell(1, 0, false);
    struct HoverHost : QObject {
        WQGridListbox* grid;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MouseMove) {
                const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
                if (WQCellRef cell = grid->getCellFromXY(at.x(), at.y())) {
                    cell->hover = true;
                    grid->viewport()->update();
                }
            }
            return false;
        }
    } host;
    host.grid = grid.get();
    grid->viewport()->installEventFilter(&host);
    grid->viewport()->setMouseTracking(true);
    QTest::mouseMove(grid->viewport(), QPoint(100, 150));
    EXPECT_TRUE(designs.at(1)->hover);
    QImage painted = grid->viewport()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(1, 150), grid->bgcol);           // the frame
    EXPECT_EQ(painted.pixelColor(4, 150), QColor(0xEA, 0xEA, 0xEA)); // inside it
    EXPECT_FALSE(designs.at(1)->hover);
    painted = grid->viewport()->grab().toImage();
    EXPECT_EQ(painted.pixelColor(1, 150), QColor(0xEA, 0xEA, 0xEA));
}
