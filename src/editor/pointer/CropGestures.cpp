#include "editor/pointer/CropGestures.h"

#include <cmath>

namespace CropGestures {

void zoomStep(Layer& image, qint64 dx, double retina)
{
    const double z = image.zoomValue();
    image.setZoom(z - double(dx) / (40 * retina) * 100);
    image.lockCrop = false;
}

bool zoomPressedImages(ZeelGroup& group, qint64 dx, double retina)
{
    if (!group.hover || !group.baseLayer)
        return false;
    bool stepped = false;
    for (const LayerPtr& image : group.baseLayer->sublayers) {
        if (!image || !image->adjustingCropSlider)
            continue;
        zoomStep(*image, dx, retina);
        stepped = true;
    }
    return stepped;
}

bool pan(Layer& image, qint64 X, qint64 Y, double anchorX, double anchorY, double lastCropLeft,
         double lastCropTop)
{
    const QImage picture = image.origPicture();
    const QRectF shown = image.cropOnPicture();
    if (picture.isNull() || shown.width() <= 0 || shown.height() <= 0 || image.Width <= 0 || image.Height <= 0)
        return false;
    const double dx = std::trunc(double(X) - anchorX);
    const double dy = std::trunc(double(Y) - anchorY);
    const double sx = image.Width / shown.width();
    const double sy = image.Height / shown.height();
    QRectF crop(lastCropLeft - dx / sx, lastCropTop - dy / sy, shown.width(), shown.height());
    if (crop.left() + crop.width() > picture.width())
        crop.moveLeft(picture.width() - crop.width());
    if (crop.top() + crop.height() > picture.height())
        crop.moveTop(picture.height() - crop.height());
    if (crop.left() < 0)
        crop.moveLeft(0);
    if (crop.top() < 0)
        crop.moveTop(0);
    image.setCropOnPicture(crop);
    return true;
}

} // namespace CropGestures
