#pragma once
// The content of a colour box: its colour and the pixel size of its picture.
// The size gives the box its aspect ratio in a group's layout.
#include "model/Color.h"

#include <QtGlobal>
#include <memory>

class ColorPicture {
public:
    // A copy of other, or a black 0 × 0 box when other is null.
    explicit ColorPicture(const ColorPicture* other = nullptr);

    Color bgCol;       // black, opaque
    qint64 height = 0;
    qint64 width = 0;
};

using ColorPicturePtr = std::shared_ptr<ColorPicture>;
