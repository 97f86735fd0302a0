#include "app/Exceptions.h"
#include "app/GuiGiveWay.h"
#include "editor/preview/CanvasOverlays.h"
#include "editor/preview/PictureDrawing.h"
#include "editor/preview/PreviewBasics.h"
#include "imaging/pipeline/Placeholders.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include <QRegion>
#include <cmath>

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
// An enlargement beyond this is told as this (a damaged file's sizes can
// claim more than any integer holds).
constexpr double kMostPercentTold = 1e9;

// The cell of a photo that is not there shows the white missing-file
// picture, which on a light spread leaves the cell's shape unseen: its edge
// is drawn in the placeholder's caption colour, one pixel inside the cell.
void drawMissingCellOutline(PaintTarget& target, const ZeelGroup& group, const Layer& image)
{
    const QImage* picture = target.picture();
    if (!picture)
        return;
    // Worked out in doubles: a cell a damaged file puts beyond any integer
    // is no drawing coordinate. Each edge is held just outside the picture,
    // which leaves the part of the outline that shows where it was.
    const double left = std::trunc(group.runTimeLeft() + image.left);
    const double top = std::trunc(group.runTimeTop() + image.top);
    const double right = left + std::round(image.Width) - 1;
    const double bottom = top + std::round(image.Height) - 1;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return;
    if (right < left || bottom < top)
        return;
    const auto held = [](double edge, int size) { return static_cast<int>(std::clamp(edge, -1.0, double(size))); };
    const int x1 = held(left, picture->width()), x2 = held(right, picture->width());
    const int y1 = held(top, picture->height()), y2 = held(bottom, picture->height());
    QPainter& g = target.painter();
    g.save();
    g.setRenderHint(QPainter::Antialiasing, false);
    g.setPen(QPen(Placeholders::captionColor(), 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(x1, y1, x2 - x1, y2 - y1);
    g.restore();
}
} // namespace

void drawWarningMarks(PaintTarget& target, const QList<std::shared_ptr<ZeelGroup>>& groups, double scale, const QImage& icon,
                      const QRegion* within)
{
    for (const auto& group : groups) {
        if (!group || !group->baseLayer)
            throw NilObjectException(QStringLiteral("group without base layer"));
        for (const LayerPtr& image : group->baseLayer->sublayers) {
            GuiGiveWay::now(); // a group of a hundred thousand photos
            if (!image)
                throw NilObjectException(QStringLiteral("empty image entry"));
            // Its cell, outline and icon far from what is drawn again.
            if (within) {
                const QRectF reach(group->runTimeLeft() + image->left - icon.width() - 8,
                                   group->runTimeTop() + image->top - icon.height() - 8,
                                   image->Width + 2 * icon.width() + 16, image->Height + 2 * icon.height() + 16);
                if (reach.isValid() && std::abs(reach.left()) < 1e9 && std::abs(reach.top()) < 1e9
                    && reach.width() < 1e9 && reach.height() < 1e9 && !within->intersects(reach.toAlignedRect()))
                    continue;
            }
            if (image->ImagePath.contains(QLatin1String("THISISACOLORLAYER"), Qt::CaseInsensitive))
                continue;
            if (image->photoMissing()) {
                drawMissingCellOutline(target, *group, *image);
                continue;
            }
            // The crop's fractions are of the upright picture, whose pixels
            // are the file's own.
            const QSize upright = image->uprightPixels();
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
            // A corner beyond the picture (or beyond any integer, in a
            // damaged file) shows no icon; the enlargement is still told.
            const double x = std::trunc(group->runTimeLeft() + image->left + image->Width - icon.width() - 5);
            const double y = std::trunc(group->runTimeTop() + image->top + image->Height - icon.height() - 5);
            const QImage* picture = target.picture();
            if (picture && x > -icon.width() && x < picture->width() && y > -icon.height() && y < picture->height())
                target.painter().drawImage(int(x), int(y), icon);
            image->pixelationPercent = roundAway(std::min(std::max(w / cw, h / ch) * 100, kMostPercentTold));
        }
    }
}

} // namespace EditorPreview
