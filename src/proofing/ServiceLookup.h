#pragma once
// What Galvo can tell of the account and of one album: the get-all-data
// request asked with the stored login, not to sign in but to find out. It is
// asked before Folvane repeats work whose outcome it does not know (an album
// whose making was never confirmed: the account's albums, each with its name
// and the time it was made, tell) and after work whose answer was lost or
// refused (an album removed or renamed, a spread the service would not take:
// the album's own data tells).
//
// Nothing of the account state changes here; the caller decides what the
// answer means for it.
#include "net/HttpReply.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace ServiceLookup {

// One album of the account as the account's reply lists it.
struct ListedAlbum {
    qint64 id = 0;
    QString name;
    std::optional<QDateTime> madeUtc; // none when the reply gives no readable time
    // The client's details and the spreads it holds; none where the reply
    // does not give them.
    std::optional<QString> clientName, clientEmail;
    std::optional<qint64> spreadCount;
};
// The account's albums the reply lists ("albumlist": each with "albumid",
// "albumname", "createdUTC" and, from a service that tells them,
// "clientname", "clientemail" and "spreadcount"); none when it lists none,
// as a service of an earlier version does not.
std::optional<QList<ListedAlbum>> listedAlbums(const QString& json);

struct Answer {
    enum class Album {
        NotAsked,     // no album id was sent
        Found,        // the account holds it; its details below
        NotFound,     // the service has no album with that id
        OtherAccount, // the album is another account's
        Unknown,      // no readable reply, or a status nobody reads
    };
    // A readable account reply came.
    bool answered = false;
    // Why no readable reply came, in a person's words (lower case, no full
    // stop); empty when one came.
    QString cause;
    Album album = Album::Unknown;
    // The account's album count; -1 when the reply gave none.
    qint64 albumCount = -1;
    // The album's details on the service, when found.
    QString albumName, clientName, clientEmail, passcode;
    // The account's albums, when the reply lists them.
    std::optional<QList<ListedAlbum>> albums;
    // The reply as it came, for whoever keeps the account's last reply.
    QString json;
};

// Reads a get-all-data exchange.
Answer read(const HttpReply& exchange);

// Asks with the stored login for the account and, when albumId > 0, that
// album; returns at once. `then` is called once on this thread with what
// came, unless `context` has gone by then. Without a stored login nothing
// is sent and the answer (no reply, its cause) comes from the event loop.
void ask(qint64 albumId, QObject* context, std::function<void(const Answer&)> then);

} // namespace ServiceLookup
