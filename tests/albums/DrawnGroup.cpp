#include "DrawnGroup.h"

#include "../model/GroupFixtures.h"
#include "model/Layer.h"
#include "model/LayoutStrings.h"

ZeelGroupPtr drawnGroup(int images, double left, double top, double width, double scale)
{
    std::vector<GroupFixtures::ItemShape> items(images, GroupFixtures::ItemShape{400, 300});
    ZeelGroupPtr g = GroupFixtures::group(items, ModuleImage::getDefaultLayoutString(images), width);
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->setRunTimeLeft(left * scale);
    g->setRunTimeTop(top * scale);
    g->setRunTimeWidth(g->width() * scale);
    g->setRunTimeHeight(g->height() * scale);
    g->setRunTimeScale(scale);
    for (const LayerPtr& image : g->baseLayer->sublayers) {
        image->left *= scale;
        image->top *= scale;
        image->Width *= scale;
        image->Height *= scale;
    }
    return g;
}
