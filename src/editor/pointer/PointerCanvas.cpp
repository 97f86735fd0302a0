#include "editor/pointer/PointerCanvas.h"

#include "editor/pointer/CanvasPaint.h"

#include <QGuiApplication>
#include <QMouseEvent>

namespace {

bool commandOrControlNow()
{
    const Qt::KeyboardModifiers now = QGuiApplication::queryKeyboardModifiers();
    return now.testFlag(Qt::ControlModifier) || now.testFlag(Qt::MetaModifier);
}

} // namespace

PointerCanvas::PointerCanvas(PointerHost& host, QWidget* parent) : QWidget(parent), mhost(host), mpointer(host)
{
    setMouseTracking(true);
}

void PointerCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const bool context = event->button() == Qt::RightButton;
    mclaimed = mpointer.CanvasPreview_MouseDown(p.x(), p.y(), context,
                                                event->modifiers().testFlag(Qt::ShiftModifier), commandOrControlNow());
    event->accept();
}

void PointerCanvas::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (!mclaimed) {
        mpointer.CanvasPreview_MouseMove(p.x(), p.y());
        return;
    }
    mpointer.CanvasPreview_MouseDrag(p.x(), p.y(), event->modifiers().testFlag(Qt::ShiftModifier));
}

void PointerCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (!mclaimed)
        return;
    mclaimed = false;
    const QPoint p = event->position().toPoint();
    mpointer.CanvasPreview_MouseUp(p.x(), p.y(), commandOrControlNow());
}

void PointerCanvas::leaveEvent(QEvent*)
{
    mpointer.CanvasPreview_MouseExit();
}

void PointerCanvas::paintEvent(QPaintEvent*)
{
    CanvasPaint::Layers layers;
    if (!isEnabled() || !mhost.paintLayers(layers))
        return;
    QPainter g(this);
    if (const auto placed = CanvasPaint::paint(g, size(), layers, mhost.retina()))
        mhost.setSpreadPlacement(placed->left, placed->top);
}
