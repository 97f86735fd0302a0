#include "editor/pictures/PhotosGone.h"

#include "app/GuiGiveWay.h"
#include "app/MissingFileText.h"
#include "app/ShownLines.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/SpreadItems.h"
#include "model/SpreadPhotos.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <atomic>
#include <iterator>
#include <optional>

namespace {

std::atomic<quint64> foldings{0};

QString keyOf(const QString& path)
{
    foldings.fetch_add(1, std::memory_order_relaxed);
    return path.toLower();
}

} // namespace

namespace PhotosGone {

namespace {
// The spread's pictures of itself are out of date.
void dropOwnPictures(Spread& spread)
{
    spread.buffer = QImage();
    spread.bufferThumbnail = QImage();
    for (const ZeelGroupPtr& group : spread.ZeelGroups)
        if (group)
            group->forgetDrawing();
}

bool markFaulty(Spread& spread, const QHash<QString, PhotoFault>& faults)
{
    bool marked = false;
    SpreadPhotos::forEach(spread, [&](Layer& item) {
        // A spread of a hundred thousand photos lets the window answer a
        // quit as it is marked.
        GuiGiveWay::now();
        const auto found = faults.constFind(keyOf(item.ImagePath));
        if (found != faults.constEnd() && item.photoFault() != *found) {
            item.markPhotoMissing(*found);
            marked = true;
        }
    });
    if (marked)
        dropOwnPictures(spread);
    return marked;
}

// Runs `take` on each photo of `looked` (of every spread when null) that
// shows a picture of itself, once a file.
void forEachShownPhotoOnce(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                           const std::function<void(Layer&)>& take)
{
    QSet<QString> seen;
    const auto look = [&](const Spread& spread) {
        SpreadPhotos::forEach(spread, [&](Layer& item) {
            if (item.photoMissing() || item.origPicture().isNull())
                return;
            const qsizetype before = seen.size();
            seen.insert(keyOf(item.ImagePath));
            if (seen.size() > before)
                take(item);
        });
    };
    if (looked) {
        look(*looked);
    } else {
        for (const std::shared_ptr<Spread>& spread : spreads)
            if (spread)
                look(*spread);
    }
}

// Runs `mark` on every spread, and on `looked` when it is none of them.
void forEachSpreadAndLooked(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                            const std::function<void(Spread&)>& mark)
{
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            mark(*spread);
    if (looked && std::none_of(spreads.cbegin(), spreads.cend(),
                               [looked](const std::shared_ptr<Spread>& spread) { return spread.get() == looked; }))
        mark(*looked);
}

QHash<QString, PhotoFault> keyed(const QStringList& gone)
{
    QHash<QString, PhotoFault> faults;
    for (const QString& path : gone)
        faults.insert(keyOf(path), PhotoFault::Missing);
    return faults;
}
} // namespace


bool isGone(const QString& path)
{
    return PictureSource::photoGone(path);
}

quint64 pathsFolded()
{
    return foldings.load(std::memory_order_relaxed);
}

namespace {
// What one look at a shown photo's file finds gone: its cause.
std::optional<PhotoFault> goneFault(const QString& path)
{
    if (!isGone(path))
        return std::nullopt;
    // Gone, or a pipe or an empty file in its place.
    const PhotoFault fault = PhotoFaults::ofFile(path);
    return fault == PhotoFault::None ? PhotoFault::Missing : fault;
}

// The frame a photo's file gives now when it is saved over since it gave
// `measured` (a look at its state, and a read of its header once it
// changed).
std::optional<ImageFrame> savedOverFrame(const QString& path, const std::optional<ImageFrame>& measured)
{
    const FrameRead read = PictureSource::imageFileRead(path);
    if (read.failure != FrameFailure::None)
        return std::nullopt;
    // The frame its file gave when read, which its design may be measured
    // on otherwise (its recorded frame).
    if (!measured || read.frame == *measured)
        return std::nullopt;
    return read.frame;
}

// Marks the files `gone` (path and cause) missing on every item of
// `spreads` (and of `looked`) that shows one. The paths, each once.
QStringList markGoneFaults(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                           const QList<FaultyPhoto>& gone, QList<FaultyPhoto>* found)
{
    QStringList paths;
    if (gone.isEmpty())
        return paths;
    // The paths gone are folded once, for all the spreads together: an album
    // whose drive is not there has as many of them as it has photos.
    QHash<QString, PhotoFault> faults;
    for (const FaultyPhoto& photo : gone) {
        faults.insert(keyOf(photo.path), photo.fault);
        paths << photo.path;
        if (found)
            found->append(photo);
    }
    forEachSpreadAndLooked(spreads, looked, [&faults](Spread& spread) { markFaulty(spread, faults); });
    return paths;
}

// Every item of `spreads` (and of `looked`) that shows a file of `frames`
// takes that frame of its file, cut to its cell. The paths so changed.
QStringList markFramesSavedOver(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked,
                                const QHash<QString, ImageFrame>& frames)
{
    if (frames.isEmpty())
        return {};
    QStringList changed;
    const auto mark = [&](Spread& spread) {
        bool marked = false;
        SpreadPhotos::forEach(spread, [&](Layer& item) {
            const auto frame = frames.constFind(keyOf(item.ImagePath));
            if (frame == frames.constEnd())
                return;
            if (item.takeFileFrameNow(*frame) && !changed.contains(item.ImagePath))
                changed << item.ImagePath;
            marked = true;
        });
        if (!marked)
            return;
        // The pictures its groups keep for redisplay are of the file as it
        // was; a group whose photo began or ended holding another picture
        // looks at its cells again.
        for (const ZeelGroupPtr& group : spread.ZeelGroups) {
            if (!group)
                continue;
            group->runtimePictureCache.removeIf(
                [&frames](const pictureCache& kept) { return frames.contains(keyOf(kept.path)); });
            if (group->baseLayer)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (item && changed.contains(item->ImagePath)) {
                        group->lookAtCellsAgain();
                        break;
                    }
        }
        dropOwnPictures(spread);
    };
    forEachSpreadAndLooked(spreads, looked, mark);
    return changed;
}
} // namespace

QStringList markGone(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked, QList<FaultyPhoto>* found)
{
    QList<FaultyPhoto> gone;
    // Only a photo that shows a picture of itself can have gone since; one
    // that has none yet finds out when it is loaded.
    forEachShownPhotoOnce(spreads, looked, [&](Layer& item) {
        if (const std::optional<PhotoFault> fault = goneFault(item.ImagePath))
            gone.append({item.ImagePath, *fault});
    });
    return markGoneFaults(spreads, looked, gone, found);
}

QStringList markSavedOver(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked)
{
    QHash<QString, ImageFrame> frames;
    // Only a photo that shows a picture of itself was measured on its file;
    // one that has none yet reads the file as it is.
    forEachShownPhotoOnce(spreads, looked, [&](Layer& item) {
        if (const std::optional<ImageFrame> frame = savedOverFrame(item.ImagePath, item.fileFrame()))
            frames.insert(keyOf(item.ImagePath), *frame);
    });
    return markFramesSavedOver(spreads, looked, frames);
}

QList<ShownPhoto> shownPhotos(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked)
{
    QList<ShownPhoto> photos;
    forEachShownPhotoOnce(spreads, looked,
                          [&](Layer& item) { photos.append({item.ImagePath, item.fileFrame()}); });
    return photos;
}

QList<PhotoLook> lookAt(const QList<ShownPhoto>& photos)
{
    QList<PhotoLook> found;
    for (const ShownPhoto& photo : photos) {
        // A photo gone is not looked at for a frame: it gives none.
        if (const std::optional<PhotoFault> fault = goneFault(photo.path))
            found.append({photo.path, true, *fault, std::nullopt});
        else if (const std::optional<ImageFrame> frame = savedOverFrame(photo.path, photo.measured))
            found.append({photo.path, false, PhotoFault::None, frame});
    }
    return found;
}

QStringList markLooked(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked, const QList<PhotoLook>& looks,
                       QList<FaultyPhoto>* faults, QStringList* savedOver)
{
    QList<FaultyPhoto> gone;
    QHash<QString, ImageFrame> frames;
    for (const PhotoLook& look : looks) {
        if (look.gone)
            gone.append({look.path, look.fault});
        else if (look.savedOverFrame)
            frames.insert(keyOf(look.path), *look.savedOverFrame);
    }
    const QStringList paths = markGoneFaults(spreads, looked, gone, faults);
    const QStringList changed = markFramesSavedOver(spreads, looked, frames);
    if (savedOver)
        *savedOver = changed;
    return paths;
}

void markMissing(const QList<std::shared_ptr<Spread>>& spreads, const QStringList& gone)
{
    const QHash<QString, PhotoFault> faults = keyed(gone);
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            markFaulty(*spread, faults);
}

void markMissing(const QList<std::shared_ptr<Spread>>& spreads, const QList<FaultyPhoto>& photos)
{
    QHash<QString, PhotoFault> faults;
    for (const FaultyPhoto& photo : photos)
        faults.insert(keyOf(photo.path), photo.fault);
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            markFaulty(*spread, faults);
}

bool markBack(const QList<std::shared_ptr<Spread>>& spreads, const QStringList& back)
{
    QSet<QString> keys;
    for (const QString& path : back)
        keys.insert(keyOf(path));
    bool any = false;
    for (const std::shared_ptr<Spread>& spread : spreads) {
        if (!spread)
            continue;
        bool changed = false;
        SpreadPhotos::forEach(*spread, [&](Layer& item) {
            // Only the photos held as giving none are looked up.
            if (item.photoMissing() && keys.contains(keyOf(item.ImagePath))) {
                item.forgetPhotoMissing();
                changed = true;
            }
        });
        if (changed)
            dropOwnPictures(*spread);
        any = any || changed;
    }
    return any;
}

QStringList goneOf(const FolvaneProject& album)
{
    QSet<QString> seen;
    QStringList gone;
    const auto look = [&](const QString& path) {
        if (path.isEmpty() || seen.contains(keyOf(path)))
            return;
        seen.insert(keyOf(path));
        // Not there at all: a file that is there but gives no picture (empty,
        // a pipe) is named by its load, as the photographer opens it.
        const QFileInfo file(path);
        if ((!file.exists() || file.isDir()) && isGone(path))
            gone << path;
    };
    for (const QString& path : album.Images)
        look(path);
    for (const std::shared_ptr<Spread>& spread : album.Spreads)
        if (spread)
            SpreadPhotos::forEach(*spread, [&](const Layer& item) { look(item.ImagePath); });
    return gone;
}

QStringList photosOf(const FolvaneProject& album)
{
    QSet<QString> seen;
    QStringList photos;
    const auto take = [&](const QString& path) {
        if (path.isEmpty() || seen.contains(keyOf(path)))
            return;
        seen.insert(keyOf(path));
        photos << path;
    };
    for (const QString& path : album.Images)
        take(path);
    for (const std::shared_ptr<Spread>& spread : album.Spreads)
        if (spread)
            SpreadPhotos::forEach(*spread, [&](const Layer& item) { take(item.ImagePath); });
    return photos;
}

QList<FaultyPhoto> faultsOf(const QStringList& photos)
{
    QList<FaultyPhoto> faulty;
    for (const QString& path : photos) {
        const PhotoFault fault = PhotoFaults::ofFile(path);
        switch (fault) {
        case PhotoFault::Missing:
        case PhotoFault::NotAFile:
        case PhotoFault::NoPicture:
            // As the check installed with the image pipeline has it (the
            // model's and the editor's tests make their photos up); of the
            // files that give no picture, those the file system tells: empty.
            if (isGone(path))
                faulty.append({path, fault});
            break;
        case PhotoFault::NoPermission:
        case PhotoFault::OtherKind:
            faulty.append({path, fault});
            break;
        default:
            break;
        }
    }
    return faulty;
}

QList<GonePhoto> placesOf(const QStringList& gone, const QStringList& images,
                          const QList<std::shared_ptr<Spread>>& spreads)
{
    QList<FaultyPhoto> photos;
    for (const QString& path : gone)
        photos.append({path, PhotoFault::Missing});
    return placesOf(photos, images, spreads);
}

QList<GonePhoto> placesOf(const QList<FaultyPhoto>& gone, const QStringList& images,
                          const QList<std::shared_ptr<Spread>>& spreads)
{
    // An album of a hundred thousand photos opening lets the window answer
    // a quit as they are found.
    QSet<QString> listed;
    for (const QString& path : images) {
        GuiGiveWay::now();
        listed.insert(keyOf(path));
    }
    QSet<QString> placed;
    QSet<QString> backgrounds;
    for (const std::shared_ptr<Spread>& spread : spreads) {
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers) {
                GuiGiveWay::now();
                if (item && SpreadItems::isImageItem(*item))
                    placed.insert(keyOf(item->ImagePath));
            }
        }
        if (const LayerPtr& background = spread->BGimage;
            background && SpreadItems::isImageItem(*background) && !background->ImagePath.isEmpty())
            backgrounds.insert(keyOf(background->ImagePath));
    }
    QList<GonePhoto> photos;
    for (const FaultyPhoto& photo : gone) {
        GuiGiveWay::now();
        const QString key = keyOf(photo.path);
        photos.append({photo.path, listed.contains(key), placed.contains(key), backgrounds.contains(key),
                       photo.fault == PhotoFault::None ? PhotoFault::Missing : photo.fault});
    }
    return photos;
}

