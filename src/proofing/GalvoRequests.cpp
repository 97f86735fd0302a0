#include "proofing/GalvoRequests.h"

#include "app/Answers.h"
#include "app/ServerAddress.h"
#include "net/CertificateRefusal.h"
#include "net/HttpReply.h"
#include "net/ReplyVerdict.h"

#include <QFile>

#include <atomic>

namespace {
std::atomic<int> g_timeLimitCap{0};
}

QByteArray GalvoRequests::base64Lines(const QByteArray& bytes)
{
    const QByteArray plain = bytes.toBase64();
    QByteArray lines;
    lines.reserve(plain.size() + plain.size() / 76 * 2 + 2);
    for (qsizetype at = 0; at < plain.size(); at += 76) {
        if (at > 0)
            lines += "\r\n";
        lines += plain.mid(at, 76);
    }
    return lines;
}

std::optional<QByteArray> GalvoRequests::readFileBase64(const QString& path, QString* error)
{
    QFile file(path);
    auto failed = [&] {
        if (error)
            *error = QStringLiteral("An error occurred while reading from your drive. ") + QString::number(int(file.error()))
                + QLatin1Char(' ') + file.errorString();
    };
    if (!file.open(QIODevice::ReadOnly)) {
        failed();
        return std::nullopt;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failed();
        return std::nullopt;
    }
    return base64Lines(bytes);
}

QByteArray GalvoRequests::fileToBase64(const QString& path)
{
    if (path.isEmpty())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Answers::notice(QStringLiteral("An error occurred while reading from your drive. ") + QString::number(int(file.error()))
                        + QLatin1Char(' ') + file.errorString());
        return QByteArray();
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Answers::notice(QStringLiteral("An error occurred while reading from your drive. ") + QString::number(int(file.error()))
                        + QLatin1Char(' ') + file.errorString());
    return base64Lines(bytes);
}

int GalvoRequests::timeLimit(int seconds)
{
    const int cap = g_timeLimitCap.load();
    return cap > 0 && cap < seconds ? cap : seconds;
}

void GalvoRequests::setTimeLimitCap(int seconds) { g_timeLimitCap.store(seconds); }

bool GalvoRequests::serverAddressOrTell()
{
    if (ServerAddress::isSet())
        return true;
    Answers::notice(ServerAddress::missingText());
    return false;
}

QString GalvoRequests::cannotContactMessage()
{
    // A refused certificate is no connectivity issue: the message says so.
    return Net::noAnswerText(QStringLiteral(
        "Folvane wasn't able to contact Galvo.  This is likely a connectivity issue, can you please check you're "
        "connected to the internet?  Then check anti-virus, firewall, and internet security software to see if they "
        "could be blocking Folvane."));
}

QString GalvoRequests::noReplyMessage(const HttpReply& exchange, const QString& did, const QString& afterwards)
{
    // Nothing went out: the missing address is the whole story.
    if (exchange.noServerAddress())
        return ServerAddress::missingText() + QLatin1Char(' ') + afterwards;
    // A refused certificate names itself (cannotContactMessage says so).
    if (Net::isCertificateRefusal(exchange.result))
        return cannotContactMessage();
    const Net::ReplyVerdict judged = verdict(exchange);
    // No connection: the connection is the likely culprit, and nothing
    // reached the service.
    if (exchange.result == -1 || (judged.notDone() && exchange.unreachable()))
        return cannotContactMessage() + QLatin1Char(' ') + sentence(judged.cause);
    // The service had the request: whatever it did is not known.
    const QString connection = exchange.timedOut()
        ? QStringLiteral(" This is likely a connectivity issue: can you please check you're connected to the internet?")
        : QString();
    return didNotSay(did, judged.cause) + connection + QLatin1Char(' ') + afterwards;
}

void GalvoRequests::post(HttpCURLSMBS& client, const Request& request)
{
    if (!ServerAddress::isSet()) {
        // Nowhere to send it: the request ends at once, unsent, and its
        // record names the missing address for whoever tells the failure.
        client.SetFormData(std::nullopt);
        client.endUnsent(HttpReply::kNoServerAddress, ServerAddress::missingCause());
        return;
    }
    client.SetFormData(request.form);
    client.postAsync(serverUrl(request.path), timeLimit(request.seconds));
}

void GalvoRequests::postAndForget(const Request& request)
{
    auto* client = new HttpCURLSMBS;
    post(*client, request);
    client->dropWhenDone();
}
