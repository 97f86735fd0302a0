// Rendering a text box: line breaking by line ends and word wrap, alignment,
// line spacing, and the height that follows the text.
#include "model/TextPicture.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>

namespace {
constexpr qint64 kSmallestSide = 80;
constexpr qint64 kLargestSide = 32000;
constexpr double kWrapDivisor = 1.05;
constexpr int kMeasuringSlack = 50;
constexpr double kHeightFactor = 1.1;
constexpr int kResizeThreshold = 80;
const QString kTabAsSpaces = QString(9, QLatin1Char(' '));

int pictureSide(qint64 value)
{
    return int(std::clamp(value, kSmallestSide, kLargestSide));
}

int cut(double value)
{
    return static_cast<int>(std::trunc(value));
}

QFont boxFont(const TextPicture& box)
{
    QFont font(box.fontName);
    // One point of the box measures one pixel of its picture.
    font.setPixelSize(int(std::clamp<qint64>(box.fontSize, 1, kLargestSide)));
    font.setBold(box.isBold);
    font.setItalic(box.isItalic);
    font.setUnderline(box.isUnderlined);
    return font;
}

// Where a line starts by the box's justification; nothing for a
// justification the box does not know (the line is not drawn).
std::optional<int> lineStart(const QString& justification, int pictureWidth, double lineWidth)
{
    if (justification.compare(QLatin1String("Center"), Qt::CaseInsensitive) == 0)
        return cut((pictureWidth - lineWidth) / 2);
    if (justification.compare(QLatin1String("Right"), Qt::CaseInsensitive) == 0)
        return cut(pictureWidth - lineWidth);
    if (justification.compare(QLatin1String("Left"), Qt::CaseInsensitive) == 0)
        return 0;
    return std::nullopt;
}

using LineDrawer = std::function<void(const QString& line, int x, int baseline)>;

// Lays the text out for a picture pictureWidth wide, handing every line to
// draw; returns the text depth (the last baseline).
int layOut(TextPicture& box, int pictureWidth, const LineDrawer& draw)
{
    const QFont font = boxFont(box);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    QStringList lines = box.textString.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int y = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            y = cut(y + metrics.ascent() * box.linespacing);
            continue;
        }
        lines[i].replace(QLatin1Char('\t'), kTabAsSpaces);
        const qint64 fit = box.GetMaxCharsForWidth(lines[i]);
        if (fit > 0 && fit < lines[i].size()) {
            lines.insert(i + 1, lines[i].mid(fit));
            lines[i].truncate(fit);
        }
        const QString& line = lines[i];
        const double lineWidth = exact.horizontalAdvance(line);
        const int lineHeight =
            metrics.boundingRect(QRect(0, 0, pictureWidth + kMeasuringSlack, kLargestSide), Qt::TextWordWrap, line)
                .height();
        const double next = y + lineHeight * box.linespacing;
        const int baseline = cut(next);
        if (const auto x = lineStart(box.justification, pictureWidth, lineWidth))
            draw(line, *x, baseline);
        y = baseline;
    }
    return y;
}

// The height the text asks for, when it differs enough from the picture's.
std::optional<qint64> followedHeight(int pictureHeight, int depth)
{
    if (depth <= kResizeThreshold)
        return std::nullopt;
    if ((pictureHeight < depth && depth < kLargestSide) || pictureHeight > depth * kHeightFactor)
        return static_cast<qint64>(std::trunc(depth * kHeightFactor));
    return std::nullopt;
}

void applyStyle(QPainter& painter, const TextPicture& box, const QColor& colour)
{
    painter.setFont(boxFont(box));
    painter.setPen(colour);
}
} // namespace

QImage TextPicture::DrawTextPicture()
{
    // A second pass at the new height always settles; the bound only guards.
    for (int pass = 0;; ++pass) {
        const int w = pictureSide(width);
        const int h = pictureSide(height);
        QImage picture(w, h, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        applyStyle(painter, *this, textcol.toQColor());
        const int depth = layOut(*this, w, [&](const QString& line, int x, int baseline) {
            painter.drawText(QPointF(x, baseline), line);
        });
        painter.end();
        const std::optional<qint64> newHeight = followedHeight(h, depth);
        if (!newHeight || pass > 0)
            return picture;
        height = *newHeight;
    }
}

QImage TextPicture::DrawTextPictureWithMask()
{
    for (int pass = 0;; ++pass) {
        const int w = pictureSide(width);
        const int h = pictureSide(height);
        QImage picture(w, h, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // White mask pixels are transparent, black ones opaque.
        QImage mask(w, h, QImage::Format_RGB32);
        mask.fill(Qt::white);
        QPainter painter(&picture);
        QPainter maskPainter(&mask);
        applyStyle(painter, *this, textcol.toQColor());
        applyStyle(maskPainter, *this, Qt::black);
        const int depth = layOut(*this, w, [&](const QString& line, int x, int baseline) {
            maskPainter.drawText(QPointF(x, baseline), line);
            painter.drawText(QPointF(x, baseline), line);
        });
        painter.end();
        maskPainter.end();
        const std::optional<qint64> newHeight = followedHeight(h, depth);
        if (newHeight && pass == 0) {
            height = *newHeight;
            continue;
        }
        QImage result(w, h, QImage::Format_ARGB32);
        for (int row = 0; row < h; ++row) {
            const QRgb* colours = reinterpret_cast<const QRgb*>(picture.constScanLine(row));
            const QRgb* coverage = reinterpret_cast<const QRgb*>(mask.constScanLine(row));
            QRgb* out = reinterpret_cast<QRgb*>(result.scanLine(row));
            for (int col = 0; col < w; ++col)
                out[col] = qRgba(qRed(colours[col]), qGreen(colours[col]), qBlue(colours[col]),
                                 255 - qGray(coverage[col]));
        }
        return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
}

qint64 TextPicture::GetMaxCharsForWidth(const QString& s) const
{
    if (s.isEmpty())
        return -1;
    const QFontMetricsF metrics(boxFont(*this));
    const double limit = double(width) / kWrapDivisor;
    qint64 lastSpace = 0;
    for (qint64 n = 1;; ++n) {
        if (n > s.size())
            return n;
        if (s.at(n - 1) == QLatin1Char(' '))
            lastSpace = n;
        if (metrics.horizontalAdvance(s.left(n)) > limit)
            return lastSpace != 0 ? lastSpace : n - 1;
    }
}
