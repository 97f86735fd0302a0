#include "widgets/WQPopupFace.h"

#include "widgets/PictureResources.h"
#include "widgets/WidgetEnvironment.h"

#include <QFontMetrics>

void drawWQPopup(const QString& text, QPainter& g, const QSize& area)
{
    const int w = area.width();
    const int h = area.height();
    g.save();
    g.fillRect(0, 0, w, h, widgetTheme().dayModeBackgroundRegular);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0xEA, 0xEA, 0xEA));
    g.drawRoundedRect(QRectF(0, 0, w, h), 2.5, 2.5, Qt::AbsoluteSize);

    // The text size is whatever the surface has; only the face changes.
    QFont font = g.font();
    font.setFamily(widgetTheme().FontStyle);
    g.setFont(font);
    g.setPen(QColor(0x66, 0x66, 0x66));
    g.drawText(QPointF(8, h - 8), QFontMetrics(font).elidedText(text, Qt::ElideRight, w - 33));

    const bool doubleDensity = widgetDensity() == 2;
    const QImage arrow = PictureResources::picture(
        doubleDensity ? QStringLiteral("dropdownlightx2") : QStringLiteral("dropdownlight"));
    if (arrow.isNull()) {
        g.restore();
        return;
    }
    const int x = w - 17;
    const int y = static_cast<int>((h - 6) / 2.0);
    if (doubleDensity)
        g.drawImage(QRect(x, y, arrow.width() / 2, arrow.height() / 2), arrow);
    else
        g.drawImage(QRect(x, y, arrow.width(), arrow.height()), arrow);

    g.setBrush(Qt::NoBrush);
    g.setPen(QPen(QColor(0x66, 0x66, 0x66), 1));
    g.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 2.5, 2.5, Qt::AbsoluteSize);
    g.restore();
}
