// Selection, pointer and context menu of the thumbnail grid. The selection
// lives in the cells' flags; every command walks the grid row by row, left
// to right, with the counts read once before the walk.
#include "widgets/grid/WQGridListbox.h"

#include "widgets/controls/DesktopOpen.h"

#include <QAction>
#include <QMenu>

bool WQGridListbox::CellClick(int row, int column, int, int)
{
    if (IsContextualClick())
        return false;
    WQCellRef cell = CellTag(row, column);
    if (!cell)
        return false;
    if (singleCellSectionOnly) {
        if (cell->selected) {
            // Clicking the chosen custom design again reopens its wizard.
            if (cell->isCustomCell())
                emit CellSelected(cell, row);
            return false;
        }
        const int rows = ListCount();
        const int columns = ColumnCount();
        for (int rr = 0; rr < rows; ++rr) {
            for (int cc = 0; cc < columns; ++cc) {
                if (rr == row && cc == column)
                    continue;
                WQCellRef other = CellTag(rr, cc);
                if (other && other->selected) {
                    other->selected = false;
                    emit CellDeselected(other);
                    InvalidateCell(rr, cc);
                }
            }
        }
        cell = CellTag(row, column);
        if (cell) {
            cell->selected = true;
            emit CellSelected(cell, row);
            InvalidateCell(row, column);
        }
        return false;
    }
    cell->selected = !cell->selected;
    if (cell->selected)
        emit CellSelected(cell, row);
    else
        emit CellDeselected(cell);
    // This list control does not repaint on a click of its own.
    InvalidateCell(row, column);
    return false;
}

void WQGridListbox::SelectCell(int row, int column, bool raiseEvent)
{
    if (row < 0 || column < 0 || row > ListCount() - 1 || column > ColumnCount() - 1)
        return;
    WQCellRef cell = CellTag(row, column);
    if (!cell) {
        Invalidate(true);
        return;
    }
    cell->selected = true;
    if (raiseEvent)
        emit CellSelected(cell, row);
    Invalidate(true);
}

void WQGridListbox::SelectAll()
{
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            WQCellRef cell = CellTag(row, column);
            if (cell && !cell->selected) {
                cell->selected = true;
                emit CellSelected(cell, row);
            }
        }
    }
    Invalidate(true);
}

void WQGridListbox::DeselectAll()
{
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            WQCellRef cell = CellTag(row, column);
            if (cell && cell->selected) {
                cell->selected = false;
                emit CellDeselected(cell);
            }
        }
    }
    Invalidate(true);
}

void WQGridListbox::DeselectAllSILENT()
{
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (WQCellRef cell = CellTag(row, column))
                cell->selected = false;
}

QList<WQCellRef> WQGridListbox::getSelectedCells() const
{
    QList<WQCellRef> cells;
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (WQCellRef cell = CellTag(row, column); cell && cell->selected)
                cells << cell;
    return cells;
}

qint64 WQGridListbox::getSelectedCount() const
{
    return getSelectedCells().size();
}

QList<QFileInfo> WQGridListbox::getSelectedFiles() const
{
    QList<QFileInfo> files;
    for (const WQCellRef& cell : getSelectedCells()) {
        // Only an absolute path names a file item; anything else is skipped.
        if (!cell->filePath.isEmpty() && QFileInfo(cell->filePath).isAbsolute())
            files << QFileInfo(cell->filePath);
    }
    return files;
}

qint64 WQGridListbox::getSelectedIndex() const
{
    const int rows = ListCount();
    const int columns = ColumnCount();
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (WQCellRef cell = CellTag(row, column); cell && cell->selected)
                return row;
    return 0;
}

bool WQGridListbox::MouseDown(int, int)
{
    return false;
}

void WQGridListbox::MouseDrag(int, int) {}

void WQGridListbox::MouseUp(int, int) {}

bool WQGridListbox::ConstructContextualMenu(QMenu*, int, int)
{
    // The grid offers no menu of its own.
    return false;
}

bool WQGridListbox::ContextualMenuAction(QAction* hitItem)
{
    if (!hitItem)
        return true;
    const QVariant tag = hitItem->data();
    if (!tag.isValid() || tag.isNull() || !tag.canConvert<WQCellRef>())
        return true;
    const WQCellRef cell = tag.value<WQCellRef>();
    if (cell && !cell->filePath.isEmpty() && QFileInfo(cell->filePath).isAbsolute())
        DesktopOpen::open(QUrl::fromLocalFile(cell->filePath));
    return true;
}
