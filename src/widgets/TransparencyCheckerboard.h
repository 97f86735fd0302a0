#pragma once
#include <QImage>

// A white picture of width x height pixels with grey 5-pixel squares where
// column + row is even (the top-left square grey): the look of "transparent".
// A null image when either size is negative or above 32000.
QImage drawTransIcon(int width, int height);
