#include "gallery/ZenfolioRpc.h"

#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryServiceText.h"
#include "net/HTTPSocketVQ.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace ZenfolioRpc {

Param Param::string(const QString& value)
{
    Param p;
    p.text = value;
    return p;
}

Param Param::integer(qint64 value)
{
    Param p;
    p.kind = Kind::Number;
    p.number = value;
    return p;
}

Param Param::boolean(bool value)
{
    Param p;
    p.kind = Kind::Boolean;
    p.flag = value;
    return p;
}

Param Param::object(const QString& jsonText)
{
    Param p;
    p.kind = Kind::Object;
    p.text = jsonText;
    return p;
}

QByteArray requestBody(const QString& method, const Params& params, qint64 id)
{
    using GalleryServiceText::jsonString;
    QStringList values;
    for (const Param& p : params) {
        switch (p.kind) {
        case Param::Kind::Text:
            values << jsonString(p.text);
            break;
        case Param::Kind::Number:
            values << QString::number(p.number);
            break;
        case Param::Kind::Boolean:
            values << (p.flag ? QStringLiteral("true") : QStringLiteral("false"));
            break;
        case Param::Kind::Object:
            values << p.text;
            break;
        }
    }
    return (QStringLiteral("{\"method\":") + jsonString(method) + QStringLiteral(",\"params\":[")
            + values.join(QLatin1Char(',')) + QStringLiteral("],\"id\":") + QString::number(id) + QLatin1Char('}'))
        .toUtf8();
}

QString post(const QString& endpoint, const QByteArray& body, const QString& token, const QString& userAgent,
             int timeoutSeconds, int* httpStatus)
{
    if (httpStatus)
        *httpStatus = 0;
    const QUrl url(endpoint, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return QString();
    HTTPSocketVQ socket;
    socket.Yield = true;
    socket.SetRequestHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    socket.SetRequestHeader(QStringLiteral("User-Agent"), userAgent);
    socket.SetRequestHeader(QStringLiteral("X-Zenfolio-User-Agent"), userAgent);
    if (!token.isEmpty())
        socket.SetRequestHeader(QStringLiteral("X-Zenfolio-Token"), token);
    socket.SetRequestContent(body, QStringLiteral("application/json"));
    const QString reply = socket.Post(endpoint, timeoutSeconds);
    if (httpStatus) {
        // A success without a body is a reply cut short: none came.
        const int code = socket.HTTPStatusCode();
        *httpStatus = reply.isEmpty() && !GalleryReplyStatus::isFailure(code) ? 0 : code;
    }
    return reply;
}

QString convertIdsToString(const QString& reply)
{
    if (reply.isEmpty())
        return QString();
    const QString key = QStringLiteral("\"Id\":");
    const QString open = QStringLiteral("\"Id\":\"");
    if (reply.contains(open, Qt::CaseInsensitive))
        return reply;
    QString text = reply;
    text.replace(key, open, Qt::CaseInsensitive);
    QStringList pieces = text.split(open, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString& piece = pieces[i];
        const qsizetype comma = piece.indexOf(QLatin1Char(','));
        const qsizetype brace = piece.indexOf(QLatin1Char('}'));
        qsizetype at = -1;
        if (comma >= 0 && brace >= 0)
            at = std::min(comma, brace);
        else
            at = brace >= 0 ? brace : comma;
        if (at >= 0)
            piece.insert(at, QLatin1Char('"'));
    }
    return pieces.join(open);
}

Error readError(const QJsonObject& reply)
{
    Error e;
    if (!reply.contains(QLatin1String("error")))
        return e;
    const QJsonValue error = reply.value(QLatin1String("error"));
    e.text = GalleryServiceText::jsonText(error);
    if (e.text.isEmpty() || e.text == QLatin1String("null"))
        return e;
    e.present = true;
    const QJsonObject object = error.toObject();
    if (object.contains(QLatin1String("message"))) {
        e.text = GalleryServiceText::jsonText(object.value(QLatin1String("message")));
        if (GalleryServiceText::isSevenBit(e.text))
            e.text = GalleryServiceText::withoutTags(e.text);
    }
    e.code = GalleryServiceText::jsonText(object.value(QLatin1String("code")));
    return e;
}

bool parseReply(const QString& reply, QJsonObject& into)
{
    into = QJsonObject();
    return reply.trimmed().isEmpty() || GalleryServiceText::parseObject(reply, into);
}

QString errorMessage(const QString& type, const QString& errorText, int httpStatus)
{
    const QString text = GalleryServiceText::shown(type + QStringLiteral("Error") + QStringLiteral("\n\n") + errorText);
    if (!GalleryReplyStatus::isFailure(httpStatus))
        return text;
    return text + QStringLiteral("\n\n") + GalleryReplyStatus::cause(QStringLiteral("Zenfolio"), httpStatus);
}

QString notDone(const QString& method)
{
    if (method == QLatin1String("AuthenticatePlain") || method == QLatin1String("Authenticate"))
        return QStringLiteral("Zenfolio did not sign you in.");
    if (method == QLatin1String("LoadGroupHierarchy"))
        return QStringLiteral("Zenfolio did not list your galleries.");
    if (method.startsWith(QLatin1String("Create")))
        return QStringLiteral("Zenfolio did not create it.");
    return QStringLiteral("Zenfolio did not do what was asked.");
}

} // namespace ZenfolioRpc
