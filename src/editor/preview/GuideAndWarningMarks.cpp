#include "app/Exceptions.h"
#include "editor/preview/CanvasOverlays.h"
#include "editor/preview/PictureDrawing.h"
#include "editor/preview/PreviewBasics.h"
#include "imaging/pipeline/Placeholders.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QPainter>
#include <algorithm>

namespace EditorPreview {

QPainter& PaintTarget::painter()
{
    if (!m_painter) {
        if (!m_picture || m_picture->isNull())
            throw NilObjectException(QStringLiteral("preview picture"));
        m_painter.emplace(m_picture);
    }
    return *m_painter;
}

void drawGuideLines(PaintTarget& target, const QList<GuideLine>& lines, double s)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const GuideLine& line = lines.at(i);
        QPainter& g = target.painter();
        const int X1 = roundAway(s * line.x1), Y1 = roundAway(s * line.y1);
        if (line.margin) {
            const int w = roundAway(s * (line.x2 - line.x1)), h = roundAway(s * (line.y2 - line.y1));
            if (w > 0 && h > 0)
                g.fillRect(X1, Y1, w, h, highlightBlue());
            continue;
        }
        onePixelLine(g, X1, Y1, roundAway(s * line.x2), roundAway(s * line.y2), QColor(255, 255, 0));
    }
}

namespace {
// The cell of a photo that is not there shows the white missing-file
// picture, which on a light spread leaves the cell's shape unseen: its edge
// is drawn in the placeholder's caption colour, one pixel inside the cell.
void drawMissingCellOutline(PaintTarget& target, const ZeelGroup& group, const Layer& image)
{
    const int x = cut(group.runTimeLeft() + image.left);
    const int y = cut(group.runTimeTop() + image.top);
    const int w = roundAway(image.Width);
    const int h = roundAway(image.Height);
    if (w < 1 || h < 1)
        return;
    QPainter& g = target.painter();
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(Placeholders::captionColor(), 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(x, y, w - 1, h - 1);
    g.restore();
}
} // namespace

void drawWarningMarks(PaintTarget& target, const QList<std::shared_ptr<ZeelGroup>>& groups, double scale, const QImage& icon)
{
    for (const auto& group : groups) {
        if (!group || !group->baseLayer)
            throw NilObjectException(QStringLiteral("group without base layer"));
        for (const LayerPtr& image : group->baseLayer->sublayers) {
            if (!image)
                throw NilObjectException(QStringLiteral("empty image entry"));
            if (image->ImagePath.contains(QLatin1String("THISISACOLORLAYER"), Qt::CaseInsensitive))
                continue;
            if (image->photoMissing()) {
                drawMissingCellOutline(target, *group, *image);
                continue;
            }
            // The crop's fractions are of the upright picture.
            const QSize upright = image->uprightFileSize();
            const double fileWidth = upright.width();
            const double fileHeight = upright.height();
            if (fileWidth == 0 || fileHeight == 0)
                continue;
            image->pixelationPercent = 0;
            const double cw = fileWidth * image->cpw(), ch = fileHeight * image->cph();
            // No working picture (crop fractions of 0) or no scale: no
            // enlargement can be told, so none is claimed.
            if (cw <= 0 || ch <= 0 || scale <= 0)
                continue;
            const double w = image->Width / scale, h = image->Height / scale;
            if (!(w > 1.2 * cw || h > 1.2 * ch))
                continue;
            if (icon.isNull())
                throw NilObjectException(QStringLiteral("bluewarning"));
            const int x = cut(group->runTimeLeft() + image->left + image->Width - icon.width() - 5);
            const int y = cut(group->runTimeTop() + image->top + image->Height - icon.height() - 5);
            target.painter().drawImage(x, y, icon);
            image->pixelationPercent = roundAway(std::max(w / cw, h / ch) * 100);
        }
    }
}

} // namespace EditorPreview
