#include "proofing/MadeAlbumOwner.h"

#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "prefs/Preferences.h"
#include "proofing/LinkedFiles.h"
#include "proofing/MadeAlbumSearch.h"
#include "proofing/UnansweredWork.h"

#include <QFileInfo>

#include <algorithm>

namespace MadeAlbumOwner {

namespace {

QString quoted(const QString& name) { return QLatin1Char('\'') + name + QLatin1Char('\''); }

QString absolute(const QString& path) { return ProjectFileIdentity::pathKey(path); }

// The client a listed album is for may be the one the record sent to: the
// same, or not told by either.
bool mayBeFor(const ServiceLookup::ListedAlbum& album, const UnansweredWork::Client& client)
{
    if (!album.clientName || !album.clientEmail || client.email.trimmed().isEmpty())
        return true;
    return album.clientEmail->trimmed().compare(client.email.trimmed(), Qt::CaseInsensitive) == 0
           && album.clientName->trimmed() == client.name.trimmed();
}

} // namespace

bool isSender(const FolvaneProject& album, const QString& identity, const QString& sentFrom)
{
    return album.identity == identity && ProjectFileIdentity::isRecordedFrom(album.recordsFile(), identity, sentFrom);
}

bool anotherFileHoldsIt(const FolvaneProject& album, const QString& identity, const QString& sentFrom)
{
    return anotherFileHoldsIt(album.recordsFile(), identity, sentFrom);
}

bool anotherFileHoldsIt(const QString& file, const QString& identity, const QString& sentFrom)
{
    return ProjectFileIdentity::anotherFileHoldsIt(file, identity, sentFrom);
}

bool recordStillItsFiles(const UnansweredWork::AlbumInsert& insert)
{
    return insert.album.isEmpty() || !ProjectFileIdentity::holdsAnother(insert.sentFrom, insert.album);
}

void forgetRecordsNoFileHolds(const QString& identity)
{
    for (const UnansweredWork::AlbumInsert& insert : UnansweredWork::albumInserts())
        if ((identity.isEmpty() || insert.album != identity) && !recordStillItsFiles(insert))
            UnansweredWork::albumInsertSettled(insert.album, QString(), insert.client.email, insert.sentFrom);
}

Seen seenNow(const FolvaneProject* open)
{
    Seen now;
    if (open) {
        now.open = true;
        now.openLink = open->GalvoAlbID;
        now.openFile = open->vqp;
        now.openRecordsFile = open->recordsFile();
        now.openIdentity = open->identity;
    }
    if (const Preferences* prefs = appContext().prefs)
        now.recent = prefs->getRecentProjects();
    return now;
}

QList<Claim> claimsElsewhere(const Seen& window, const QString& identity,
                             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed)
{
    forgetRecordsNoFileHolds(identity);
    QList<Claim> claims;
    QStringList seen;
    if (window.open) {
        if (window.openLink > 0)
            claims << Claim{window.openLink, Claim::By::LinkedFile, window.openRecordsFile};
        // The open album says what it is linked to, not what its file held
        // (nor, for an album read from its autosave copy, that copy).
        for (const QString& own : {window.openFile, window.openRecordsFile})
            if (!own.isEmpty())
                seen << absolute(own);
    }
    // Files are known by where they are, not by the identity they hold: a
    // copy made outside Folvane that is linked is another file linked.
    const auto look = [&](const QString& file, qint64 recorded, const QString& recordedAlbum) {
        const QString path = absolute(file);
        // The open album's own file was saved linked when it held another
        // album (the linked file moved away, this one put in its place): the
        // album it was linked to is that file's, wherever it lies now.
        if (window.open && recorded > 0 && !recordedAlbum.isEmpty() && recordedAlbum != window.openIdentity
            && recorded != window.openLink && seen.contains(path) && !path.isEmpty()
            && (path == absolute(window.openFile) || path == absolute(window.openRecordsFile))) {
            Claim gone{recorded, Claim::By::LinkedFile, path, false};
            gone.anotherAlbumThere = true;
            claims << gone;
            return;
        }
        if (path.isEmpty() || seen.contains(path))
            return;
        seen << path;
        const ProjectFileIdentity::Held held = ProjectFileIdentity::of(path);
        if (!held.read) {
            // Not there, or not readable there: moved, its disk taken out,
            // or deleted, which cannot be told apart from here. Wherever it
            // is, it holds its link as it was saved: its record stands.
            if (recorded > 0)
                claims << Claim{recorded, Claim::By::LinkedFile, path, true};
            return;
        }
        if (held.galvoAlbumId > 0)
            claims << Claim{held.galvoAlbumId, Claim::By::LinkedFile, path};
        if (recorded > 0 && held.galvoAlbumId != recorded) {
            // Another album's file where the linked one was saved: the
            // linked file was moved or replaced, and wherever it is it holds
            // its link still. Its record stands, and claims the album.
            if (!recordedAlbum.isEmpty() && held.knownBy != recordedAlbum) {
                Claim gone{recorded, Claim::By::LinkedFile, path, false};
                gone.anotherAlbumThere = true;
                claims << gone;
                return;
            }
            LinkedFiles::written(path, held.galvoAlbumId); // the file there holds another link now, or none
        }
    };
    for (const LinkedFiles::Link& link : LinkedFiles::all())
        look(link.file, link.albumId, link.album);
    for (const QString& path : window.recent)
        look(path, 0, QString());
    // A file read linked to the album names it better than a record of one
    // that cannot be read where it was saved, or whose place another album
    // took (a file moved and saved again at its new place leaves both).
    claims.removeIf([&](const Claim& c) {
        return (c.outOfReach || c.anotherAlbumThere)
               && std::any_of(claims.begin(), claims.end(), [&](const Claim& other) {
                      return !other.outOfReach && !other.anotherAlbumThere && other.by == Claim::By::LinkedFile
                             && other.albumId == c.albumId;
                  });
    });

    QList<UnansweredWork::AlbumInsert> lost;
    for (const UnansweredWork::AlbumInsert& insert : UnansweredWork::albumInserts()) {
        if (!identity.isEmpty() && insert.album == identity)
            continue; // the album's own records
        if (insert.made > 0)
            claims << Claim{insert.made, Claim::By::MadeFor, insert.sentFrom};
        else
            lost << insert;
    }
    if (listed) {
        const QList<qint64> known = claimedIds(claims);
        for (const UnansweredWork::AlbumInsert& insert : std::as_const(lost))
            for (const ServiceLookup::ListedAlbum& album : *listed) {
                if (album.name != insert.albumName || known.contains(album.id)
                    || (insert.listedBefore && insert.heldBefore.contains(album.id))
                    || (album.spreadCount && *album.spreadCount > 0) || !mayBeFor(album, insert.client))
                    continue;
                claims << Claim{album.id, Claim::By::MayHaveMade, insert.sentFrom};
            }
    }
    return claims;
}

QList<qint64> claimedIds(const QList<Claim>& claims, std::optional<Claim::By> by)
{
    QList<qint64> ids;
    for (const Claim& claim : claims)
        if ((!by || claim.by == *by) && !ids.contains(claim.albumId))
            ids << claim.albumId;
    return ids;
}

QString heldText(const Claim& claim)
{
    const QString sender = claim.file.isEmpty() ? QStringLiteral("an upload of another album")
                                                : QStringLiteral("the upload sent from ") + fileText(claim.file);
    switch (claim.by) {
    case Claim::By::LinkedFile:
        if (claim.anotherAlbumThere)
            return QStringLiteral("that the album file ") + QFileInfo(claim.file).fileName()
                   + QStringLiteral(" was saved linked to when it lay at ") + claim.file
                   + QStringLiteral(", which holds another album now: that file is not there now");
        if (claim.outOfReach)
            return QStringLiteral("that the album file ") + QFileInfo(claim.file).fileName()
                   + QStringLiteral(" was saved linked to when it lay at ") + claim.file
                   + QStringLiteral(", where Folvane cannot read it now");
        return QStringLiteral("that ") + fileText(claim.file) + QStringLiteral(" is linked to");
    case Claim::By::MadeFor:
        return QStringLiteral("that ") + sender + QStringLiteral(" made");
    case Claim::By::MayHaveMade:
        return QStringLiteral("that ") + sender + QStringLiteral(", whose answer was lost, may have made");
    }
    return QString();
}

QString fileText(const QString& path)
{
    return path.isEmpty() ? QStringLiteral("its album file") : QStringLiteral("the album file ") + path;
}

QString keepForSender(const StoppedAlbumInsert::Upload& upload)
{
    const QString made = QStringLiteral("Galvo made the album ") + quoted(upload.albumName) + QStringLiteral(" for ")
                         + MadeAlbumSearch::clientText(upload.clientName, upload.clientEmail)
                         + QStringLiteral(" of the upload sent from ") + fileText(upload.sentFrom);
    if (ProjectFileIdentity::holdsAnother(upload.sentFrom, upload.album)) {
        // The file it was made for holds it no longer: the record would
        // claim the album for a file that is not that album. What other
        // files hold is not known here, so nothing is said of them.
        UnansweredWork::albumInsertSettled(upload.album, QString(), upload.clientEmail, upload.sentFrom);
        return made
               + QStringLiteral(", which holds another album now, so it is linked to no album file: an Upload of an "
                                "album of that name for that client asks about it first.");
    }
    const QString where = upload.sentFrom.isEmpty() || !QFileInfo::exists(upload.sentFrom)
                              ? QStringLiteral(", which is no longer there")
                              : QString();
    return made + where
           + QStringLiteral(". It is that album's, not the album open now, so it is not linked here: the next Upload "
                            "of the album it was made for goes on into it, and no second album is made.");
}

} // namespace MadeAlbumOwner
