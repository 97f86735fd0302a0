#pragma once
// How large a picture of each photo of a spread the editor's canvas needs.
// The canvas draws a spread at a fraction of its print size, so each photo is
// decoded at the largest DCT reduction whose cut still covers its cell on the
// canvas (the print's decode plan laid out at the canvas's scale), but never
// larger than the smallest reduction that still gives a "Medium" picture
// (1280 pixels on the longer side): the editor held "Medium" pictures before,
// which is enough for every gesture on the canvas; and a picture held
// larger than that, whatever loaded it, is decoded again at it, so what the
// shown spread holds follows what it shows. GUI thread: the plan is
// worked out on a render copy of the spread, which leaves the spread alone.
#include "model/Layer.h"

#include <QList>
#include <QSize>

class Spread;

namespace CanvasPictureNeeds {

struct Need {
    LayerPtr item;      // the spread's own image item (or its background)
    int reduction = 0;  // the "Full" decode's reduction: 1, 2, 4 or 8; 0 for a "Medium" load
    QSize picture;      // the upright picture the item is to hold (the decode, scaled down
                        // into `fit` where there is one); empty when not known
    QSize fit;          // the size the decoded picture is scaled down to (keeping its
                        // shape); empty to keep it as decoded
};

// The needs of the spread's image items for a canvas drawing `scale`
// picture pixels per output pixel, and of its background image (a "Medium"
// load: it fills the spread). Nothing for a scale that is not above 0. Each
// image item's decode is scaled down to what its cell shows, with a pixel to
// spare, but no smaller than the designs grid draws it from (100 pixels on
// the longer side, DesignCandidates::kCopyPictureSide: in another design a
// photo of a tiny cell may take half the grid's cell): a photo of 600 x 400
// at the least the canvas needs is 75 x 50; a 24-megapixel photo in a cell
// of a group of a thousand holds 100 x 67, where its decode at an eighth is
// 750 x 500.
QList<Need> of(Spread& spread, double scale);

// The needs of the spread's photos for one drawing of the whole spread at
// `scale` (the home screen's cover): those of `of`, each image item with its
// `fit`, the upright picture whose cut still covers its cell with a pixel to
// spare, where that is smaller than its decode (a decode is at most 1/8 of
// the stored size: a 24-megapixel photo still gives 750 x 500, where its
// cell on a cover of some 140 pixels shows a few). A group of hundreds of
// photos then holds about the pixels it shows, whatever their size.
QList<Need> ofOneDrawing(Spread& spread, double scale);

// The reduction that keeps a photo stored at `stored` no smaller than a
// "Medium" picture: the largest of 8, 4 and 2 whose reduced size is at least
// 1280 pixels on its longer side, else 1.
int mediumReduction(QSize stored);

// True while the layer lacks as many pixels as `picture` on its longer side
// (a neutral cell or a released placeholder lacks them all).
bool lacks(const Layer& layer, QSize picture);

// True while the layer holds a picture more than a quarter longer on its
// longer side than `picture`: a "Medium" picture a drop, a relink or an undo
// loaded (1280 pixels), where the cell of a group of many photos needs a
// decode at a larger reduction (750 pixels of a 24-megapixel photo, 75 of a
// photo of 600 x 400). False for an unknown `picture`.
bool holdsFarMore(const Layer& layer, QSize picture);

// Whether the layer is to take `picture`, the decode of a need at
// `reduction` (0: a "Medium" load): when it lacks as many pixels, or holds
// far more than a decode at a reduction gives (the pictures held follow the
// pixels shown; a "Medium" load gives no fewer than it holds).
inline bool wants(const Layer& layer, int reduction, QSize picture)
{
    return lacks(layer, picture) || (reduction > 0 && holdsFarMore(layer, picture));
}

} // namespace CanvasPictureNeeds
