// Rendering a text box: line breaking by line ends and word wrap, alignment,
// line spacing, and the height that follows the text.
#include "model/TextPicture.h"

#include "app/PictureMemory.h"
#include "app/WholeNumbers.h"
#include "model/XmlText.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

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

// Positions follow the box's line spacing, which a file may make any size.
int cut(double value)
{
    return truncatedInteger<int>(value);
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
    const QStringList paragraphs =
        TextPicture::keptText(box.textString).split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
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

QString TextPicture::keptText(const QString& text)
{
    // The breaks become line feeds before the rest is left out: XML cannot
    // hold either of them.
    if (!text.contains(u'\v') && !text.contains(u'\f'))
        return XmlText::carried(text);
    QString lines = text;
    lines.replace(u'\v', u'\n');
    lines.replace(u'\f', u'\n');
    return XmlText::carried(lines);
}

TextPicture::Layout TextPicture::layOutText()
{
    Layout layout;
    layout.width = pictureSide(width);
    // The lines depend on the width alone, so the height that follows the
    // text needs no second layout.
    const int depth = layOut(*this, layout.width, [&layout](const QString& line, int x, int baseline) {
        layout.lines.append(Layout::Line{line, x, baseline});
    });
    if (const std::optional<qint64> newHeight = followedHeight(pictureSide(height), depth))
        height = *newHeight;
    layout.height = pictureSide(height);
    return layout;
}

QImage TextPicture::drawLayout(const Layout& layout, double scale, const QRect& part) const
{
    // Sides of a whole picture stay far within an int: at most 32000 output
    // pixels, and a spread is drawn at most 32000 pixels wide, so at most
    // 32000 picture pixels for each output pixel.
    const auto scaled = [scale](int side) {
        return int(std::clamp(std::trunc(side * scale), 0.0, double(std::numeric_limits<int>::max() / 2)));
    };
    const QRect whole(0, 0, scaled(layout.width), scaled(layout.height));
    const QRect area = whole.intersected(part);
    if (area.isEmpty())
        return QImage();
    QImage picture = PictureMemory::newZeroedPicture(area.width(), area.height(), QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return QImage();
    QPainter painter(&picture);
    painter.translate(-area.x(), -area.y());
    if (scale != 1.0)
        painter.scale(scale, scale);
    applyStyle(painter, *this, textcol.toQColor());
    for (const Layout::Line& line : layout.lines)
        painter.drawText(QPointF(line.x, line.baseline), line.text);
    painter.end();
    picture.setOffset(area.topLeft());
    return picture;
}

QImage TextPicture::DrawTextPicture()
{
    const Layout layout = layOutText();
    return drawLayout(layout, 1.0, QRect(0, 0, layout.width, layout.height));
}

QImage TextPicture::DrawTextPictureWithMask()
{
    const Layout layout = layOutText();
    const int w = layout.width;
    const int h = layout.height;
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // White mask pixels are transparent, black ones opaque.
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(Qt::white);
    QPainter painter(&picture);
    QPainter maskPainter(&mask);
    applyStyle(painter, *this, textcol.toQColor());
    applyStyle(maskPainter, *this, Qt::black);
    for (const Layout::Line& line : layout.lines) {
        maskPainter.drawText(QPointF(line.x, line.baseline), line.text);
        painter.drawText(QPointF(line.x, line.baseline), line.text);
    }
    painter.end();
    maskPainter.end();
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

qint64 TextPicture::GetMaxCharsForWidth(const QString& s) const
{
    return firstLineLength(QFontMetricsF(boxFont(*this)), double(width) / kWrapDivisor, s);
}
