#pragma once
// What the HTTP status of a gallery service's reply means for the
// photographer: the one rule behind every message that tells why a
// listing, a sign-in or an upload failed on a reply that came. A busy
// service and a service's own error are told as such whatever the body
// holds (an HTML page, plain text or JSON); a refused sign-in advises
// unlinking and signing in again.
#include <QByteArray>
#include <QString>

namespace GalleryReplyStatus {

enum class Kind {
    NoReply,       // 0: no reply came at all
    Success,       // 2xx
    Elsewhere,     // 3xx: sent elsewhere, which no transfer follows
    SignInExpired, // 401, 403
    Busy,          // 429: the service turned the request away for now
    ServiceError,  // 5xx
    Refused,       // any other status
};
Kind kind(int status);

// A reply came and its status says the service failed to do what was asked.
bool isFailure(int status);
// The service is busy or had an error: whatever the body holds, it says no more.
bool isOutage(int status);

// The sentence that names a failing status and its meaning, e.g. "SmugMug
// answered with HTTP status 429 (Too Many Requests): the service is busy,
// try again in a minute." Empty for a success or when no reply came.
// signingIn: the reply answered a sign-in step (a code exchange), where a
// refusal asks for a new authorisation rather than an unlink.
QString cause(const QString& service, int status, bool signingIn = false);
// text, ended as a sentence, then a blank and the cause; text alone when
// the status is no failure.
QString withCause(const QString& text, const QString& service, int status);
// For a reply that could not be read: text, then the cause of a failing
// status, or else the sentence that the answer was not in the service's form.
QString unreadable(const QString& text, const QString& service, int status);
// The service refused the stored sign-in (its reply said so, with the given
// status): that it did, and the advice to sign in again.
QString signInRefused(const QString& service, int status);
// The pause the last reply in collected header text asks for with
// "Retry-After" (seconds, or a date from now), in whole seconds; negative
// when it asks for none or its value cannot be read.
int retryAfterSeconds(const QByteArray& headerData);

} // namespace GalleryReplyStatus
