#include "widgets/WQRectangle.h"

#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QPainter>

WQRectangle::WQRectangle(QWidget* parent)
    : QWidget(parent)
{
}

bool WQRectangle::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish) {
        FillColor = widgetTheme().dayModeBackgroundLight;
        update();
    }
    return handled;
}

void WQRectangle::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), FillColor);
    if (BorderWidth > 0) {
        const double half = BorderWidth / 2.0;
        g.setPen(QPen(BorderColor, BorderWidth));
        g.setBrush(Qt::NoBrush);
        g.drawRect(QRectF(half, half, width() - BorderWidth, height() - BorderWidth));
    }
}
