#pragma once
// What one exchange brought back, judged as a whole: whether the reply
// arrived complete, its HTTP status and its body. A reply that was cut
// short, timed out, grew past its size limit or never came is not complete
// and carries no body, so a part of a reply can never pass for the whole.
#include <QByteArray>
#include <QMetaType>
#include <QString>

struct HttpReply {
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
};

Q_DECLARE_METATYPE(HttpReply)
