#include "proofing/ui/FeedbackList.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {

// Hands every cell to the list's own painting.
class FeedbackDelegate : public QStyledItemDelegate {
public:
    explicit FeedbackDelegate(FeedbackList* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        painter->translate(option.rect.topLeft());
        painter->setFont(option.font);
        m_list->paintCell(*painter, QRect(QPoint(0, 0), option.rect.size()), index.row());
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return QSize(option.rect.width(), m_list->rowHeight);
    }

private:
    FeedbackList* m_list;
};

} // namespace

FeedbackList::FeedbackList(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new FeedbackDelegate(this));
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The thumb stands out from its track, darker than it, as on any
    // desktop: the platform's bar on these light cells draws a pale thumb
    // on a grey track, which reads the other way round.
    verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: #F2F2F2; width: 10px; margin: 0px; }"
        "QScrollBar::handle:vertical { background: #B3B3B3; border-radius: 3px; min-height: 24px; margin: 1px 2px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; border: none; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));
    setUniformItemSizes(true);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // The empty area below the rows has the cells' background.
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(242, 242, 242));
    setPalette(p);
}

void FeedbackList::DeleteAllRows()
{
    clear();
    m_rows.clear();
}

void FeedbackList::AddRow(const FeedbackRow& row)
{
    auto* item = new QListWidgetItem(row.text);
    item->setSizeHint(QSize(1, rowHeight));
    m_rows << row;
    addItem(item);
}

QString FeedbackList::Cell(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).text : QString(); }

FeedbackTag FeedbackList::RowTag(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).tag : FeedbackTag{};
}

void FeedbackList::InvalidateCell(int row)
{
    if (QListWidgetItem* it = item(row))
        viewport()->update(visualItemRect(it));
}

void FeedbackList::paintCell(QPainter& g, const QRect& cell, int row) const
{
    const FeedbackRow* data = row >= 0 && row < m_rows.size() ? &m_rows.at(row) : nullptr;
    FeedbackPainting::paintBackground(g, cell.size(), data);
    if (!data)
        return;
    FeedbackPainting::Cell c;
    c.size = cell.size();
    c.defaultRowHeight = DefaultRowHeight;
    c.selected = row == currentRow();
    // The list's text position: the baseline of a line centred in the cell.
    const QFontMetrics metrics = g.fontMetrics();
    c.textY = (cell.height() + metrics.ascent() - metrics.descent()) / 2;
    FeedbackPainting::paintText(g, c, *data, icons, today);
}

void FeedbackList::mousePressEvent(QMouseEvent* event)
{
    const QListWidgetItem* hit = itemAt(event->position().toPoint());
    if (hit && event->button() == Qt::LeftButton)
        emit CellClick(row(hit));
    // The list then goes on with its own handling (it selects the row).
    QListWidget::mousePressEvent(event);
}

void FeedbackList::mouseDoubleClickEvent(QMouseEvent* event)
{
    QListWidget::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        emit DoubleClick();
}

void FeedbackList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu base(this);
    emit ConstructContextualMenu(&base);
    if (base.actions().isEmpty())
        return;
    if (QAction* chosen = base.exec(event->globalPos()))
        emit ContextualMenuAction(chosen);
}
