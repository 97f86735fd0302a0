#pragma once
// Fetching the supplier catalogue from the maker's server and putting it in
// place: the one routine behind the start-up's download and the user's
// File › Download Album Companies. A reply counts only when it holds the end
// marker, reads whole and holds suppliers with album sizes; it is then
// written byte for byte over the catalogue file through a temporary file,
// and the store is read anew only once the file is whole.
#include "mainwindow/StartupChecks.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <functional>

namespace CatalogueDownload {

// A GET: the body exactly as received, or empty on any failure or time-out.
using FetchBytes = std::function<QByteArray(const QString& url, int timeoutSeconds)>;

enum class Outcome {
    Written,     // the file holds the reply and the store was read from it
    Incomplete,  // no usable name, no reply, or a reply without the marker
    Refused,     // a reply that is no usable catalogue; see reason
    WriteFailed, // the file or the new store could not be made; see reason
};

struct Result {
    Outcome outcome = Outcome::Incomplete;
    QString reason; // why, for Refused; the file layer's words, for WriteFailed
};

// True when text holds "This is the End", in any letter case.
bool isComplete(const QByteArray& text);

// What the user is told of a Refused reply: the reason, and that the
// catalogue stays.
QString refusedMessage(const QString& reason);

// Asks server for the catalogue file fileName (one path segment: a name
// holding "/" or "\\", or "." / "..", is refused without a request), and
// replaces store.file and the store with a complete, usable reply;
// anything else leaves both as they were.
Result download(const QString& server, const QString& fileName, const FetchBytes& fetch, int timeoutSeconds,
                const StartupChecks::CatalogueStore& store);

// One GET with a verified certificate, waiting on a local event loop that
// runs with the given flags (whether user input is served meanwhile).
struct Reply {
    int curlResult = -1;
    int status = 0;
    QByteArray body;
};
Reply get(const QString& url, int timeoutSeconds, QEventLoop::ProcessEventsFlags flags);

// The real GET for the user's download: only status 200 gives a body, and
// the event loop keeps running (user input included) while it waits.
QByteArray fetchKeepingEvents(const QString& url, int timeoutSeconds);

} // namespace CatalogueDownload
