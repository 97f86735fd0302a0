#include "model/TemplateStyle.h"

TemplatePtr templateFromStyle(const FrameStyleRecord& style)
{
    auto t = std::make_shared<Template>();
    t->setName(style.name);
    t->borderColor = Color::fromQColor(style.borderColor);
    t->maxWidth = style.maxWidth;
    t->tabHeight = style.tabHeight;
    t->borderWidth = style.borderWidth;
    t->setMarginWidth(style.marginWidth);
    t->marginAsBordersize = style.marginAsBordersize;
    t->maxSizeEnabled = style.maxSizeEnabled;
    t->watermarkFile = style.watermarkFile;
    t->setWatermark(style.watermark);
    t->watermarkSize = style.watermarkSize;
    t->watermarkX = style.watermarkX;
    t->watermarkY = style.watermarkY;
    t->setLockLeft(style.lockLeft);
    t->setLockRight(style.lockRight);
    t->setLockTop(style.lockTop);
    t->setLockBottom(style.lockBottom);
    t->strokeWidth = style.strokeWidth;
    t->insideStrokeWidth = style.insideStrokeWidth;
    t->strokeColor = Color::fromQColor(style.strokeColor);
    t->imageEdgePicturePath = style.imageEdgePicturePath;
    t->patternPicturePath = style.patternPicturePath;
    t->roundedCorner = style.roundedCorner;
    return t;
}
