#pragma once
// What a spread's images show the moment the spread is shown, before any
// photo is decoded for it: the picture an image already holds, else the
// image strip's thumbnail of its file (held by the strip anyway) while the
// thumbnails given stay within their budget (MemoryBudget::
// kPicturesAtHandBytes), else a neutral grey cell of the photo's upright
// shape (a small one past the budget). Each is given through
// Layer::setPwithoutshanking, so the crop keeps its place on the image.
// Reads no pixel data from files (a header for the photo's shape at most).
#include <QImage>

class Spread;
class Layer;

namespace PicturesAtHand {

// Gives every image item and the background of the spread that holds no
// picture (or only a released placeholder) what is at hand.
void give(Spread& spread);

// True for a neutral cell given by give(): it stands for a photo not yet
// decoded and counts as no picture at all.
bool isNeutral(const QImage& picture);

// True while the layer holds no picture of its photo worth keeping: none,
// a released placeholder or a neutral cell.
bool lacksPicture(const Layer& layer);

} // namespace PicturesAtHand
