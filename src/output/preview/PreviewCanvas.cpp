#include "output/preview/PreviewCanvas.h"

#include "app/PaintInBands.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    // The comparison is drawn whole at every paint; nothing below shows.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PreviewCanvas::paintEvent(QPaintEvent* event)
{
    if (!Paint)
        return;
    QPainter g(this);
    // Its pictures drawn whole would wait for Qt's shared pool.
    PaintInBands::paint(g, event->rect(), [&] { Paint(g); });
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    m_gesture = MouseDown && MouseDown(at.x(), at.y());
    if (!m_gesture)
        event->ignore();
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (m_gesture) {
        if (MouseDrag)
            MouseDrag(at.x(), at.y());
    } else if (MouseMove) {
        MouseMove(at.x(), at.y());
    }
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_gesture)
        return;
    m_gesture = false;
    const QPoint at = event->position().toPoint();
    if (MouseUp)
        MouseUp(at.x(), at.y());
}
