#pragma once
// A canvas position (points) as a point of the spread picture: display
// pixels from the spread's drawn origin, each cut toward zero.
#include <QPoint>
#include <cmath>

inline QPoint spreadPointOf(double canvasX, double canvasY, double spreadRTLeft, double spreadRTTop, double retina)
{
    return QPoint(static_cast<int>(std::trunc((canvasX - spreadRTLeft) * retina)),
                  static_cast<int>(std::trunc((canvasY - spreadRTTop) * retina)));
}
