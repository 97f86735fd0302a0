// The spreads and undo-state fills: an album's spreads in list order, or a
// spread's undo history with the newest state on top.
#include "app/Exceptions.h"
#include "widgets/grid/GridFillGuard.h"


namespace {
// The box every spread thumbnail is fitted into, whatever maxThumbnail is.
constexpr int kSpreadThumbnailBox = 100;

GridEditorLink::StateRecorder& stateRecorder()
{
    static GridEditorLink::StateRecorder recorder;
    return recorder;
}
} // namespace

namespace GridEditorLink {
void setCurrentSpreadStateRecorder(StateRecorder recorder)
{
    stateRecorder() = std::move(recorder);
}

bool recordStateInCurrentSpread(const QString& label)
{
    if (!stateRecorder())
        return false;
    stateRecorder()(label);
    return true;
}
} // namespace GridEditorLink

WQCellRef WQGridListbox::spreadCell(const GridSpreadRef& spread) const
{
    WQCellRef cell = WQCell::create();
    cell->setThumbnail(spread->thumbnail(kSpreadThumbnailBox, kSpreadThumbnailBox));
    cell->spread1 = spread->spread();
    return cell;
}

WQCellRef WQGridListbox::stateCell(const GridUndoStateRef& state) const
{
    WQCellRef cell = WQCell::create();
    cell->setThumbnail(state->thumbnail());
    const GridSpreadRef copy = state->spreadState();
    if (!copy)
        throw NilObjectException(QStringLiteral("An undo state without its spread copy"));
    cell->spread1 = copy->spread();
    cell->fileName = state->description();
    return cell;
}

void WQGridListbox::SetCurrentSpreads(const QList<GridSpreadRef>& spreads)
{
    GridFillGuard guard(*this);
    DeleteAllRows();
    setGridCount(0);
    const int columns = setUpColumns();
    int row = 0;
    int column = 0;
    const qint64 count = spreads.size();
    for (qint64 j = 1; j <= count; ++j) {
        Invalidate(true);
        emit ProgressUpdate(gridProgressPercent(j, count));
        gridDoEvents();
        const GridSpreadRef& spread = spreads.at(j - 1);
        if (!spread)
            throw NilObjectException(QStringLiteral("A spread list with an empty entry"));
        WQCellRef cell = spreadCell(spread);
        spread->setOrder(j - 1);
        cell->fileName = spread->name();
        // The list may have been rebuilt while events were processed: a
        // position that has gone takes no cell.
        if (row > ListCount() - 1 || column > ColumnCount() - 1)
            continue;
        setCellTag(row, column, cell);
        setGridCount(gridCount() + 1);
        if (column >= columns - 1) {
            AddRow(QString());
            ++row;
            column = 0;
        } else {
            ++column;
        }
    }
    emit gridCountChanged(gridCount());
    emit ProgressDone();
}

void WQGridListbox::UpdateSpread(const GridSpreadRef& spread)
{
    if (!spread)
        return;
    const qint64 order = spread->order();
    const int columns = std::max(1, ColumnCount());
    if (order < 0)
        return;
    // The spread's own position in a grid of any column count.
    const qint64 row = order / columns;
    const int column = static_cast<int>(order % columns);
    if (row > ListCount() - 1)
        return;
    const WQCellRef old = CellTag(static_cast<int>(row), column);
    WQCellRef cell = spreadCell(spread);
    cell->fileName = spread->name();
    if (old)
        cell->selected = old->selected;
    setCellTag(static_cast<int>(row), column, cell);
    InvalidateCell(static_cast<int>(row), -1);
}

void WQGridListbox::SetCurrentStates(const QList<GridUndoStateRef>& states)
{
    if (states.isEmpty()) {
        // Without a main window or an editor there is no spread to record in.
        GridEditorLink::recordStateInCurrentSpread(QStringLiteral("Beginning State"));
        return;
    }
    GridFillGuard guard(*this);
    DeleteAllRows();
    setGridCount(0);
    setColumnCount(1);
    setColumnWidths(QString::number(Width()));
    setDefaultRowHeight(static_cast<int>(maxThumbnail));
    const qint64 count = states.size();
    for (qint64 d = count; d >= 1; --d) {
        AddRow(QString());
        if (d % 2 == 0) {
            Invalidate(true);
            emit ProgressUpdate(gridProgressPercent(d, count));
            gridDoEvents();
        }
        const GridUndoStateRef& state = states.at(d - 1);
        if (!state)
            throw NilObjectException(QStringLiteral("An undo-state list with an empty entry"));
        WQCellRef cell = stateCell(state);
        cell->selected = d == 1;
        state->spreadState()->setOrder(d - 1);
        // Restore the one-column list if it changed while events ran.
        if (ListCount() < count - d + 1)
            AddRow(QString());
        if (ColumnCount() != 1)
            setColumnCount(1);
        setCellTag(LastIndex(), 0, cell);
        setGridCount(gridCount() + 1);
    }
    emit gridCountChanged(gridCount());
    emit ProgressDone();
}

void WQGridListbox::AddState(const GridUndoStateRef& state)
{
    if (!state)
        return;
    GridFillGuard guard(*this);
    setDefaultRowHeight(static_cast<int>(maxThumbnail));
    InsertRow(0, QString());
    WQCellRef cell = stateCell(state);
    cell->selected = false;
    setCellTag(0, 0, cell);
    setGridCount(gridCount() + 1);
    emit gridCountChanged(gridCount());
    emit ProgressDone();
}
