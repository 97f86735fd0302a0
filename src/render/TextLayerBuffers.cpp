#include "render/TextLayerBuffers.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/LeadingNumber.h"
#include "model/Spread.h"
#include "render/MarkDrawing.h"

#include <QPainter>
#include <algorithm>

namespace {

// The editing frame and the resize marks on the right edge, where a text box
// is widened by dragging, for a box picture w × h of which `entry` holds the
// part at `origin`.
void decorate(QImage& entry, QPoint origin, int w, int h)
{
    QPainter g(&entry);
    g.translate(-origin);
    MarkDrawing::outline(g, 0, 0, w, h, 1, MarkDrawing::brandColour());
    const QColor black(0, 0, 0);
    const int x = w - 3;
    const int m = static_cast<int>((h - 5) / 2.0);
    MarkDrawing::straightLine(g, x, m, x, m + 5, 2, 1, black);
    MarkDrawing::straightLine(g, x, 1, w - 8, 1, 2, 1, black);
    MarkDrawing::straightLine(g, x, 1, x, 6, 2, 1, black);
    MarkDrawing::straightLine(g, x, h - 2, w - 8, h - 2, 2, 1, black);
    MarkDrawing::straightLine(g, x, h - 2, x, h - 7, 2, 1, black);
}

// Pulls a text box lying wholly outside the spread back until it touches the
// spread's edge, so it stays reachable in the editor. Worked in doubles: the
// box's values come from a file and may lie anywhere a 64-bit integer goes.
void keepTextBoxReachable(TextPicture& box, double scale, int pictureWidth, int pictureHeight)
{
    if (double(box.top) * scale > pictureHeight)
        box.top = truncatedInteger(pictureHeight / scale);
    if (double(box.left) * scale > pictureWidth)
        box.left = truncatedInteger(pictureWidth / scale);
    if (double(box.left) < -double(box.width))
        box.left = truncatedInteger(-double(box.width));
    if (double(box.top) < -double(box.height))
        box.top = truncatedInteger(-double(box.height));
}

// A place on the picture held where an int holds it: a box picture is far
// smaller than this bound, so one placed beyond it misses the picture either way.
int placeOnPicture(double outputPixels, double scale)
{
    constexpr qint64 kFar = qint64(1) << 30;
    return int(std::clamp(truncatedInteger(outputPixels * scale), -kFar, kFar));
}

} // namespace

QImage SpreadRender::textBoxPicture(const TextPicture& box, const TextPicture::Layout& layout, double scale,
                                    QSize pictureSize, bool withBounds)
{
    const QPoint at(placeOnPicture(double(box.left), scale), placeOnPicture(double(box.top), scale));
    // The picture, in the pixels of the box's whole scaled picture.
    QImage entry = box.drawLayout(layout, scale, QRect(-at, pictureSize));
    if (entry.isNull())
        return entry;
    const QPoint origin = entry.offset();
    if (withBounds)
        decorate(entry, origin, int(std::trunc(layout.width * scale)), int(std::trunc(layout.height * scale)));
    entry.setOffset(at + origin);
    return entry;
}

void SpreadRender::drawTextBoxes(QPainter& g, Spread& spread, QSize pictureSize, bool showTextBounds)
{
    const double scale = spread.spreadRTScale;
    // The last position is read again on every pass.
    for (int i = 0; i < spread.txt.size(); ++i) {
        const TextPicturePtr box = spread.txt.at(i);
        if (!box)
            throw NilObjectException(QStringLiteral("A spread's text box is missing"));
        // Laid out first: the pull back reads the height that follows the text.
        const TextPicture::Layout layout = box->layOutText();
        keepTextBoxReachable(*box, scale, pictureSize.width(), pictureSize.height());
        const QImage entry =
            textBoxPicture(*box, layout, scale, pictureSize, showTextBounds && box->shouldDrawTextBound);
        if (!entry.isNull())
            ModuleImage::DrawPictureBetter(&g, entry, entry.offset().x(), entry.offset().y(), 0, 0, 0, 0, 0, 0);
    }
}
