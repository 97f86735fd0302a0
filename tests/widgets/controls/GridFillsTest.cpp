// The layout designs, spreads, undo-state and cell-array fills.
#include "GridTestSupport.h"
#include "app/Exceptions.h"
#include "widgets/WidgetEnvironment.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace gridtest;

namespace {

QList<QImage> pictures(int count)
{
    QList<QImage> list;
    for (int i = 0; i < count; ++i)
        list << picture(40 + i, 30);
    return list;
}

QStringList layoutStrings(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("L%1").arg(i);
    return list;
}

// A spread as the model would hand it over.
class FakeSpread : public GridSpread {
public:
    explicit FakeSpread(qint64 order) : m_order(order) {}
    qint64 order() const override { return m_order; }
    void setOrder(qint64 order) override { m_order = order; }
    QString name() const override { return QStringLiteral("Spread %1").arg(m_order + 1); }
    QImage thumbnail(int width, int height) override
    {
        askedBox = QSize(width, height);
        return picture(width, height / 2);
    }
    std::shared_ptr<Spread> spread() const override { return {}; }
    QSize askedBox;

private:
    qint64 m_order;
};

class FakeState : public GridUndoState {
public:
    FakeState(QString description, bool withThumbnail)
        : m_description(std::move(description)), m_thumbnail(withThumbnail ? picture(20, 10) : QImage())
        , m_copy(std::make_shared<FakeSpread>(99))
    {
    }
    QString description() const override { return m_description; }
    QImage thumbnail() const override { return m_thumbnail; }
    std::shared_ptr<GridSpread> spreadState() const override { return m_copy; }
    std::shared_ptr<FakeSpread> copy() const { return m_copy; }

private:
    QString m_description;
    QImage m_thumbnail;
    std::shared_ptr<FakeSpread> m_copy;
};

QList<GridSpreadRef> spreads(int count)
{
    QList<GridSpreadRef> list;
    for (int i = 0; i < count; ++i)
        list << std::make_shared<FakeSpread>(50 - i); // listed out of order
    return list;
}

QList<GridUndoStateRef> states(int count)
{
    QList<GridUndoStateRef> list;
    for (int i = 0; i < count; ++i)
        list << std::make_shared<FakeState>(QStringLiteral("s%1").arg(i), true);
    return list;
}

} // namespace

TEST(GridLayoutsFill, ProgressAndCustomCellByGroupSize)
{
    struct Case {
        int candidates;
        qint64 upperBound;
        QStringList progress;
        bool custom;
    };
    const QList<Case> cases = {
        {0, 1, {}, false},
        {1, 2, {}, false},
        {2, 3, {"progress 100"}, true},
        {5, 39, {"progress 40", "progress 80"}, true},
        {10, 40, {"progress 20", "progress 40", "progress 60", "progress 80", "progress 100"}, false},
    };
    for (const Case& c : cases) {
        auto grid = shownGrid(281, 300);
        grid->forDesignLayouts = true;
        grid->maxThumbnail = 118;
        EventLog log(*grid);
        // The scroll bar is set once for the fill, before the count is told.
        int maximumAtCount = -1;
        QObject::connect(grid.get(), &WQGridListbox::gridCountChanged,
                         [&] { maximumAtCount = grid->verticalScrollBar()->maximum(); });
        grid->SetCurrentLayouts(pictures(c.candidates), layoutStrings(c.candidates), c.upperBound);
        const int total = c.candidates + (c.custom ? 1 : 0);
        const int fullRows = std::max(1, grid->viewport()->height() / grid->DefaultRowHeight());
        EXPECT_EQ(maximumAtCount, std::max(0, grid->ListCount() - fullRows)) << c.candidates;
        EXPECT_EQ(grid->verticalScrollBar()->maximum(), maximumAtCount);
        EXPECT_EQ(log.only("progress"), c.progress) << c.candidates;
        EXPECT_EQ(log.only("count"), QStringList({QStringLiteral("count %1").arg(total)}));
        EXPECT_EQ(log.lines.last(), QString("done"));
        EXPECT_EQ(grid->gridCount(), total);
        EXPECT_EQ(grid->ListCount(), total + 1);
        EXPECT_EQ(grid->CellTag(c.candidates, 0) != nullptr, c.custom);
        EXPECT_FALSE(grid->loading);
        EXPECT_TRUE(log.only("selected").isEmpty());
    }
}