namespace {

// How photos that Relink Image reaches are brought back, told of the ones
// given (at least one): the image strip's menu when the strip holds every
// one, the canvas menu when each is on a spread, else each where it shows.
QString relinkWay(const QList<GonePhoto>& photos, bool several)
{
    const auto all = [&photos](bool GonePhoto::*place) {
        return std::all_of(photos.cbegin(), photos.cend(), [place](const GonePhoto& photo) { return photo.*place; });
    };
    if (!several) {
        if (photos.first().inStrip)
            return QStringLiteral("It shows as missing until it is relinked: right-click it in the image strip or on "
                                  "the spread and choose Relink Image, or put the file back and open the album again.");
        return QStringLiteral("It shows as missing until it is relinked: right-click it on its spread and choose "
                              "Relink Image, or put the file back and open the album again.");
    }
    if (all(&GonePhoto::inStrip))
        return QStringLiteral("They show as missing until they are relinked: right-click each in the image strip or "
                              "on the spread and choose Relink Image, or put the files back and open the album again.");
    if (all(&GonePhoto::placed))
        return QStringLiteral("They show as missing until they are relinked: right-click each on its spread and "
                              "choose Relink Image, or put the files back and open the album again.");
    return QStringLiteral("They show as missing until they are relinked: right-click each where it shows, on its "
                          "spread or in the image strip, and choose Relink Image, or put the files back and open "
                          "the album again.");
}

} // namespace

