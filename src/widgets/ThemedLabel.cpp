#include "widgets/ThemedLabel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

ThemedLabel::ThemedLabel(QWidget* parent)
    : QLabel(parent)
{
}

void ThemedLabel::setTextFont(const QString& name)
{
    QFont changed = font();
    changed.setFamily(name);
    setFont(changed);
}

void ThemedLabel::setTextSize(int size)
{
    QFont changed = font();
    changed.setPixelSize(size > 0 ? size : 1);
    setFont(changed);
}

void ThemedLabel::setBold(bool bold)
{
    QFont changed = font();
    changed.setBold(bold);
    setFont(changed);
}

void ThemedLabel::setUnderline(bool underline)
{
    QFont changed = font();
    changed.setUnderline(underline);
    setFont(changed);
}

QColor ThemedLabel::TextColor() const
{
    return palette().color(QPalette::WindowText);
}

void ThemedLabel::setTextColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::WindowText, color);
    setPalette(changed);
}

void ThemedLabel::setTransparent(bool transparent)
{
    setAutoFillBackground(!transparent);
}

bool ThemedLabel::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::Polish) {
        applyStyle();
        emit Open();
    }
    return handled;
}

void ThemedLabel::setElideRoom(int room)
{
    m_elideRoom = room > 0 ? room : 0;
    update();
}

void ThemedLabel::paintEvent(QPaintEvent* event)
{
    const QFontMetrics metrics(font());
    if (m_elideRoom <= 0 || wordWrap() || textFormat() == Qt::RichText
        || metrics.horizontalAdvance(text()) <= m_elideRoom) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    QRect room = contentsRect();
    room.setWidth(qMin(room.width(), m_elideRoom));
    painter.drawText(room, static_cast<int>(alignment()) | Qt::TextSingleLine,
                     metrics.elidedText(text(), Qt::ElideRight, room.width()));
}
