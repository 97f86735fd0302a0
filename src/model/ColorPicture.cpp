#include "model/ColorPicture.h"

ColorPicture::ColorPicture(const ColorPicture* other)
{
    if (!other)
        return;
    bgCol = other->bgCol;
    height = other->height;
    width = other->width;
}
