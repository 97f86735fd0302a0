// Putting items into a group and giving them their pictures back.
#include "model/ZeelGroup.h"

#include "model/GroupHooks.h"
#include "model/LayoutStrings.h"
#include "model/OpenAlbum.h"

#include <limits>

namespace {
LayerPtr newItem(const QImage& picture, const QString& path, const ImageFrame& frame, const TextPicturePtr& text,
                 const ColorPicturePtr& colour)
{
    // The item's file and kind first: its whole crop is on their basis,
    // whatever size of picture it is given.
    const LayerPtr layer = Layer::create();
    layer->ImagePath = path;
    if (frame.isValid())
        layer->setImageFileFrame(frame);
    if (text)
        layer->txtpic = text;
    if (colour)
        layer->colorpic = colour;
    layer->setP(picture);
    // Made from the picture its file gives now: a photo whose orientation
    // cannot be read stands as the file stores it, as the photographer saw
    // it come in, never found wanting against a design made before it.
    layer->takeOrientationAsGiven();
    layer->hasChanged = true;
    return layer;
}
} // namespace

void ZeelGroup::addImage(const QImage& picture, const QString& path, const QString& sizeName,
                         const TextPicturePtr& text, const ColorPicturePtr& colour)
{
    Q_UNUSED(sizeName);
    if (picture.isNull() || path.isEmpty())
        return;
    if (!baseLayer)
        baseLayer = Layer::create();
    baseLayer->sublayers.append(newItem(picture, path, ImageFrame(), text, colour));
    layOutAfterAdding();
}

void ZeelGroup::addImages(const QList<NewImage>& images)
{
    bool added = false;
    for (const NewImage& image : images) {
        if (image.picture.isNull() || image.path.isEmpty())
            continue;
        if (!baseLayer)
            baseLayer = Layer::create();
        baseLayer->sublayers.append(newItem(image.picture, image.path, image.frame, nullptr, nullptr));
        added = true;
    }
    if (added)
        layOutAfterAdding();
}

void ZeelGroup::layOutAfterAdding()
{
    LayoutCode = ModuleImage::getDefaultLayoutString(baseLayer->sublayers.size(), 1.0);

    if (isCentered())
        shouldCenterAfterPositioning = true;

    // The page height bounds the group; with no album open there is no
    // upper bound to keep.
    const auto album = OpenAlbum::current();
    SetWidthAndCheckZGHeightBounds(100, album ? album->height : std::numeric_limits<double>::max());
}

bool ZeelGroup::restoreRuntimeCache(const LayerPtr& layer)
{
    if (!baseLayer || !layer)
        return false;
    // A missing photo takes no picture: it shows the missing-file picture.
    if (layer->photoMissing())
        return false;
    for (const pictureCache& record : runtimePictureCache) {
        if (record.path.compare(layer->ImagePath, Qt::CaseInsensitive) == 0) {
            layer->setPwithoutshanking(record.pic);
            layer->hasChanged = true;
            return true;
        }
    }
    // The strip holds no pictures for text and colour items.
    if (layer->isTextLayer() || layer->isColorLayer())
        return false;
    const QImage thumbnail = GroupHooks::stripPicture(layer->ImagePath);
    if (thumbnail.isNull())
        return false;
    layer->setPwithoutshanking(thumbnail);
    layer->hasChanged = true;
    return true;
}
