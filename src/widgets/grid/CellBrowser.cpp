#include "widgets/grid/CellBrowser.h"

#include "imaging/pipeline/PicturePrimitives.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/controls/SystemBeep.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

const QString CellBrowser::kDragMimeType = QStringLiteral("application/x-folvane-cell-browser-cell");

namespace {

qint64 cut(double value)
{
    return static_cast<qint64>(std::trunc(value));
}

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

const QString kSplitter = QStringLiteral("This is a spread splitter");

} // namespace

CellBrowser::CellBrowser(QWidget* parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
    setMouseTracking(true);
    // The paint fills the whole control itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    execDrag = [](QDrag& drag) { drag.exec(Qt::MoveAction); };
}

void CellBrowser::requestRepaint()
{
    ++m_repaints;
    update();
}

void CellBrowser::setScrollValue(qint64 value)
{
    if (value == mscrollValue)
        return;
    mscrollValue = value;
    requestRepaint();
}

// ---- geometry ----

qint64 CellBrowser::columns() const
{
    if (cellWidth <= 0)
        return 0;
    return cut(std::floor(double(width()) / double(cellWidth)));
}

qint64 CellBrowser::scrollMaximum() const
{
    const qint64 across = columns();
    if (across <= 0)
        return 0;
    const qint64 rows = cut(std::ceil(double(cells.size()) / double(across)));
    return std::max<qint64>(0, rows * cellHeight - height());
}

qint64 CellBrowser::firstVisibleCellIndex() const
{
    if (cellHeight <= 0)
        return 0;
    return columns() * cut(std::floor(double(mscrollValue) / double(cellHeight)));
}

qint64 CellBrowser::lastVisibleCellIndex() const
{
    if (cellHeight <= 0)
        return -1;
    const qint64 across = columns();
    const qint64 rowsDown = cut(std::ceil(double(mscrollValue + height()) / double(cellHeight)));
    return std::min<qint64>(cells.size() - 1, across * rowsDown + across - 1);
}

QRect CellBrowser::slotRect(qint64 index) const
{
    const qint64 across = columns();
    if (across <= 0)
        return {};
    const double r = widgetRetina();
    const qint64 row = index / across;
    const qint64 column = index - row * across;
    const qint64 margin = cut((double(width()) * r - double(across) * double(cellWidth) * r) / 2.0);
    const qint64 left = cut(double(column) * double(cellWidth) * r + double(margin));
    const qint64 top = cut(double(row) * double(cellHeight) * r - double(mscrollValue) * r);
    return QRect(int(left), int(top), int(cut(double(cellWidth) * r)), int(cut(double(cellHeight) * r)));
}

// ---- the list of cells ----

void CellBrowser::AddCells(const QList<WQCellRef>& newCells)
{
    if (newCells.isEmpty())
        return;
    requestRepaint();
    const qint64 total = newCells.size();
    for (qint64 i = 0; i < total; ++i) {
        const WQCellRef& cell = newCells.at(i);
        if (!cell)
            continue;
        cells.append(cell);
        const qint64 index = cells.size() - 1;
        if (index >= firstVisibleCellIndex() && index <= lastVisibleCellIndex())
            requestRepaint();
        emit CellAddedProgress(i + 1, total);
        emit CellAdded(cell);
    }
    emit CellAddedProgressDone();
    requestRepaint();
}

void CellBrowser::InsertCell(qint64 index, const WQCellRef& cell)
{
    if (!cell || index < 0 || index > cells.size() - 1)
        return;
    cells.insert(index, cell);
    emit CellAdded(cell);
}

void CellBrowser::UpdateCell(const WQCellRef& cell, qint64 index)
{
    if (!cell || index < 0 || index > cells.size() - 1)
        return;
    cells[index] = cell;
    cell->cellPictureBuffer = QImage();
    requestRepaint();
}

void CellBrowser::DeleteCell(qint64 index)
{
    if (index < 0 || index > cells.size() - 1)
        return;
    cells.removeAt(index);
    emit CellDeleted(index);
}

void CellBrowser::DeleteAllCells()
{
    while (!cells.isEmpty())
        cells.removeLast();
    while (!cellstoDeselect.isEmpty())
        cellstoDeselect.removeLast();
}

WQCellRef CellBrowser::getCell(qint64 index) const
{
    if (index < 0 || index > cells.size() - 1)
        return {};
    return cells.at(index);
}

