#pragma once
// Whether the service made the album of an insert whose answer was lost,
// told from what the account's reply says of each of its albums: its name
// and the time the service made it. The album looked for bears the name sent
// and was made while the request could still be at work (from the moment it
// was sent, less what this computer's clock and the service's may differ, to
// the request's time limit after it, plus the same allowance); an album the
// account listed before the insert was sent is none of it. Where the
// listing cannot tell (no listing, a time it does not give, two albums that
// fit), nothing is decided: the photographer is asked.
#include "proofing/ServiceLookup.h"
#include "proofing/UnansweredWork.h"

#include <QString>

#include <optional>

namespace MadeAlbumSearch {

struct Finding {
    enum class Kind {
        NoneMade,   // no album fits: the insert made none
        Made,       // exactly one album fits: the insert made it
        CannotTell, // the listing cannot tell; `why` says why
    };
    Kind kind = Kind::CannotTell;
    qint64 albumId = 0; // Made: the album's id
    // CannotTell: why, in a person's words (lower case, no full stop).
    QString why;
};

// How far apart this computer's clock and the service's may be; and how
// long after it was sent the insert may still be at work on the service.
constexpr qint64 kClockAllowanceSeconds = 10 * 60;
constexpr qint64 kInsertSeconds = 45;

Finding find(const UnansweredWork::AlbumInsert& insert,
             const std::optional<QList<ServiceLookup::ListedAlbum>>& listed);

} // namespace MadeAlbumSearch
