#pragma once
// PhotoShelter's request conventions, reply envelope and sign-in exchange,
// free of any window so that they run on any thread: the caller decides
// what to show and what to store.
#include "net/FormFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace PhotoShelterSignIn {

// How long PhotoShelter is waited for, in seconds: the sign-in, the
// listing and creation calls, and how long an upload may go without a byte
// moving. One table, which tests shorten.
struct Waits {
    int signIn = 20;
    int call = 50;
    int uploadStall = 60;
};
Waits& waits();
// A token counts as lapsed this long after the sign-in.
constexpr qint64 kTokenLifetimeSeconds = 43200;

// A synchronous POST to the API host with the fields URL-encoded; with
// signedIn the two headers (API key and token) go along. The reply body, or
// empty text when none came (time-out, no connection); *httpStatus gets the
// reply's HTTP status, 0 when no reply came.
QString post(const QString& path, const FormFields& fields, int timeoutSeconds, bool signedIn,
             const QString& token = QString(), int* httpStatus = nullptr);

// One reply, read as PhotoShelter's envelope. HttpFailure: the status says
// the service is busy or had an error, whatever the body holds.
struct Envelope {
    enum class Kind { NoReply, HttpFailure, NotJson, NoStatus, Unreadable, Ok, Error, OtherStatus };
    Kind kind = Kind::NoReply;
    int httpStatus = 0; // as the exchange gave it; 0 when unknown
    QString status;
    QJsonObject json;
    bool hasData = false;
    QJsonValue data;
    bool hasError = false;
    QJsonValue error; // the "error" member
};
Envelope readEnvelope(const QString& reply, int httpStatus = 0);
// The message for a reply that could not be read as an envelope (NotJson,
// HttpFailure): `text` with the status's cause after it.
QString unreadableText(const Envelope& envelope, const QString& text);

// The error object as compact JSON text (a non-object as its own text).
QString jsonText(const QJsonValue& value);
// The text with its HTML tags removed.
QString withoutTags(const QString& text);
// The "class" of an error object; empty when it has none.
QString errorClass(const QJsonValue& error);

// What a sign-in came to. token is non-empty exactly on success; message
// (with title) is what the user is to be told, empty when nothing.
struct Outcome {
    QString token;
    QString message;
    QString title;
    bool refusedPassword = false;
};
// Exchanges the e-mail address and password for a token. type heads the
// error texts (the account's service name).
Outcome authenticate(const QString& type, const QString& email, const QString& password);

} // namespace PhotoShelterSignIn
