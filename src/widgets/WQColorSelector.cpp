#include "widgets/WQColorSelector.h"

#include "widgets/PictureResources.h"
#include "widgets/TransparencyCheckerboard.h"

#include <QMouseEvent>
#include <QPainter>

WQColorSelector::WQColorSelector(QWidget* parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus);
}

void WQColorSelector::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

void WQColorSelector::mouseReleaseEvent(QMouseEvent* event)
{
    // Wherever the press is let go.
    event->accept();
    emit Action();
}

void WQColorSelector::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter g(this);
    if (!p.isNull()) {
        g.drawImage(QRect(0, 0, p.width(), p.height()), p);
    } else if (trans) {
        const QImage board = drawTransIcon(w, h);
        if (!board.isNull())
            g.drawImage(QRect(0, 0, w, h), board);
    } else {
        g.save();
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(c);
        g.drawRoundedRect(QRectF(0, 0, w, h), 3.5, 3.5, Qt::AbsoluteSize);
        g.restore();
    }
    g.fillRect(static_cast<int>(w * 0.55), 0, static_cast<int>(w * 0.45), h, QColor(0xEA, 0xEA, 0xEA));
    const QImage picker = PictureResources::picture(QStringLiteral("colorpicker"));
    if (!picker.isNull())
        g.drawImage(QRect(0, 0, picker.width(), picker.height()), picker);
}
