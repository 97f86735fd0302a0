#include "BenchPhotos.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

QString BenchPhotos::writeLinedPhoto(const QString& folder, int index)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 140) % 360, 160, 80));
    painter.fillRect(image.rect(), gradient);
    // Detail, so that the decoder has real work.
    painter.setPen(QColor(255, 255, 255, 90));
    for (int x = 0; x < 6000; x += 37)
        painter.drawLine(x, 0, 6000 - x, 4000);
    painter.end();
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index);
    image.save(path, "JPEG", 90);
    return path;
}
