// Rendering a text box: line breaking by line ends and word wrap, alignment,
// line spacing, and the height that follows the text.
#include "model/TextPicture.h"

#include "app/FormatConversion.h"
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
// How far from its baseline a line's glyphs may leave ink, in type sizes.
constexpr double kLineInkReach = 8.0;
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
// prefix is one place whichever way it is looked for: it is found by
// galloping from `guess` (up while the prefixes fit, down while they
// overflow) and then halving. The lines of a paragraph are much alike, so
// with the previous line's length as the guess a line costs a few
// measurements of about its own length; from a guess of 1 it costs about
// log n measurements of at most twice its length. Nothing beyond the line
// and that margin of the rest is ever measured or copied. `overflowing`,
// when given, gets the first overflowing prefix's length (a guess for the
// next line).
qint64 firstLineLength(const QFontMetricsF& metrics, double limit, QStringView s, qsizetype guess = 1,
                       qsizetype* overflowing = nullptr)
{
    if (s.isEmpty())
        return -1;
    const auto overflows = [&](qsizetype n) {
        return metrics.horizontalAdvance(s.left(n).toString()) > limit;
    };
    const qsizetype length = s.size();
    const qsizetype start = std::clamp<qsizetype>(guess, 1, length);
    // The smallest n (1 … length) whose prefix overflows, if any, lies
    // above `fits` and at or below `over`.
    qsizetype fits = 0;
    qsizetype over = 0;
    if (overflows(start)) {
        over = start;
        for (qsizetype step = 1; over > 1; step *= 2) {
            const qsizetype lower = std::max<qsizetype>(1, start - step);
            if (!overflows(lower)) {
                fits = lower;
                break;
            }
            over = lower;
        }
    } else {
        fits = start;
        for (qsizetype step = 1;; step *= 2) {
            if (fits == length)
                return length + 1;
            const qsizetype higher = std::min(length, start + step);
            if (overflows(higher)) {
                over = higher;
                break;
            }
            fits = higher;
        }
    }
    while (over - fits > 1) {
        const qsizetype middle = fits + (over - fits) / 2;
        if (overflows(middle))
            over = middle;
        else
            fits = middle;
    }
    if (overflowing)
        *overflowing = over;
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
        qsizetype guess = 1;
        for (qsizetype start = 0; start < paragraph.size();) {
            const QStringView rest = QStringView(paragraph).mid(start);
            const qint64 fit = firstLineLength(exact, limit, rest, guess, &guess);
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

struct TextPicture::LaidOut {
    // What the lines follow from.
    QString text;
    QString fontName;
    qint64 fontSize = 0;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderlined = false;
    qint64 width = 0;
    double linespacing = 1.0;
    QString justification;
    // The lines for a picture of that width, and the text depth.
    QList<Layout::Line> lines;
    int depth = 0;

    bool laysOut(const TextPicture& box) const
    {
        return box.width == width && box.fontSize == fontSize && box.isBold == isBold && box.isItalic == isItalic
               && box.isUnderlined == isUnderlined && box.linespacing == linespacing
               && box.fontName == fontName && box.justification == justification && box.textString == text;
    }
};

TextPicture::Layout TextPicture::layOutText()
{
    Layout layout;
    layout.width = pictureSide(width);
    // The lines depend on the text, its font, its spacing and the width
    // alone, so the height that follows the text needs no second layout,
    // and a box drawn again unchanged is not laid out again.
    if (!m_laidOut || !m_laidOut->laysOut(*this)) {
        auto made = std::make_shared<LaidOut>();
        made->text = textString;
        made->fontName = fontName;
        made->fontSize = fontSize;
        made->isBold = isBold;
        made->isItalic = isItalic;
        made->isUnderlined = isUnderlined;
        made->width = width;
        made->linespacing = linespacing;
        made->justification = justification;
        made->depth = layOut(*this, layout.width, [&made](const QString& line, int x, int baseline) {
            made->lines.append(Layout::Line{line, x, baseline});
        });
        m_laidOut = std::move(made);
    }
    layout.lines = m_laidOut->lines;
    if (const std::optional<qint64> newHeight = followedHeight(pictureSide(height), m_laidOut->depth))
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
    // A line whose baseline lies far above or below the part made leaves no
    // ink in it: its glyphs reach a few times the type's size from their
    // baseline at most. A long text in a short box keeps most of its lines
    // out of the picture, and shaping each of them only to clip it away cost
    // more than all the rest of the drawing.
    const double reach = kLineInkReach * double(boxFont(*this).pixelSize()) + 1;
    const double shownTop = scale > 0 ? area.top() / scale - reach : -std::numeric_limits<double>::infinity();
    const double shownBottom = scale > 0 ? (area.bottom() + 1) / scale + reach : std::numeric_limits<double>::infinity();
    for (const Layout::Line& line : layout.lines)
        if (line.baseline >= shownTop && line.baseline <= shownBottom)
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
    return FormatConversion::converted(result, QImage::Format_ARGB32_Premultiplied);
}

qint64 TextPicture::GetMaxCharsForWidth(const QString& s) const
{
    return firstLineLength(QFontMetricsF(boxFont(*this)), double(width) / kWrapDivisor, s);
}
