#pragma once
// The two picture routines the grid uses: drawing a picture (or part of it)
// scaled into a rectangle, and making a copy whose longer side has a given
// length. They follow the image module's rules for the same operations so
// the grid can move onto that module's routines without a visible change.
#include <QImage>

class QPainter;

namespace GridPictures {
// Draws the source rectangle of the picture scaled into the target
// rectangle, proportions not kept. A target side below 1 becomes the
// picture's own; a negative source offset 0; a source side below 1 the
// picture's own. Nothing happens without a painter or a picture.
void drawPictureBetter(QPainter* g, const QImage& picture, int x, int y, int width, int height,
                       int sourceX, int sourceY, int sourceWidth, int sourceHeight);

// A copy whose longer side is `size` pixels (a square picture: width), the
// other side rounded to the nearest pixel; enlarges smaller pictures. A null
// picture when the picture is null or a side would be 0 or above 32000.
QImage scaleDown(int size, const QImage& picture);
} // namespace GridPictures
