#include "mainwindow/AppIconCanvas.h"

#include "widgets/PictureResources.h"

#include <QPainter>

AppIconCanvas::AppIconCanvas(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void AppIconCanvas::paintEvent(QPaintEvent*)
{
    const QImage icon = PictureResources::picture(QStringLiteral("vq2appicon128"));
    if (icon.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The whole icon into the whole canvas, whatever part asked to be redrawn.
    painter.drawImage(rect(), icon, icon.rect());
}
