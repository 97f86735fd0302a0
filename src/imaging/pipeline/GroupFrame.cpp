#include "imaging/pipeline/GroupFrame.h"

#include "app/Answers.h"
#include "app/Exceptions.h"
#include "imaging/pipeline/PictureForms.h"
#include "imaging/pipeline/PicturePrimitives.h"

#include <QFileInfo>
#include <QPainter>
#include <new>

namespace {
void tilePattern(QImage& picture, const QString& patternPath)
{
    if (patternPath.isEmpty())
        return;
    const QFileInfo info(patternPath);
    if (!info.exists() || info.isDir())
        return;
    const QImage pattern(info.absoluteFilePath());
    if (pattern.isNull() || pattern.width() < 1 || pattern.height() < 1)
        return;
    QPainter painter(&picture);
    for (int x = 0; x <= picture.width(); x += pattern.width())
        for (int y = 0; y <= picture.height(); y += pattern.height())
            ModuleImage::DrawPictureBetter(&painter, pattern, x, y, 0, 0, 0, 0, 0, 0, false);
}

// The opacity of a rounded rectangle covering width x height: 255 inside,
// 0 in the cut corners.
QImage roundedRectangleOpacity(int width, int height, int arc)
{
    QImage shape(width, height, QImage::Format_Alpha8);
    if (shape.isNull())
        throw std::bad_alloc();
    shape.fill(0);
    QPainter painter(&shape);
    painter.setRenderHint(QPainter::Antialiasing, arc > 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(QRectF(0, 0, width, height), arc / 2.0, arc / 2.0, Qt::AbsoluteSize);
    return shape;
}
// Replaces the masked picture's mask whole: whatever it held before is gone.
void applyOpacity(QImage& picture, const QImage& opacity)
{
    PictureForms::ensureMask(picture);
    for (int y = 0; y < picture.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const uchar* alpha = opacity.constScanLine(y);
        for (int x = 0; x < picture.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) | (QRgb(alpha[x]) << 24);
    }
}
} // namespace

QImage ModuleImage::generateBackgroundImage(int width, int height, const GroupFrameStyle* style)
{
    if (width < 1 || height < 1 || !style)
        return {};
    QImage picture;
    try {
        picture = PictureForms::newAlphaPicture(width, height);
    } catch (const std::bad_alloc&) {
        MessageSink::show(QStringLiteral("We've reached memory limits creating this image"));
        return {};
    } catch (const OutOfBoundsException&) {
        MessageSink::show(QStringLiteral("We've reached size limits creating this image"));
        return {};
    }
    const QColor border = style->borderColor;
    picture.fill(style->marginTransparency ? QColor(Qt::transparent) : QColor(border.red(), border.green(), border.blue()));
    tilePattern(picture, style->patternPicturePath);
    return picture;
}

QImage ModuleImage::generateRoundedCorners(QImage& picture, const GroupFrameStyle* style)
{
    if (!style)
        throw NilObjectException(QStringLiteral("No group style for the rounded corners"));
    if (style->roundedCorner <= 0)
        return picture;
    if (picture.isNull())
        throw NilObjectException(QStringLiteral("No picture for the rounded corners"));
    const int arc = int(style->roundedCorner);
    const QImage opacity = roundedRectangleOpacity(picture.width(), picture.height(), arc);
    if (PictureForms::isAlphaPicture(picture)) {
        // The caller's alpha picture stays as it was; the cut is a new one.
        QImage masked = swapTransparency(picture);
        applyOpacity(masked, opacity);
        return masked;
    }
    applyOpacity(picture, opacity);
    return picture;
}
