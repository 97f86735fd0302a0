#pragma once
// A drawn grid of thumbnail cells in equal slots, row by row from the top
// left and centred across the control, scrolled vertically by an offset its
// owner sets. It keeps one rendered picture per cell and draws only the rows
// in view, keeps a selection in the cells' own flags, lets one cell be
// dragged to another place in the grid and reports all of it to its owner.
//
// Sizes of slots, the control and the scroll offset are in points; the
// rectangles stored in the cells and the positions tested against them are in
// device pixels (points times the display scale, cut toward zero).
//
// Events are raised synchronously on the GUI thread and may re-enter the
// browser: each operation finishes its change to a cell before it raises
// that cell's event. Events that answer are hooks; the others are signals.
#include "widgets/grid/WQCell.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QWidget>
#include <functional>

class QDrag;
class QMimeData;
class QPainter;

class CellBrowser : public QWidget {
    Q_OBJECT
public:
    // The MIME type of the browser's own drag; other drags are refused.
    static const QString kDragMimeType;

    explicit CellBrowser(QWidget* parent = nullptr);

    qint64 cellHeight = 120; // points
    QList<WQCellRef> cells;
    QList<WQCellRef> cellstoDeselect;
    qint64 cellWidth = 120; // points
    QColor colorBackground = QColor(0, 0, 0);
    QColor colorSelection = QColor(0, 0, 0);
    qint64 dropIndex = -1;
    qint64 reorderIndicatorLeft = -1; // device pixels; -1 = no marker
    qint64 reorderIndicatorTop = -1;

    qint64 scrollValue() const { return mscrollValue; }
    // Repaints only when the value changes; not clamped (the owner keeps it
    // within 0..scrollMaximum()).
    void setScrollValue(qint64 value);

    // ---- geometry (points unless said otherwise) ----
    qint64 columns() const;
    // Max(0, rows x cellHeight - height); 0 when no whole slot fits across.
    qint64 scrollMaximum() const;
    qint64 firstVisibleCellIndex() const;
    qint64 lastVisibleCellIndex() const;
    // The slot of an index in device pixels, scroll applied.
    QRect slotRect(qint64 index) const;

    // ---- the list of cells ----
    void AddCells(const QList<WQCellRef>& newCells);
    void InsertCell(qint64 index, const WQCellRef& cell);
    void UpdateCell(const WQCellRef& cell, qint64 index);
    void DeleteCell(qint64 index);
    void DeleteAllCells();
    WQCellRef getCell(qint64 index) const;
    // The visible cell whose slot height and thumbnail width hold the point
    // (points), edges included; null for none.
    WQCellRef getCellFromXY(int x, int y) const;
    qint64 indexOf(const WQCellRef& cell) const { return cells.indexOf(cell); }

    // ---- selection ----
    void SelectCell(qint64 index, bool quiet);
    void DeselectAll(bool quiet);
    void fireCellDeselected(const WQCellRef& cell, qint64 index);
    void ClearSelection();
    void selectAll();

    // ---- pointer handling, x and y in points (the Qt events call these) ----
    // contextual: secondary button. command: the Ctrl key (a press with it or
    // Shift on a cell passes that cell over). Answers whether the browser
    // takes the rest of the gesture.
    bool handleMouseDown(int x, int y, bool contextual, bool command, bool shift);
    void handleMouseUp(bool contextual);
    void handleMouseDrag(int x, int y);
    void handleMouseMove(int x, int y);
    void handleDoubleClick(int x, int y);
    // dragText: the text of the browser's own drag item, null for none.
    bool handleDragOver(int x, int y, const QString* dragText);
    void handleDropObject();

    // ---- events that answer ----
    // The cell's picture when the cell has none cached; null = default.
    std::function<QImage(const WQCellRef&)> customCellPictureEvent;
    // First thing on every press; true = the owner handled it.
    std::function<bool(int x, int y)> MouseDown;
    // The add cell was dropped at an index: a cell to insert there, or null.
    std::function<WQCellRef(qint64 index)> NewCell;
    // A wheel turn over the browser (units, positive towards the end).
    std::function<bool(int x, int y, int dx, int dy)> MouseWheel;
    // Runs a started drag; by default QDrag::exec. Tests replace it.
    std::function<void(QDrag& drag)> execDrag;

    // The default picture of a cell (thumbnail fitted, label below); null
    // for a cell without thumbnail. Writes the cell's thumbnail frame.
    virtual QImage drawCellDefault(const WQCellRef& cell);
    // True while the browser's own drag runs (the pointer seems to leave
    // the browser then, though it is only carrying a cell).
    bool dragging() const { return m_dragging; }
    // The index of the cell of the last handled press; -1 for none.
    qint64 lastClicked() const { return lastClickedIndex; }
    // How often the browser asked for a repaint of itself.
    int repaintRequests() const { return m_repaints; }

signals:
    void CellAdded(const WQCellRef& cell);
    void CellAddedProgress(qint64 done, qint64 total);
    void CellAddedProgressDone();
    void CellDeleted(qint64 index);
    void CellDeselected(const WQCellRef& cell);
    void CellDoubleClicked(const WQCellRef& cell);
    void CellSelected(const WQCellRef& cell);
    void CellsReordered();
    void ScrollMaxChange(qint64 maximum);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    virtual void drawCell(const WQCellRef& cell, qint64 index, QPainter& g);

private:
    void requestRepaint();
    bool isOwnDrag(const QMimeData* data, QObject* source) const;
    void startDrag(const WQCellRef& cell, int xPixels, int yPixels);

    qint64 lastClickedIndex = -1;
    qint64 LastX = 0;
    qint64 LastY = 0;
    qint64 mscrollValue = 0;
    bool m_lastPressContextual = false;
    bool m_dragging = false;
    int m_repaints = 0;
};
