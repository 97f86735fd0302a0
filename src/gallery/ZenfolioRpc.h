#pragma once
// Zenfolio's JSON-RPC exchange, free of any window so that it runs on any
// thread: the request body from a typed parameter list, the synchronous
// POST, the conversion of numeric ids to texts, and the reading of a
// reply's "error" member. The caller decides what to show and store.
#include <QJsonObject>
#include <QList>
#include <QString>

namespace ZenfolioRpc {

// One parameter of a call, sent as its own JSON type. Numbers are written
// digit for digit (a 64-bit id never passes through a double); an object is
// JSON text written as given.
struct Param {
    enum class Kind { Text, Number, Boolean, Object };
    Kind kind = Kind::Text;
    QString text;
    qint64 number = 0;
    bool flag = false;

    static Param string(const QString& value);
    static Param integer(qint64 value);
    static Param boolean(bool value);
    static Param object(const QString& jsonText);
};
using Params = QList<Param>;

// {"method":…,"params":[…],"id":…}
QByteArray requestBody(const QString& method, const Params& params, qint64 id);

// Posts the body to the endpoint (an https address) with Zenfolio's
// headers; the token header only when the token is not empty. The reply
// body, or empty text when none came or the endpoint is not https;
// *httpStatus gets the reply's HTTP status, 0 when no reply came.
QString post(const QString& endpoint, const QByteArray& body, const QString& token, const QString& userAgent,
             int timeoutSeconds, int* httpStatus = nullptr);

// Every numeric "Id" value of the reply as a JSON text, digit for digit;
// a reply in which some "Id" is a text already is returned unchanged.
QString convertIdsToString(const QString& reply);

// The reply's "error" member as the client reads it.
struct Error {
    bool present = false; // a non-empty error
    QString text;         // "message" (tags removed when 7-bit), or the member's text
    QString code;
};
Error readError(const QJsonObject& reply);

// The reply parsed as an object: empty or white-space text gives an empty
// object; false when the text is not a JSON object.
bool parseReply(const QString& reply, QJsonObject& into);

// The error box's text: type + "Error", two line breaks, the error text;
// the cause of a failing HTTP status after it.
QString errorMessage(const QString& type, const QString& errorText, int httpStatus = 0);

// What the call was to do, as the lead of a message that tells why it
// did not: "Zenfolio did not list your galleries."
QString notDone(const QString& method);

} // namespace ZenfolioRpc
