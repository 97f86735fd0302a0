#include "slideshow/FramePictures.h"

#include "app/SharedPictures.h"
#include "imaging/pipeline/ImagingPreferences.h"
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/PicturePrimitives.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/PrintCrop.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "output/PrintDecodePlan.h"

namespace {
// What a reduced load of a photo gives a frame.
struct Reduced {
    QImage picture;
    bool colourPending = false;
    QByteArray profile;
    QString file; // the file read
};

// The frames' reduced pictures, one for all the items of a spread that show
// one file at one reduction while any of them holds it.
SharedPictures::Store<Reduced>& reducedPictures()
{
    static SharedPictures::Store<Reduced> store;
    return store;
}

// The item's photo at its planned reduction; false when it gave no picture
// (the item is then left to the "Medium" load).
bool loadReduced(Layer& item, bool colourLater)
{
    ModuleImage::LoadOptions options;
    // Failures are not reported here: the "Medium" load that follows one
    // reports them as it always has.
    options.collectWarnings = true;
    options.target = QStringLiteral("sRGB");
    options.printReduction = item.printReduction;
    options.colourAfterCut = colourLater;
    options.printRowsFrom = item.printRowsFrom;
    options.printRowsTo = item.printRowsTo;
    options.colorProfile = ImagingPreferences::colorProfile();
    const QString pixels = QStringLiteral("frame|%1|%2|%3|%4|%5")
                               .arg(QString::number(options.printReduction), colourLater ? QStringLiteral("later") : QString(),
                                    QString::number(options.printRowsFrom, 'g', 17),
                                    QString::number(options.printRowsTo, 'g', 17), *options.colorProfile);
    const std::optional<Reduced> loaded = reducedPictures().get(
        SharedPictures::keyOf(item.ImagePath, pixels),
        [&]() -> std::optional<Reduced> {
            const ModuleImage::LoadResult result = ModuleImage::loadJPEGNow(item.ImagePath, QStringLiteral("Full"), options);
            if (!result.ok() || result.isPlaceholder() || result.picture().isNull())
                return std::nullopt;
            return Reduced{result.picture(), result.colourPending, result.importer->ProfileData, result.importer->File};
        },
        // Another file read in the photo's place is this item's alone.
        [&item](const Reduced& made) { return made.file.isEmpty() || made.file == item.ImagePath; });
    if (!loaded)
        return false;
    item.hasChanged = true;
    // The crop is kept as a share of the picture: a reduced picture is cut
    // at the place the editor shows.
    item.setPwithoutshanking(loaded->picture);
    if (loaded->colourPending) {
        item.pendingColourProfile = loaded->profile;
        item.pendingColourTarget = options.target;
    }
    item.shouldSharpen = false;
    PrintCrop::cutForPrint(item);
    return true;
}
} // namespace

qint64 FramePictures::decodesBegun()
{
    return reducedPictures().decodes();
}

double FramePictures::frameScale(const Spread& spread, QSizeF box)
{
    if (!spread.vqp || !(spread.vqp->Width() > 0) || !(spread.vqp->Height() > 0))
        return 0;
    const FolvaneProject& album = *spread.vqp;
    const double width = ModuleImage::getAspectRatioWidth(album.Width(), album.Height(), box.width(), box.height());
    return width > 0 ? width / album.Width() : 0;
}

void FramePictures::plan(Spread& spread, QSizeF box)
{
    const double scale = frameScale(spread, box);
    if (scale > 0)
        PrintDecodePlan::plan(spread, scale);
}

void FramePictures::load(Spread& spread, QSizeF box)
{
    LayerList loaded;
    if (frameScale(spread, box) > 0) {
        plan(spread, box);
        const bool colourLater = GroupHooks::hasColourConverter();
        for (const ZeelGroupPtr& group : spread.ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item) && loadReduced(*item, colourLater))
                    loaded << item;
        }
    }
    spread.prepareForDisplay(false, loaded);
}
