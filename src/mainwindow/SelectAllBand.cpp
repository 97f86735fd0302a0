#include "mainwindow/SelectAllBand.h"

SelectAllBand selectAllBand(const QPoint& pointer, int panelWidth, int canvasHeight, int stripBottom)
{
    const int x = pointer.x();
    const int y = pointer.y();
    if (!(x > 0 && x < panelWidth))
        return SelectAllBand::None;
    if (y > 0 && y < canvasHeight)
        return SelectAllBand::Canvas;
    if (y > canvasHeight && y < stripBottom)
        return SelectAllBand::Strip;
    return SelectAllBand::None;
}
