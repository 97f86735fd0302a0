#include "mainwindow/HeaderCanvas.h"

#include "widgets/PictureResources.h"

#include <QPainter>

namespace {

const QColor kHeaderFill(0x33, 0x33, 0x33);

} // namespace

HeaderCanvas::HeaderCanvas(QWidget* parent)
    : QWidget(parent)
{
    // The paint covers the whole area, so nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRect HeaderCanvas::logoFrame() const
{
    const QImage logo = PictureResources::picture(QStringLiteral("vqlogo"));
    if (logo.isNull())
        return {};
    return QRect(width() - logo.width() - 10, 12, logo.width(), logo.height());
}

void HeaderCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    g.fillRect(rect(), kHeaderFill);
    // The double-resolution logo drawn into the single one's frame stays
    // sharp on high-density screens.
    const QImage sharp = PictureResources::picture(QStringLiteral("vqlogox2"));
    const QRect frame = logoFrame();
    if (sharp.isNull() || frame.isEmpty())
        return;
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(frame, sharp);
}
