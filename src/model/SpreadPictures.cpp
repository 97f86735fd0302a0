// Moving a spread between the editor's run-time pictures and "Medium"
// pictures, and filling the groups' caches of "Medium" pictures.
#include "model/Spread.h"

#include "model/SpreadItems.h"

namespace {
const QString kSmall = QStringLiteral("Small");
const QString kMedium = QStringLiteral("Medium");

bool hasImage(const LayerPtr& background)
{
    return background && !background->ImagePath.isEmpty();
}
} // namespace

void Spread::restoreForRuntime(bool quiet, bool clearBuffers)
{
    if (clearBuffers) {
        buffer = QImage();
        bufferThumbnail = QImage();
    }
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            if (!group->restoreRuntimeCache(item)) {
                const auto loaded = SpreadItems::load(item->ImagePath, kSmall, quiet);
                if (loaded && !loaded->picture.isNull()) {
                    item->setPwithoutshanking(loaded->picture);
                    item->hasChanged = true;
                }
            }
            group->baseLayer->blowAwayPics();
            group->previewPictureFrame = QImage();
            item->shouldSharpen = false;
            item->bufferedCroppedPicture = QImage();
        }
        group->runtimePictureCache.clear();
    }
    if (hasImage(BGimage)) {
        const auto loaded = SpreadItems::load(BGimage->ImagePath, kSmall, quiet);
        if (loaded && !loaded->picture.isNull()) {
            BGimage->setPwithoutshanking(loaded->picture);
            BGimage->hasChanged = true;
            BGimage->shouldSharpen = false;
        }
    }
}

void Spread::leaveScreen()
{
    restoreForRuntime(false, false);
    buffer = QImage();
}

void Spread::prepareForDisplay(bool markForSharpening, const LayerList& layersToSkip)
{
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item) || layersToSkip.contains(item))
                continue;
            const auto loaded = SpreadItems::load(item->ImagePath, kMedium, false);
            if (loaded && !loaded->picture.isNull()) {
                item->setPwithoutshanking(loaded->picture);
                item->hasChanged = true;
                if (markForSharpening)
                    item->shouldSharpen = true;
            }
            if (loaded && loaded->warning == Layer::kFileMissing)
                item->warning = Layer::kFileMissing;
        }
    }
    if (hasImage(BGimage)) {
        const auto loaded = SpreadItems::load(BGimage->ImagePath, kMedium, false);
        if (loaded && !loaded->picture.isNull()) {
            BGimage->setPwithoutshanking(loaded->picture);
            BGimage->hasChanged = true;
            if (markForSharpening)
                BGimage->shouldSharpen = true;
        }
    }
}

void Spread::populateRuntimePictureCache()
{
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group)
            continue;
        group->runtimePictureCache.clear();
        if (!group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || item->origPicture().isNull())
                continue;
            const auto loaded = SpreadItems::load(item->ImagePath, kMedium, false);
            if (loaded && !loaded->picture.isNull())
                group->runtimePictureCache.append(pictureCache{item->ImagePath, loaded->picture});
        }
    }
}
