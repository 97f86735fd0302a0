#include "editor/pointer/CropGestures.h"

#include <cmath>

namespace CropGestures {

void zoomStep(Layer& image, qint64 dx, double retina)
{
    const double z = image.zoomValue();
    image.setZoom(z - double(dx) / (40 * retina) * 100);
    image.lockCrop = false;
}

bool pan(Layer& image, qint64 X, qint64 Y, double anchorX, double anchorY, double lastCropLeft,
         double lastCropTop)
{
    const QImage picture = image.origPicture();
    if (picture.isNull() || image.pictureCropWidth <= 0 || image.pictureCropHeight <= 0 || image.Width <= 0
        || image.Height <= 0)
        return false;
    const double dx = std::trunc(double(X) - anchorX);
    const double dy = std::trunc(double(Y) - anchorY);
    const double sx = image.Width / image.pictureCropWidth;
    const double sy = image.Height / image.pictureCropHeight;
    image.pictureCropLeft = lastCropLeft - dx / sx;
    image.pictureCropTop = lastCropTop - dy / sy;
    if (image.pictureCropLeft + image.pictureCropWidth > picture.width())
        image.pictureCropLeft = picture.width() - image.pictureCropWidth;
    if (image.pictureCropTop + image.pictureCropHeight > picture.height())
        image.pictureCropTop = picture.height() - image.pictureCropHeight;
    if (image.pictureCropLeft < 0)
        image.pictureCropLeft = 0;
    if (image.pictureCropTop < 0)
        image.pictureCropTop = 0;
    image.hasChanged = true;
    return true;
}

} // namespace CropGestures
