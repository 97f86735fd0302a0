#include "editor/preview/LayerToolbarDrawing.h"

#include "editor/preview/LayerToolbar.h"
#include "editor/preview/PreviewBasics.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QPainter>
#include <cmath>

namespace EditorPreview {

const ToolbarPictures& ToolbarPictures::fromResources()
{
    static const ToolbarPictures pictures{
        namedPicture(QStringLiteral("zeeloptionsdelete")), namedPicture(QStringLiteral("zeeloptionscrop")),
        namedPicture(QStringLiteral("zeeloptionsmore")),   namedPicture(QStringLiteral("zeelitlock")),
        namedPicture(QStringLiteral("zeelitunlock")),
    };
    return pictures;
}

namespace {

void filledRounded(QPainter& g, double x, double y, double w, double h, double arc, const QColor& colour)
{
    g.save();
    g.setPen(Qt::NoPen);
    g.setBrush(colour);
    g.drawRoundedRect(QRectF(x, y, w, h), arc / 2, arc / 2);
    g.restore();
}

} // namespace

void drawSliderCrop(QPainter* g, const Layer& layer, int x, int y, int w, int h, const ToolbarPictures& pictures)
{
    if (!g || layer.isTextLayer())
        return;
    const double f = 1 - layer.zoomValue() / 100;
    const int tx = x + cut((w - 40) / 2.0);
    const int ty = y + cut((h - 2) / 2.0);
    if (isShownCropped(layer)) {
        const QImage& lock = layer.lockCrop ? pictures.itLock : pictures.itUnlock;
        if (!lock.isNull())
            g->drawImage(tx + 45, y + roundAway((h - lock.height()) / 2.0), lock);
    }
    filledRounded(*g, tx, ty, 40, 2, 2, Qt::white);
    const int zoomed = static_cast<int>(std::ceil(40 * f));
    if (zoomed > 0)
        filledRounded(*g, tx, ty, zoomed, 2, 2, brandColour());
    g->save();
    g->setRenderHint(QPainter::Antialiasing, true);
    g->setPen(Qt::NoPen);
    g->setBrush(Qt::white);
    g->drawEllipse(QRectF(tx + cut(40 * f), y + cut((h - 10) / 2.0), 10, 10));
    g->restore();
}

void drawLayerToolbarNew(Layer* layer, QPainter* g, ZeelGroup* group, double spreadLeft, double spreadTop,
                         double retina, const ToolbarPictures& pictures)
{
    if (!layer || !g || !group || layer->isTextLayer())
        return;
    storeToolbarBox(*layer, *group, retina);
    const double m = cut(5 * retina);
    const double BX = layer->toolsLeft + spreadLeft, BY = layer->toolsTop + spreadTop;
    const int W = int(layer->toolsWidth), H = int(layer->toolsHeight);
    filledRounded(*g, cut(BX), cut(BY), W, H, 1, QColor(0, 0, 0, 102));

    auto iconY = [&](const QImage& icon) { return cut(BY + roundAway((H - icon.height()) / 2.0)); };
    if (W > 115) {
        if (!pictures.optionsDelete.isNull())
            g->drawImage(cut(BX + m / 2), iconY(pictures.optionsDelete), pictures.optionsDelete);
        drawSliderCrop(g, *layer, cut(BX), cut(BY), W, H, pictures);
        if (!pictures.optionsCrop.isNull())
            g->drawImage(cut(BX + W - pictures.optionsCrop.width() - m / 2), iconY(pictures.optionsCrop),
                         pictures.optionsCrop);
    } else if (W > 70) {
        drawSliderCrop(g, *layer, cut(BX), cut(BY), W, H, pictures);
    } else if (!pictures.optionsMore.isNull()) {
        g->drawImage(cut(BX + (W - pictures.optionsMore.width()) / 2.0), iconY(pictures.optionsMore),
                     pictures.optionsMore);
    }
}

} // namespace EditorPreview
