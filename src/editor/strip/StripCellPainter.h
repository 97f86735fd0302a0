#pragma once
// How one cell of the image strip looks: the thumbnail fitted into the
// square cell, a frame while selected, and a mark when the design uses the
// image.
#include "widgets/grid/WQCell.h"

#include <QRect>

class QPainter;

namespace StripCellPainter {
void paint(QPainter& g, const QRect& cell, const WQCell& record, bool used);
} // namespace StripCellPainter
