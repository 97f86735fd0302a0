#include "slideshow/EventCanvas.h"

#include <QMouseEvent>
#include <QPainter>

EventCanvas::EventCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void EventCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    if (Paint)
        Paint(g);
}

void EventCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (MouseDown && MouseDown(at.x(), at.y()))
        event->accept();
    else
        event->ignore();
}

void EventCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (MouseUp)
        MouseUp(at.x(), at.y());
}

void EventCanvas::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with a button held are drags, which no canvas here follows.
    if (event->buttons() != Qt::NoButton)
        return;
    const QPoint at = event->position().toPoint();
    if (MouseMove)
        MouseMove(at.x(), at.y());
}
