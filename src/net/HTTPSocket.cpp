#include "net/HTTPSocket.h"

#include "net/CurlTransfer.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QRegularExpression>
#include <QThread>

#include <curl/curl.h>

namespace {

QString realmOf(const QString& challenge)
{
    static const QRegularExpression realm(QStringLiteral("realm=\"([^\"]*)\""), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = realm.match(challenge);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

HTTPSocket::HTTPSocket(QObject* parent)
    : QObject(parent)
{
}

HTTPSocket::~HTTPSocket()
{
    Close();
}

void HTTPSocket::setLowSpeedLimit(int bytesPerSecond, int seconds)
{
    m_lowSpeedBytes = bytesPerSecond;
    m_lowSpeedSeconds = seconds;
}

int HTTPSocket::socketErrorCode(int transferResult)
{
    if (transferResult == CURLE_COULDNT_RESOLVE_HOST || transferResult == CURLE_COULDNT_RESOLVE_PROXY)
        return 103;
    return 102;
}

void HTTPSocket::SetRequestHeader(const QString& name, const QString& value)
{
    for (auto& header : m_requestHeaders) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_requestHeaders.append({name, value});
}

void HTTPSocket::SetRequestContent(const QByteArray& content, const QString& contentType)
{
    m_postBody = content;
    SetRequestHeader(QStringLiteral("Content-Type"), contentType);
}

bool HTTPSocket::onAuthenticationRequired(const QString&, const InternetHeaders&, QString&, QString&)
{
    return false;
}

std::unique_ptr<CurlTransfer> HTTPSocket::newTransfer(const QString& url, int timeoutSeconds) const
{
    auto transfer = std::make_unique<CurlTransfer>();
    transfer->setOptionURL(url);
    transfer->setOptionTimeOut(timeoutSeconds);
    transfer->setOptionConnectTimeOut(m_connectTimeout);
    transfer->setLowSpeedLimit(m_lowSpeedBytes, m_lowSpeedSeconds);
    transfer->setCollectOutputData(true);
    transfer->setCollectHeaderData(true);
    if (!m_requestHeaders.isEmpty()) {
        QStringList lines;
        for (const auto& [name, value] : m_requestHeaders)
            lines << name + QStringLiteral(": ") + value;
        transfer->setOptionHTTPHeader(lines);
    }
    return transfer;
}

void HTTPSocket::takeReply(const CurlTransfer& transfer)
{
    m_status = transfer.responseCode();
    m_headers = InternetHeaders::fromHeaderData(transfer.HeaderData());
    m_remoteAddress = transfer.remoteAddress();
}

bool HTTPSocket::answerChallenge(CurlTransfer& transfer)
{
    if (transfer.lastResult() != CURLE_OK || transfer.responseCode() != 401)
        return false;
    const QString challenge = m_headers.value(QStringLiteral("WWW-Authenticate"));
    if (challenge.isEmpty())
        return false;
    QString name;
    QString password;
    if (!onAuthenticationRequired(realmOf(challenge), m_headers, name, password))
        return false;
    transfer.setCredentials(name, password);
    transfer.ClearData();
    return true;
}

int HTTPSocket::runBlocking(CurlTransfer& transfer)
{
    QThread* here = QThread::currentThread();
    const bool canYield = Yield && here->eventDispatcher() != nullptr;
    if (!canYield)
        return transfer.Perform();
    QEventLoop loop;
    int result = 0;
    connect(&transfer, &CurlTransfer::Finished, &loop, [&](int r) {
        result = r;
        loop.quit();
    });
    transfer.PerformMT();
    loop.exec();
    return result;
}

QString HTTPSocket::Get(const QString& url, int timeoutSeconds)
{
    m_url = url;
    return performBlocking(newTransfer(url, timeoutSeconds));
}

QString HTTPSocket::Post(const QString& url, int timeoutSeconds)
{
    m_url = url;
    auto transfer = newTransfer(url, timeoutSeconds);
    transfer->setUrlEncodedBody(m_postBody);
    return performBlocking(std::move(transfer));
}

QString HTTPSocket::performBlocking(std::unique_ptr<CurlTransfer> transfer)
{
    m_blocking = transfer.get();
    int result = runBlocking(*transfer);
    takeReply(*transfer);
    if (answerChallenge(*transfer)) {
        result = runBlocking(*transfer);
        takeReply(*transfer);
    }
    m_blocking = nullptr;
    m_lastReply = transfer->reply();
    if (result != CURLE_OK)
        return QString();
    return QString::fromUtf8(transfer->OutputData());
}

void HTTPSocket::Get(const QString& url)
{
    GetInBackground(url, 0);
}

void HTTPSocket::GetInBackground(const QString& url, int timeoutSeconds)
{
    Close();
    m_url = url;
    startBackground(newTransfer(url, timeoutSeconds), false);
}

void HTTPSocket::startBackground(std::unique_ptr<CurlTransfer> transfer, bool retried)
{
    m_background = std::move(transfer);
    m_background->disconnect(this);
    connect(m_background.get(), &CurlTransfer::Finished, this, [this, retried](int result) {
        backgroundFinished(result, retried);
    });
    m_background->PerformMT();
}

void HTTPSocket::backgroundFinished(int result, bool retried)
{
    takeReply(*m_background);
    if (!retried && answerChallenge(*m_background)) {
        startBackground(std::move(m_background), true);
        return;
    }
    // Keep the transfer until the handlers have read what they need.
    std::unique_ptr<CurlTransfer> done = std::move(m_background);
    if (!m_remoteAddress.isEmpty())
        onConnected();
    if (result == CURLE_OK)
        onPageReceived(m_url, m_status, m_headers, QString::fromUtf8(done->OutputData()));
    else
        onError(socketErrorCode(result));
}

void HTTPSocket::Close()
{
    if (m_background) {
        m_background->disconnect(this);
        m_background->Cancel();
        m_background.reset();
    }
    if (m_blocking)
        m_blocking->Cancel();
}