namespace {

// What mends a cause beyond a file not there, told once for the photos of
// that cause (one or several).
QString mendOf(PhotoFault fault, bool several)
{
    switch (fault) {
    case PhotoFault::NoPermission:
        return several ? QStringLiteral("Files that may not be read show as missing until they may: give back the "
                                        "permission to read them and open the album again.")
                       : QStringLiteral("A file that may not be read shows as missing until it may: give back the "
                                        "permission to read it and open the album again.");
    case PhotoFault::NotAFile:
        return several ? QStringLiteral("Where a pipe or a device stands under a photo's name, put the photo back in "
                                        "its place.")
                       : QStringLiteral("A pipe or a device stands under the photo's name: put the photo back in its "
                                        "place.");
    case PhotoFault::OtherKind:
        return several ? QStringLiteral("Pictures of another kind stand under the photos' names: put the JPEG files "
                                        "back in their place, or relink them to JPEG files.")
                       : QStringLiteral("A picture of another kind stands under the photo's name: put the JPEG file "
                                        "back in its place, or relink it to a JPEG file.");
    case PhotoFault::NoPicture:
        return several ? QStringLiteral("Files that give no picture (empty, cut off) show as missing until the photos "
                                        "are put back in their place or relinked.")
                       : QStringLiteral("The file gives no picture (it is empty or cut off): put the photo back in its "
                                        "place, or relink it.");
    case PhotoFault::NoOrientation:
        return several ? QStringLiteral("How those whose orientation cannot be read stand is not known: put the "
                                        "intact files back, or relink them to copies whose orientation reads.")
                       : QStringLiteral("How it stands is not known: put the intact file back, or relink it to a "
                                        "copy whose orientation reads.");
    default:
        return QString();
    }
}

} // namespace

