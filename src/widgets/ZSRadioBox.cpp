#include "widgets/ZSRadioBox.h"

#include "widgets/WidgetEnvironment.h"

#include <QMouseEvent>
#include <QPainter>

ZSRadioBox::ZSRadioBox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void ZSRadioBox::setState(bool state)
{
    mstate = state;
    repaint();
}

void ZSRadioBox::setCaption(const QString& caption)
{
    mcaption = caption;
    repaint();
}

void ZSRadioBox::setTextColor(const QColor& color)
{
    mtextColor = color;
    repaint();
}

void ZSRadioBox::setBgcolor(const QColor& color)
{
    mbgcolor = color;
    repaint();
}

void ZSRadioBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void ZSRadioBox::mouseReleaseEvent(QMouseEvent* event)
{
    // Where the pointer is let go does not matter.
    event->accept();
    if (standalone) {
        setState(!mstate);
        emit valuedChanged();
        return;
    }
    if (mstate)
        return;
    setState(true);
    emit valuedChanged();
}

void ZSRadioBox::paintEvent(QPaintEvent*)
{
    const WidgetTheme& theme = widgetTheme();
    const int h = height();
    const double top = (h - 16) / 2.0;
    const int c = static_cast<int>(top);
    QPainter g(this);
    g.fillRect(0, 0, width(), h, OverrideBGColor ? mbgcolor : theme.dayModeBackgroundLight);
    g.setRenderHint(QPainter::Antialiasing);
    if (!mstate) {
        g.setPen(QPen(mtextColor, 1));
        g.setBrush(Qt::NoBrush);
        g.drawEllipse(QRectF(0.5, c + 0.5, 15, 15));
    } else {
        g.setPen(Qt::NoPen);
        g.setBrush(theme.vqbrandcolor);
        g.drawEllipse(QRectF(0, c, 16, 16));
        g.setBrush(theme.dayModeBackgroundRegular);
        g.drawEllipse(QRectF(5, static_cast<int>(top + 5), 6, 6));
    }
    g.setFont(themeFont(theme.FontSizeSmall));
    g.setPen(mtextColor);
    g.drawText(QPointF(26, static_cast<int>(top + 16 - 4)), mcaption);
}
