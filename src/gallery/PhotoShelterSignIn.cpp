#include "gallery/PhotoShelterSignIn.h"

#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/GallerySettings.h"
#include "net/CertificateRefusal.h"
#include "net/HTTPSocketVQ.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace PhotoShelterSignIn {

Waits& waits()
{
    static Waits table;
    return table;
}

QString post(const QString& path, const FormFields& fields, int timeoutSeconds, bool signedIn, const QString& token,
             int* httpStatus)
{
    if (httpStatus)
        *httpStatus = 0;
    HTTPSocketVQ socket;
    socket.Yield = true;
    if (signedIn) {
        socket.SetRequestHeader(QStringLiteral("X-PS-Api-Key"), GallerySettings::photoShelterApiKey());
        socket.SetRequestHeader(QStringLiteral("X-PS-Auth-Token"), token);
    }
    if (!socket.SetFormData(fields))
        return QString();
    const QString reply = socket.Post(GallerySettings::httpsAddress(GallerySettings::photoShelterApiHost(), path),
                                      timeoutSeconds);
    if (httpStatus) {
        // A success without a body is a reply cut short: none came.
        const int code = socket.HTTPStatusCode();
        *httpStatus = reply.isEmpty() && !GalleryReplyStatus::isFailure(code) ? 0 : code;
    }
    return reply;
}

Envelope readEnvelope(const QString& reply, int httpStatus)
{
    Envelope e;
    e.httpStatus = httpStatus;
    if (GalleryReplyStatus::isOutage(httpStatus)) {
        e.kind = Envelope::Kind::HttpFailure;
        return e;
    }
    if (reply.isEmpty()) {
        if (GalleryReplyStatus::isFailure(httpStatus))
            e.kind = Envelope::Kind::NotJson;
        return e;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject()) {
        e.kind = Envelope::Kind::NotJson;
        return e;
    }
    e.json = document.object();
    if (!e.json.contains(QLatin1String("status"))) {
        e.kind = Envelope::Kind::NoStatus;
        return e;
    }
    const QJsonValue status = e.json.value(QLatin1String("status"));
    if (!status.isString()) {
        e.kind = Envelope::Kind::Unreadable;
        return e;
    }
    e.status = status.toString();
    e.hasData = e.json.contains(QLatin1String("data"));
    e.data = e.json.value(QLatin1String("data"));
    e.hasError = e.json.contains(QLatin1String("error"));
    e.error = e.json.value(QLatin1String("error"));
    if (e.status == QLatin1String("ok"))
        e.kind = Envelope::Kind::Ok;
    else if (e.status == QLatin1String("error"))
        e.kind = Envelope::Kind::Error;
    else
        e.kind = Envelope::Kind::OtherStatus;
    return e;
}

QString unreadableText(const Envelope& envelope, const QString& text)
{
    return GalleryReplyStatus::unreadable(text, QStringLiteral("PhotoShelter"), envelope.httpStatus);
}

QString jsonText(const QJsonValue& value)
{
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    return value.toVariant().toString();
}

QString withoutTags(const QString& text)
{
    return GalleryServiceText::withoutTags(text);
}

QString errorClass(const QJsonValue& error)
{
    const QJsonValue c = error.toObject().value(QLatin1String("class"));
    return c.isString() ? c.toString() : QString();
}

namespace {

// A member that holds a text or a number, as text; nothing for anything else
// (the reply cannot be read as PhotoShelter means it).
std::optional<QString> asText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return value.toVariant().toString();
    return std::nullopt;
}

Outcome tell(const QString& message, const QString& title = QString())
{
    Outcome o;
    o.message = message;
    o.title = title;
    return o;
}

} // namespace

Outcome authenticate(const QString& type, const QString& email, const QString& password)
{
    const FormFields fields{{QStringLiteral("api_key"), GallerySettings::photoShelterApiKey()},
                            {QStringLiteral("email"), email},
                            {QStringLiteral("password"), password},
                            {QStringLiteral("mode"), QStringLiteral("token")}};
    int status = 0;
    const QString reply = post(QStringLiteral("/psapi/v3/mem/authenticate"), fields, waits().signIn, false, QString(), &status);
    const Envelope e = readEnvelope(reply, status);
    switch (e.kind) {
    case Envelope::Kind::NoReply:
        return tell(Net::noAnswerText(QStringLiteral("We didn't hear back from PhotoShelter, please try again later")));
    case Envelope::Kind::HttpFailure:
        return tell(unreadableText(e, QStringLiteral("PhotoShelter did not sign you in.")));
    case Envelope::Kind::NotJson:
        return tell(unreadableText(e, QStringLiteral("A JSONException has occurred.")));
    case Envelope::Kind::NoStatus:
        return tell(QStringLiteral("Authentication failed with PhotoShelter - no status"));
    case Envelope::Kind::Unreadable:
        return Outcome();
    case Envelope::Kind::OtherStatus:
        return tell(GalleryServiceText::shown(e.status));
    case Envelope::Kind::Error: {
        QString text = type + QStringLiteral("Error") + QStringLiteral("\n\n");
        if (!e.error.isObject()) {
            text += QStringLiteral("PhotoShelter refused the sign-in without saying why.");
            return tell(text, type + QStringLiteral(" Error"));
        }
        const QJsonObject error = e.error.toObject();
        if (error.contains(QLatin1String("message"))) {
            const std::optional<QString> message = asText(error.value(QLatin1String("message")));
            if (!message)
                return Outcome();
            text += GalleryServiceText::shown(GalleryServiceText::isSevenBit(*message) ? withoutTags(*message) : *message);
        } else {
            text += GalleryServiceText::shown(jsonText(error));
        }
        Outcome o = tell(text, type + QStringLiteral(" Error"));
        o.refusedPassword = errorClass(error) == QLatin1String("AuthInvalidPasswordErr");
        return o;
    }
    case Envelope::Kind::Ok:
        break;
    }
    if (!e.hasData)
        return tell(QStringLiteral("Authentication failed with PhotoShelter - no data"));
    const QJsonObject data = e.data.toObject();
    if (!data.contains(QLatin1String("token")))
        return tell(QStringLiteral("Authentication failed with PhotoShelter - no token"));
    const std::optional<QString> token = asText(data.value(QLatin1String("token")));
    Outcome o;
    if (token)
        o.token = *token;
    return o;
}

} // namespace PhotoShelterSignIn
