#pragma once
// How the SmugMug client reads the service's replies, free of any window:
// the token legs' form text, the create and upload replies' verdict, and
// one reply of a listing.
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace SmugMugReply {

// The text after the first "name=" up to the next "&" or the end; empty
// when absent.
QString formValue(const QString& reply, const QString& name);

// A create reply (statMode false: "Message" is "Ok" or "Created") or an
// upload reply (statMode true: "stat" is "ok"), cases ignored. message is
// the service's own text to show when it names a failure, else empty.
struct Verdict {
    bool passed = false;
    bool tell = false; // the reply named a failure: show message
    QString message;
};
Verdict judge(const QString& reply, bool statMode);

// One reply of a folders or albums listing.
struct Listing {
    enum class Kind { NoStatus, NoResponse, List, NoList, Error, NotFound, TokenRejected, Other };
    Kind kind = Kind::NoStatus;
    QJsonArray list;
    QString text; // what to show for Error and Other
};
Listing examine(const QJsonObject& reply, const QString& listKey);

} // namespace SmugMugReply