WQCellRef CellBrowser::getCellFromXY(int x, int y) const
{
    const double r = widgetRetina();
    const qint64 px = cut(double(x) * r);
    const qint64 py = cut(double(y) * r);
    const qint64 last = std::min<qint64>(lastVisibleCellIndex(), cells.size() - 1);
    for (qint64 i = firstVisibleCellIndex(); i <= last; ++i) {
        const WQCellRef& cell = cells.at(i);
        if (cell->cellTop <= py && py <= cell->cellTop + cell->cellHeight && cell->cellThumbLeft <= px
            && px <= cell->cellThumbLeft + cell->cellThumbWidth)
            return cell;
    }
    return {};
}

// ---- selection ----

void CellBrowser::SelectCell(qint64 index, bool quiet)
{
    if (index < 0 || index > cells.size() - 1)
        return;
    const WQCellRef cell = cells.at(index);
    cell->cellPictureBuffer = QImage();
    cell->selected = true;
    if (!quiet)
        emit CellSelected(cell);
    requestRepaint();
}

void CellBrowser::DeselectAll(bool quiet)
{
    // A handler may change the list: walk a copy.
    const QList<WQCellRef> all = cells;
    for (const WQCellRef& cell : all) {
        if (!cell->selected)
            continue;
        cell->cellPictureBuffer = QImage();
        cell->selected = false;
        if (!quiet)
            emit CellDeselected(cell);
    }
    requestRepaint();
}

void CellBrowser::fireCellDeselected(const WQCellRef& cell, qint64)
{
    if (!cell)
        return;
    cell->cellPictureBuffer = QImage();
    emit CellDeselected(cell);
    requestRepaint();
}

void CellBrowser::ClearSelection()
{
    for (const WQCellRef& cell : cells)
        if (cell->selected) {
            cell->selected = false;
            cell->cellPictureBuffer = QImage();
        }
    requestRepaint();
}

void CellBrowser::selectAll()
{
    for (const WQCellRef& cell : cells)
        if (!cell->selected) {
            cell->selected = true;
            cell->cellPictureBuffer = QImage();
        }
    requestRepaint();
}

// ---- painting ----

void CellBrowser::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    QColor fill = colorBackground;
    fill.setAlpha(255);
    g.fillRect(QRect(0, 0, width(), height()), fill);
    emit ScrollMaxChange(scrollMaximum());

    const qint64 last = lastVisibleCellIndex();
    for (qint64 i = firstVisibleCellIndex(); i <= last && i <= cells.size() - 1; ++i)
        drawCell(cells.at(i), i, g);

    if (reorderIndicatorLeft == -1 || reorderIndicatorTop == -1)
        return;
    const double r = widgetRetina();
    const int x = int(cut(double(reorderIndicatorLeft) / r));
    const int y = int(cut(double(reorderIndicatorTop) / r));
    const QColor brand = widgetTheme().vqbrandcolor;
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(brand, 1));
    for (int c : {x, x + 1, x - 1})
        g.drawLine(QPointF(c + 0.5, y), QPointF(c + 0.5, y + cellHeight));
    g.setPen(Qt::NoPen);
    g.setBrush(brand);
    g.setRenderHint(QPainter::Antialiasing, true);
    g.drawEllipse(QRect(x - 4, int(cut(double(y - 7) + double(cellHeight) / 2.0)), 9, 9));
}

void CellBrowser::drawCell(const WQCellRef& cell, qint64 index, QPainter& g)
{
    const double r = widgetRetina();
    const QRect slot = slotRect(index);
    if (slot.isNull())
        return;
    if (slot.top() < -(double(cellHeight) * r) || slot.top() > double(height()) * r)
        return;
    cell->cellLeft = slot.left();
    cell->cellTop = slot.top();
    cell->cellWidth = slot.width();
    cell->cellHeight = slot.height();
    if (cell->cellPictureBuffer.isNull()) {
        QImage picture;
        if (customCellPictureEvent)
            picture = customCellPictureEvent(cell);
        if (picture.isNull())
            picture = drawCellDefault(cell);
        cell->cellPictureBuffer = picture;
    }
    const QImage& picture = cell->cellPictureBuffer;
    if (picture.isNull())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ModuleImage::DrawPictureBetter(&g, picture, int(cut(cell->cellLeft / r)), int(cut(cell->cellTop / r)),
                                   int(cut(cell->cellWidth / r)), int(cut(cell->cellHeight / r)), 0, 0,
                                   picture.width(), picture.height());
}

