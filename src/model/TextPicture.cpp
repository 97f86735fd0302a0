#include "model/TextPicture.h"


TextPicture::TextPicture(const TextPicture* other)
{
    if (!other)
        return;
    bgCol = other->bgCol;
    fontName = other->fontName;
    fontSize = other->fontSize;
    height = other->height;
    isAutoSized = other->isAutoSized;
    isBold = other->isBold;
    isItalic = other->isItalic;
    isUnderlined = other->isUnderlined;
    justification = other->justification;
    lastLeft = other->lastLeft;
    lastTop = other->lastTop;
    lastWidth = other->lastWidth;
    left = other->left;
    linespacing = other->linespacing;
    originalfontsize = other->originalfontsize;
    originalHeight = other->originalHeight;
    originalWidth = other->originalWidth;
    textcol = other->textcol;
    textString = other->textString;
    top = other->top;
    width = other->width;
    Xpercent = other->Xpercent;
    Ypercent = other->Ypercent;
}
