#pragma once
// The shape every proofing request shares: a multipart form posted to a
// script under "/crm_scripts/galvo/" on the maker's server (the server
// address is the setting "serverAddress"), documents and pictures as Base64
// text in lines of 76 characters, and a time limit per kind of request.
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoForms.h"
#include "proofing/GalvoReplies.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace GalvoRequests {

// Base64 with a line break ("\r\n") after every 76 characters.
QByteArray base64Lines(const QByteArray& bytes);

// App.imageToBase64: the whole file as Base64 lines. A file that cannot be
// read (wholly) is reported ("An error occurred while reading from your
// drive. …") and gives the Base64 of what was read; no file gives "".
QByteArray fileToBase64(const QString& path);
// The whole file as Base64 lines; none when it cannot be read whole, with
// the message fileToBase64 would show in error.
std::optional<QByteArray> readFileBase64(const QString& path, QString* error);

// The time limit actually used: seconds, or the cap when one is set and
// smaller (tests shorten the limits this way).
int timeLimit(int seconds);
void setTimeLimitCap(int seconds); // 0: no cap

// True when a server address is set. Otherwise the photographer is told
// that none is set and where (once, for the action that asked) and nothing
// is to be sent: the gate of an action the photographer starts.
bool serverAddressOrTell();

// What the user is told when a spread upload got no answer at all.
QString cannotContactMessage();
// What the user is told when a spread's picture brought no answer to read,
// by what happened to the exchange: without a connection,
// cannotContactMessage() with the cause after it; when the server had the
// request but its answer was late, cut, endless, garbled or a web page,
// that Galvo did not say whether it `did` (e.g. "took spread 2"), the cause,
// and `afterwards` (what becomes of the spreads), never a connectivity
// issue unless no answer came in time.
QString noReplyMessage(const HttpReply& exchange, const QString& did, const QString& afterwards);

// Sets the request's form on the client and posts it to its script with its
// time limit.
void post(HttpCURLSMBS& client, const Request& request);

// Posts the request on a new client of its own that nothing listens to and
// that deletes itself when the request has ended.
void postAndForget(const Request& request);

} // namespace GalvoRequests
