#include "net/CertificateRefusal.h"

#include <QUrl>

#include <curl/curl.h>

namespace Net {
namespace {

struct Refusal {
    QString host;
    QString reason;
};

// Per thread: the gallery and proofing windows wait on the main thread, the
// uploads on workers of their own.
thread_local Refusal lastRefusal;

} // namespace

bool isCertificateRefusal(int transferResult)
{
    switch (transferResult) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        return true;
    default:
        return false;
    }
}

void noteExchangeEnded(int transferResult, const QString& errorText, const QByteArray& url)
{
    if (!isCertificateRefusal(transferResult)) {
        lastRefusal = Refusal();
        return;
    }
    lastRefusal.host = QUrl(QString::fromUtf8(url)).host();
    lastRefusal.reason = errorText.isEmpty() ? QString::fromLatin1(curl_easy_strerror(CURLcode(transferResult)))
                                             : errorText;
}

QString noAnswerText(const QString& noAnswer)
{
    if (lastRefusal.reason.isEmpty())
        return noAnswer;
    const QString server = lastRefusal.host.isEmpty() ? QStringLiteral("the server") : lastRefusal.host;
    return QStringLiteral("Folvane did not connect to ") + server + QStringLiteral(": its security certificate was refused (")
           + lastRefusal.reason
           + QStringLiteral("). Please check the computer's date and time, and whether a security program or network "
                            "stands between Folvane and the internet.");
}

} // namespace Net