TEST(GridLayoutsFill, CandidateCellsCarryTheirPictureAndString)
{
    auto grid = shownGrid(350, 300);
    const QList<QImage> designs = pictures(5);
    grid->SetCurrentLayouts(designs, layoutStrings(5), 4);
    EXPECT_EQ(rowsOf(*grid), QStringList({"L1 L2 L3", "L4 L5 custom", "- - -"}));
    EXPECT_EQ(grid->gridCount(), 6);
    const WQCellRef second = grid->CellTag(0, 1);
    EXPECT_EQ(second->thumbnail().cacheKey(), designs.at(1).cacheKey());
    EXPECT_EQ(second->cellThumbWidth, 41);
    EXPECT_EQ(second->cellThumbHeight, 30);
    EXPECT_FALSE(second->selected);
    EXPECT_EQ(grid->CellTag(1, 2)->cellThumbWidth, 0);
}

TEST(GridLayoutsFill, CustomPictureAtBothScales)
{
    for (double retina : {1.0, 2.0}) {
        setWidgetRetina(retina);
        auto grid = shownGrid(281, 300);
        grid->forDesignLayouts = true;
        grid->maxThumbnail = 118;
        grid->SetCurrentLayouts({}, {}, 5);
        const QImage custom = grid->CellTag(0, 0)->thumbnail();
        EXPECT_EQ(custom.size(), QSize(static_cast<int>(281 * retina), static_cast<int>(118 * retina)));
        // The symbol keeps its scale-1 pixel size, centred: the corners stay
        // empty, the centre is drawn.
        EXPECT_EQ(qAlpha(custom.pixel(0, 0)), 0);
        EXPECT_NE(qAlpha(custom.pixel(custom.width() / 2, custom.height() / 2)), 0);
        EXPECT_EQ(qAlpha(custom.pixel(custom.width() / 2 - 40, custom.height() / 2)), 0);
    }
    setWidgetRetina(1.0);
}

TEST(GridLayoutsFill, MismatchedArraysChangeNothing)
{
    auto grid = shownGrid(300, 300);
    grid->SetCurrentCells(namedCells({"a"}));
    EventLog log(*grid);
    grid->SetCurrentLayouts(pictures(2), layoutStrings(1), 5);
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(rowsOf(*grid), QStringList({"a - -"}));
}

TEST(GridLayoutsFill, MissingPictureEndsQuietly)
{
    auto grid = shownGrid(300, 300);
    EventLog log(*grid);
    QList<QImage> designs = pictures(3);
    designs[1] = QImage();
    grid->SetCurrentLayouts(designs, layoutStrings(3), 5);
    EXPECT_FALSE(grid->loading);
    EXPECT_EQ(grid->gridCount(), 1);
    EXPECT_TRUE(log.only("count").isEmpty());
    EXPECT_TRUE(log.only("done").isEmpty());
}

TEST(GridSpreadsFill, PlacesAndRenumbersSpreads)
{
    auto grid = shownGrid(300, 300);
    EventLog log(*grid);
    const QList<GridSpreadRef> list = spreads(5);
    grid->SetCurrentSpreads(list);
    EXPECT_EQ(rowsOf(*grid), QStringList({"Spread 1 Spread 2 Spread 3", "Spread 4 Spread 5 -"}));
    EXPECT_EQ(log.lines, QStringList({"progress 20", "progress 40", "progress 60", "progress 80", "progress 100",
                                      "count 5", "done"}));
    EXPECT_EQ(list.at(3)->order(), 3);
    EXPECT_EQ(std::static_pointer_cast<FakeSpread>(list.at(0))->askedBox, QSize(100, 100));
    EXPECT_EQ(grid->getSelectedCount(), 0);
    EXPECT_FALSE(grid->loading);

    grid->SetCurrentSpreads(spreads(6));
    EXPECT_EQ(grid->ListCount(), 3);
    log.clear();
    grid->SetCurrentSpreads({});
    EXPECT_EQ(log.lines, QStringList({"count 0", "done"}));
    EXPECT_EQ(grid->ListCount(), 1);
}

