#pragma once
// The free text boxes of a spread drawn over the rest of its rendering, each
// at the rendering's scale and only where it lies on the picture, one box at
// a time: a box costs at most the picture it is drawn on, whatever its size,
// and no box's picture outlives its drawing.
#include "model/TextPicture.h"

#include <QImage>
#include <QSize>

class QPainter;
class Spread;

namespace SpreadRender {
// Draws every text box of the spread, in the order of Spread::txt, on the
// picture that g paints (pictureSize, at spreadRTScale picture pixels per
// output pixel). Each box is laid out first (its height following its
// text), then pulled back to the picture's edge when it lies wholly outside
// it. With showTextBounds, the boxes whose shouldDrawTextBound is set get
// their frame and resize marks. Failures (a missing text box) go to the
// caller.
void drawTextBoxes(QPainter& g, Spread& spread, QSize pictureSize, bool showTextBounds);

// One laid-out box as drawTextBoxes draws it: the part of its picture at
// `scale` that lies on a picture of pictureSize, with the frame and resize
// marks when withBounds; its offset() is where that part lies on the
// picture. Null when no part of the box lies on the picture, or when its
// scaled size cuts to 0.
QImage textBoxPicture(const TextPicture& box, const TextPicture::Layout& layout, double scale, QSize pictureSize,
                      bool withBounds);
} // namespace SpreadRender
