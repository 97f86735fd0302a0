#include "editor/EditorCanvas.h"
#include "editor/commands/EditorKeys.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

EditorCanvas::EditorCanvas(QWidget* parent)
    : QWidget(parent)
{
    setMouseTracking(true);
}

void EditorCanvas::noteEvent(QMouseEvent* event)
{
    m_modifiers = event->modifiers();
    m_button = event->button();
}

void EditorCanvas::finishPress(const QPoint& p)
{
    if (!m_tracking)
        return;
    m_tracking = false;
    if (MouseUp)
        MouseUp(p.x(), p.y());
}

void EditorCanvas::contextMenuEvent(QContextMenuEvent* event)
{
    if (!ContextMenu) {
        QWidget::contextMenuEvent(event);
        return;
    }
    ContextMenu(event->pos().x(), event->pos().y(), event->globalPos());
}

void EditorCanvas::mousePressEvent(QMouseEvent* event)
{
    noteEvent(event);
    const QPoint p = event->position().toPoint();
    m_tracking = MouseDown && MouseDown(p.x(), p.y());
}

void EditorCanvas::mouseMoveEvent(QMouseEvent* event)
{
    noteEvent(event);
    const QPoint p = event->position().toPoint();
    if (m_tracking && (event->buttons() & Qt::LeftButton)) {
        if (MouseDrag)
            MouseDrag(p.x(), p.y());
    } else if (MouseMove) {
        MouseMove(p.x(), p.y());
    }
}

void EditorCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    noteEvent(event);
    if (!m_tracking)
        return;
    m_tracking = false;
    const QPoint p = event->position().toPoint();
    if (MouseUp)
        MouseUp(p.x(), p.y());
}

void EditorCanvas::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (DoubleClick)
        DoubleClick(p.x(), p.y());
    else
        mousePressEvent(event);
}

void EditorCanvas::enterEvent(QEnterEvent*)
{
    if (MouseEnter)
        MouseEnter();
}

void EditorCanvas::leaveEvent(QEvent*)
{
    if (MouseExit)
        MouseExit();
}

void EditorCanvas::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown && KeyDown(EditorKeys::keyText(*event)))
        return;
    QWidget::keyPressEvent(event);
}

void EditorCanvas::paintEvent(QPaintEvent*)
{
    if (!Paint)
        return;
    QPainter g(this);
    Paint(g);
}

// ---- drag and drop ----
void EditorCanvas::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DragOver) {
        event->ignore();
        return;
    }
    // The canvas takes every drag in; whether a drop is allowed is answered
    // point by point as it moves.
    answerDrag(event);
    event->acceptProposedAction();
}

void EditorCanvas::dragMoveEvent(QDragMoveEvent* event)
{
    if (!DragOver) {
        event->ignore();
        return;
    }
    event->setAccepted(!answerDrag(event).refuse);
}

EditorCanvas::DragAnswer EditorCanvas::answerDrag(QDragMoveEvent* event)
{
    const QPoint p = event->position().toPoint();
    const DragAnswer answer = DragOver(p.x(), p.y(), event->mimeData());
    if (answer.copyCursor && (event->possibleActions() & Qt::CopyAction))
        event->setDropAction(Qt::CopyAction);
    else
        event->setDropAction(event->proposedAction());
    return answer;
}

void EditorCanvas::dragLeaveEvent(QDragLeaveEvent*)
{
    if (DragExit)
        DragExit();
}

void EditorCanvas::dropEvent(QDropEvent* event)
{
    if (!DropObject) {
        event->ignore();
        return;
    }
    const QPoint p = event->position().toPoint();
    if (DropObject(p.x(), p.y(), event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
// ---- end drag and drop ----