TEST(GridSpreadsFill, NarrowOrDesignGridsUseOneColumn)
{
    for (int width : {60, 600}) {
        auto grid = shownGrid(width, 300);
        grid->forDesignLayouts = width == 600;
        grid->SetCurrentSpreads(spreads(3));
        EXPECT_EQ(rowsOf(*grid), QStringList({"Spread 1", "Spread 2", "Spread 3", "-"})) << width;
    }
}

TEST(GridSpreadsFill, UpdateSpreadReplacesTheSpreadsOwnPosition)
{
    auto grid = shownGrid(300, 300);
    const QList<GridSpreadRef> list = spreads(5);
    grid->SetCurrentSpreads(list);
    grid->SelectCell(1, 1, false); // spread 5 (order 4)
    const WQCellRef old = grid->CellTag(1, 1);
    EventLog log(*grid);
    grid->UpdateSpread(list.at(4));
    const WQCellRef fresh = grid->CellTag(1, 1);
    EXPECT_NE(fresh, old);
    EXPECT_TRUE(fresh->selected);
    EXPECT_EQ(fresh->fileName, QString("Spread 5"));
    EXPECT_EQ(grid->CellTag(1, 0)->fileName, QString("Spread 4"));
    EXPECT_TRUE(log.lines.isEmpty());

    // A spread moved to the empty position after the last cell gets a cell
    // there; the count stays.
    auto extra = std::make_shared<FakeSpread>(5);
    grid->UpdateSpread(extra);
    EXPECT_EQ(grid->CellTag(1, 2)->fileName, QString("Spread 6"));
    EXPECT_FALSE(grid->CellTag(1, 2)->selected);
    EXPECT_EQ(grid->gridCount(), 5);

    grid->UpdateSpread(std::make_shared<FakeSpread>(9)); // row 3: beyond the list
    grid->UpdateSpread(nullptr);
    EXPECT_EQ(grid->ListCount(), 2);
}

TEST(GridStatesFill, NewestStateOnTopOldestSelected)
{
    auto grid = shownGrid(180, 500);
    EventLog log(*grid);
    const QList<GridUndoStateRef> list = states(4);
    grid->SetCurrentStates(list);
    EXPECT_EQ(rowsOf(*grid), QStringList({"s3", "s2", "s1", "s0"}));
    EXPECT_EQ(grid->ColumnWidths(), QString("180"));
    EXPECT_EQ(log.lines, QStringList({"progress 100", "progress 50", "count 4", "done"}));
    EXPECT_EQ(grid->getSelectedCells(), QList<WQCellRef>({grid->CellTag(3, 0)}));
    EXPECT_EQ(std::static_pointer_cast<FakeState>(list.at(2))->copy()->order(), 2);

    log.clear();
    grid->SetCurrentStates(states(5));
    EXPECT_EQ(log.only("progress"), QStringList({"progress 80", "progress 40"}));
    log.clear();
    grid->SetCurrentStates(states(1));
    EXPECT_EQ(log.lines, QStringList({"count 1", "done"}));
    EXPECT_TRUE(grid->CellTag(0, 0)->selected);
}

