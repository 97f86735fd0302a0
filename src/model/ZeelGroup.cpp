#include "model/ZeelGroup.h"

#include "model/RandomString.h"

#include <cmath>

ZeelGroup::ZeelGroup(const ZeelGroup* source)
    : UniqueId(moduleTwitPic::RandomString(50))
{
    if (!source)
        return;

    border = source->border;
    setDrawMaxVert(source->drawMaxVert());
    setHeight(source->height());
    insideStrokeWidth = source->insideStrokeWidth;
    LayoutCode = source->LayoutCode;
    left = source->left;
    oldWidth = source->oldWidth;
    margin = source->margin;
    marginColor = source->marginColor;
    overallTransparency = source->overallTransparency;
    persistMaxPage = source->persistMaxPage;
    persistMaxSpread = source->persistMaxSpread;
    persistbleedpageleft = source->persistbleedpageleft;
    persistbleedpageright = source->persistbleedpageright;
    persistbleedspread = source->persistbleedspread;
    roundedCorner = source->roundedCorner;
    runtimeBottom = source->runtimeBottom;
    setRunTimeHeight(source->runTimeHeight());
    setRunTimeLeft(source->runTimeLeft());
    runtimeRight = source->runtimeRight;
    setRunTimeScale(source->runTimeScale());
    setRunTimeTop(source->runTimeTop());
    setRunTimeWidth(source->runTimeWidth());
    selected = source->selected;
    shouldCenterAfterPositioning = source->shouldCenterAfterPositioning;
    shouldCenterToSpreadAfterPositioning = source->shouldCenterToSpreadAfterPositioning;
    shouldSetDimensions = source->shouldSetDimensions;
    // A copy made while the source's photos are being judged judges its own.
    m_cellsAsStoredChecked = source->m_cellsAsStoredChecked && !source->m_judgingCells;
    m_photosOfSharedShape = source->m_photosOfSharedShape;
    spreadIndex = source->spreadIndex;
    strokeColor = source->strokeColor;
    strokewidth = source->strokewidth;
    top = source->top;
    transparentMargin = source->transparentMargin;
    UniqueId = source->UniqueId;
    setWidth(source->width());

    // The template is shared with the source and takes the (common) style.
    t = source->t;
    if (t) {
        t->strokeColor = strokeColor;
        t->strokeWidth = strokewidth;
        t->insideStrokeWidth = double(insideStrokeWidth);
        t->setMarginWidth(margin);
        t->borderColor = marginColor;
        t->roundedCorner = roundedCorner;
        t->borderWidth = border;
        t->marginTransparency = transparentMargin;
        t->overallTransparency = overallTransparency;
    }

    const LayerPtr& sourceBase = source->baseLayer;
    const bool carryPictures = source->clonePictures && sourceBase;
    auto markPictures = [&](bool on) {
        for (const LayerPtr& item : sourceBase->sublayers)
            if (item)
                item->clonePictures = on;
        sourceBase->clonePictures = on;
    };
    if (carryPictures)
        markPictures(true);
    baseLayer = Layer::create(sourceBase.get());
    if (carryPictures)
        markPictures(false);
}

void ZeelGroup::setRunTimeLeft(double value) { mrunTimeLeft = std::round(value); }
void ZeelGroup::setRunTimeTop(double value) { mrunTimeTop = std::round(value); }
void ZeelGroup::setRunTimeWidth(double value) { mrunTimeWidth = std::round(value); }
void ZeelGroup::setRunTimeHeight(double value) { mrunTimeHeight = std::round(value); }

void ZeelGroup::loadFullsizeTemplate()
{
    if (!t)
        return;
    t->borderColor = marginColor;
    t->setMarginWidth(margin);
    t->borderWidth = border;
    t->roundedCorner = roundedCorner;
    t->strokeWidth = strokewidth;
    t->insideStrokeWidth = double(insideStrokeWidth);
    t->strokeColor = strokeColor;
    t->marginTransparency = transparentMargin;
    t->overallTransparency = overallTransparency;
    t->maxWidth = width();
}
