#pragma once
// Whether the service made the album of an insert whose answer was lost,
// told from the service's own data of each of the account's albums. An
// album is taken for the one the insert made only when that data proves
// it: the account did not list it before the insert was sent, the service
// made it while the request could still be at work (from the moment it was
// sent, less what this computer's clock and the service's may differ, to
// the request's time limit after it, plus the same allowance), it holds no
// spreads, and its client is the one the insert sent. A name alone proves
// nothing: another album of that name (made by another album file, by hand
// on the service, for another client) is never taken for it, and where the
// listing cannot tell (no listing, a time or a detail it does not give, two
// albums that fit), nothing is decided: the photographer is asked, and the
// question says what differs or what cannot be told.
#include "proofing/ServiceLookup.h"
#include "proofing/UnansweredWork.h"

#include <QString>

#include <optional>

namespace MadeAlbumSearch {

struct Finding {
    enum class Kind {
        // No album the insert can have made: it made none.
        NoneMade,
        // Exactly one album fits: the insert made it, for the client this
        // upload is for.
        Made,
        // The insert made `albumId`, for the client it sent; this upload is
        // for another client (`why` names both).
        MadeForAnotherClient,
        // Albums of that name were made about then, none as the insert
        // would have made it; `why` says what differs.
        Differs,
        // The listing cannot tell; `why` says why.
        CannotTell,
    };
    Kind kind = Kind::CannotTell;
    qint64 albumId = 0; // Made, MadeForAnotherClient: the album's id
    // In a person's words (lower case, no full stop).
    QString why;
};

// How far apart this computer's clock and the service's may be; and how
// long after it was sent the insert may still be at work on the service.
constexpr qint64 kClockAllowanceSeconds = 10 * 60;
constexpr qint64 kInsertSeconds = 45;

// `upload`: the client the upload asking now is for.
Finding find(const UnansweredWork::AlbumInsert& insert,
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed, const UnansweredWork::Client& upload);

// A client as a person reads it: "Kai F (kai@client.test)".
QString clientText(const QString& name, const QString& email);

} // namespace MadeAlbumSearch
