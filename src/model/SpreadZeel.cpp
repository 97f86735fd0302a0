// Raising a spread to "Full" pictures before its output render, with the
// pixelation and colour-profile warnings of each image.
#include "model/Spread.h"

#include "app/Answers.h"
#include "model/AnotherPictureText.h"
#include "model/GroupHooks.h"
#include "model/PrintCrop.h"
#include "model/ProfileWarning.h"
#include "model/SpreadItems.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>

namespace {
// An image printed more than this many times its cropped pixels pixelates.
constexpr double kEnlargementLimit = 1.2;

QString fileNameOf(const LoadedPicture& loaded, const Layer& item)
{
    return QFileInfo(loaded.file.isEmpty() ? item.ImagePath : loaded.file).fileName();
}

// What the checks need of one image item that came back at full size.
struct Loaded {
    LayerPtr item;
    QString name;
    bool hasProfile = false;
    // Full-size pixels per pixel of the loaded picture on each side: above 1
    // when the print allowed a reduced decode (the photo has more pixels
    // than the picture it was cut from).
    double toFullWidth = 1;
    double toFullHeight = 1;
};

// What an item's print load may spare: the reduction planned for it, and the
// colour conversion, which waits for the frame when something can do it.
PictureSource::PrintLoad printLoadOf(const Layer& item)
{
    return PictureSource::PrintLoad{item.printReduction, GroupHooks::hasColourConverter(), item.printRowsFrom,
                                    item.printRowsTo};
}

// Loads the item's print picture and gives it to the item; nothing when the
// file gave none.
std::optional<LoadedPicture> loadForPrint(Layer& item, bool quiet, const PictureSource::PrintLoad& print)
{
    // Its file gives a picture, but not one the design can take.
    if (item.photoFault() == PhotoFault::NoOrientation)
        return std::nullopt;
    const QString target = QStringLiteral("SelectedProfile");
    auto loaded = SpreadItems::load(item.ImagePath, QStringLiteral("Full"), quiet, target, print);
    // A photo found missing now prints as missing, its crop as read, by the
    // cause its file has now; one marked so before is loaded all the same,
    // for the run to name it.
    if (loaded && loaded->fileMissing())
        item.markPhotoMissing(loaded->faultOfMissing());
    if (!loaded || loaded->picture.isNull())
        return std::nullopt;
    // Held as giving none, yet its file gives its picture now: it prints.
    item.forgetPhotoMissing();
    item.hasChanged = true;
    // The crop is kept as a share of the picture, so a reduced picture is
    // cut at the same place.
    item.setPwithoutshanking(loaded->picture);
    if (loaded->colourPending) {
        item.pendingColourProfile = loaded->profileData;
        item.pendingColourTarget = target;
    }
    return loaded;
}

// The item's print picture, cut at once (where it can be, as a view on the
// photo's own pixels) so that the layer lets go of the full picture.
std::optional<LoadedPicture> raiseForPrint(Layer& item, bool quiet)
{
    PictureSource::PrintLoad print = printLoadOf(item);
    // Cut at its refit (ZeelGroup::showRefitsForPrint), which may reach
    // beyond the rows of its crop: the whole photo.
    if (item.showsRefit()) {
        print.rowsFrom = 0;
        print.rowsTo = 0;
    }
    auto loaded = loadForPrint(item, quiet, print);
    if (loaded)
        PrintCrop::cutForPrint(item);
    return loaded;
}

// Pixels of the photo's full size per pixel of the picture loaded from it.
void measureReduction(Loaded& loaded, Layer& item, const QImage& picture)
{
    if (item.printReduction <= 1 || picture.isNull())
        return;
    // The picture is upright: so is the size it is measured against, the
    // file's own.
    const QSize upright = item.uprightPixels();
    const double fileWidth = upright.width();
    const double fileHeight = upright.height();
    if (fileWidth > picture.width() && fileHeight > picture.height()) {
        loaded.toFullWidth = fileWidth / picture.width();
        loaded.toFullHeight = fileHeight / picture.height();
    }
}

QString pixelationLine(const Loaded& loaded, const QString& spreadNumber)
{
    // The item's frame is in output pixels (the group was laid out at its
    // own size); its crop is measured in pixels of the photo's full size,
    // whatever size it was decoded at for the print.
    const Layer& item = *loaded.item;
    const QString& name = loaded.name;
    const QRectF crop = item.cropOnPicture();
    const double croppedWidth = crop.width() * loaded.toFullWidth;
    const double croppedHeight = crop.height() * loaded.toFullHeight;
    if (!(croppedWidth > 0) || !(croppedHeight > 0) || !(item.Width > 0) || !(item.Height > 0))
        return QString();
    const double w = item.Width;
    const double h = item.Height;
    if (!(w > kEnlargementLimit * croppedWidth || h > kEnlargementLimit * croppedHeight))
        return QString();
    const double ratio = std::max(w / croppedWidth, h / croppedHeight);
    return name + QStringLiteral(" on Spread ") + spreadNumber + QStringLiteral(" has been scaled to ")
           + QString::number(std::llround(ratio * 100)) + QStringLiteral("%, this may cause pixelation ");
}
} // namespace

