// The cell-array fill: cells the caller has made, placed in array order,
// untouched, with the selected ones announced as they land.
#include "app/Exceptions.h"
#include "widgets/grid/GridFillGuard.h"

void WQGridListbox::SetCurrentCells(const QList<WQCellRef>& cells)
{
    GridFillGuard guard(*this);
    DeleteAllRows();
    setGridCount(0);
    setUpColumns();
    int row = 0;
    int column = 0;
    const qint64 count = cells.size();
    for (qint64 j = 1; j <= count; ++j) {
        Invalidate(true);
        emit ProgressUpdate(gridProgressPercent(j, count));
        gridDoEvents();
        const WQCellRef& cell = cells.at(j - 1);
        if (!cell)
            throw NilObjectException(QStringLiteral("A cell list with an empty entry"));
        if (row > ListCount() - 1 || column > ColumnCount() - 1)
            continue;
        setCellTag(row, column, cell);
        setGridCount(gridCount() + 1);
        const int placedRow = row;
        advance(row, column);
        if (cell->selected)
            emit CellSelected(cell, placedRow);
    }
    emit gridCountChanged(gridCount());
    emit ProgressDone();
}
