#include "model/TextPicture.h"

#include "model/LeadingNumber.h"

#include <algorithm>
#include <cmath>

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
    // What the original laid out stands for the copy too (a thumbnail is
    // drawn from a copy of its spread).
    m_laidOut = other->m_laidOut;
}

bool TextPicture::boundForAlbum(double albumWidth, double albumHeight)
{
    const auto largest = [](double side) {
        const double picture = double(kLargestPictureSide);
        return side > 0 ? std::min(std::round(side), picture) : picture;
    };
    bool cut = false;
    const auto bound = [&cut](qint64& side, double limit) {
        if (double(side) > limit) {
            side = truncatedInteger(limit);
            cut = true;
        }
    };
    bound(width, largest(albumWidth));
    bound(height, largest(albumHeight));
    if (textString.size() > kLongestText) {
        qsizetype keep = kLongestText;
        if (textString.at(keep - 1).isHighSurrogate())
            --keep;
        textString.truncate(keep);
        cut = true;
    }
    return cut;
}
