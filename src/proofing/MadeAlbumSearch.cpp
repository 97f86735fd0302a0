#include "proofing/MadeAlbumSearch.h"

namespace MadeAlbumSearch {

Finding find(const UnansweredWork::AlbumInsert& insert,
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed)
{
    Finding finding;
    if (!listed) {
        finding.why = QStringLiteral("its reply does not list the account's albums by name and time");
        return finding;
    }
    if (!insert.sentUtc.isValid()) {
        finding.why = QStringLiteral("the time that upload was sent is not known");
        return finding;
    }
    const QDateTime from = insert.sentUtc.addSecs(-kClockAllowanceSeconds);
    const QDateTime until = insert.sentUtc.addSecs(kInsertSeconds + kClockAllowanceSeconds);
    QList<qint64> fitting;
    for (const ServiceLookup::ListedAlbum& album : *listed) {
        if (album.name != insert.albumName || insert.heldBefore.contains(album.id))
            continue;
        if (!album.madeUtc) {
            finding.why = QStringLiteral("it does not say when its album of that name was made");
            return finding;
        }
        if (*album.madeUtc >= from && *album.madeUtc <= until)
            fitting << album.id;
    }
    if (fitting.isEmpty()) {
        finding.kind = Finding::Kind::NoneMade;
        return finding;
    }
    if (fitting.size() == 1) {
        finding.kind = Finding::Kind::Made;
        finding.albumId = fitting.first();
        return finding;
    }
    finding.why = QStringLiteral("it holds %1 albums of that name made about then and never said which is that one")
                      .arg(fitting.size());
    return finding;
}

} // namespace MadeAlbumSearch
