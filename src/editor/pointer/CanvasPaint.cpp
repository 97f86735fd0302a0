#include "editor/pointer/CanvasPaint.h"

#include "editor/pointer/SelectionBand.h"
#include "editor/preview/LayerToolbarDrawing.h"

namespace CanvasPaint {

namespace {
// Model colours keep transparency (0 opaque … 255 invisible); drawn inverted.
QColor drawn(int r, int gr, int b, int transparency)
{
    return QColor(r, gr, b, 255 - transparency);
}
} // namespace

std::optional<CanvasPlacement::Placement> paint(QPainter& g, QSize canvas, const Layers& layers, double retina)
{
    g.fillRect(QRect(QPoint(0, 0), canvas), drawn(234, 234, 234, 0));
    if (layers.preview.isNull())
        return std::nullopt;
    const auto p = CanvasPlacement::fit(canvas.width(), canvas.height(), layers.preview.width(),
                                        layers.preview.height());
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
    return p;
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
