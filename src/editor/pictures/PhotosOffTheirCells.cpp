#include "editor/pictures/PhotosOffTheirCells.h"

#include "app/ShownLines.h"
#include "model/Spread.h"

#include <QSet>

namespace PhotosOffTheirCells {

QStringList of(const Spread& spread, bool savedOver)
{
    QStringList paths;
    QSet<QString> seen;
    for (const ZeelGroupPtr& group : spread.ZeelGroups) {
        if (!group || !group->baseLayer)
            continue;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            if (item && item->shownInStoredCell() && item->changedSinceMeasured() == savedOver
                && !seen.contains(item->ImagePath.toLower())) {
                seen.insert(item->ImagePath.toLower());
                paths << item->ImagePath;
            }
    }
    return paths;
}

QString notice(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return QStringLiteral("%1 does not stand the way its place in the album was made for: another picture may "
                              "have been saved under its name, or the photo cut or turned by another program. It is "
                              "shown cut to its place, and the album keeps its crop until you change it or put the "
                              "original back.")
            .arg(paths.first());
    return QStringLiteral("These photos do not stand the way their places in the album were made for: other "
                          "pictures may have been saved under their names, or the photos cut or turned by another "
                          "program. Each is shown cut to its place, and the album keeps their crops until you change "
                          "them or put the originals back.\n")
           + ShownLines::list(paths);
}

QString savedOverNotice(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    if (paths.size() == 1)
        return QStringLiteral("%1 has changed since the album was opened: it now holds a picture of another shape "
                              "than the one its place in the album was made for. It is shown and printed cut to its "
                              "place, and the album keeps its crop until you change it or put the original back.")
            .arg(paths.first());
    return QStringLiteral("These photos have changed since the album was opened: they now hold pictures of other "
                          "shapes than the ones their places in the album were made for. Each is shown and printed "
                          "cut to its place, and the album keeps their crops until you change them or put the "
                          "originals back.\n")
           + ShownLines::list(paths);
}

QStringList ofSharedShape(const QList<std::shared_ptr<Spread>>& spreads)
{
    QStringList paths;
    QSet<QString> seen;
    for (const std::shared_ptr<Spread>& spread : spreads) {
        if (!spread)
            continue;
        for (const ZeelGroupPtr& group : spread->ZeelGroups)
            if (group)
                for (const QString& path : group->photosOfSharedShape())
                    if (!seen.contains(path.toLower())) {
                        seen.insert(path.toLower());
                        paths << path;
                    }
    }
    return paths;
}

QString sharedShapeNotice(const QStringList& paths)
{
    if (paths.isEmpty())
        return {};
    return QStringLiteral("The files of these photos cannot be read, and the album tells only the space they take "
                          "together in their group, not the shape of each: the edit lays each out at a shape that "
                          "may not be its own until its file is back. The other photos keep their crops.\n")
           + ShownLines::list(paths);
}

} // namespace PhotosOffTheirCells
