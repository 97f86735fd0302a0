#pragma once
// Fetching the supplier catalogue from the maker's server and putting it in
// place: the one routine behind the start-up's download and the user's
// File › Download Album Companies. A reply counts only when it holds the end
// marker, reads whole and holds suppliers with album sizes; it is then
// written byte for byte over the catalogue file through a temporary file,
// and the store is read anew only once the file is whole.
#include "mainwindow/StartupChecks.h"
#include "net/HttpReply.h"

#include <QByteArray>
#include <QEventLoop>
#include <QString>
#include <functional>

namespace CatalogueDownload {

// A GET: the reply as a whole, its body exactly as received when it came
// complete.
using FetchBytes = std::function<HttpReply(const QString& url, int timeoutSeconds)>;

enum class Outcome {
    Written,     // the file holds the reply and the store was read from it
    Incomplete,  // a whole reply with a success status but without the marker
    NoFile,      // no usable name, or no whole reply with a success status; see reason
    Refused,     // a reply that is no usable catalogue; see reason
    WriteFailed, // the file or the new store could not be made; see reason
};

struct Result {
    Outcome outcome = Outcome::Incomplete;
    // Why: the server's answer or the transfer's end for NoFile ("the server
    // answered with an error (HTTP status 500)"), what is wrong with the
    // catalogue for Refused, the system's words for WriteFailed.
    QString reason;
    // For WriteFailed: the system's error number (0 when unknown).
    int error = 0;
};

// True when text holds "This is the End", in any letter case.
bool isComplete(const QByteArray& text);

// What the user is told of a Refused reply: the reason, and that the
// catalogue stays.
QString refusedMessage(const QString& reason);
// What the user is told of a download that brought no file: its cause, and
// that the catalogue stays.
QString noFileMessage(const QString& reason);
// What the user is told when the file could not be written or read again:
// `permissionText` (the message that blames permissions) with the reason
// when the system's error is about permissions, else the reason itself.
QString writeFailedMessage(const Result& result, const QString& permissionText);

// Why the maker's server did not pass the online test, asked once more of
// its software-update version file: empty when it is out of reach (the
// offline message then holds), else what it answered, in the
// photographer's words.
QString serverProblem(const QString& server, const FetchBytes& fetch, int timeoutSeconds);
// The message for a server that answered but did not pass the online test:
// the supplier file was not asked for, and why.
QString serverProblemMessage(const QString& problem);

// Asks server for the catalogue file fileName (one path segment: a name
// holding "/" or "\\", or "." / "..", is refused without a request), and
// replaces store.file and the store with a complete, usable reply;
// anything else leaves both as they were. whyNoName: why the version file
// that names the catalogue file did not come, when it did not
// (SoftwareUpdate's supplierFileProblem); it is the reason of an empty name.
Result download(const QString& server, const QString& fileName, const FetchBytes& fetch, int timeoutSeconds,
                const StartupChecks::CatalogueStore& store, const QString& whyNoName = QString());

// One GET with a verified certificate, waiting on a local event loop that
// runs with the given flags (whether user input is served meanwhile).
HttpReply get(const QString& url, int timeoutSeconds, QEventLoop::ProcessEventsFlags flags);

// The real GET for the user's download: the event loop keeps running (user
// input included) while it waits.
HttpReply fetchKeepingEvents(const QString& url, int timeoutSeconds);

} // namespace CatalogueDownload
