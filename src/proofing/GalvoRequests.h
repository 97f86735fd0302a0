#pragma once
// The shape every proofing request shares: a multipart form posted to a
// script under "/crm_scripts/galvo/" on the maker's server (the server
// address is the setting "serverAddress"), documents and pictures as Base64
// text in lines of 76 characters, and a time limit per kind of request.
#include "net/HttpCURLSMBS.h"

#include <QByteArray>
#include <QString>

namespace GalvoRequests {

// Time limits in seconds.
constexpr int kPictureUploadSeconds = 45;  // spread pictures, project revisions
constexpr int kShortUpdateSeconds = 20;    // display order, clean-up

// "<serverAddress>/crm_scripts/galvo/<script>".
QString scriptUrl(const QString& script);

// Base64 with a line break ("\r\n") after every 76 characters.
QByteArray base64Lines(const QByteArray& bytes);

// App.imageToBase64: the whole file as Base64 lines. A file that cannot be
// read (wholly) is reported ("An error occurred while reading from your
// drive. …") and gives the Base64 of what was read; no file gives "".
QByteArray fileToBase64(const QString& path);

// The time limit actually used: seconds, or the cap when one is set and
// smaller (tests shorten the limits this way).
int timeLimit(int seconds);
void setTimeLimitCap(int seconds); // 0: no cap

// Posts the form on a new client of its own that nothing listens to and
// that deletes itself when the request has ended.
void postAndForget(const FormFields& form, const QString& script, int seconds);

} // namespace GalvoRequests
