#include "editor/pointer/CanvasPaint.h"

#include "editor/pointer/SelectionBand.h"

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
    if (layers.gap) {
        const QRectF& m = *layers.gap;
        g.fillRect(CanvasPlacement::gapHighlight(p, m.left(), m.top(), m.width(), m.height(), retina),
                   drawn(0, 148, 174, 153));
    }
    return p;
}

} // namespace CanvasPaint
