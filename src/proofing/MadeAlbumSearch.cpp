#include "proofing/MadeAlbumSearch.h"

#include <QStringList>

namespace MadeAlbumSearch {

namespace {

bool sameClient(const QString& nameA, const QString& emailA, const QString& nameB, const QString& emailB)
{
    return emailA.trimmed().compare(emailB.trimmed(), Qt::CaseInsensitive) == 0 && nameA.trimmed() == nameB.trimmed();
}

// What makes the album no album the insert made: "it holds 3 spreads, and
// it is for Jo G (ivy@client.test), not for Kai F (kai@client.test)".
QString differences(const ServiceLookup::ListedAlbum& album, const UnansweredWork::Client& sent)
{
    QStringList parts;
    if (*album.spreadCount > 0)
        parts << (*album.spreadCount == 1 ? QStringLiteral("it holds 1 spread")
                                          : QStringLiteral("it holds %1 spreads").arg(*album.spreadCount));
    if (!sameClient(*album.clientName, *album.clientEmail, sent.name, sent.email))
        parts << QStringLiteral("it is for ") + clientText(*album.clientName, *album.clientEmail)
                     + QStringLiteral(", not for ") + clientText(sent.name, sent.email);
    return parts.join(QStringLiteral(", and "));
}

} // namespace

QString clientText(const QString& name, const QString& email)
{
    const QString n = name.trimmed();
    const QString e = email.trimmed();
    if (n.isEmpty() && e.isEmpty())
        return QStringLiteral("no client");
    if (n.isEmpty())
        return e;
    if (e.isEmpty())
        return n;
    return n + QStringLiteral(" (") + e + QLatin1Char(')');
}

Finding find(const UnansweredWork::AlbumInsert& insert,
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed, const UnansweredWork::Client& upload)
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
    QList<ServiceLookup::ListedAlbum> madeThen;
    for (const ServiceLookup::ListedAlbum& album : *listed) {
        if (album.name != insert.albumName || insert.heldBefore.contains(album.id))
            continue;
        if (!album.madeUtc) {
            finding.why = QStringLiteral("it does not say when its album of that name was made");
            return finding;
        }
        if (*album.madeUtc >= from && *album.madeUtc <= until)
            madeThen << album;
    }
    if (madeThen.isEmpty()) {
        finding.kind = Finding::Kind::NoneMade;
        return finding;
    }
    // An earlier version's record does not say whom the insert was for:
    // nothing proves any of them is its album.
    if (insert.client.email.trimmed().isEmpty()) {
        finding.why = QStringLiteral("it holds an album of that name made about then, and which client that upload "
                                     "was for is not known");
        return finding;
    }
    QList<ServiceLookup::ListedAlbum> fitting;
    QStringList differing;
    for (const ServiceLookup::ListedAlbum& album : std::as_const(madeThen)) {
        if (!album.clientName || !album.clientEmail || !album.spreadCount) {
            finding.why = QStringLiteral("it does not say whose its album of that name made about then is, or "
                                         "whether it holds spreads");
            return finding;
        }
        const QString differs = differences(album, insert.client);
        if (differs.isEmpty())
            fitting << album;
        else
            differing << differs;
    }
    if (fitting.size() > 1) {
        finding.why = QStringLiteral("it holds %1 albums of that name made about then for that client and never said "
                                     "which is that one")
                          .arg(fitting.size());
        return finding;
    }
    if (fitting.size() == 1) {
        finding.albumId = fitting.first().id;
        if (sameClient(insert.client.name, insert.client.email, upload.name, upload.email)) {
            finding.kind = Finding::Kind::Made;
            return finding;
        }
        finding.kind = Finding::Kind::MadeForAnotherClient;
        finding.why = QStringLiteral("it made it for ") + clientText(insert.client.name, insert.client.email)
                      + QStringLiteral(", and this upload is for ") + clientText(upload.name, upload.email);
        return finding;
    }
    finding.kind = Finding::Kind::Differs;
    if (differing.size() == 1) {
        finding.why = QStringLiteral("it holds an album of that name made about then, but ") + differing.first();
    } else {
        for (QString& one : differing)
            one.replace(0, 2, QStringLiteral("one"));
        finding.why = QStringLiteral("it holds %1 albums of that name made about then, and none is as that upload "
                                     "would have made it: ")
                          .arg(differing.size())
                      + differing.join(QStringLiteral("; "));
    }
    return finding;
}

} // namespace MadeAlbumSearch
