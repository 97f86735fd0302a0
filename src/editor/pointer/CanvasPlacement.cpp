#include "editor/pointer/CanvasPlacement.h"

#include "imaging/pipeline/PicturePrimitives.h"

#include <cmath>

namespace CanvasPlacement {

QRect Placement::drawRect() const
{
    return QRect(int(std::trunc(left)), int(std::trunc(top)), int(W), int(H));
}

Placement fit(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight)
{
    const double maxW = canvasWidth - 25;
    const double maxH = canvasHeight - 25;
    Placement p;
    p.W = ModuleImage::getAspectRatioWidth(pictureWidth, pictureHeight, maxW, maxH);
    p.H = ModuleImage::getAspectRatioHeight(pictureWidth, pictureHeight, maxW, maxH);
    p.left = (canvasWidth - p.W) / 2;
    p.top = (canvasHeight - p.H) / 2;
    return p;
}

QRect gapHighlight(const Placement& placement, double l, double t, double w, double h, double retina)
{
    return QRect(int(std::lround(placement.left + l / retina)), int(std::lround(placement.top + t / retina)),
                 int(std::lround(w / retina)), int(std::lround(h / retina)));
}

} // namespace CanvasPlacement
