#include "model/SpreadPhotos.h"

#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/ZeelGroup.h"

void SpreadPhotos::forEach(const Spread& spread, const std::function<void(Layer&)>& visit)
{
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && SpreadItems::isImageItem(*item) && !item->ImagePath.isEmpty())
                visit(*item);
    }
    // The background image is a photo of the spread as well: gone, it shows
    // the missing-file picture as they do.
    const LayerPtr& background = spread.BGimage;
    if (background && SpreadItems::isImageItem(*background) && !background->ImagePath.isEmpty())
        visit(*background);
}
