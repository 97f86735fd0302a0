#include "widgets/WQListbox.h"

#include <QEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Hands every cell's painting to the list box itself.
class CellPainter : public QStyledItemDelegate {
public:
    explicit CellPainter(WQListbox* list)
        : QStyledItemDelegate(list)
        , m_list(list)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A cell is a row of the list's whole visible width.
        const QRect cell(option.rect.left(), option.rect.top(),
                         m_list->viewport()->width() - option.rect.left(), option.rect.height());
        m_list->paintCell(*painter, cell, index.row(), index.column());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Long texts are shortened, never scrolled sideways.
        return QSize(1, QStyledItemDelegate::sizeHint(option, index).height());
    }

private:
    WQListbox* m_list;
};

} // namespace

WQListbox::WQListbox(QWidget* parent)
    : QListWidget(parent)
{
    setItemDelegate(new CellPainter(this));
}

void WQListbox::setBorder(bool border)
{
    setFrameShape(border ? QFrame::StyledPanel : QFrame::NoFrame);
}

void WQListbox::setUseFocusRing(bool use)
{
    setAttribute(Qt::WA_MacShowFocusRect, use);
}

QString WQListbox::Cell(int row, int column) const
{
    const QListWidgetItem* entry = item(row);
    return entry && column == 0 ? entry->text() : QString();
}

bool WQListbox::Selected(int row) const
{
    const QListWidgetItem* entry = item(row);
    return entry && entry->isSelected();
}

void WQListbox::paintCell(QPainter& g, const QRect& cell, int row, int column)
{
    g.save();
    g.translate(cell.topLeft());
    g.setClipRect(QRect(QPoint(0, 0), cell.size()));
    const QSize size = cell.size();
    const bool selected = Selected(row);

    const QColor ground = selected ? selectionColor : bgcolor;
    g.setPen(ground);
    g.setBrush(ground);
    const bool backgroundDone = CellBackgroundPaint && CellBackgroundPaint(g, size, row, column);
    if (!backgroundDone)
        g.fillRect(QRect(QPoint(0, 0), size), ground);

    const QColor ink = selected ? QColor(0xFF, 0xFF, 0xFF) : txtColor;
    g.setPen(ink);
    g.setBrush(ink);
    g.setFont(font());
    const QFontMetrics metrics(font());
    const int x = 4;
    const int y = (size.height() + metrics.ascent() - metrics.descent()) / 2;
    const bool textDone = CellTextPaint && CellTextPaint(g, size, row, column, x, y);
    if (!textDone) {
        g.setPen(ink);
        g.drawText(QPoint(x, y), metrics.elidedText(Cell(row, column), Qt::ElideRight, size.width() - x));
    }
    g.restore();
}

bool WQListbox::event(QEvent* event)
{
    const bool handled = QListWidget::event(event);
    if (event->type() == QEvent::Polish) {
        emit Open();
        setBorder(false);
        setUseFocusRing(false);
    }
    return handled;
}

void WQListbox::paintEvent(QPaintEvent* event)
{
    {
        // The empty part below the last row reads as rows that are not selected.
        QPainter g(viewport());
        g.fillRect(viewport()->rect(), bgcolor);
    }
    QListWidget::paintEvent(event);
}
