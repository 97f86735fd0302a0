#include "widgets/ThemedLabel.h"

#include <QEvent>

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
