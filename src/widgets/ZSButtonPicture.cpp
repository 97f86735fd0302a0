#include "widgets/ZSButtonPicture.h"

#include "widgets/CentredPicture.h"
#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QEvent>
#include <QPainter>

ZSButtonPicture::ZSButtonPicture(QWidget* parent)
    : ButtonStateMachine(parent)
{
}

ZSButtonPicture* ZSButtonPicture::withOnePicture(QWidget* parent, const QString& picture, const QRect& geometry,
                                                 const QColor& background)
{
    auto* button = new ZSButtonPicture(parent);
    const QImage face = PictureResources::picture(picture);
    button->pictureUp = face;
    button->pictureHover = face;
    button->pictureDown = face;
    button->setGeometry(geometry);
    button->setBGColorForStupidWindoze(background);
    button->setState(QStringLiteral("up"));
    return button;
}

void ZSButtonPicture::setBGColorForStupidWindoze(const QColor& color)
{
    mBGColorForStupidWindoze = color;
    update();
}

bool ZSButtonPicture::event(QEvent* event)
{
    const bool handled = ButtonStateMachine::event(event);
    if (event->type() == QEvent::Polish)
        setWidgetRetina(devicePixelRatioF());
    return handled;
}

void ZSButtonPicture::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(0, 0, width(), height(), mBGColorForStupidWindoze);
    const QString current = state();
    const QImage* picture = nullptr;
    if (isState(current, "up"))
        picture = &pictureUp;
    else if (isState(current, "hover"))
        picture = &pictureHover;
    else if (isState(current, "down"))
        picture = &pictureDown;
    // A button that cannot be pressed now (its request is out) shows faded.
    if (!isEnabled())
        g.setOpacity(0.4);
    if (picture)
        drawCentredPicture(g, size(), *picture);
}
