#include "model/GroupFramePainting.h"

#include "app/MissingFileArt.h"
#include "app/PictureMemory.h"
#include "app/WholeNumbers.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace GroupFramePainting {

namespace {
constexpr int kLargestSide = 32767;
// The day-mode text colour of the program.
const QColor kPlaceholderText(66, 66, 66);
} // namespace

QString memoryLimitMessage()
{
    return QStringLiteral("We've reached memory limits creating this image");
}

QString sizeLimitMessage()
{
    return QStringLiteral("We've reached size limits creating this image");
}

QImage background(int width, int height, const QColor& fill, bool transparent,
                  const QString& patternPath, QString* failure)
{
    if (width <= 0 || height <= 0)
        return QImage();
    if (width > kLargestSide || height > kLargestSide) {
        if (failure)
            *failure = sizeLimitMessage();
        return QImage();
    }
    QColor colour = fill;
    colour.setAlpha(transparent ? 0 : 255);
    QImage picture = PictureMemory::newFilledPicture(width, height, QImage::Format_ARGB32_Premultiplied, colour);
    if (picture.isNull()) {
        if (failure)
            *failure = memoryLimitMessage();
        return QImage();
    }

    if (!patternPath.isEmpty()) {
        const QFileInfo info(patternPath);
        if (info.exists() && !info.isDir()) {
            QImageReader reader(patternPath);
            const QImage pattern = reader.read();
            if (!pattern.isNull()) {
                QPainter painter(&picture);
                for (int y = 0; y < height; y += pattern.height())
                    for (int x = 0; x < width; x += pattern.width())
                        painter.drawImage(x, y, pattern);
            }
        }
    }
    return picture;
}

void roundCorners(QImage& frame, double roundedCorner)
{
    if (roundedCorner <= 0 || frame.isNull())
        return;
    const int arc = truncatedInteger<int>(roundedCorner);
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Clear what lies outside the rounded rectangle; only the corners are
    // touched, so a large frame costs no more than a small one. The arcs'
    // width and height are the corner ellipse's diameters.
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, frame.width(), frame.height()));
    QPainterPath inside;
    inside.addRoundedRect(QRectF(0, 0, frame.width(), frame.height()), arc / 2.0, arc / 2.0);
    outside = outside.subtracted(inside);
    QPainter painter(&frame);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillPath(outside, Qt::black);
}

void insideStroke(QImage& frame, double strokeWidth, const QColor& color)
{
    if (strokeWidth <= 0 || frame.isNull())
        return;
    if (frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame = frame.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&frame);
    // Painting "atop" keeps every pixel's alpha, so corners cut away before
    // are not filled in again.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    const int w = frame.width();
    const int h = frame.height();
    for (int i = 1; i <= strokeWidth; ++i) {
        const int inset = i - 1;
        const int rw = w - 2 * inset;
        const int rh = h - 2 * inset;
        if (rw <= 0 || rh <= 0)
            break;
        painter.fillRect(inset, inset, rw, 1, color);
        painter.fillRect(inset, inset + rh - 1, rw, 1, color);
        painter.fillRect(inset, inset, 1, rh, color);
        painter.fillRect(inset + rw - 1, inset, 1, rh, color);
    }
}

QImage missingFileIcon()
{
    // The program's one sign, at the size a cell's crop holds well.
    static const QImage icon = MissingFileArt::icon().scaledToHeight(96, Qt::SmoothTransformation);
    return icon;
}

namespace {
QImage drawMissingFilePlaceholder(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return picture;
    picture.fill(QColor(255, 255, 255));
    const QImage icon = missingFileIcon();
    const int x0 = static_cast<int>(std::trunc((width - icon.width()) / 2.0));
    const int y0 = static_cast<int>(std::trunc((height - icon.height()) / 2.0));
    QPainter painter(&picture);
    painter.drawImage(x0, y0, icon);
    QFont font = painter.font();
    font.setPixelSize(36);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(kPlaceholderText);
    const QString text = QStringLiteral("File not found");
    const int textWidth = QFontMetrics(font).horizontalAdvance(text);
    const int x = static_cast<int>(std::trunc((width - textWidth) / 2.0));
    painter.drawText(x, y0 + icon.height() + 60, text);
    return picture;
}

// The placeholders drawn last, the latest first. Every photo missing at one
// size shows the same pixels, so it is drawn once for all of them instead of
// once a photo and a drawing: an album whose photos are all gone otherwise
// draws and lets go a picture of up to 1280 x 1280 for each photo of each
// spread the strip shows. A few sizes are kept, within a few megabytes; a
// picture handed out is shared, and one drawn into makes its own copy first.
class PlaceholderCache {
public:
    QImage take(QSize size)
    {
        QMutexLocker lock(&m_mutex);
        const auto found = std::find_if(m_kept.begin(), m_kept.end(),
                                        [size](const QImage& kept) { return kept.size() == size; });
        if (found == m_kept.end())
            return QImage();
        const QImage picture = *found;
        m_kept.erase(found);
        m_kept.prepend(picture);
        return picture;
    }

    void keep(const QImage& picture)
    {
        QMutexLocker lock(&m_mutex);
        if (picture.sizeInBytes() > kBytes)
            return;
        // Drawn meanwhile on another thread as well: the first one stays.
        if (std::any_of(m_kept.cbegin(), m_kept.cend(),
                        [&picture](const QImage& kept) { return kept.size() == picture.size(); }))
            return;
        m_kept.prepend(picture);
        qsizetype bytes = 0;
        for (qsizetype i = 0; i < m_kept.size(); ++i) {
            bytes += m_kept.at(i).sizeInBytes();
            if (i >= kPictures || bytes > kBytes) {
                m_kept.resize(i);
                break;
            }
        }
    }

private:
    static constexpr qsizetype kPictures = 8;
    static constexpr qsizetype kBytes = qsizetype(32) << 20;
    QMutex m_mutex;
    QList<QImage> m_kept;
};

PlaceholderCache& placeholders()
{
    static PlaceholderCache cache;
    return cache;
}
} // namespace

QImage missingFilePlaceholder(double cropWidth, double cropHeight)
{
    const int width = std::max(1, truncatedInteger<int>(cropWidth));
    const int height = std::max(1, truncatedInteger<int>(cropHeight));
    if (width > kLargestSide || height > kLargestSide)
        return QImage();
    if (QImage kept = placeholders().take(QSize(width, height)); !kept.isNull())
        return kept;
    QImage picture = drawMissingFilePlaceholder(width, height);
    if (!picture.isNull())
        placeholders().keep(picture);
    return picture;
}

} // namespace GroupFramePainting
