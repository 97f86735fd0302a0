#include "widgets/grid/GridListBox.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <cmath>

namespace {
GridListBox::MenuChooser& menuChooser()
{
    static GridListBox::MenuChooser chooser = [](QMenu& menu, const QPoint& pos) {
        return menu.exec(pos);
    };
    return chooser;
}
} // namespace

GridListBox::GridListBox(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hosts size a scroll bar of their own from the cell count; the list's
    // own bar stays hidden (it still takes the wheel and the keys), so the
    // drawing width never changes under the cells.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grid paints every pixel of every position itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    verticalScrollBar()->setSingleStep(1);
    updateScrollRange();
}

void GridListBox::setMenuChooser(MenuChooser chooser)
{
    menuChooser() = std::move(chooser);
}

void GridListBox::setColumnCount(int count)
{
    m_columnCount = std::max(0, count);
    for (auto& row : m_rows)
        row.resize(m_columnCount);
    viewport()->update();
}

void GridListBox::setColumnWidths(const QString& widths)
{
    m_columnWidths = widths;
    m_widths.clear();
    for (const QString& part : widths.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        m_widths.push_back(ok && value > 0 ? value : 0.0);
    }
    viewport()->update();
}

void GridListBox::setDefaultRowHeight(int height)
{
    m_rowHeight = std::max(1, height);
    updateScrollRange();
    viewport()->update();
}

void GridListBox::AddRow(const QString&)
{
    m_rows.emplace_back(static_cast<size_t>(m_columnCount));
    m_lastIndex = ListCount() - 1;
    updateScrollRange();
    viewport()->update();
}

void GridListBox::InsertRow(int index, const QString&)
{
    index = std::clamp(index, 0, ListCount());
    m_rows.insert(m_rows.begin() + index, std::vector<WQCellRef>(static_cast<size_t>(m_columnCount)));
    m_lastIndex = index;
    updateScrollRange();
    viewport()->update();
}

void GridListBox::DeleteAllRows()
{
    m_rows.clear();
    m_lastIndex = -1;
    updateScrollRange();
    viewport()->update();
}

WQCellRef GridListBox::CellTag(int row, int column) const
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= m_columnCount)
        return {};
    return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void GridListBox::setCellTag(int row, int column, WQCellRef cell)
{
    if (row < 0 || row >= ListCount() || column < 0 || column >= m_columnCount)
        return;
    m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(cell);
}

double GridListBox::columnWidth(int column) const
{
    if (column < 0 || column >= m_columnCount)
        return 0;
    if (static_cast<size_t>(column) < m_widths.size() && m_widths[static_cast<size_t>(column)] > 0)
        return m_widths[static_cast<size_t>(column)];
    // Columns without a width of their own share what is left equally.
    double given = 0;
    int without = 0;
    for (int c = 0; c < m_columnCount; ++c) {
        if (static_cast<size_t>(c) < m_widths.size() && m_widths[static_cast<size_t>(c)] > 0)
            given += m_widths[static_cast<size_t>(c)];
        else
            ++without;
    }
    return std::max(0.0, (Width() - given) / std::max(1, without));
}

double GridListBox::columnLeft(int column) const
{
    double left = 0;
    for (int c = 0; c < column && c < m_columnCount; ++c)
        left += columnWidth(c);
    return left;
}

QRect GridListBox::positionRect(int row, int column) const
{
    const int top = (row - ScrollPosition()) * m_rowHeight;
    const int left = static_cast<int>(columnLeft(column));
    const int right = static_cast<int>(columnLeft(column) + columnWidth(column));
    return QRect(left, top, right - left, m_rowHeight);
}

int GridListBox::RowFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= viewport()->height())
        return -1;
    const int row = ScrollPosition() + y / m_rowHeight;
    return row < ListCount() ? row : -1;
}

int GridListBox::ColumnFromXY(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width() || y >= viewport()->height())
        return -1;
    double left = 0;
    for (int c = 0; c < m_columnCount; ++c) {
        const double right = left + columnWidth(c);
        if (x < right)
            return c;
        left = right;
    }
    return -1;
}

int GridListBox::ScrollPosition() const
{
    return verticalScrollBar()->value();
}

