#include "render/TextLayerBuffers.h"

#include "app/Exceptions.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Spread.h"
#include "render/MarkDrawing.h"

#include <QPainter>
#include <new>

namespace {

// The editing frame and the resize marks on the right edge, where a text box
// is widened by dragging.
void decorate(QImage& entry)
{
    const int w = entry.width();
    const int h = entry.height();
    QPainter g(&entry);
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

QImage scaledEntry(const QImage& picture, double scale)
{
    if (scale == 1.0)
        return picture;
    const int width = static_cast<int>(picture.width() * scale);
    const int height = static_cast<int>(picture.height() * scale);
    if (width < 1 || height < 1)
        return QImage();
    QImage none;
    QImage entry = ModuleImage::SmartCreateNewPicture(none, width, height);
    if (entry.isNull())
        throw std::bad_alloc();
    QPainter g(&entry);
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    ModuleImage::DrawPictureBetter(&g, picture, 0, 0, width, height, 0, 0, picture.width(), picture.height());
    return entry;
}

} // namespace

void SpreadRender::DrawPreview3Text(Spread& spread, bool showTextBounds)
{
    spread.Buffer3Text.clear();
    for (int i = 0; i < spread.txt.size(); ++i) {
        const TextPicturePtr box = spread.txt.at(i);
        if (!box)
            throw NilObjectException(QStringLiteral("A spread's text box is missing"));
        const QImage picture = box->DrawTextPicture();
        QImage entry = picture.isNull() ? QImage() : scaledEntry(picture, spread.spreadRTScale);
        if (!entry.isNull() && showTextBounds && box->shouldDrawTextBound)
            decorate(entry);
        spread.Buffer3Text.append(entry);
    }
}
