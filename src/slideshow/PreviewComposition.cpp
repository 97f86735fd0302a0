#include "slideshow/PreviewComposition.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace PreviewComposition {

namespace {
const QColor kGround(234, 234, 234);
const QColor kText(34, 34, 34);

QFont textFont(int pixels)
{
    QFont font;
    font.setPixelSize(pixels);
    return font;
}
} // namespace

QRect fitted(QSize buffer, QSize image)
{
    const int bw = buffer.width() - kMargin;
    const int bh = buffer.height() - kMargin;
    if (bw <= 0 || bh <= 0 || image.isEmpty())
        return QRect();
    const int fw = int(std::trunc(ModuleImage::getAspectRatioWidth(image.width(), image.height(), bw, bh)));
    const int fh = int(std::trunc(ModuleImage::getAspectRatioHeight(image.width(), image.height(), bw, bh)));
    if (fw <= 0 || fh <= 0)
        return QRect();
    const int x = int(std::trunc((buffer.width() - fw) / 2.0));
    const int y = int(std::trunc((buffer.height() - fh) / 2.0));
    return QRect(x, y, fw, fh);
}

int decodeDenominator(QSize upright, QSize target)
{
    if (upright.isEmpty() || target.isEmpty())
        return 1;
    for (int d : {8, 4, 2}) {
        // libjpeg-turbo rounds each reduced side up.
        const int w = (upright.width() + d - 1) / d;
        const int h = (upright.height() + d - 1) / d;
        if (w >= target.width() && h >= target.height())
            return d;
    }
    return 1;
}

int nameBaseline(int height)
{
    return height - 111;
}

int positionBaseline(int height)
{
    return height - 75;
}

QString positionText(qint64 index, qint64 count)
{
    return QStringLiteral("%1 of %2").arg(index + 1).arg(count);
}

void drawGround(QImage& buffer)
{
    buffer.fill(kGround);
}

void draw(QImage& buffer, const QImage& picture, QSize imageSize, const QString& name, qint64 index, qint64 count)
{
    drawGround(buffer);
    const QRect box = fitted(buffer.size(), imageSize);
    if (box.isEmpty())
        return;
    QPainter g(&buffer);
    g.setPen(kText);
    const QFont nameFont = textFont(32);
    g.setFont(nameFont);
    const double nameWidth = QFontMetricsF(nameFont).horizontalAdvance(name);
    g.drawText(int(std::trunc((buffer.width() - nameWidth) / 2.0)), nameBaseline(buffer.height()), name);

    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(box, picture);

    const QString position = positionText(index, count);
    const QFont positionFont = textFont(20);
    g.setFont(positionFont);
    const double positionWidth = QFontMetricsF(positionFont).horizontalAdvance(position);
    g.drawText(int(std::trunc(box.x() + box.width() - positionWidth)), positionBaseline(buffer.height()), position);
}

} // namespace PreviewComposition