void Spread::takePhotoFilesAsTheyAreNow()
{
    const auto lookAgain = [](Layer& item) {
        if (item.photoMissing() && !item.ImagePath.isEmpty()
            && PhotoFaults::ofFile(item.ImagePath) == PhotoFault::None)
            item.forgetPhotoMissing();
    };
    for (const ZeelGroupPtr& group : ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        bool forgotten = false;
        bool savedOver = false;
        for (const LayerPtr& item : group->baseLayer->sublayers) {
            if (!item || !SpreadItems::isImageItem(*item))
                continue;
            if (item->photoMissing()) {
                lookAgain(*item);
                forgotten = forgotten || !item->photoMissing();
            }
            // Saved over with another picture since it was measured.
            if (!item->photoMissing()) {
                const FrameRead read = PictureSource::imageFileRead(item->ImagePath);
                if (read.failure == FrameFailure::None && item->takeFileFrameNow(read.frame))
                    savedOver = true;
            }
        }
        // Its frames are laid out again with the photo as its file is.
        if (savedOver)
            group->lookAtCellsAgain();
        else if (forgotten)
            group->forgetDrawing();
    }
    if (BGimage)
        lookAgain(*BGimage);
}

bool Spread::givePrintPicture(Layer& item, bool quiet, bool wholePhoto)
{
    PictureSource::PrintLoad print = printLoadOf(item);
    if (wholePhoto) {
        print.rowsFrom = 0;
        print.rowsTo = 0;
    }
    return loadForPrint(item, quiet, print).has_value();
}

void Spread::prepareGroupForZeel(ZeelGroup& group, bool quiet, bool raisePhotos)
{
    if (!group.baseLayer)
        return;
    // A photo whose file gives a picture the design cannot take (its
    // orientation unreadable) is drawn as giving none, as in the run.
    group.settleShapesAsStored();
    group.showRefitsForPrint();
    if (!raisePhotos)
        return;
    for (const LayerPtr& item : group.baseLayer->sublayers)
        if (item)
            raiseItemForPrint(*item, quiet);
}

bool Spread::raiseItemForPrint(Layer& item, bool quiet)
{
    if (!SpreadItems::isImageItem(item) || item.photoFault() == PhotoFault::NoOrientation)
        return false;
    return raiseForPrint(item, quiet).has_value();
}

bool Spread::prepareForZeel(bool quiet, int* unloaded)
{
    const QString spreadNumber = QString::number(Order + 1);
    if (unloaded)
        *unloaded = 0;
    try {
        QList<Loaded> loadedItems;
        for (const ZeelGroupPtr& group : ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            // Which of its photos give no picture the design can take is
            // found out before any is loaded for print; each photo is cut
            // once, at what its frame shows.
            group->settleShapesAsStored();
            group->showRefitsForPrint();
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                if (!item)
                    continue;
                if (!SpreadItems::isImageItem(*item)) {
                    item->shouldSharpen = false;
                    continue;
                }
                if (item->photoFault() == PhotoFault::NoOrientation) {
                    // Its file gives a picture, but not one the design can
                    // take: the run names it where a load names the others.
                    MessageSink::show(PhotoFaults::line(PhotoFault::NoOrientation,
                                                        QFileInfo(item->ImagePath).absoluteFilePath()));
                    item->shouldSharpen = true;
                    if (unloaded)
                        ++*unloaded;
                    continue;
                }
                // Printed cut to its cell, and named: another picture than
                // its place was made for.
                if (item->shownInStoredCell())
                    MessageSink::show(AnotherPictureText::runLine(*item, QFileInfo(item->ImagePath).absoluteFilePath()));
                const auto loaded = raiseForPrint(*item, quiet);
                if (loaded) {
                    Loaded checks{item, fileNameOf(*loaded, *item), !loaded->profileData.isEmpty()};
                    measureReduction(checks, *item, loaded->picture);
                    loadedItems.append(checks);
                } else if (unloaded) {
                    ++*unloaded;
                }
                item->shouldSharpen = true;
            }
        }

        // How large each image prints is known once its group is laid out at
        // its own size in output pixels, as the print lays it out. This
        // needs no earlier rendering: a copy made for a worker, or a spread
        // the editor never showed, is measured the same way.
        for (const ZeelGroupPtr& group : ZeelGroups) {
            if (group && group->baseLayer)
                group->layOutAt(std::lround(group->width()), std::lround(group->height()));
        }
        for (const Loaded& loaded : std::as_const(loadedItems)) {
            const QString pixelation = pixelationLine(loaded, spreadNumber);
            if (!pixelation.isEmpty())
                MessageSink::show(pixelation);
            if (!loaded.hasProfile)
                MessageSink::show(ProfileWarning::line(loaded.name, spreadNumber));
        }

        // Found missing now, the background prints the missing-file picture
        // as the canvas shows it, never the picture it held for the screen.
        if (BGimage && !BGimage->ImagePath.isEmpty()) {
            // At its own reduction: 1 for the print, which stretches it over
            // the whole spread.
            PictureSource::PrintLoad background;
            background.reduction = BGimage->printReduction;
            if (SpreadItems::takeBackgroundLoad(*BGimage, SpreadItems::load(BGimage->ImagePath, QStringLiteral("Full"),
                                                                            quiet, QStringLiteral("sRGB"), background)))
                BGimage->shouldSharpen = true;
            else if (unloaded)
                ++*unloaded;
        }
    } catch (const std::exception&) {
        // The items not reached keep their run-time pictures; the run must
        // not print them without saying so.
        MessageSink::show(zeelErrorLine());
        return false;
    }
    return true;
}
