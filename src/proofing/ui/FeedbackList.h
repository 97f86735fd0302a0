#pragma once
// The list of the client's feedback on the proofing panel's existing-album
// face: one column, rows 49 pixels high, every cell drawn by
// FeedbackPainting through the list's delegate (no selection highlight of
// the list's own), the rows' tags kept beside the items. Clicks, the context
// menu and double-clicks are raised to the panel, which handles them.
#include "proofing/FeedbackPainting.h"
#include "proofing/FeedbackRow.h"

#include <QList>
#include <QListWidget>

class QMenu;

class FeedbackList : public QListWidget {
    Q_OBJECT
public:
    explicit FeedbackList(QWidget* parent = nullptr);

    static constexpr int DefaultRowHeight = 49;
    // The height of the rows added from now on.
    int rowHeight = DefaultRowHeight;

    void DeleteAllRows();
    void AddRow(const FeedbackRow& row);
    int ListCount() const { return m_rows.size(); }
    // The selected row, -1 when none.
    int ListIndex() const { return currentRow(); }
    QString Cell(int row) const;
    // The row's tag; none for a row that does not exist.
    FeedbackTag RowTag(int row) const;
    // Redraws every cell of the row.
    void InvalidateCell(int row);

    // The start-up moment the dates are measured against (App.today).
    QDateTime today;
    FeedbackPainting::Icons icons;

    // The pass of one cell as the delegate draws it (also for tests).
    virtual void paintCell(QPainter& g, const QRect& cell, int row) const;
    // The row itself, or null.
    const FeedbackRow* rowAt(int row) const { return row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr; }

signals:
    void CellClick(int row);
    void DoubleClick();
    // The menu to fill; whatever is added is popped up.
    void ConstructContextualMenu(QMenu* base);
    void ContextualMenuAction(QAction* hitItem);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QList<FeedbackRow> m_rows;
};
