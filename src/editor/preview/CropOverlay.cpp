#include "editor/preview/CropOverlay.h"

#include "app/Exceptions.h"
#include "editor/preview/PictureDrawing.h"
#include "editor/preview/PreviewBasics.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/Layer.h"
#include "model/ZeelGroup.h"

#include <QPainter>

namespace EditorPreview {

QRectF currentLayerFrame(const ZeelGroup* currentZG, bool hasSpread, const Layer& layer)
{
    if (!hasSpread || !currentZG)
        return QRectF(0, 0, 0, 0);
    const double s = currentZG->runTimeScale();
    return QRectF(currentZG->runTimeLeft() + layer.left * s, currentZG->runTimeTop() + layer.top * s,
                  layer.Width * s, layer.Height * s);
}

QImage buildCropOverlay(const Layer& layer, const QRectF& frame, const QSize& previewSize)
{
    const QImage photo = layer.origPicture();
    const QRectF crop = layer.cropIn(QSizeF(photo.size())).value_or(QRectF());
    const double cW = crop.width(), cH = crop.height();
    if (photo.isNull() || cW <= 0 || cH <= 0)
        return QImage();
    const double PW = photo.width(), PH = photo.height();
    const double fx = crop.left() / PW, fy = crop.top() / PH;

    QImage none;
    QImage overlay = ModuleImage::SmartCreateNewPicture(none, previewSize.width(), previewSize.height());
    if (overlay.isNull())
        throw NilObjectException(QStringLiteral("crop overlay picture"));

    const double L = frame.left(), T = frame.top(), W = frame.width(), H = frame.height();
    const double sx = W / cW, sy = H / cH;
    const double FW = PW * sx, FH = PH * sy;
    const double X0 = L - FW * fx, Y0 = T - FH * fy;

    QPainter g(&overlay);
    ModuleImage::DrawPictureBetter(&g, photo, cut(X0), cut(Y0), cut(FW), cut(FH), 0, 0, int(PW), int(PH));
    g.fillRect(cut(X0), cut(Y0), cut(FW), cut(FH), QColor(255, 255, 255, 170));
    insideOutline(g, cut(L - 2), cut(T - 2), cut(W + 4), cut(H + 4), 3, QColor(255, 255, 255));
    clearRect(g, cut(L), cut(T), cut(W), cut(H));
    return overlay;
}

void cropOverlayStep(const ZeelGroup* currentZG, bool hasSpread, const QSize& previewSize, QImage& cropLayerPicture)
{
    if (!currentZG || !currentZG->hover || !currentZG->baseLayer) {
        cropLayerPicture = QImage();
        return;
    }
    QImage built;
    const LayerList& images = currentZG->baseLayer->sublayers;
    for (qsizetype i = 0; i < images.size(); ++i) {
        const LayerPtr& image = images.at(i);
        if (!image || !image->hover || !image->needsOpaquenessDrawn())
            continue;
        QImage one = buildCropOverlay(*image, currentLayerFrame(currentZG, hasSpread, *image), previewSize);
        if (!one.isNull())
            built = one; // the last qualifying image wins
    }
    cropLayerPicture = built;
}

} // namespace EditorPreview