TEST(GridStatesFill, StateWithoutThumbnailAndAddedState)
{
    auto grid = shownGrid(180, 500);
    grid->SetCurrentStates(states(3));
    EventLog log(*grid);
    grid->AddState(nullptr);
    EXPECT_TRUE(log.lines.isEmpty());
    grid->AddState(std::make_shared<FakeState>(QStringLiteral("new"), false));
    EXPECT_EQ(rowsOf(*grid), QStringList({"new", "s2", "s1", "s0"}));
    EXPECT_TRUE(grid->CellTag(0, 0)->thumbnail().isNull());
    EXPECT_FALSE(grid->CellTag(0, 0)->selected);
    EXPECT_EQ(grid->gridCount(), 4);
    EXPECT_EQ(log.lines, QStringList({"count 4", "done"}));
    EXPECT_FALSE(grid->loading);
}

TEST(GridStatesFill, EmptyListRecordsABaseStateInTheEditor)
{
    auto grid = shownGrid(180, 500);
    grid->SetCurrentStates(states(2));
    EventLog log(*grid);
    // No main window or editor: nothing at all happens.
    grid->SetCurrentStates({});
    QStringList recorded;
    GridEditorLink::setCurrentSpreadStateRecorder([&](const QString& label) { recorded << label; });
    grid->SetCurrentStates({});
    GridEditorLink::setCurrentSpreadStateRecorder({});
    EXPECT_EQ(recorded, QStringList({"Beginning State"}));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_EQ(grid->gridCount(), 2);
}

TEST(GridStatesFill, FailureLeavesTheGridUsable)
{
    auto grid = shownGrid(180, 500);
    QList<GridUndoStateRef> list = states(3);
    list[1] = nullptr;
    EventLog log(*grid);
    EXPECT_THROW(grid->SetCurrentStates(list), NilObjectException);
    EXPECT_FALSE(grid->loading);
    EXPECT_TRUE(log.only("done").isEmpty());
}

TEST(GridCellsFill, PlacesCellsAndAnnouncesTheSelectedOnes)
{
    auto grid = shownGrid(300, 300);
    QList<WQCellRef> cells = namedCells({"a", "b", "c", "d", "e", "f"});
    cells.at(2)->selected = true;
    cells.at(4)->selected = true;
    EventLog log(*grid);
    bool loadingDuringFill = false;
    QObject::connect(grid.get(), &WQGridListbox::ProgressUpdate, [&] { loadingDuringFill = grid->loading; });
    grid->SetCurrentCells(cells);
    EXPECT_EQ(rowsOf(*grid), QStringList({"a b c", "d e f", "- - -"}));
    EXPECT_EQ(log.lines, QStringList({"progress 16", "progress 33", "progress 50", "selected c 0", "progress 66",
                                      "progress 83", "selected e 1", "progress 100", "count 6", "done"}));
    EXPECT_TRUE(loadingDuringFill);
    EXPECT_FALSE(grid->loading);
    EXPECT_EQ(grid->getSelectedCount(), 2);
    EXPECT_EQ(grid->CellTag(0, 0), cells.at(0));

    log.clear();
    grid->SetCurrentCells({});
    EXPECT_EQ(log.lines, QStringList({"count 0", "done"}));
}

TEST(GridCellsFill, ProgressIsCutAfterTheQuotient)
{
    EXPECT_EQ(gridProgressPercent(29, 100), 28);
    EXPECT_EQ(gridProgressPercent(58, 100), 57);
    EXPECT_EQ(gridProgressPercent(2, 3), 66);
}

TEST(GridCellsFill, FailingHandlerStillClearsLoading)
{
    auto grid = shownGrid(300, 300);
    QObject::connect(grid.get(), &WQGridListbox::ProgressUpdate, [](qint64 percent) {
        if (percent >= 50)
            throw RuntimeException(QStringLiteral("handler failed"));
    });
    EventLog log(*grid);
    EXPECT_THROW(grid->SetCurrentCells(namedCells({"a", "b", "c", "d"})), RuntimeException);
    EXPECT_FALSE(grid->loading);
    EXPECT_EQ(grid->gridCount(), 1);
    EXPECT_TRUE(log.only("done").isEmpty());
}
