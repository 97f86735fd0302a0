// Moving a spread between the editor's run-time pictures and "Medium"
// pictures, and filling the groups' caches of "Medium" pictures.
#include "model/Spread.h"

#include "app/SmoothScaling.h"
#include "model/GroupHooks.h"
#include "model/SpreadItems.h"

#include <algorithm>

namespace {
const QString kSmall = QStringLiteral("Small");
const QString kMedium = QStringLiteral("Medium");
// The longer side of a "Small" picture.
constexpr int kSmallSide = 320;

bool hasImage(const LayerPtr& background)
{
    return background && !background->ImagePath.isEmpty();
}

// Drops what the layer derived from its loaded picture; the next read of p()
// cuts it anew from the picture the layer holds.
void dropCut(Layer& item)
{
    item.bufferedCroppedPicture = QImage();
    item.hasChanged = true;
}

// Drops what a group and its items derived from their loaded pictures.
void dropDerivedPictures(ZeelGroup& group)
{
    group.previewPictureFrame = QImage();
    group.runtimePictureCache.clear();
    if (!group.baseLayer)
        return;
    group.baseLayer->blowAwayPics();
    for (const LayerPtr& item : group.baseLayer->sublayers)
        if (item)
            dropCut(*item);
}

// An image layer, or the background, goes down to a picture no larger than
// "Small": the image strip's thumbnail of its file, which the strip holds
// anyway, or else its own picture scaled down (here, or by the caller when
// `toScale` is given: the item then keeps its picture and is added there).
// The crop keeps its place on the image (setPwithoutshanking). Reads no file.
void releaseImage(const LayerPtr& item, LayerList* toScale)
{
    const QImage held = item->origPicture();
    if (held.isNull() || std::max(held.width(), held.height()) <= kSmallSide)
        return;
    const QImage small = GroupHooks::stripPicture(item->ImagePath);
    if (!small.isNull() && std::max(small.width(), small.height()) <= std::max(held.width(), held.height())) {
        Spread::takeReleased(*item, small);
        return;
    }
    if (toScale) {
        *toScale << item;
        return;
    }
    Spread::takeReleased(*item, Spread::releasedPicture(held));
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
            if (item->photoMissing()) {
                // Nothing to restore: it shows the missing-file picture.
            } else if (!group->restoreRuntimeCache(item)) {
                const auto loaded = SpreadItems::load(item->ImagePath, kSmall, quiet);
                if (loaded && loaded->fileMissing()) {
                    item->markPhotoMissing(loaded->faultOfMissing());
                } else if (loaded && !loaded->picture.isNull()) {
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
    if (hasImage(BGimage) && !BGimage->photoMissing()
        && SpreadItems::takeBackgroundLoad(*BGimage, SpreadItems::load(BGimage->ImagePath, kSmall, quiet)))
        BGimage->shouldSharpen = false;
}

void Spread::leaveScreen()
{
    buffer = QImage();
    for (const ZeelGroupPtr& group : ZeelGroups)
        if (group)
            dropDerivedPictures(*group);
    if (BGimage)
        dropCut(*BGimage);
}

QImage Spread::releasedPicture(const QImage& held)
{
    if (held.isNull() || std::max(held.width(), held.height()) <= kSmallSide)
        return {};
    return SmoothScaling::scaledWithin(held, QSize(kSmallSide, kSmallSide));
}

void Spread::takeReleased(Layer& item, const QImage& small)
{
    if (small.isNull())
        return;
    item.setPwithoutshanking(small);
    dropCut(item);
}

void Spread::releasePictures(LayerList* toScale)
{
    leaveScreen();
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item)
                continue;
            if (SpreadItems::isImageItem(*item))
                releaseImage(item, toScale);
            else if (SpreadItems::isColourItem(*item))
                // Drawn again from its colour when next read.
                item->blowAwayPics();
        }
    }
    if (hasImage(BGimage))
        releaseImage(BGimage, toScale);
}

void Spread::prepareForDisplay(bool markForSharpening, const LayerList& layersToSkip)
{
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item) || layersToSkip.contains(item))
                continue;
            if (item->photoMissing()) {
                // It shows the missing-file picture, sharpened as the
                // others are.
                if (markForSharpening)
                    item->shouldSharpen = true;
                continue;
            }
            const auto loaded = SpreadItems::load(item->ImagePath, kMedium, false);
            if (loaded && loaded->fileMissing())
                item->markPhotoMissing(loaded->faultOfMissing());
            if (loaded && !loaded->picture.isNull()) {
                item->setPwithoutshanking(loaded->picture);
                item->hasChanged = true;
                if (markForSharpening)
                    item->shouldSharpen = true;
            }
        }
    }
    if (hasImage(BGimage) && !BGimage->photoMissing()
        && SpreadItems::takeBackgroundLoad(*BGimage, SpreadItems::load(BGimage->ImagePath, kMedium, false))
        && markForSharpening)
        BGimage->shouldSharpen = true;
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
            if (!item || item->origPicture().isNull() || item->photoMissing())
                continue;
            const auto loaded = SpreadItems::load(item->ImagePath, kMedium, false);
            if (loaded && !loaded->fileMissing() && !loaded->picture.isNull())
                group->runtimePictureCache.append(pictureCache{item->ImagePath, loaded->picture});
        }
    }
}
