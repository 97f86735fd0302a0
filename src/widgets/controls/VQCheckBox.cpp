#include "widgets/controls/VQCheckBox.h"

#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

VQCheckBox::VQCheckBox(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void VQCheckBox::setBgcolor(const QColor& colour)
{
    mbgcolor = colour;
    repaint();
}

void VQCheckBox::setCaption(const QString& caption)
{
    mcaption = caption;
    repaint();
}

void VQCheckBox::setState(bool state)
{
    mstate = state;
    repaint();
}

void VQCheckBox::setTextColor(const QColor& colour)
{
    mtextColor = colour;
    repaint();
}

void VQCheckBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // Claiming the press brings the release here, wherever it happens.
    event->accept();
}

void VQCheckBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    setState(!state());
    emit valuedChanged();
}

void VQCheckBox::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    const int W = width();
    const int H = height();
    g.fillRect(0, 0, W, H, OverrideBGColor ? mbgcolor : widgetTheme().dayModeBackgroundLight);
    const QImage tick = PictureResources::picture(QStringLiteral("checkboxtick"));
    const QImage box = mstate ? tick : PictureResources::picture(QStringLiteral("checkboxblank"));
    // Integer division cuts toward zero, also for a control shorter than the box.
    if (!box.isNull())
        g.drawImage(0, (H - box.height()) / 2, box);
    if (mcaption.isEmpty())
        return;
    g.setFont(themeFont(widgetTheme().FontSizeSmall));
    g.setPen(mtextColor);
    const QFontMetrics metrics(g.font());
    // The baseline sits one point below the height of the caption wrapped at
    // the control's width plus 10; the caption itself is drawn on one line.
    const QRect wrapped = metrics.boundingRect(QRect(0, 0, W + 10, 1 << 20), Qt::TextWordWrap, mcaption);
    g.drawText(tick.width() + 5, wrapped.height() + 1, mcaption);
}
