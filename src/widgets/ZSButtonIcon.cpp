#include "widgets/ZSButtonIcon.h"

#include "widgets/CentredPicture.h"
#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QPainter>

ZSButtonIcon::ZSButtonIcon(QWidget* parent)
    : ButtonStateMachine(parent)
{
}

void ZSButtonIcon::setBGColorForAll(const QColor& color)
{
    mBGColorForAll = color;
    update();
}

bool ZSButtonIcon::ignoresPointerCrossing() const
{
    // A disabled button, or one in a disabled parent, keeps its state.
    return !isEnabled() || (parentWidget() && !parentWidget()->isEnabled());
}

bool ZSButtonIcon::event(QEvent* event)
{
    const bool handled = ButtonStateMachine::event(event);
    if (event->type() == QEvent::Polish)
        setWidgetRetina(devicePixelRatioF());
    return handled;
}

void ZSButtonIcon::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    QColor fill = mBGColorForAll;
    const QImage* picture = nullptr;
    const QString current = state();
    if (isState(current, "up")) {
        fill = colorUp;
        picture = &iconPictureUp;
    } else if (isState(current, "down")) {
        fill = colorDown;
        picture = &iconPictureDown;
    } else if (isState(current, "hover")) {
        fill = colorHover;
        picture = &iconPictureHover;
    }
    g.fillRect(0, 0, width(), height(), fill);
    if (picture)
        drawCentredPicture(g, size(), *picture);
}
