#include "model/SpreadItems.h"

#include "app/GuiThreadOnly.h"

namespace SpreadItems {

// The picture first: a photo has none, and the path is not searched for it
// (a spread's thousands of photos are asked about at every decode).
bool isTextItem(const Layer& item)
{
    return item.txtpic && item.ImagePath.contains(Layer::kTextLayerMarker);
}

bool isColourItem(const Layer& item)
{
    return item.colorpic && item.ImagePath.contains(Layer::kColorLayerMarker);
}

bool isImageItem(const Layer& item)
{
    return !isTextItem(item) && !isColourItem(item);
}

std::optional<LoadedPicture> load(const QString& file, const QString& size, bool quiet,
                                  const QString& profile, const PictureSource::PrintLoad& print)
{
    return PictureSource::loadJPEG(file, size, quiet || !GuiThreadOnly::onIt(), profile, print);
}

bool takeBackgroundLoad(Layer& background, const std::optional<LoadedPicture>& loaded)
{
    if (!loaded)
        return false;
    if (loaded->fileMissing()) {
        background.markPhotoMissing(loaded->faultOfMissing());
        return false;
    }
    if (loaded->picture.isNull())
        return false;
    // Held as missing, yet its file gives its picture now: it shows.
    background.forgetPhotoMissing();
    background.setPwithoutshanking(loaded->picture);
    background.hasChanged = true;
    return true;
}

} // namespace SpreadItems
