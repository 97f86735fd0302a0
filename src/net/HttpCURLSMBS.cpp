#include "net/HttpCURLSMBS.h"

#include "app/DebugLog.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "net/TransferThreads.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QSet>
#include <QThreadPool>

namespace {

// Clients whose owners let go of them (dropWhenDone). Each normally goes
// once its last request has raised Done; those still here when the
// application object goes away, because their Done or their deletion never
// came round in the event loop, are deleted then, after every transfer has
// ended (each is bounded by its time limit).
struct DroppedClients {
    QMutex mutex;
    QSet<HttpCURLSMBS*> clients;
    // The clean-up is due with the present application object.
    bool cleanUpAdded = false;
};

DroppedClients& dropped()
{
    static DroppedClients list;
    return list;
}

void deleteDroppedClients()
{
    HandOff::waitForDone(Net::transferThreads());
    QSet<HttpCURLSMBS*> left;
    {
        QMutexLocker lock(&dropped().mutex);
        left.swap(dropped().clients);
        dropped().cleanUpAdded = false;
    }
    qDeleteAll(left);
}

void keepTrackOf(HttpCURLSMBS* client)
{
    QMutexLocker lock(&dropped().mutex);
    if (!dropped().cleanUpAdded) {
        qAddPostRoutine(deleteDroppedClients);
        dropped().cleanUpAdded = true;
    }
    dropped().clients.insert(client);
}

void forget(HttpCURLSMBS* client)
{
    QMutexLocker lock(&dropped().mutex);
    dropped().clients.remove(client);
}

} // namespace

HttpCURLSMBS::HttpCURLSMBS(QObject* parent)
    : CurlTransfer(parent)
{
    connect(this, &CurlTransfer::Finished, this, &HttpCURLSMBS::handleFinished);
}

HttpCURLSMBS::~HttpCURLSMBS()
{
    if (m_dropWhenDone)
        forget(this);
}

int HttpCURLSMBS::droppedClientCount()
{
    QMutexLocker lock(&dropped().mutex);
    return int(dropped().clients.size());
}

void HttpCURLSMBS::SetFormData(const std::optional<FormFields>& fields)
{
    ClearData();
    if (!fields)
        return;
    try {
        FormClear();
        for (const auto& [name, value] : *fields)
            FormAdd(name.toUtf8(), Net::formFieldText(value));
        FormFinish();
    } catch (const std::exception&) {
        // A half-built form must never go out with a later request.
        FormClear();
        emit Done(QStringLiteral("error"));
    }
}

void HttpCURLSMBS::prepare(const QString& url, int timeoutSeconds)
{
    // Verbose text goes to the redacted in-memory transcript only.
    setOptionVerbose(true);
    setOptionURL(url);
    setOptionTimeOut(timeoutSeconds);
    setCollectDebugData(true);
    setCollectOutputData(true);
}

void HttpCURLSMBS::postAsync(const QString& url, int timeoutSeconds)
{
    prepare(url, timeoutSeconds);
    ++m_running;
    PerformMT();
}

void HttpCURLSMBS::endUnsent(int result, const QString& why)
{
    ++m_running;
    finishUnsent(result, why);
}

void HttpCURLSMBS::getAsync(const QString& url, int timeoutSeconds)
{
    postAsync(url, timeoutSeconds);
}

QString HttpCURLSMBS::postSync(const QString& url, int timeoutSeconds)
{
    try {
        prepare(url, timeoutSeconds);
        Perform();
        const HttpReply answer = reply();
        returnString = QString::fromUtf8(answer.body);
        return returnString;
    } catch (const std::exception&) {
        return QString();
    }
}

QString HttpCURLSMBS::getSync(const QString& url, int timeoutSeconds)
{
    return postSync(url, timeoutSeconds);
}

void HttpCURLSMBS::dropWhenDone()
{
    if (!m_dropWhenDone) {
        m_dropWhenDone = true;
        keepTrackOf(this);
    }
    if (m_running == 0)
        deleteLater();
}

void HttpCURLSMBS::handleFinished(int)
{
    if (m_running > 0)
        --m_running;
    QPointer<HttpCURLSMBS> self(this); // a handler may delete its client
    const HttpReply answer = reply();
    // A failing handler leaves the client usable.
    try {
        emit Replied(answer);
    } catch (...) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("HttpCURLSMBS: a Replied handler failed"));
    }
    try {
        if (self)
            emit Done(QString::fromUtf8(answer.body));
    } catch (...) {
        DebugLog::ZSSaveDebugLog(QStringLiteral("HttpCURLSMBS: a Done handler failed"));
    }
    if (self && m_dropWhenDone && m_running == 0)
        deleteLater();
}
