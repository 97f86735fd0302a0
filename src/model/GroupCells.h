#pragma once
// The cells a group's items get from a layout worked out from their crops
// alone (nothing loaded, no item moved), and the rule a cell's shape is
// judged by against its crop's: what the group's drawing and its judging of
// the photos it holds both measure with.
#include "model/Layer.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

class ZeelGroup;

namespace GroupCells {

// A crop of the shape `crop` is refitted to a frame of `frame` pixels when
// their shapes differ by more than 2 % and by more than 5 pixels along a
// side.
bool shapeMisfitsFrame(QSizeF crop, QSizeF frame);

// The frame each item gets from a layout at w x h: `unknown` are laid out as
// items of unknown shape (the room the others leave them, shared by one
// factor on their shapes), the items `given` holds at the shapes it gives
// (starting from them where unknown); `shapes` receives the shape each item
// was laid out at. `exactShapes` settles unknown shapes without whole pixels.
// `corners` receives where each frame lies, from the group's top left corner.
QHash<const Layer*, QSizeF> cellsFromCrops(ZeelGroup& group, double w, double h, const LayerList& unknown,
                                           QHash<const Layer*, QSizeF>* shapes = nullptr, bool exactShapes = false,
                                           const QHash<const Layer*, QSizeF>* given = nullptr,
                                           QHash<const Layer*, QPointF>* corners = nullptr);

// Where each item is drawn when the group is drawn at its own size (as a
// print draws it), from the group's top left corner: the cells after the
// border and the margins between them, worked out from the crops alone.
// Empty when there is nothing to lay out.
QHash<const Layer*, QRectF> drawnCells(ZeelGroup& group);

// The items whose shape misfits the cell a layout gave it, leaving out
// `except`.
qsizetype misfitsAmong(const LayerList& items, const QHash<const Layer*, QSizeF>& cells,
                       const QHash<const Layer*, QSizeF>& shapes, const Layer* except);

} // namespace GroupCells
