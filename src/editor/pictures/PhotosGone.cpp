#include "editor/pictures/PhotosGone.h"

#include "app/MissingFileText.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/SpreadItems.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <iterator>

namespace {
template <typename Visit>
void forEachPhoto(const Spread& spread, Visit&& visit)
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

std::atomic<quint64> foldings{0};

QString keyOf(const QString& path)
{
    foldings.fetch_add(1, std::memory_order_relaxed);
    return path.toLower();
}

QSet<QString> keysOf(const QStringList& paths)
{
    QSet<QString> keys;
    keys.reserve(paths.size());
    for (const QString& path : paths)
        keys.insert(keyOf(path));
    return keys;
}

bool markMissingOf(Spread& spread, const QSet<QString>& goneKeys)
{
    bool marked = false;
    forEachPhoto(spread, [&](Layer& item) {
        if (!item.photoMissing() && goneKeys.contains(keyOf(item.ImagePath))) {
            item.markPhotoMissing();
            marked = true;
        }
    });
    if (marked) {
        // Its pictures of itself are out of date.
        spread.buffer = QImage();
        spread.bufferThumbnail = QImage();
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            if (group)
                group->forgetDrawing();
    }
    return marked;
}
} // namespace

namespace PhotosGone {

bool isGone(const QString& path)
{
    return PictureSource::photoGone(path);
}

quint64 pathsFolded()
{
    return foldings.load(std::memory_order_relaxed);
}

QStringList markGone(const QList<std::shared_ptr<Spread>>& spreads, Spread* looked)
{
    QSet<QString> seen;
    QStringList gone;
    const auto look = [&](const Spread& spread) {
        forEachPhoto(spread, [&](Layer& item) {
            // Only a photo that shows a picture of itself can have gone since;
            // one that has none yet finds out when it is loaded.
            if (item.photoMissing() || item.origPicture().isNull() || seen.contains(keyOf(item.ImagePath)))
                return;
            seen.insert(keyOf(item.ImagePath));
            if (isGone(item.ImagePath))
                gone << item.ImagePath;
        });
    };
    if (looked) {
        look(*looked);
    } else {
        for (const std::shared_ptr<Spread>& spread : spreads)
            if (spread)
                look(*spread);
    }
    if (gone.isEmpty())
        return gone;
    // The paths gone are folded once, for all the spreads together: an album
    // whose drive is not there has as many of them as it has photos.
    const QSet<QString> goneKeys = keysOf(gone);
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            markMissingOf(*spread, goneKeys);
    if (looked && std::none_of(spreads.cbegin(), spreads.cend(),
                               [looked](const std::shared_ptr<Spread>& spread) { return spread.get() == looked; }))
        markMissingOf(*looked, goneKeys);
    return gone;
}

void markMissing(const QList<std::shared_ptr<Spread>>& spreads, const QStringList& gone)
{
    const QSet<QString> goneKeys = keysOf(gone);
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            markMissingOf(*spread, goneKeys);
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
            forEachPhoto(*spread, [&](const Layer& item) { look(item.ImagePath); });
    return gone;
}

QList<GonePhoto> placesOf(const QStringList& gone, const QStringList& images,
                          const QList<std::shared_ptr<Spread>>& spreads)
{
    QSet<QString> listed;
    for (const QString& path : images)
        listed.insert(keyOf(path));
    QSet<QString> placed;
    for (const std::shared_ptr<Spread>& spread : spreads) {
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups) {
            if (!group || !group->baseLayer)
                continue;
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item))
                    placed.insert(keyOf(item->ImagePath));
        }
    }
    QList<GonePhoto> photos;
    for (const QString& path : gone)
        photos.append({path, listed.contains(keyOf(path)), placed.contains(keyOf(path))});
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

QString notice(const QList<GonePhoto>& gone)
{
    constexpr qsizetype kNamed = 10;
    if (gone.isEmpty())
        return {};
    const bool several = gone.size() > 1;
    QList<GonePhoto> relinkable;
    std::copy_if(gone.cbegin(), gone.cend(), std::back_inserter(relinkable),
                 [](const GonePhoto& photo) { return photo.inStrip || photo.placed; });
    // Relink Image points the strip's photos and the groups' at another
    // file, never a spread's background image.
    QString way;
    if (relinkable.isEmpty())
        way = several ? QStringLiteral("They are spreads' background images, which Relink Image does not reach: "
                                       "they show as missing until the files are put back and the album opened again.")
                      : QStringLiteral("It is a spread's background image, which Relink Image does not reach: it "
                                       "shows as missing until the file is put back and the album opened again.");
    else if (relinkable.size() < gone.size())
        way = relinkWay(relinkable, true)
            + QStringLiteral("\nRelink Image does not reach a spread's background image: put its file back and open "
                             "the album again.");
    else
        way = relinkWay(relinkable, several);
    if (!several)
        return MissingFileText::line(QDir::toNativeSeparators(gone.first().path)) + QLatin1Char('\n') + way;
    QStringList lines{QStringLiteral("%1 photos not found:").arg(gone.size())};
    for (qsizetype i = 0; i < gone.size() && i < kNamed; ++i)
        lines << QDir::toNativeSeparators(gone.at(i).path);
    if (gone.size() > kNamed)
        lines << QStringLiteral("and %1 more").arg(gone.size() - kNamed);
    lines << way;
    return lines.join(QLatin1Char('\n'));
}

} // namespace PhotosGone
