#include "output/prefs/PaneCanvas.h"

#include <QMouseEvent>
#include <QPainter>

PaneCanvas::PaneCanvas(QWidget* parent) : QWidget(parent) {}

void PaneCanvas::paintEvent(QPaintEvent*)
{
    if (!Paint)
        return;
    QPainter g(this);
    Paint(g);
}

void PaneCanvas::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit MouseDown();
}

void PaneCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit MouseUp();
}

PaneRectangle::PaneRectangle(QWidget* parent) : QWidget(parent) {}

void PaneRectangle::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), FillColor);
}
