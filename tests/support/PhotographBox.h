#pragma once
// Where the photographs lie on a picture of a spread, for tests that compare
// the canvas, a thumbnail, a cover and a print of one spread.
#include <QImage>
#include <QRectF>

// The box of the picture's coloured pixels as fractions of its width and
// height (the page, its guides and the fold are grey); empty when it has
// none or the picture is null.
QRectF photographBox(const QImage& picture);
