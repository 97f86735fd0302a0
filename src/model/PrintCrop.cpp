#include "model/PrintCrop.h"

#include "model/Layer.h"
#include "model/PictureOps.h"

#include <cmath>

void PrintCrop::cutForPrint(Layer& item)
{
    const QImage picture = item.origPicture();
    const QRectF crop = item.cropOnPicture();
    const double left = crop.left();
    const double top = crop.top();
    const double width = crop.width();
    const double height = crop.height();
    const bool plainCrop = std::isfinite(left) && std::isfinite(top) && std::isfinite(width) && std::isfinite(height)
                           && width >= 1 && height >= 1;
    if (item.sublayers.isEmpty() && plainCrop && item.warning != Layer::kFileMissing
        && (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied)) {
        // The rectangle p() copies, rounded as it rounds it.
        const QRect area(int(std::llround(left)), int(std::llround(top)), int(std::llround(width)),
                         int(std::llround(height)));
        if (QImage view = PictureOps::regionView(picture, area); !view.isNull()) {
            item.bufferedCroppedPicture = view;
            item.hasChanged = false;
        }
    }
    item.p();
    item.freeMPmemory();
}