QString notice(const QList<GonePhoto>& gone)
{
    if (gone.isEmpty())
        return {};
    const bool several = gone.size() > 1;
    QList<GonePhoto> relinkable;
    std::copy_if(gone.cbegin(), gone.cend(), std::back_inserter(relinkable),
                 [](const GonePhoto& photo) { return photo.inStrip || photo.placed; });
    const bool anyBackground =
        std::any_of(gone.cbegin(), gone.cend(), [](const GonePhoto& photo) { return photo.background; });
    // Relink Image points the strip's photos and the groups' at another
    // file, never a spread's background image: a photo that is one as well
    // stays missing there once relinked.
    QString way;
    if (relinkable.isEmpty())
        way = several ? QStringLiteral("They are spreads' background images, which Relink Image does not reach: "
                                       "they show as missing until the files are put back and the album opened again.")
                      : QStringLiteral("It is a spread's background image, which Relink Image does not reach: it "
                                       "shows as missing until the file is put back and the album opened again.");
    else if (relinkable.size() < gone.size() || anyBackground)
        way = relinkWay(relinkable, several)
            + QStringLiteral("\nRelink Image does not reach a spread's background image: put its file back and open "
                             "the album again.");
    else
        way = relinkWay(relinkable, several);
    // What mends the other causes, each once.
    QList<PhotoFault> causes;
    for (const GonePhoto& photo : gone)
        if (photo.fault != PhotoFault::Missing && !causes.contains(photo.fault))
            causes << photo.fault;
    for (PhotoFault cause : causes) {
        const auto count = std::count_if(gone.cbegin(), gone.cend(),
                                         [cause](const GonePhoto& photo) { return photo.fault == cause; });
        way += QLatin1Char('\n') + mendOf(cause, count > 1);
    }
    if (!several)
        return PhotoFaults::line(gone.first().fault, QDir::toNativeSeparators(gone.first().path)) + QLatin1Char('\n')
               + way;
    const bool allMissing = causes.isEmpty();
    QStringList named;
    for (const GonePhoto& photo : gone)
        named << QDir::toNativeSeparators(photo.path)
                     + (allMissing ? QString() : QStringLiteral(" (") + PhotoFaults::cause(photo.fault) + QLatin1Char(')'));
    QStringList lines{allMissing ? QStringLiteral("%1 photos not found:").arg(gone.size())
                                 : QStringLiteral("%1 photos do not give their picture:").arg(gone.size())};
    lines << ShownLines::capped(named) << way;
    return lines.join(QLatin1Char('\n'));
}

} // namespace PhotosGone
