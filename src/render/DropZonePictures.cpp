#include "render/DropZonePictures.h"

#include "render/MarkDrawing.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>

namespace {

QImage canvas(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

QColor markColour(bool hover)
{
    QColor colour = hover ? MarkDrawing::brandColour() : QColor(0x80, 0x80, 0x80);
    colour.setAlpha(hover ? 230 : 170);
    return colour;
}

// A rounded card with a plus sign: images land on this free page.
QImage indicator()
{
    QImage picture = canvas(128, 128);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(MarkDrawing::brandColour(), 4, Qt::DashLine));
    g.setBrush(QColor(255, 255, 255, 160));
    g.drawRoundedRect(QRectF(4, 4, 120, 120), 14, 14);
    g.setPen(Qt::NoPen);
    g.setBrush(MarkDrawing::brandColour());
    g.drawRect(QRectF(58, 36, 12, 56));
    g.drawRect(QRectF(36, 58, 56, 12));
    return picture;
}

// Two pages side by side (a new split of the spread) or one wide page (a
// new spread), in grey, or in the accent colour when the pointer is over it.
QImage spineMark(bool split, bool hover)
{
    QImage picture = canvas(160, 100);
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    const QColor colour = markColour(hover);
    g.setPen(QPen(colour, 4));
    g.setBrush(QColor(255, 255, 255, hover ? 200 : 140));
    if (split) {
        g.drawRoundedRect(QRectF(8, 10, 68, 80), 8, 8);
        g.drawRoundedRect(QRectF(84, 10, 68, 80), 8, 8);
    } else {
        g.drawRoundedRect(QRectF(8, 10, 144, 80), 8, 8);
        g.setPen(Qt::NoPen);
        g.setBrush(colour);
        g.drawRect(QRectF(74, 30, 12, 40));
        g.drawRect(QRectF(60, 44, 40, 12));
    }
    return picture;
}

QImage draw(const QString& name)
{
    if (name == QLatin1String("dropzoneindicator"))
        return indicator();
    if (name == QLatin1String("dropzonenewsplit"))
        return spineMark(true, false);
    if (name == QLatin1String("dropzonenewsplithover"))
        return spineMark(true, true);
    if (name == QLatin1String("dropzonenewspread"))
        return spineMark(false, false);
    if (name == QLatin1String("dropzonenewspreadhover"))
        return spineMark(false, true);
    return QImage();
}

} // namespace

QImage DropZonePictures::named(const QString& name)
{
    static QMutex mutex;
    static QHash<QString, QImage> kept;
    QMutexLocker lock(&mutex);
    auto found = kept.constFind(name);
    if (found != kept.constEnd())
        return *found;
    const QImage picture = draw(name);
    kept.insert(name, picture);
    return picture;
}
