#pragma once
// The list box on which the thumbnail grid stands: rows of equal height,
// columns whose widths come from a comma-separated text, one cell tag per
// position, scrolling by whole rows, and one paint call per position (also
// for the bands below the last row and right of the last column, so the
// subclass paints the whole control). Clicks, drags, releases and the
// context menu arrive as overridable handlers named after the list-box
// events they stand for.
#include "widgets/grid/WQCell.h"

#include <QAbstractScrollArea>
#include <functional>
#include <vector>

class QMenu;
class QAction;

class GridListBox : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridListBox(QWidget* parent = nullptr);

    int ColumnCount() const { return m_columnCount; }
    void setColumnCount(int count);
    // Number of rows.
    int ListCount() const { return static_cast<int>(m_rows.size()); }
    QString ColumnWidths() const { return m_columnWidths; }
    void setColumnWidths(const QString& widths);
    int DefaultRowHeight() const { return m_rowHeight; }
    void setDefaultRowHeight(int height);

    // Rows carry one text of their own, which the grid never shows.
    void AddRow(const QString& text = QString());
    void InsertRow(int index, const QString& text = QString());
    void DeleteAllRows();
    // The index of the row added or inserted last, -1 when none.
    int LastIndex() const { return m_lastIndex; }

    WQCellRef CellTag(int row, int column) const;
    void setCellTag(int row, int column, WQCellRef cell);

    // Row and column under a point of the control; -1 where there is none.
    int RowFromXY(int x, int y) const;
    int ColumnFromXY(int x, int y) const;
    // Index of the first visible row.
    int ScrollPosition() const;
    void setScrollPosition(int row);

    // The control's width in points (the drawing area, scroll bar excluded).
    int Width() const;

    // Marks the whole control for repainting at the next opportunity.
    void Invalidate(bool eraseBackground = true);
    // Marks one position; column -1 marks the whole row.
    void InvalidateCell(int row, int column);
    // Repaints the whole control at once.
    void Refresh(bool eraseBackground = true);

    // The rectangle of a position in control coordinates (may lie outside
    // the visible area).
    QRect positionRect(int row, int column) const;

    // While a batch is open, rows added or deleted one by one leave the
    // scroll bar alone; closing the batch sets its range once (a fill of
    // many rows would otherwise set it at every row).
    class RowBatch {
    public:
        explicit RowBatch(GridListBox& list) : m_list(list) { ++m_list.m_rowBatches; }
        ~RowBatch()
        {
            if (--m_list.m_rowBatches == 0 && m_list.m_scrollRangeStale)
                m_list.updateScrollRange();
        }
        RowBatch(const RowBatch&) = delete;
        RowBatch& operator=(const RowBatch&) = delete;

    private:
        GridListBox& m_list;
    };

    // Shows a context menu and returns the chosen item (null: none); tests
    // replace it so no test blocks on a menu.
    using MenuChooser = std::function<QAction*(QMenu& menu, const QPoint& globalPos)>;
    static void setMenuChooser(MenuChooser chooser);

protected:
    // One position: g is clipped to it with the origin at its top-left
    // corner. The result tells whether the list box may skip its own
    // background (the grid always answers true).
    virtual bool CellBackgroundPaint(QPainter* g, const QSize& size, int row, int column);
    // A press on a position of the list (row and column exist). The point is
    // inside the position. True: handled.
    virtual bool CellClick(int row, int column, int x, int y);
    virtual bool MouseDown(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseUp(int x, int y);
    virtual bool ConstructContextualMenu(QMenu* base, int x, int y);
    virtual bool ContextualMenuAction(QAction* hitItem);

    // The press under way is a contextual click: secondary button, or on
    // macOS the primary button with the Control key held.
    bool IsContextualClick() const { return m_contextualClick; }

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    double columnLeft(int column) const;
    double columnWidth(int column) const;
    int fullyVisibleRows() const;
    void updateScrollRange();

    int m_rowBatches = 0;
    bool m_scrollRangeStale = false;
    int m_columnCount = 1;
    QString m_columnWidths;
    std::vector<double> m_widths;
    int m_rowHeight = 22;
    std::vector<std::vector<WQCellRef>> m_rows;
    int m_lastIndex = -1;
    bool m_contextualClick = false;
    bool m_pressAccepted = false;
};
