#include "editor/FuzzyLoad.h"

#include "model/Layer.h"

std::optional<LayerList> fuzzyLoadSkipList(const QList<ZeelGroupPtr>& groups)
{
    LayerList skip;
    for (const ZeelGroupPtr& group : groups) {
        if (!group || !group->baseLayer)
            return std::nullopt;
        for (const LayerPtr& layer : group->baseLayer->sublayers) {
            if (!layer)
                return std::nullopt;
            if (layer->origPicture().isNull())
                skip.append(layer);
            else if (!layer->bufferedCroppedPicture.isNull() && layer->bufferedCroppedPicture.width() > layer->Width)
                skip.append(layer);
        }
    }
    return skip;
}