QImage CellBrowser::drawCellDefault(const WQCellRef& cell)
{
    const QImage& thumb = cell->thumbnail();
    if (thumb.isNull())
        return {};
    const double r = widgetRetina();
    const qint64 W = cell->cellWidth;
    const qint64 H = cell->cellHeight;
    const qint64 M = cut(30.0 * r);
    QImage picture(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return {};
    const double w = thumb.width();
    const double h = thumb.height();
    qint64 width = 0;
    qint64 height = 0;
    if (h < w) {
        width = W - M;
        height = cut(h / w * double(W - M));
        if (height > H) {
            height = H - M;
            width = cut(w / h * double(H - M));
        }
    } else {
        height = H - M;
        width = cut(w / h * double(H - M));
        if (width > W) {
            width = W - M;
            height = cut(h / w * double(W - M));
        }
    }
    picture.fill(cell->selected ? colorSelection : colorBackground);

    QPainter g(&picture);
    const QRect wrapBox(0, 0, int(W), 100000);
    const qint64 h1 = QFontMetrics(g.font()).boundingRect(wrapBox, Qt::TextWordWrap, cell->fileName).height();
    const qint64 left = cut(double(W - width) / 2.0);
    const qint64 top = cut((double(H) - (double(height) + double(h1) + r)) / 2.0);
    cell->cellThumbLeft = cell->cellLeft + left;
    cell->cellThumbTop = cell->cellTop + top;
    cell->cellThumbWidth = width;
    cell->cellThumbHeight = height;
    g.setRenderHint(QPainter::SmoothPixmapTransform, true);
    ModuleImage::DrawPictureBetter(&g, thumb, int(left), int(top), int(width), int(height), 0, 0, thumb.width(),
                                   thumb.height());

    QFont label = g.font();
    label.setPixelSize(std::max(1, int(cut(9.0 * r))));
    label.setBold(true);
    g.setFont(label);
    const QFontMetrics metrics(label);
    const qint64 x = std::max<qint64>(0, cut(double(W - metrics.horizontalAdvance(cell->fileName)) / 2.0));
    const qint64 h2 = metrics.boundingRect(wrapBox, Qt::TextWordWrap, cell->fileName).height();
    const qint64 baseline = cut(double(top + height + h2) + r);
    g.setPen(cell->selected ? QColor(51, 51, 51) : widgetTheme().dayModeTextColor);
    g.drawText(QPointF(double(x), double(baseline)), metrics.elidedText(cell->fileName, Qt::ElideRight, int(W)));
    return picture;
}

// ---- pointer ----

bool CellBrowser::handleMouseDown(int x, int y, bool contextual, bool command, bool shift)
{
    if (MouseDown && MouseDown(x, y))
        return false;
    m_lastPressContextual = contextual;
    const bool answer = !contextual;
    const double r = widgetRetina();
    LastX = cut(double(x) * r);
    LastY = cut(double(y) * r);

    const qint64 last = std::min<qint64>(lastVisibleCellIndex(), cells.size() - 1);
    for (qint64 i = firstVisibleCellIndex(); i <= last; ++i) {
        const WQCellRef cell = cells.at(i);
        const bool hit = cell->cellThumbLeft <= LastX && LastX <= cell->cellThumbLeft + cell->cellThumbWidth
            && cell->cellTop <= LastY && LastY <= cell->cellTop + cell->cellHeight;
        if (!hit)
            continue;
        // A hit with Ctrl or Shift held is passed over: the selection stays
        // and a drag that follows carries the cell of the last plain press.
        if (command || shift)
            continue;
        lastClickedIndex = i;
        if (cell->selected) {
            if (contextual)
                return answer;
            for (const WQCellRef& other : cells)
                if (other != cell && other->selected)
                    cellstoDeselect.append(other);
            requestRepaint();
            return answer;
        }
        const QList<WQCellRef> all = cells;
        for (qint64 k = 0; k < all.size(); ++k) {
            const WQCellRef& other = all.at(k);
            if (other != cell && other->selected) {
                other->selected = false;
                fireCellDeselected(other, k);
            }
        }
        cell->selected = true;
        SelectCell(cells.indexOf(cell), false);
        requestRepaint();
        return answer;
    }
    return answer;
}

void CellBrowser::handleMouseUp(bool contextual)
{
    if (contextual || cellstoDeselect.isEmpty())
        return;
    const QList<WQCellRef> queued = cellstoDeselect;
    for (const WQCellRef& cell : queued) {
        cell->selected = false;
        fireCellDeselected(cell, cells.indexOf(cell));
    }
    requestRepaint();
    cellstoDeselect.clear();
}

void CellBrowser::handleMouseDrag(int x, int y)
{
    const double r = widgetRetina();
    const qint64 px = cut(double(x) * r);
    const qint64 py = cut(double(y) * r);
    if (px - 2 < LastX && LastX < px + 2 && py - 2 < LastY && LastY < py + 2)
        return;
    if (lastClickedIndex < 0)
        return;
    if (lastClickedIndex > cells.size() - 1) {
        SystemBeep::beep();
        return;
    }
    const WQCellRef cell = cells.at(lastClickedIndex);
    if (!cell->selected) {
        cell->selected = true;
        SelectCell(lastClickedIndex, false);
        requestRepaint();
    }
    if (sameText(cell->filePath, kSplitter))
        return;
    startDrag(cell, int(px), int(py));
}

void CellBrowser::startDrag(const WQCellRef& cell, int xPixels, int yPixels)
{
    const QImage& thumb = cell->thumbnail();
    // Nothing to show under the pointer: no drag.
    if (thumb.isNull())
        return;
    const double r = widgetRetina();
    const double W = cell->cellThumbWidth > 0 ? double(cell->cellThumbWidth) : double(thumb.width());
    const double H = cell->cellThumbHeight > 0 ? double(cell->cellThumbHeight) : double(thumb.height());
    const QRect rect(int(cut(xPixels / r - W / (2 * r))), int(cut(yPixels / r - H / (2 * r))), int(cut(W / r)),
                     int(cut(H / r)));
    auto* data = new QMimeData;
    data->setData(kDragMimeType, cell->fileName.toUtf8());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const QImage picture = ModuleImage::scaleDown(std::max(1, rect.width()), thumb, false);
    if (!picture.isNull()) {
        drag->setPixmap(QPixmap::fromImage(picture));
        drag->setHotSpot(QPoint(int(cut(xPixels / r)) - rect.left(), int(cut(yPixels / r)) - rect.top()));
    }
    m_dragging = true;
    if (execDrag)
        execDrag(*drag);
    m_dragging = false;
    drag->deleteLater();
}

void CellBrowser::handleMouseMove(int x, int y)
{
    const double r = widgetRetina();
    bool repaint = false;
    const qint64 last = std::min<qint64>(lastVisibleCellIndex(), cells.size() - 1);
    for (qint64 i = firstVisibleCellIndex(); i <= last; ++i) {
        const WQCellRef& cell = cells.at(i);
        const qint64 left = cut(cell->cellLeft / r);
        const qint64 right = cut((cell->cellLeft + cell->cellWidth) / r);
        const qint64 top = cut(cell->cellTop / r);
        const qint64 bottom = cut((cell->cellTop + cell->cellHeight) / r);
        if (left < x && x < right && top < y && y < bottom) {
            cell->cellPictureBuffer = QImage();
            cell->hover = true;
            cell->mouseX = x;
            cell->mouseY = y;
            repaint = true;
        } else {
            if (cell->hover) {
                cell->cellPictureBuffer = QImage();
                repaint = true;
            }
            cell->hover = false;
            cell->mouseX = -1;
            cell->mouseY = -1;
        }
    }
    if (repaint)
        requestRepaint();
}

void CellBrowser::handleDoubleClick(int x, int y)
{
    const double r = widgetRetina();
    const qint64 px = cut(double(x) * r);
    const qint64 py = cut(double(y) * r);
    const qint64 last = std::min<qint64>(lastVisibleCellIndex(), cells.size() - 1);
    for (qint64 i = firstVisibleCellIndex(); i <= last; ++i) {
        const WQCellRef cell = cells.at(i);
        if (cell->cellThumbLeft <= px && px <= cell->cellThumbLeft + cell->cellThumbWidth && cell->cellThumbTop <= py
            && py <= cell->cellThumbTop + cell->cellThumbHeight) {
            if (!cell->selected) {
                DeselectAll(false);
                cell->selected = true;
            }
            emit CellDoubleClicked(cell);
            return;
        }
    }
}

bool CellBrowser::handleDragOver(int x, int y, const QString* dragText)
{
    if (!dragText)
        return false;
    const double r = widgetRetina();
    const double px = double(cut(double(x) * r));
    const double py = double(cut(double(y) * r));
    reorderIndicatorLeft = -1;
    reorderIndicatorTop = -1;
    dropIndex = -1;
    qint64 last = std::min<qint64>(lastVisibleCellIndex(), cells.size() - 1);
    // The last cell (the strip's add cell) is never a drop target.
    if (last == cells.size() - 1)
        --last;
    for (qint64 i = firstVisibleCellIndex(); i <= last; ++i) {
        const WQCellRef& cell = cells.at(i);
        if (!(cell->cellLeft < px && px < cell->cellLeft + cell->cellWidth && cell->cellTop < py
              && py < cell->cellTop + cell->cellHeight))
            continue;
        if (sameText(*dragText, cell->fileName))
            return false;
        const qint64 L = lastClickedIndex;
        if (px < double(cell->cellLeft) + double(cell->cellWidth) / 2.0) {
            reorderIndicatorLeft = cell->cellLeft;
            reorderIndicatorTop = cell->cellTop;
            dropIndex = L < i ? i - 1 : i;
        } else {
            reorderIndicatorLeft = cell->cellLeft + cell->cellWidth;
            reorderIndicatorTop = cell->cellTop;
            dropIndex = i < L ? i + 1 : i;
        }
        break;
    }
    requestRepaint();
    return false;
}

void CellBrowser::handleDropObject()
{
    // The cells were replaced since the press: the index names no cell.
    const bool pressedCellGone = lastClickedIndex > cells.size() - 1;
    if (dropIndex != -1 && lastClickedIndex != -1 && !pressedCellGone) {
        const WQCellRef cell = cells.at(lastClickedIndex);
        if (cell->addcell) {
            lastClickedIndex = -1;
            const WQCellRef made = NewCell ? NewCell(dropIndex) : WQCellRef();
            if (made)
                cells.insert(std::clamp<qint64>(dropIndex, 0, cells.size()), made);
        } else {
            cells.removeAt(lastClickedIndex);
            cells.insert(std::clamp<qint64>(dropIndex, 0, cells.size()), cell);
        }
        emit CellsReordered();
    }
    reorderIndicatorLeft = -1;
    reorderIndicatorTop = -1;
    requestRepaint();
}

// ---- Qt events ----

void CellBrowser::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Qt::KeyboardModifiers keys = event->modifiers();
    const bool take = handleMouseDown(at.x(), at.y(), event->button() == Qt::RightButton,
                                      keys.testFlag(Qt::ControlModifier), keys.testFlag(Qt::ShiftModifier));
    if (take)
        event->accept();
    else
        event->ignore();
}

