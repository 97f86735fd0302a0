#include "editor/pictures/PhotosGone.h"

#include "model/PictureSource.h"
#include "model/SpreadItems.h"

#include <QDir>
#include <QSet>
#include <algorithm>

namespace {
template <typename Visit>
void forEachPhoto(const Spread& spread, Visit visit)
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

QString keyOf(const QString& path)
{
    return path.toLower();
}
} // namespace

namespace PhotosGone {

bool isGone(const QString& path)
{
    return PictureSource::photoGone(path);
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
    QSet<QString> goneKeys;
    for (const QString& path : std::as_const(gone))
        goneKeys.insert(keyOf(path));
    const auto mark = [&](Spread& spread) {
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
    };
    for (const std::shared_ptr<Spread>& spread : spreads)
        if (spread)
            mark(*spread);
    if (looked && std::none_of(spreads.cbegin(), spreads.cend(),
                               [looked](const std::shared_ptr<Spread>& spread) { return spread.get() == looked; }))
        mark(*looked);
    return gone;
}

QString notice(const QStringList& gone)
{
    constexpr qsizetype kNamed = 10;
    if (gone.size() == 1)
        return QStringLiteral("File not found: ") + QDir::toNativeSeparators(gone.first());
    QStringList lines;
    for (qsizetype i = 0; i < gone.size() && i < kNamed; ++i)
        lines << QDir::toNativeSeparators(gone.at(i));
    if (gone.size() > kNamed)
        lines << QStringLiteral("and %1 more").arg(gone.size() - kNamed);
    return QStringLiteral("These files are not found any more; they show as missing until they are relinked:\n")
           + lines.join(QLatin1Char('\n'));
}

} // namespace PhotosGone
