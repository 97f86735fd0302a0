#include "editor/pointer/CanvasPaint.h"

#include "app/PaintInBands.h"
#include "editor/pointer/SelectionBand.h"
#include "editor/preview/LayerToolbarDrawing.h"

namespace CanvasPaint {

namespace {
// Model colours keep transparency (0 opaque … 255 invisible); drawn inverted.
QColor drawn(int r, int gr, int b, int transparency)
{
    return QColor(r, gr, b, 255 - transparency);
}

void paintWhole(QPainter& g, QSize canvas, const Layers& layers, const std::optional<CanvasPlacement::Placement>& placed,
                double retina)
{
    g.fillRect(QRect(QPoint(0, 0), canvas), drawn(234, 234, 234, 0));
    if (!placed)
        return;
    const CanvasPlacement::Placement& p = *placed;
    const QRect target = p.drawRect();
    g.drawImage(target, layers.preview);
    if (!layers.cropView.isNull())
        g.drawImage(target, layers.cropView);
    if (!layers.pickUp.isNull())
        g.drawImage(target, layers.pickUp);
    if (layers.band) {
        const QRect band = SelectionBand::canvasRect(*layers.band, p.left, p.top);
        g.fillRect(band, drawn(204, 204, 204, 102));
        g.setPen(QPen(drawn(255, 255, 255, 0), 1));
        g.setBrush(Qt::NoBrush);
        g.drawRect(band);
    }
    paintGapAndToolbars(g, p.left, p.top, layers.gap, {}, retina);
}
} // namespace

std::optional<CanvasPlacement::Placement> paint(QPainter& g, QSize canvas, const Layers& layers, double retina)
{
    std::optional<CanvasPlacement::Placement> placed;
    if (!layers.preview.isNull())
        placed = CanvasPlacement::fit(canvas.width(), canvas.height(), layers.preview.width(), layers.preview.height());
    // In bands: the spread's picture drawn whole is shared out to Qt's pool,
    // whose lock the workers' scaling holds.
    PaintInBands::paint(g, QRect(QPoint(0, 0), canvas), [&] { paintWhole(g, canvas, layers, placed, retina); });
    return placed;
}

void paintGapAndToolbars(QPainter& g, double spreadLeft, double spreadTop, const std::optional<QRectF>& gap,
                         const QList<ZeelGroupPtr>& groups, double retina)
{
    if (gap) {
        CanvasPlacement::Placement p;
        p.left = spreadLeft;
        p.top = spreadTop;
        g.fillRect(CanvasPlacement::gapHighlight(p, gap->left(), gap->top(), gap->width(), gap->height(), retina),
                   drawn(0, 148, 174, 153));
    }
    for (const ZeelGroupPtr& group : groups) {
        if (!group || !group->selected || !group->baseLayer)
            continue;
        for (const LayerPtr& image : group->baseLayer->sublayers)
            if (image && image->hover)
                EditorPreview::drawLayerToolbarNew(image.get(), &g, group.get(), spreadLeft, spreadTop, retina);
    }
}

} // namespace CanvasPaint
