#pragma once
// Dragging a picked-up image out of the canvas for a swap: the system drag's
// rectangle is the image's frame (spread pixels, placed by the group the image
// was picked from) in spread points, shrunk to 80 % around its centre and put
// on the canvas at the spread picture's placement.
#include <QRect>
#include <QString>

namespace DragOut {

inline const QString kDragText = QStringLiteral("draglayer");

struct DragRect {
    QRect rect;             // canvas points
    qint64 pictureSide = 0; // the drag picture's longer side
};

// Lx, Ly, Lw, Lh: the image's frame on the canvas, spread pixels.
DragRect rectFor(double Lx, double Ly, double Lw, double Lh, double retina, double spreadRTLeft,
                 double spreadRTTop);

} // namespace DragOut
