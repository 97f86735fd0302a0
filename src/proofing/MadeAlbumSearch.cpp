#include "proofing/MadeAlbumSearch.h"

#include <QStringList>

namespace MadeAlbumSearch {

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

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

// The album the insert made is this upload's only when the upload asks for
// what the insert sent; otherwise `why` says what differs.
Finding madeFor(const UnansweredWork::AlbumInsert& insert, qint64 albumId, const Asked& upload)
{
    Finding finding;
    finding.albumId = albumId;
    const bool otherName = upload.albumName != insert.albumName;
    const bool otherClient =
        !sameClient(insert.client.name, insert.client.email, upload.client.name, upload.client.email);
    if (!otherName && !otherClient) {
        finding.kind = Finding::Kind::Made;
        return finding;
    }
    finding.kind = Finding::Kind::MadeForAnotherUpload;
    const QString sentClient = clientText(insert.client.name, insert.client.email);
    const QString askedClient = clientText(upload.client.name, upload.client.email);
    if (!otherName)
        finding.why = QStringLiteral("it made it for ") + sentClient + QStringLiteral(", and this upload is for ")
                      + askedClient;
    else if (!otherClient)
        finding.why = QStringLiteral("it made it as ") + quoted(insert.albumName)
                      + QStringLiteral(", and this upload asks for ") + quoted(upload.albumName);
    else
        finding.why = QStringLiteral("it made it as ") + quoted(insert.albumName) + QStringLiteral(" for ") + sentClient
                      + QStringLiteral(", and this upload asks for ") + quoted(upload.albumName)
                      + QStringLiteral(" for ") + askedClient;
    return finding;
}

// "the upload sent from the album file F, whose answer was lost too", "the
// uploads sent from the album files F and G, whose answers were lost too":
// one file per upload (empty: the record does not say).
QString lostUploadsText(const QStringList& files)
{
    QStringList named;
    for (const QString& file : files)
        if (!file.isEmpty() && !named.contains(file))
            named << file;
    if (files.size() == 1)
        return (named.isEmpty() ? QStringLiteral("the upload of another album file")
                                : QStringLiteral("the upload sent from the album file ") + named.first())
               + QStringLiteral(", whose answer was lost too");
    QString from;
    if (named.isEmpty())
        from = QStringLiteral("uploads of other album files");
    else if (named.size() == 1)
        from = QStringLiteral("the uploads sent from the album file ") + named.first();
    else {
        const QString last = named.takeLast();
        from = QStringLiteral("the uploads sent from the album files ") + named.join(QStringLiteral(", "))
               + QStringLiteral(" and ") + last;
    }
    if (!named.isEmpty() && files.contains(QString()))
        from += QStringLiteral(" and from other album files");
    return from + QStringLiteral(", whose answers were lost too");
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
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed, const Asked& upload,
             const QList<qint64>& claimed, const QList<LostElsewhere>& anothersLost)
{
    Finding finding;
    if (!listed) {
        finding.why = QStringLiteral("its reply does not list the account's albums");
        return finding;
    }
    if (!insert.listedBefore) {
        finding.why = QStringLiteral("what it held before that upload was sent is not known");
        return finding;
    }
    QList<ServiceLookup::ListedAlbum> madeSince;
    int anothers = 0;
    QStringList anothersFiles; // one per upload that may have made one of them
    for (const ServiceLookup::ListedAlbum& album : *listed)
        if (album.name == insert.albumName && !insert.heldBefore.contains(album.id) && !claimed.contains(album.id)) {
            bool lostElsewhere = false;
            for (const LostElsewhere& other : anothersLost)
                if (other.albumId == album.id) {
                    lostElsewhere = true;
                    anothersFiles << other.sentFrom;
                }
            if (lostElsewhere)
                ++anothers;
            else
                madeSince << album;
        }
    if (madeSince.isEmpty() && anothers > 0) {
        finding.anothersOnly = anothers;
        finding.why = (anothers == 1 ? QStringLiteral("it holds an album of that name made since that ")
                                     : QStringLiteral("it holds %1 albums of that name made since that ").arg(anothers))
                      + lostUploadsText(anothersFiles) + QStringLiteral(", may have made");
        return finding;
    }
    if (madeSince.isEmpty()) {
        finding.kind = Finding::Kind::NoneMade;
        return finding;
    }
    // An earlier version's record does not say whom the insert was for:
    // nothing proves any of them is its album.
    if (insert.client.email.trimmed().isEmpty()) {
        finding.why = QStringLiteral("it holds an album of that name made since, and which client that upload was for "
                                     "is not known");
        return finding;
    }
    QList<ServiceLookup::ListedAlbum> fitting;
    QStringList differing;
    for (const ServiceLookup::ListedAlbum& album : std::as_const(madeSince)) {
        if (!album.clientName || !album.clientEmail || !album.spreadCount) {
            finding.why = QStringLiteral("it does not say whose its album of that name made since is, or whether it "
                                         "holds spreads");
            return finding;
        }
        const QString differs = differences(album, insert.client);
        if (differs.isEmpty())
            fitting << album;
        else
            differing << differs;
    }
    if (fitting.size() > 1) {
        finding.why = QStringLiteral("it holds %1 albums of that name made since for that client and never said which "
                                     "is that one")
                          .arg(fitting.size());
        return finding;
    }
    if (fitting.size() == 1)
        return madeFor(insert, fitting.first().id, upload);
    finding.kind = Finding::Kind::Differs;
    if (differing.size() == 1) {
        finding.why = QStringLiteral("it holds an album of that name made since, but ") + differing.first();
    } else {
        for (QString& one : differing)
            one.replace(0, 2, QStringLiteral("one"));
        finding.why = QStringLiteral("it holds %1 albums of that name made since, and none is as that upload would "
                                     "have made it: ")
                          .arg(differing.size())
                      + differing.join(QStringLiteral("; "));
    }
    return finding;
}

Finding findNamed(const UnansweredWork::AlbumInsert& insert, const ServiceLookup::Answer& answer, const Asked& upload)
{
    Finding finding;
    if (!answer.answered) {
        finding.why = QStringLiteral("Folvane could not ask it now: ") + answer.cause;
        return finding;
    }
    switch (answer.album) {
    case ServiceLookup::Answer::Album::Found:
        return madeFor(insert, insert.made, upload);
    case ServiceLookup::Answer::Album::NotFound:
        finding.kind = Finding::Kind::NoneMade;
        return finding;
    case ServiceLookup::Answer::Album::OtherAccount:
        finding.why = QStringLiteral("that album is another Galvo account's than the one signed in");
        return finding;
    case ServiceLookup::Answer::Album::NotAsked:
    case ServiceLookup::Answer::Album::Unknown:
        break;
    }
    finding.why = QStringLiteral("its reply does not say whether it still holds that album");
    return finding;
}

QList<ServiceLookup::ListedAlbum> unclaimedAlike(const QList<ServiceLookup::ListedAlbum>& listed, const Asked& upload,
                                                  const QList<qint64>& claimed)
{
    QList<ServiceLookup::ListedAlbum> unclaimed;
    for (const ServiceLookup::ListedAlbum& album : alike(listed, upload))
        if (!claimed.contains(album.id))
            unclaimed << album;
    return unclaimed;
}

QList<ServiceLookup::ListedAlbum> alike(const QList<ServiceLookup::ListedAlbum>& listed, const Asked& upload)
{
    QList<ServiceLookup::ListedAlbum> alike;
    for (const ServiceLookup::ListedAlbum& album : listed) {
        if (album.name != upload.albumName)
            continue;
        // A service that does not say whose an album is: it may be this
        // client's.
        if (album.clientName && album.clientEmail
            && !sameClient(*album.clientName, *album.clientEmail, upload.client.name, upload.client.email))
            continue;
        alike << album;
    }
    return alike;
}

} // namespace MadeAlbumSearch
