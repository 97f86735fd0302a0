#include "gallery/ui/GalleryLinkLabel.h"

#include "widgets/WidgetEnvironment.h"

#include <QMouseEvent>

GalleryLinkLabel::GalleryLinkLabel(QWidget* parent) : ZSLabelStandardSmall(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void GalleryLinkLabel::enterEvent(QEnterEvent* event)
{
    setTextColor(widgetTheme().vqbrandcolor);
    ZSLabelStandardSmall::enterEvent(event);
}

void GalleryLinkLabel::leaveEvent(QEvent* event)
{
    setTextColor(widgetTheme().dayModeTextColorLight);
    ZSLabelStandardSmall::leaveEvent(event);
}

void GalleryLinkLabel::mousePressEvent(QMouseEvent* event)
{
    // The press is taken, so that the release comes here.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void GalleryLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool act = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (act)
        emit MouseUp();
}
