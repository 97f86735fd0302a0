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
constexpr qint64 kLargestSide = TextPicture::kLargestPictureSide;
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

// How many leading characters of s form its first line at the box's wrap
// limit: -1 for an empty s, its length plus one when it fits whole,
// otherwise the place after the last space at or before the first character
// that overflows, or the characters that fit when there is no such space.
//
// A prefix only grows as characters are added, so the first overflowing
// prefix is found by doubling and halving: a line of n characters costs
// about log n measurements of at most twice its length, and nothing beyond
// the line and that margin of the rest is ever measured or copied.
qint64 firstLineLength(const QFontMetricsF& metrics, double limit, QStringView s)
{
    if (s.isEmpty())
        return -1;
    const auto overflows = [&](qsizetype n) {
        return metrics.horizontalAdvance(s.left(n).toString()) > limit;
    };
    const qsizetype length = s.size();
    // The smallest n (1 … length) whose prefix overflows, if any.
    qsizetype fits = 0;
    qsizetype over = 1;
    while (!overflows(over)) {
        fits = over;
        if (over == length)
            return length + 1;
        over = std::min(length, over * 2);
    }
    while (over - fits > 1) {
        const qsizetype middle = fits + (over - fits) / 2;
        if (overflows(middle))
            over = middle;
        else
            fits = middle;
    }
    const qsizetype lastSpace = s.left(over).lastIndexOf(QLatin1Char(' '));
    return lastSpace >= 0 ? lastSpace + 1 : over - 1;
}

// Lays the text out for a picture pictureWidth wide, handing every line to
// draw; returns the text depth (the last baseline). A paragraph is consumed
// from the front: each line is cut from what is left of it, so the work is
// in proportion to the text, however many lines it wraps into.
int layOut(TextPicture& box, int pictureWidth, const LineDrawer& draw)
{
    const QFont font = boxFont(box);
    const QFontMetrics metrics(font);
    const QFontMetricsF exact(font);
    const double limit = double(box.width) / kWrapDivisor;
    const QStringList paragraphs = box.textString.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    int y = 0;
    for (QString paragraph : paragraphs) {
        if (paragraph.isEmpty()) {
            y = cut(y + metrics.ascent() * box.linespacing);
            continue;
        }
        // Every line of the paragraph has its tabs replaced before it is
        // fitted, so replacing them all at once gives the same lines.
        paragraph.replace(QLatin1Char('\t'), kTabAsSpaces);
        for (qsizetype start = 0; start < paragraph.size();) {
            const QStringView rest = QStringView(paragraph).mid(start);
            const qint64 fit = firstLineLength(exact, limit, rest);
            const qsizetype taken = (fit > 0 && fit < rest.size()) ? qsizetype(fit) : rest.size();
            const QString line = rest.left(taken).toString();
            start += taken;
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
    return firstLineLength(QFontMetricsF(boxFont(*this)), double(width) / kWrapDivisor, s);
}
