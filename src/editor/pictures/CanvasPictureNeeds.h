#pragma once
// How large a picture of each photo of a spread the editor's canvas needs.
// The canvas draws a spread at a fraction of its print size, so each photo is
// decoded at the largest DCT reduction whose cut still covers its cell on the
// canvas (the print's decode plan laid out at the canvas's scale), but never
// larger than the smallest reduction that still gives a "Medium" picture
// (1280 pixels on the longer side): the editor held "Medium" pictures before,
// which is enough for every gesture on the canvas. GUI thread: the plan is
// worked out on a render copy of the spread, which leaves the spread alone.
#include "model/Layer.h"

#include <QList>
#include <QSize>

class Spread;

namespace CanvasPictureNeeds {

struct Need {
    LayerPtr item;      // the spread's own image item (or its background)
    int reduction = 0;  // the "Full" decode's reduction: 1, 2, 4 or 8; 0 for a "Medium" load
    QSize picture;      // the upright picture that decode gives; empty when not known
};

// The needs of the spread's image items for a canvas drawing `scale`
// picture pixels per output pixel, and of its background image (a "Medium"
// load: it fills the spread). Nothing for a scale that is not above 0.
QList<Need> of(Spread& spread, double scale);

// The reduction that keeps a photo stored at `stored` no smaller than a
// "Medium" picture: the largest of 8, 4 and 2 whose reduced size is at least
// 1280 pixels on its longer side, else 1.
int mediumReduction(QSize stored);

// True while the layer lacks as many pixels as `picture` on its longer side
// (a neutral cell or a released placeholder lacks them all).
bool lacks(const Layer& layer, QSize picture);

} // namespace CanvasPictureNeeds
