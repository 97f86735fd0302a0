#pragma once
// ShootProof's request shape and reply verdict, free of any window so that
// they run on any thread: every exchange is one multipart form post of text
// parts (the API methods to the API endpoint, the token requests to the
// authorisation host), and every reply one JSON object whose "stat" says
// how it went.
#include <QList>
#include <QPair>
#include <QString>

namespace ShootProofRequest {

using Fields = QList<QPair<QByteArray, QByteArray>>;

// How long a token request or an API call may take, in seconds, and how
// long an upload may go without a byte moving. One table, which tests
// shorten.
struct Waits {
    int call = 30;
    int uploadStall = 60;
};
Waits& waits();

// The token request's address on the authorisation host.
QString tokenAddress();
// The API endpoint.
QString apiAddress();

// One synchronous post of the fields as text parts, in order, with the
// transport's limits and the call time-out. On the GUI thread the event
// loop keeps running while it waits. The reply body, or empty text when no
// whole reply came; *httpStatus gets the reply's HTTP status, 0 when none came.
QString post(const QString& address, const Fields& fields, int* httpStatus = nullptr);

// An API method's fields: "method", "access_token", then its own.
Fields apiFields(const QString& method, const QString& accessToken, const Fields& own);

struct Verdict {
    bool passed = false;
    // "stat" "fail" with "code" "invalid_token": the token was refused.
    bool tokenRejected = false;
    // A "stat" other than "ok" and "fail", as it is to be shown.
    QString otherStatus;
    // Why a "fail" came, for a report line: its "message", else its "code".
    QString failure;
    bool readable = false; // a JSON object
};
// The reply check: empty, not JSON or without "stat" fails quietly; "stat"
// compares without regard to case.
Verdict judge(const QString& reply);

// What a token grant gave: the access token and the refresh token (empty
// when missing), and the expiry one day before the granted lifetime ends.
struct Grant {
    QString accessToken;
    QString refreshToken;
    qint64 expiry = 0;
};
Grant readGrant(const QString& reply, qint64 now);

// Why a reply did not pass, as the photographer is told it in one message;
// empty when it passed. lead says what was not done ("ShootProof did not
// list your galleries."); a busy service or its own error is told by the
// status, a refused token with the advice to sign in again (signingIn: a
// code exchange, whose refusal asks for a new authorisation).
QString failureText(const QString& lead, const QString& reply, int httpStatus, bool signingIn = false);

} // namespace ShootProofRequest