void CellBrowser::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton)
        handleMouseDrag(at.x(), at.y());
    else
        handleMouseMove(at.x(), at.y());
}

void CellBrowser::mouseReleaseEvent(QMouseEvent* event)
{
    handleMouseUp(event->button() == Qt::RightButton);
}

void CellBrowser::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    handleDoubleClick(at.x(), at.y());
}

void CellBrowser::wheelEvent(QWheelEvent* event)
{
    // Points with positive towards the end: a fine trackpad reports its own
    // pixels, a wheel notch counts as 40 points.
    QPoint step = -event->pixelDelta();
    if (step.isNull())
        step = -event->angleDelta() / 3;
    const QPoint at = event->position().toPoint();
    if (MouseWheel && MouseWheel(at.x(), at.y(), step.x(), step.y()))
        event->accept();
    else
        event->ignore();
}

bool CellBrowser::isOwnDrag(const QMimeData* data, QObject* source) const
{
    return source == this && data && data->hasFormat(kDragMimeType);
}

void CellBrowser::dragEnterEvent(QDragEnterEvent* event)
{
    if (isOwnDrag(event->mimeData(), event->source()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CellBrowser::dragMoveEvent(QDragMoveEvent* event)
{
    if (!isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    const QString text = QString::fromUtf8(event->mimeData()->data(kDragMimeType));
    const QPoint at = event->position().toPoint();
    handleDragOver(at.x(), at.y(), &text);
    event->acceptProposedAction();
}

void CellBrowser::dragLeaveEvent(QDragLeaveEvent*)
{
    if (reorderIndicatorLeft == -1 && reorderIndicatorTop == -1)
        return;
    reorderIndicatorLeft = -1;
    reorderIndicatorTop = -1;
    requestRepaint();
}

void CellBrowser::dropEvent(QDropEvent* event)
{
    if (!isOwnDrag(event->mimeData(), event->source())) {
        event->ignore();
        return;
    }
    handleDropObject();
    event->acceptProposedAction();
}
