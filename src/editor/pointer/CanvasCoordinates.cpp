#include "editor/pointer/CanvasCoordinates.h"

#include <cmath>

namespace CanvasCoordinates {

qint64 toSpreadPixel(double canvas, double spreadOrigin, double retina)
{
    return static_cast<qint64>(std::trunc((canvas - spreadOrigin) * retina));
}

SpreadPixel toSpreadPixels(int x, int y, double spreadRTLeft, double spreadRTTop, double retina)
{
    return {toSpreadPixel(double(x), spreadRTLeft, retina), toSpreadPixel(double(y), spreadRTTop, retina)};
}

qint64 toSpreadPoint(qint64 pixel, double retina)
{
    return static_cast<qint64>(std::trunc(double(pixel) / retina));
}

} // namespace CanvasCoordinates
