#pragma once
// The picture of one cell of the spread strip: the spread's thumbnail fitted
// into the cell, an outline when selected, the delete box while selected or
// under the pointer, the proofing comment badge and the spread's name. Built
// in device pixels at the display scale r; also records where the thumbnail
// lies (the cell's thumbnail frame), which the hit tests read.
#include "model/Comment.h"
#include "widgets/grid/WQCell.h"

#include <QImage>
#include <QList>
#include <QRect>

namespace SpreadCellPicture {

// The thumbnail's frame inside a cell of cellWidth x cellHeight device
// pixels: the largest box is the cell less 30 points across and 45 down,
// centred across and above a 15-point band for the name.
QRect thumbnailFrame(QSize thumbnail, qint64 cellWidth, qint64 cellHeight, double r);

// True as soon as one comment is the client's ("C", any case) and unread
// by the photographer.
bool hasUnreadClientComment(const QList<CommentPtr>& comments);

// The cell's picture; null when it has no thumbnail. deleteHighlighted:
// the pointer is on the delete box.
QImage build(WQCell& cell, bool deleteHighlighted, double r);

// True when the pointer recorded in the cell (points) is on its delete box:
// from 4 points inside the thumbnail's top-left corner to 4 points beyond
// the plain box's far edges, all bounds excluded.
bool withinCellDelete(const WQCell& cell, double r);

} // namespace SpreadCellPicture
