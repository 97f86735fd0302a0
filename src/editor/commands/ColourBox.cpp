#include "editor/commands/ColourBox.h"

#include "model/ColorPicture.h"
#include "model/PictureOps.h"

namespace ColourBox {

namespace {

QImage drawn(const ColorPicture& colour)
{
    return PictureOps::drawColorPicture(&colour);
}

} // namespace

ColorPicturePtr newColourPicture(const Color& colour)
{
    auto picture = std::make_shared<ColorPicture>();
    picture->bgCol = colour;
    picture->width = kPictureSide;
    picture->height = kPictureSide;
    return picture;
}

void addTo(ZeelGroup& group, const ColorPicturePtr& colour)
{
    if (colour)
        group.addImage(drawn(*colour), kPath, QStringLiteral("Medium"), nullptr, colour);
}

ZeelGroupPtr ownGroup(const ColorPicturePtr& colour, const Template* style, double roundedCorner)
{
    ZeelGroupPtr g = ZeelGroup::create();
    addTo(*g, colour);
    g->left = kOwnGroupPlace;
    g->top = kOwnGroupPlace;
    g->t = std::make_shared<Template>(style);
    const Template& defaultTemplate = *g->t;
    g->setWidth(kOwnGroupSide);
    g->setHeight(kOwnGroupSide);
    g->margin = defaultTemplate.marginWidth();
    g->border = defaultTemplate.borderWidth;
    g->roundedCorner = roundedCorner;
    g->marginColor = defaultTemplate.borderColor;
    g->strokeColor = defaultTemplate.strokeColor;
    return g;
}

bool isRecolourable(const Layer& layer)
{
    return layer.isColorLayer() && layer.colorpic != nullptr;
}

void recolour(Layer& layer, const Color& colour)
{
    if (!isRecolourable(layer))
        return;
    layer.colorpic->bgCol = colour;
    layer.hasChanged = true;
    layer.setPwithoutshanking(drawn(*layer.colorpic));
}

} // namespace ColourBox
