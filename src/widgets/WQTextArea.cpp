#include "widgets/WQTextArea.h"

#include "widgets/WidgetEnvironment.h"

#include <QEvent>

WQTextArea::WQTextArea(QWidget* parent)
    : QTextEdit(parent)
{
}

QColor WQTextArea::BackgroundColor() const
{
    return palette().color(QPalette::Base);
}

void WQTextArea::setBackgroundColor(const QColor& color)
{
    QPalette changed = palette();
    changed.setColor(QPalette::Base, color);
    setPalette(changed);
}

bool WQTextArea::event(QEvent* event)
{
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::Polish)
        setBackgroundColor(widgetTheme().dayModeBackgroundLight);
    return handled;
}
