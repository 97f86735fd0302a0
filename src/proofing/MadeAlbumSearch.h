#pragma once
// Whether the service made the album of an insert whose answer was lost,
// told from what Galvo listed of the account's albums just before the
// insert was sent and what it lists now, never from a time: this
// computer's clock and the service's need not agree. An album is taken for
// the one the insert made only when that data proves it: the account did
// not list it before the insert was sent, no file or record here is linked
// to it, it holds no spreads, and its name and client are the ones the
// insert sent. A name alone proves nothing: another album of that name
// (made by another album file, by hand on the service, for another client)
// is never taken for it, and where the listings cannot tell (no listing
// before or now, a detail they do not give, two albums that fit), nothing
// is decided: the photographer is asked, and the question says what
// differs or what cannot be told.
//
// The album is adopted for an upload only when that upload asks for the
// name and the client the lost one sent; otherwise the photographer is
// asked (MadeForAnotherUpload).
#include "proofing/ServiceLookup.h"
#include "proofing/UnansweredWork.h"

#include <QList>
#include <QString>

#include <optional>

namespace MadeAlbumSearch {

struct Finding {
    enum class Kind {
        // No album the insert can have made: it made none (or the album
        // its answer named is no longer on the service).
        NoneMade,
        // Exactly one album fits: the insert made it, with the name and
        // for the client this upload asks for.
        Made,
        // The insert made `albumId`, with the name and client it sent;
        // this upload asks for another name or client (`why` names both).
        MadeForAnotherUpload,
        // Albums of that name were made since, none as the insert would
        // have made it; `why` says what differs.
        Differs,
        // The listing cannot tell; `why` says why.
        CannotTell,
    };
    Kind kind = Kind::CannotTell;
    qint64 albumId = 0; // Made, MadeForAnotherUpload: the album's id
    // In a person's words (lower case, no full stop).
    QString why;
    // CannotTell: the albums that fit are only ones another album file's
    // lost upload may have made (so a new album is a second one only if
    // one of them is this upload's after all); how many.
    int anothersOnly = 0;
};

// An album another album file's upload, whose answer was lost too, may
// have made, and the file that upload was sent from (empty: not known).
struct LostElsewhere {
    qint64 albumId = 0;
    QString sentFrom;
};

// What the upload asking now asks for.
struct Asked {
    QString albumName;
    UnansweredWork::Client client;
};

// An insert whose answer was lost. `listed`: the account's albums now;
// `claimed`: the service's albums a file or a record here is linked to or
// holds as made for another album, which are never this insert's;
// `anothersLost`: albums another album's upload whose answer was lost too
// may have made, which prove nothing: where they are all there is, Galvo's
// data cannot tell, and `why` names the files those uploads were sent from.
Finding find(const UnansweredWork::AlbumInsert& insert,
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed, const Asked& upload,
             const QList<qint64>& claimed = {}, const QList<LostElsewhere>& anothersLost = {});

// An insert whose answer named the album it made (insert.made): what Galvo
// answered when asked about that album now.
Finding findNamed(const UnansweredWork::AlbumInsert& insert, const ServiceLookup::Answer& answer, const Asked& upload);

// The albums of the upload's name for its client that Galvo lists and
// nothing here is linked to (`claimed`, as above): one of them may be this
// album's all the same (its upload's answer lost, an older copy of its file
// put back since), so none is made again unasked.
QList<ServiceLookup::ListedAlbum> unclaimedAlike(const QList<ServiceLookup::ListedAlbum>& listed, const Asked& upload,
                                                  const QList<qint64>& claimed);
// The albums of the upload's name that may be for its client, claimed here
// or not.
QList<ServiceLookup::ListedAlbum> alike(const QList<ServiceLookup::ListedAlbum>& listed, const Asked& upload);

// A client as a person reads it: "Kai F (kai@client.test)".
QString clientText(const QString& name, const QString& email);

} // namespace MadeAlbumSearch
