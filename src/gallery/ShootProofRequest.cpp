#include "gallery/ShootProofRequest.h"

#include "app/WholeNumbers.h"

#include "gallery/GalleryReplyStatus.h"
#include "gallery/GalleryServiceText.h"
#include "gallery/GallerySettings.h"
#include "net/CertificateRefusal.h"
#include "net/UploadCURL.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonObject>
#include <QThread>
#include <algorithm>

namespace ShootProofRequest {

Waits& waits()
{
    static Waits table;
    return table;
}

QString tokenAddress()
{
    return GallerySettings::httpsAddress(GallerySettings::shootProofAuthHost(), QStringLiteral("/oauth2/authorization/token"));
}

QString apiAddress()
{
    return GallerySettings::shootProofApiEndpoint();
}

QString post(const QString& address, const Fields& fields, int* httpStatus)
{
    if (httpStatus)
        *httpStatus = 0;
    // Only ever over https: the token and the codes go in the body.
    if (!address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return QString();
    UploadCURL transfer;
    transfer.ClearData();
    transfer.setOptionURL(address);
    transfer.setOptionTimeOut(waits().call);
    transfer.setCollectOutputData(true);
    for (const auto& field : fields)
        transfer.FormAdd(field.first, field.second);
    transfer.FormFinish();
    int result = -1;
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread()) {
        QEventLoop wait;
        QObject::connect(&transfer, &CurlTransfer::Finished, &wait, [&](int code) {
            result = code;
            wait.quit();
        });
        transfer.PerformMT();
        wait.exec();
    } else {
        result = transfer.Perform();
    }
    // A failed transfer leaves no reply to judge, whatever part of one came.
    if (result != 0)
        return QString();
    const QString reply = QString::fromUtf8(transfer.OutputData());
    if (httpStatus) {
        // A success without a body is a reply cut short: none came.
        const int code = transfer.responseCode();
        *httpStatus = reply.isEmpty() && !GalleryReplyStatus::isFailure(code) ? 0 : code;
    }
    return reply;
}

QString failureText(const QString& lead, const QString& reply, int httpStatus, bool signingIn)
{
    const QString service = QStringLiteral("ShootProof");
    if (httpStatus == 0)
        return Net::noAnswerText(QStringLiteral("We didn't hear back from ShootProof, please try again later"));
    if (GalleryReplyStatus::isOutage(httpStatus))
        return GalleryReplyStatus::withCause(lead, service, httpStatus);
    const Verdict v = judge(reply);
    if (v.passed)
        return QString();
    if (signingIn && (v.tokenRejected || GalleryReplyStatus::kind(httpStatus) == GalleryReplyStatus::Kind::SignInExpired)) {
        if (GalleryReplyStatus::isFailure(httpStatus))
            return lead + QLatin1Char(' ') + GalleryReplyStatus::cause(service, httpStatus, true);
        return lead + QStringLiteral(" ShootProof refused the sign-in: authorise again and paste the new code.");
    }
    if (v.tokenRejected)
        return GalleryReplyStatus::signInRefused(service, httpStatus);
    if (!v.readable || reply.trimmed().isEmpty())
        return GalleryReplyStatus::unreadable(QStringLiteral("A JSONException has occurred."), service, httpStatus);
    if (!v.otherStatus.isEmpty())
        return GalleryReplyStatus::withCause(v.otherStatus, service, httpStatus);
    QString text = lead;
    if (!v.failure.isEmpty())
        text += (text.endsWith(QLatin1Char('.')) ? QStringLiteral(" ") : QStringLiteral(": ")) + v.failure;
    return GalleryReplyStatus::withCause(text, service, httpStatus);
}

Fields apiFields(const QString& method, const QString& accessToken, const Fields& own)
{
    Fields fields{{"method", method.toUtf8()}, {"access_token", accessToken.toUtf8()}};
    fields << own;
    return fields;
}

Verdict judge(const QString& reply)
{
    Verdict v;
    QJsonObject object;
    if (reply.isEmpty() || !GalleryServiceText::parseObject(reply, object))
        return v;
    v.readable = true;
    if (!object.contains(QLatin1String("stat")))
        return v;
    const QString stat = GalleryServiceText::jsonText(object.value(QLatin1String("stat")));
    if (stat.compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0) {
        v.passed = true;
        return v;
    }
    if (stat.compare(QLatin1String("fail"), Qt::CaseInsensitive) != 0) {
        v.otherStatus = GalleryServiceText::shown(stat);
        return v;
    }
    const QString code = GalleryServiceText::jsonText(object.value(QLatin1String("code")));
    v.tokenRejected = code.compare(QLatin1String("invalid_token"), Qt::CaseInsensitive) == 0;
    const QJsonValue message = object.value(QLatin1String("message"));
    v.failure = GalleryServiceText::shown(GalleryServiceText::withoutTags(
        message.isString() && !message.toString().isEmpty() ? message.toString() : code));
    return v;
}

Grant readGrant(const QString& reply, qint64 now)
{
    Grant g;
    QJsonObject object;
    if (!GalleryServiceText::parseObject(reply, object))
        return g;
    g.accessToken = GalleryServiceText::jsonText(object.value(QLatin1String("access_token")));
    g.refreshToken = GalleryServiceText::jsonText(object.value(QLatin1String("refresh_token")));
    // A number, or a number as text; anything else grants no time at all.
    const QJsonValue lifetime = object.value(QLatin1String("expires_in"));
    qint64 seconds = 0;
    if (lifetime.isDouble())
        seconds = truncatedInteger(lifetime.toDouble());
    else if (lifetime.isString())
        seconds = lifetime.toString().trimmed().toLongLong();
    // A lifetime of any size keeps the sum below defined: a century at most.
    constexpr qint64 kLongestLifetime = qint64(100) * 365 * 86400;
    seconds = std::clamp(seconds, -kLongestLifetime, kLongestLifetime);
    g.expiry = now + seconds - 86400;
    return g;
}

} // namespace ShootProofRequest
