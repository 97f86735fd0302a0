#include "editor/pictures/PhotosGone.h"

#include "model/PictureSource.h"
#include "model/SpreadItems.h"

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
            if (item.photoMissing() || seen.contains(keyOf(item.ImagePath)))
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

} // namespace PhotosGone