void GridListBox::setScrollPosition(int row)
{
    verticalScrollBar()->setValue(row);
}

int GridListBox::Width() const
{
    return viewport()->width();
}

void GridListBox::Invalidate(bool)
{
    viewport()->update();
}

void GridListBox::InvalidateCell(int row, int column)
{
    if (column < 0) {
        const QRect rect = positionRect(row, 0);
        viewport()->update(QRect(0, rect.top(), Width(), m_rowHeight));
        return;
    }
    viewport()->update(positionRect(row, column));
}

void GridListBox::Refresh(bool)
{
    viewport()->repaint();
}

int GridListBox::fullyVisibleRows() const
{
    return std::max(1, viewport()->height() / m_rowHeight);
}

void GridListBox::updateScrollRange()
{
    m_scrollRangeStale = m_rowBatches > 0;
    if (m_scrollRangeStale)
        return;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, ListCount() - fullyVisibleRows()));
    bar->setPageStep(fullyVisibleRows());
}

void GridListBox::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void GridListBox::scrollContentsBy(int, int)
{
    viewport()->update();
}

void GridListBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect dirty = event->rect();
    const int height = viewport()->height();
    const int width = Width();
    const int first = ScrollPosition();
    // The band right of the last column is painted as one more position, so
    // the subclass decides its look as well.
    const double columnsRight = columnLeft(m_columnCount);
    for (int band = 0; band * m_rowHeight < height; ++band) {
        const int top = band * m_rowHeight;
        if (top + m_rowHeight <= dirty.top() || top > dirty.bottom())
            continue;
        const int row = first + band;
        for (int column = 0; column <= m_columnCount; ++column) {
            int left;
            int right;
            if (column < m_columnCount) {
                left = static_cast<int>(columnLeft(column));
                right = static_cast<int>(columnLeft(column) + columnWidth(column));
            } else {
                left = static_cast<int>(columnsRight);
                right = width;
            }
            const QRect rect(left, top, right - left, m_rowHeight);
            if (rect.width() <= 0 || !rect.intersects(dirty))
                continue;
            painter.save();
            painter.setClipRect(rect);
            painter.translate(rect.topLeft());
            CellBackgroundPaint(&painter, rect.size(), row, column);
            painter.restore();
        }
    }
}

bool GridListBox::CellBackgroundPaint(QPainter* g, const QSize& size, int, int)
{
    g->fillRect(QRect(QPoint(0, 0), size), palette().base());
    return true;
}

bool GridListBox::CellClick(int, int, int, int) { return false; }
bool GridListBox::MouseDown(int, int) { return false; }
void GridListBox::MouseDrag(int, int) {}
void GridListBox::MouseUp(int, int) {}
bool GridListBox::ConstructContextualMenu(QMenu*, int, int) { return false; }
bool GridListBox::ContextualMenuAction(QAction*) { return false; }

void GridListBox::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    m_contextualClick = event->button() == Qt::RightButton;
#ifdef Q_OS_MACOS
    // Qt reports the physical Control key as the Meta modifier on macOS.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::MetaModifier))
        m_contextualClick = true;
#endif
    m_pressAccepted = !MouseDown(point.x(), point.y());
    if (m_pressAccepted) {
        // The list box's own click processing.
        const int row = RowFromXY(point.x(), point.y());
        const int column = ColumnFromXY(point.x(), point.y());
        if (row >= 0 && column >= 0) {
            const QRect rect = positionRect(row, column);
            CellClick(row, column, point.x() - rect.left(), point.y() - rect.top());
        }
    }
    m_contextualClick = false;
    event->accept();
}

void GridListBox::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton) {
        const QPoint point = event->position().toPoint();
        MouseDrag(point.x(), point.y());
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void GridListBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    MouseUp(point.x(), point.y());
    event->accept();
}

void GridListBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // Viewport events reach the scroll area in viewport coordinates.
    const QPoint point = event->pos();
    ConstructContextualMenu(&menu, point.x(), point.y());
    event->accept();
    if (menu.isEmpty())
        return;
    QAction* chosen = menuChooser() ? menuChooser()(menu, event->globalPos()) : nullptr;
    if (chosen)
        ContextualMenuAction(chosen);
}
