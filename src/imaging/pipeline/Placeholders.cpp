#include "imaging/pipeline/Placeholders.h"

#include "app/MissingFileArt.h"

#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QFont>
#include <QHash>
#include <QFontMetrics>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kLargeSide = 1280;
constexpr int kSmallSide = 320;
constexpr int kCaptionGap = 60;
constexpr int kCaptionPixelSize = 36;

QMutex placeholderMutex;
// The placeholders drawn so far, large and small, by the cause they name.
QHash<int, QImage> cachedPlaceholders;

int placeholderKey(bool small, PhotoFault fault)
{
    return int(fault) * 2 + (small ? 1 : 0);
}

// The large placeholder of the cause; the small one is made from it only
// when asked for (an editor that asks for the large one, to learn that a
// file gives no picture, does not wait for its scaling).
QImage buildLargePlaceholder(PhotoFault fault)
{
    QImage large = PictureForms::newAlphaPicture(kLargeSide, kLargeSide);
    {
        QPainter p(&large);
        p.fillRect(0, 0, kLargeSide, kLargeSide, Qt::white);
        const QImage icon = Placeholders::fileMissingIcon();
        const int iconX = int((kLargeSide - icon.width()) / 2.0);
        const int iconY = int((kLargeSide - icon.height()) / 2.0);
        ModuleImage::DrawPictureBetter(&p, icon, iconX, iconY, 0, 0, 0, 0, 0, 0, false);
        QFont font = p.font();
        font.setPixelSize(kCaptionPixelSize);
        font.setBold(false);
        p.setFont(font);
        p.setPen(Placeholders::captionColor());
        const QString caption = PhotoFaults::pictureText(fault);
        const int textWidth = QFontMetrics(font).horizontalAdvance(caption);
        p.drawText(int((kLargeSide - textWidth) / 2.0), iconY + icon.height() + kCaptionGap, caption);
    }
    return large;
}
} // namespace

QImage Placeholders::fileMissingIcon()
{
    return MissingFileArt::icon();
}

QColor Placeholders::captionColor()
{
    // The light scheme's text colour once the application is open.
    return QColor(66, 66, 66);
}

QImage ModuleImage::generateLayerMissingPicture(const QString& kind, PhotoFault fault)
{
    const bool small = kind.compare(QLatin1String("small"), Qt::CaseInsensitive) == 0;
    if (fault == PhotoFault::None)
        fault = PhotoFault::Missing;
    // One thread draws the placeholders; the others wait for the finished ones.
    QMutexLocker lock(&placeholderMutex);
    const int key = placeholderKey(small, fault);
    if (const auto found = cachedPlaceholders.constFind(key); found != cachedPlaceholders.constEnd())
        return *found;
    const int largeKey = placeholderKey(false, fault);
    QImage large = cachedPlaceholders.value(largeKey);
    if (large.isNull()) {
        large = buildLargePlaceholder(fault);
        cachedPlaceholders.insert(largeKey, large);
    }
    if (!small)
        return large;
    const QImage scaled = ModuleImage::scaleDown(kSmallSide, large, false);
    cachedPlaceholders.insert(key, scaled);
    return scaled;
}

QImage ModuleImage::DrawColorPicture(int width, int height, const QColor& color)
{
    QImage picture = PictureForms::newAlphaPicture(width == 0 ? 100 : width, height == 0 ? 100 : height);
    picture.fill(color);
    return picture;
}
