#include "proofing/ProofSpreadCell.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <cmath>

QRect ProofSpreadCell::thumbnailRect(const QSize& picturePixels, double retina, const QSize& cell)
{
    if (retina <= 0)
        retina = 1;
    const int margin = static_cast<int>(std::trunc(15 * retina));
    const double pw = picturePixels.width() / retina;
    const double ph = picturePixels.height() / retina;
    const double boxW = cell.width() - margin;
    const double boxH = cell.height() - margin;
    if (pw <= 0 || ph <= 0 || boxW <= 0 || boxH <= 0)
        return QRect();
    const int fw = static_cast<int>(std::trunc(ModuleImage::getAspectRatioWidth(pw, ph, boxW, boxH)));
    const int fh = static_cast<int>(std::trunc(ModuleImage::getAspectRatioHeight(pw, ph, boxW, boxH)));
    return QRect(static_cast<int>(std::trunc((cell.width() - fw) / 2.0)),
                 static_cast<int>(std::trunc((cell.height() - fh) / 2.0)), fw, fh);
}
