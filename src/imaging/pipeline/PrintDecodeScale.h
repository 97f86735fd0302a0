#pragma once
// How far a photo may be reduced while it is decoded for print. libjpeg-turbo
// decodes at 1/2, 1/4 or 1/8 of the stored size for a fraction of the work of
// a full decode; a reduction is taken only when the cut of the reduced
// picture still gives at least the cell's print pixels on both sides, so the
// print never enlarges what the full decode would have reduced.
#include <QRectF>
#include <QSize>

namespace PrintDecodeScale {

// The stored frame decoded at 1/denominator, as libjpeg-turbo sizes it
// (each side rounded up).
QSize scaledSize(QSize stored, int denominator);

// The largest denominator (1, 2, 4 or 8) for a photo stored at `stored`
// (before its orientation tag), turned a quarter when `quarterTurn`, whose
// crop `crop` (in pixels of the upright full-size picture) prints into a
// cell of `cell` print pixels. 1 when anything is unknown or empty.
int denominatorFor(QSize stored, bool quarterTurn, const QRectF& crop, QSize cell);

} // namespace PrintDecodeScale
