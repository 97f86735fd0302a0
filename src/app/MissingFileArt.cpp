#include "app/MissingFileArt.h"

#include <QPainter>
#include <QPainterPath>

namespace {
QImage drawIcon()
{
    QImage icon(200, 240, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(150, 150, 150);
    QPainterPath sheet;
    sheet.moveTo(30, 10);
    sheet.lineTo(130, 10);
    sheet.lineTo(170, 50);
    sheet.lineTo(170, 230);
    sheet.lineTo(30, 230);
    sheet.closeSubpath();
    p.setPen(QPen(ink, 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({QPointF(130, 10), QPointF(130, 50), QPointF(170, 50)}));
    p.setPen(QPen(QColor(200, 60, 60), 12, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(65, 95), QPointF(135, 175));
    p.drawLine(QPointF(135, 95), QPointF(65, 175));
    return icon;
}
} // namespace

QImage MissingFileArt::icon()
{
    // A function-local static is made once even when threads ask at once.
    static const QImage drawn = drawIcon();
    return drawn;
}
