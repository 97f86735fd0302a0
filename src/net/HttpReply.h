#pragma once
// What one exchange brought back, judged as a whole: whether the reply
// arrived complete, its HTTP status and its body. A reply that was cut
// short, timed out, grew past its size limit or never came is not complete
// and carries no body, so a part of a reply can never pass for the whole.
#include <QByteArray>
#include <QMetaType>
#include <QString>

struct HttpReply {
    // The result of a request that was never sent because no server address
    // is set: its problem() says so, never that a transfer failed.
    static constexpr int kNoServerAddress = -2;

    int result = -1;        // libcurl's result code; 0 when the exchange ended normally
    int status = 0;         // HTTP status of the reply; 0 when none arrived
    QByteArray body;        // the whole body when complete, otherwise empty
    QString errorText;      // why the exchange failed; empty when it did not

    // The whole reply arrived (whatever its status).
    bool complete() const { return result == 0 && status > 0; }
    // The whole reply arrived with a success status (2xx). A redirect is not
    // followed and is no success.
    bool ok() const { return complete() && status >= 200 && status < 300; }
    // No connection was made: the host's name was not found, or nothing
    // answered on its port.
    bool unreachable() const;
    // A connection was made and broke off before the whole reply came.
    bool connectionLost() const;
    // The server did not answer within the time allowed.
    bool timedOut() const;

    // What went wrong, as a person would say it to the photographer ("the
    // server could not be reached", "the server is busy (HTTP status
    // 429)", a 3xx as the other address the server sent the request to,
    // never as an error), starting in lower case and without a full stop;
    // empty for a whole reply with a success status. The
    // transfer library's own account stays in errorText, for the debug log.
    QString problem() const;
    // The problem lies between the computer and the server (no connection
    // or no answer in time), not in what the server sent: the advice to
    // check the internet connection fits it.
    bool connectivityProblem() const { return unreachable() || timedOut(); }
    // Nothing was sent: no server address is set.
    bool noServerAddress() const { return result == kNoServerAddress; }
};

Q_DECLARE_METATYPE(HttpReply)
