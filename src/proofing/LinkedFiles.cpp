#include "proofing/LinkedFiles.h"

#include "model/ProjectFileIdentity.h"
#include "prefs/UnansweredRecords.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kKind = QStringLiteral("galvoLinks");

QList<LinkedFiles::Link> linksOf(const QJsonValue& value)
{
    QList<LinkedFiles::Link> links;
    for (const QJsonValue& v : value.toArray()) {
        const QJsonObject o = v.toObject();
        const LinkedFiles::Link link{o.value(QLatin1String("file")).toString(),
                                     o.value(QLatin1String("albumId")).toInteger(),
                                     o.value(QLatin1String("album")).toString()};
        if (!link.file.isEmpty() && link.albumId > 0)
            links << link;
    }
    return links;
}

QJsonValue valueOf(const QList<LinkedFiles::Link>& links)
{
    if (links.isEmpty())
        return QJsonValue();
    QJsonArray array;
    for (const LinkedFiles::Link& link : links) {
        QJsonObject o{{QStringLiteral("file"), link.file}, {QStringLiteral("albumId"), link.albumId}};
        if (!link.album.isEmpty())
            o.insert(QStringLiteral("album"), link.album);
        array << o;
    }
    return array;
}

// The file itself, however the path reached it.
QString absolute(const QString& file) { return ProjectFileIdentity::pathKey(file); }

// Sets the file's record to albumId (none for ≤ 0) and the album it holds
// (empty: as it was), writing only a change.
void set(const QString& file, qint64 albumId, const QString& album)
{
    const QString path = absolute(file);
    if (path.isEmpty())
        return;
    const QList<LinkedFiles::Link> now = LinkedFiles::all();
    // Each file recorded is looked at before the records' lock is taken (a
    // disk that does not answer holds the look, never the lock); one
    // recorded meanwhile is known by its recorded path, already resolved.
    QHash<QString, QString> keys;
    for (const LinkedFiles::Link& l : now)
        keys.insert(l.file, absolute(l.file));
    const auto keyOf = [&](const LinkedFiles::Link& l) { return keys.value(l.file, l.file); };
    const auto kept =
        std::find_if(now.begin(), now.end(), [&](const LinkedFiles::Link& l) { return keyOf(l) == path; });
    const QString holding = album.isEmpty() && kept != now.end() ? kept->album : album;
    if (kept == now.end() ? albumId <= 0 : kept->albumId == albumId && kept->album == holding)
        return;
    UnansweredRecords::change(kKind, [&](const UnansweredRecords::Stored& stored) {
        QList<LinkedFiles::Link> links = linksOf(stored.value);
        links.removeIf([&](const LinkedFiles::Link& l) { return keyOf(l) == path; });
        if (albumId > 0)
            links << LinkedFiles::Link{path, albumId, holding};
        return valueOf(links);
    });
}

} // namespace

namespace LinkedFiles {

void written(const QString& file, qint64 albumId, const QString& album) { set(file, albumId, album); }

QList<Link> all() { return linksOf(UnansweredRecords::read(kKind).value); }

void forget(const QString& file) { set(file, 0, QString()); }

} // namespace LinkedFiles
