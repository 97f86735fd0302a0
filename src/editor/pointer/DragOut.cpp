#include "editor/pointer/DragOut.h"

#include <algorithm>
#include <cmath>

namespace DragOut {

namespace {
qint64 cut(double v)
{
    return static_cast<qint64>(std::trunc(v));
}
} // namespace

DragRect rectFor(double Lx, double Ly, double Lw, double Lh, double retina, double spreadRTLeft,
                 double spreadRTTop)
{
    const qint64 w = cut(Lw / retina);
    const qint64 h = cut(Lh / retina);
    const qint64 dw = cut(double(w) * 0.8);
    const qint64 dh = cut(double(h) * 0.8);
    const qint64 left = cut(double(cut(Lx / retina)) + double(w) / 10);
    const qint64 top = cut(double(cut(Ly / retina)) + double(h) / 10);
    DragRect r;
    r.rect = QRect(int(cut(spreadRTLeft + double(left))), int(cut(spreadRTTop + double(top))), int(dw), int(dh));
    r.pictureSide = std::max(dw, dh);
    return r;
}

} // namespace DragOut
