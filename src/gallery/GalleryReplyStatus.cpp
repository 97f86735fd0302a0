#include "gallery/GalleryReplyStatus.h"

#include <QDateTime>
#include <QList>

#include <limits>

namespace GalleryReplyStatus {

namespace {

QString reasonPhrase(int status)
{
    switch (status) {
    case 400: return QStringLiteral("Bad Request");
    case 401: return QStringLiteral("Unauthorized");
    case 403: return QStringLiteral("Forbidden");
    case 404: return QStringLiteral("Not Found");
    case 408: return QStringLiteral("Request Timeout");
    case 413: return QStringLiteral("Payload Too Large");
    case 429: return QStringLiteral("Too Many Requests");
    case 500: return QStringLiteral("Internal Server Error");
    case 502: return QStringLiteral("Bad Gateway");
    case 503: return QStringLiteral("Service Unavailable");
    case 504: return QStringLiteral("Gateway Timeout");
    default: return QString();
    }
}

QString meaning(Kind k)
{
    switch (k) {
    case Kind::Elsewhere: return QStringLiteral("the service sent the request to another address, which Folvane does not follow");
    case Kind::SignInExpired: return QStringLiteral("your sign-in has expired: unlink and sign in again");
    case Kind::Busy: return QStringLiteral("the service is busy, try again in a minute");
    case Kind::ServiceError: return QStringLiteral("the service had an error, try again later");
    case Kind::Refused: return QStringLiteral("the service refused the request");
    case Kind::NoReply:
    case Kind::Success: break;
    }
    return QString();
}

// text, ended as a sentence, then a blank and why.
QString joined(const QString& text, const QString& why)
{
    if (why.isEmpty())
        return text;
    QString lead = text.trimmed();
    if (!lead.isEmpty() && !lead.endsWith(QLatin1Char('.')) && !lead.endsWith(QLatin1Char('!'))
        && !lead.endsWith(QLatin1Char('?')) && !lead.endsWith(QLatin1Char(':')))
        lead += QLatin1Char('.');
    return lead.isEmpty() ? why : lead + QLatin1Char(' ') + why;
}

} // namespace

Kind kind(int status)
{
    if (status <= 0)
        return Kind::NoReply;
    if (status >= 200 && status < 300)
        return Kind::Success;
    if (status >= 300 && status < 400)
        return Kind::Elsewhere;
    if (status == 401 || status == 403)
        return Kind::SignInExpired;
    if (status == 429)
        return Kind::Busy;
    if (status >= 500 && status < 600)
        return Kind::ServiceError;
    return Kind::Refused;
}

bool isFailure(int status)
{
    const Kind k = kind(status);
    return k != Kind::NoReply && k != Kind::Success;
}

bool isOutage(int status)
{
    const Kind k = kind(status);
    return k == Kind::Busy || k == Kind::ServiceError;
}

QString cause(const QString& service, int status, bool signingIn)
{
    const Kind k = kind(status);
    if (k == Kind::NoReply || k == Kind::Success)
        return QString();
    const QString what = signingIn && k == Kind::SignInExpired
                             ? QStringLiteral("the service refused the sign-in: authorise again and paste the new code")
                             : meaning(k);
    const QString phrase = reasonPhrase(status);
    return service + QStringLiteral(" answered with HTTP status ") + QString::number(status)
           + (phrase.isEmpty() ? QString() : QStringLiteral(" (") + phrase + QLatin1Char(')')) + QStringLiteral(": ")
           + what + QLatin1Char('.');
}

QString withCause(const QString& text, const QString& service, int status)
{
    return joined(text, cause(service, status));
}

QString unreadable(const QString& text, const QString& service, int status)
{
    if (isFailure(status))
        return withCause(text, service, status);
    const QString what = status > 0 ? QStringLiteral(" (HTTP status ") + QString::number(status) + QLatin1Char(')')
                                    : QString();
    return joined(text, service + QStringLiteral("'s answer") + what
                            + QStringLiteral(" was not in the form the service uses, so it could not be read."));
}

QString signInRefused(const QString& service, int status)
{
    const QString lead = service + QStringLiteral(" no longer accepts the sign-in stored for this account.");
    if (isFailure(status))
        return withCause(lead, service, status);
    // The advice as a sentence of its own.
    const QString advice = meaning(Kind::SignInExpired);
    return lead + QLatin1Char(' ') + advice.at(0).toUpper() + advice.mid(1) + QLatin1Char('.');
}

int retryAfterSeconds(const QByteArray& headerData)
{
    // The header text holds every reply of the exchange ("100 Continue"
    // before the real one): only the last reply's lines count.
    int seconds = -1;
    for (const QByteArray& raw : headerData.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.startsWith("HTTP/")) {
            seconds = -1;
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0 || line.left(colon).trimmed().toLower() != "retry-after")
            continue;
        const QByteArray value = line.mid(colon + 1).trimmed();
        bool number = false;
        const qlonglong given = value.toLongLong(&number);
        if (number) {
            seconds = given < 0 ? -1 : int(qMin<qlonglong>(given, std::numeric_limits<int>::max()));
            continue;
        }
        const QDateTime when = QDateTime::fromString(QString::fromLatin1(value), Qt::RFC2822Date);
        seconds = when.isValid() ? int(qBound(qint64(0), QDateTime::currentDateTimeUtc().secsTo(when),
                                                qint64(std::numeric_limits<int>::max())))
                                 : -1;
    }
    return seconds;
}

} // namespace GalleryReplyStatus
