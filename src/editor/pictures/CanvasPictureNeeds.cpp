#include "editor/pictures/CanvasPictureNeeds.h"

#include "editor/pictures/PicturesAtHand.h"
#include "imaging/pipeline/PrintDecodeScale.h"
#include "model/PictureOps.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "output/PrintDecodePlan.h"
#include "render/RenderCopy.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kMediumSide = 1280;

int longerSide(QSize size)
{
    return std::max(size.width(), size.height());
}

QSize storedFrame(Layer& item)
{
    return QSize(int(item.imagefilewidth()), int(item.imagefileheight()));
}

// The upright picture a "Full" decode at `reduction` gives.
QSize decodedPicture(Layer& item, int reduction)
{
    const QSize stored = storedFrame(item);
    const QSize upright = item.uprightFileSize();
    if (stored.isEmpty() || upright.isEmpty())
        return QSize();
    const QSize reduced = PrintDecodeScale::scaledSize(stored, reduction);
    return upright == stored ? reduced : reduced.transposed();
}

// The upright picture a "Medium" load gives.
QSize mediumPicture(Layer& item)
{
    const QSize upright = item.uprightFileSize();
    if (upright.isEmpty())
        return QSize();
    if (longerSide(upright) <= kMediumSide)
        return upright;
    return QSize(int(std::lround(PictureOps::fitWidth(upright.width(), upright.height(), kMediumSide, kMediumSide))),
                 int(std::lround(PictureOps::fitHeight(upright.width(), upright.height(), kMediumSide, kMediumSide))));
}
} // namespace

namespace CanvasPictureNeeds {

int mediumReduction(QSize stored)
{
    for (int reduction : {8, 4, 2})
        if (longerSide(PrintDecodeScale::scaledSize(stored, reduction)) >= kMediumSide)
            return reduction;
    return 1;
}

bool lacks(const Layer& layer, QSize picture)
{
    if (PicturesAtHand::lacksPicture(layer))
        return true;
    return longerSide(layer.origPicture().size()) < longerSide(picture);
}

bool holdsFarMore(const Layer& layer, QSize picture)
{
    if (picture.isEmpty() || PicturesAtHand::lacksPicture(layer))
        return false;
    return longerSide(layer.origPicture().size()) * 4 > longerSide(picture) * 5;
}

QList<Need> of(Spread& spread, double scale)
{
    QList<Need> needs;
    if (!(scale > 0) || !std::isfinite(scale))
        return needs;
    const std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(spread);
    PrintDecodePlan::plan(*copy, scale);
    for (qsizetype g = 0; g < spread.ZeelGroups.size() && g < copy->ZeelGroups.size(); ++g) {
        const ZeelGroupPtr& group = spread.ZeelGroups.at(g);
        const ZeelGroupPtr& planned = copy->ZeelGroups.at(g);
        if (!group || !group->baseLayer || !planned || !planned->baseLayer)
            continue;
        const LayerList& items = group->baseLayer->sublayers;
        const LayerList& plannedItems = planned->baseLayer->sublayers;
        for (qsizetype i = 0; i < items.size() && i < plannedItems.size(); ++i) {
            const LayerPtr& item = items.at(i);
            if (!item || !plannedItems.at(i) || !SpreadItems::isImageItem(*item) || item->ImagePath.isEmpty())
                continue;
            const QSize stored = storedFrame(*item);
            // A photo whose size is not known is loaded as the editor always
            // loaded it, at "Medium".
            if (stored.isEmpty()) {
                needs.append(Need{item, 0, QSize()});
                continue;
            }
            const int reduction = std::max(plannedItems.at(i)->printReduction, mediumReduction(stored));
            needs.append(Need{item, reduction, decodedPicture(*item, reduction)});
        }
    }
    if (spread.BGimage && !spread.BGimage->ImagePath.isEmpty())
        needs.append(Need{spread.BGimage, 0, mediumPicture(*spread.BGimage)});
    return needs;
}

} // namespace CanvasPictureNeeds
