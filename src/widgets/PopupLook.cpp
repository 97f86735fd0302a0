#include "widgets/PopupLook.h"

#include "widgets/WidgetEnvironment.h"

#include <QCursor>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

PopupLook::PopupLook(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void PopupLook::setCurrentText(const QString& text)
{
    mCurrentText = text;
    repaint();
}

void PopupLook::fireChange()
{
    emit Change(mCurrentText);
}

bool PopupLook::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::Polish) {
        controlColor = widgetTheme().dayModeTextColor;
        update();
        emit Open();
    }
    return handled;
}

void PopupLook::enterEvent(QEnterEvent*)
{
    controlColor = widgetTheme().dayModeTextColorLight;
    update();
}

void PopupLook::leaveEvent(QEvent*)
{
    controlColor = widgetTheme().dayModeTextColor;
    update();
}

void PopupLook::followPointer()
{
    const bool over = rect().contains(mapFromGlobal(QCursor::pos()));
    controlColor = over ? widgetTheme().dayModeTextColorLight : widgetTheme().dayModeTextColor;
    update();
}

void PopupLook::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter g(this);
    const QFont font = themeFont(widgetTheme().FontSizeRegular);
    g.setFont(font);
    g.setPen(controlColor);
    const QString shown = QFontMetrics(font).elidedText(mCurrentText, Qt::ElideRight, w - 33);
    g.drawText(QPointF(8, h - 7), shown);

    const int s = 6;
    const double x0 = w - 3 * s;
    const double y0 = (h - 6) / 2.0;
    const QPolygon triangle({QPoint(static_cast<int>(x0), static_cast<int>(y0)),
                             QPoint(static_cast<int>(x0 + s), static_cast<int>(y0 + s)),
                             QPoint(static_cast<int>(x0 + 2 * s), static_cast<int>(y0))});
    g.setPen(Qt::NoPen);
    g.setBrush(controlColor);
    g.drawPolygon(triangle);

    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(controlColor, 1));
    g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5, Qt::AbsoluteSize);
}
