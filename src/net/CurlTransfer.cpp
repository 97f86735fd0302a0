#include "net/CurlTransfer.h"

#include "app/DebugLog.h"
#include "app/HandOff.h"
#include "net/CertificateRefusal.h"
#include "net/NetGlobal.h"
#include "net/TransferLimits.h"
#include "net/TransferRun.h"
#include "net/TransferThreads.h"

#include <QPointer>
#include <QThreadPool>

#include <curl/curl.h>

CurlTransfer::CurlTransfer(QObject* parent)
    : QObject(parent)
    , m_cancel(std::make_shared<std::atomic<bool>>(false))
{
    Net::initNetwork();
}

CurlTransfer::~CurlTransfer() = default;

void CurlTransfer::setOptionURL(const QString& url) { m_options.url = url.toUtf8(); }
QString CurlTransfer::optionURL() const { return QString::fromUtf8(m_options.url); }
void CurlTransfer::setOptionVerbose(bool on) { m_options.verbose = on; }
void CurlTransfer::setOptionTimeOut(int seconds) { m_options.timeoutSeconds = seconds > 0 ? seconds : 0; }
void CurlTransfer::setOptionConnectTimeOut(int seconds) { m_options.connectTimeoutSeconds = seconds > 0 ? seconds : 0; }

void CurlTransfer::setLowSpeedLimit(int bytesPerSecond, int seconds)
{
    m_options.lowSpeedBytesPerSecond = bytesPerSecond > 0 ? bytesPerSecond : 1;
    m_options.lowSpeedSeconds = seconds > 0 ? seconds : 1;
}

void CurlTransfer::setOptionHTTPHeader(const QStringList& lines)
{
    m_options.headerLines.clear();
    for (const QString& line : lines)
        m_options.headerLines.append(line.toUtf8());
}

void CurlTransfer::setOptionSSLVersion(int version) { m_options.sslVersion = version; }
void CurlTransfer::setOptionIPResolve(int resolve) { m_options.ipResolve = resolve; }
void CurlTransfer::setCollectDebugData(bool on) { m_options.collectDebug = on; }
void CurlTransfer::setCollectHeaderData(bool on) { m_options.collectHeaders = on; }
void CurlTransfer::setCollectOutputData(bool on) { m_options.collectOutput = on; }

void CurlTransfer::setCredentials(const QString& name, const QString& password)
{
    m_options.userName = name.toUtf8();
    m_options.password = password.toUtf8();
}

void CurlTransfer::FormAdd(const QByteArray& name, const QByteArray& contents)
{
    Net::FormPart part;
    part.name = name;
    part.contents = contents;
    m_pendingParts.append(part);
}

void CurlTransfer::FormAddFile(const QByteArray& name, const QByteArray& fileName, const QByteArray& contents,
                               const QByteArray& contentType)
{
    Net::FormPart part;
    part.name = name;
    part.fileName = fileName;
    part.contents = contents;
    part.contentType = contentType;
    part.isFile = true;
    m_pendingParts.append(part);
}

void CurlTransfer::FormAddFilePath(const QByteArray& name, const QByteArray& fileName, const QString& path,
                                   const QByteArray& contentType)
{
    Net::FormPart part;
    part.name = name;
    part.fileName = fileName;
    part.filePath = path.toLocal8Bit();
    part.contentType = contentType;
    part.isFile = true;
    m_pendingParts.append(part);
}

void CurlTransfer::FormFinish()
{
    m_options.form = std::move(m_pendingParts);
    m_options.hasForm = true;
    m_pendingParts.clear();
}

void CurlTransfer::FormClear()
{
    m_pendingParts.clear();
    m_options.form.clear();
    m_options.hasForm = false;
}

bool CurlTransfer::hasForm() const { return m_options.hasForm; }

void CurlTransfer::setUrlEncodedBody(const QByteArray& body)
{
    m_options.urlEncodedBody = body;
    m_options.hasUrlEncodedBody = true;
}

void CurlTransfer::clearUrlEncodedBody()
{
    m_options.urlEncodedBody.clear();
    m_options.hasUrlEncodedBody = false;
}

std::shared_ptr<Net::TransferRun> CurlTransfer::makeRun()
{
    auto run = std::make_shared<Net::TransferRun>();
    run->options = m_options;
    // Read for every run, so a changed setting counts from the next request.
    const Net::TransferLimits limits = Net::TransferLimits::fromSettings();
    run->options.timeoutSeconds = limits.timeLimitFor(m_options.timeoutSeconds);
    run->options.maxBodyBytes = bodyLimit(limits);
    run->options.maxHeaderBytes = limits.replyBytes;
    // A server that drips a byte now and then must not pass for a slow line.
    run->options.lowSpeedBytesPerSecond = limits.lowSpeedBytesFor(m_options.lowSpeedBytesPerSecond);
    run->options.lowSpeedSeconds = limits.lowSpeedSecondsFor(m_options.lowSpeedSeconds);
    run->cancel = m_cancel;
    return run;
}

void CurlTransfer::takeResults(const Net::TransferRun& run)
{
    m_output = run.output;
    m_headers = run.headers;
    m_debug = run.debug;
    m_lastResult = run.result;
    m_responseCode = run.responseCode;
    m_errorText = run.errorText;
    m_remoteAddress = run.remoteAddress;
    Net::noteExchangeEnded(run.result, run.errorText, run.options.url);
}

int CurlTransfer::Perform()
{
    aboutToPerform();
    auto run = makeRun();
    run->handlers = this;
    run->execute();
    takeResults(*run);
    std::exception_ptr pending = run->error;
    try {
        performEnded(run->result);
    } catch (...) {
        if (!pending)
            pending = std::current_exception();
    }
    if (pending)
        std::rethrow_exception(pending);
    return run->result;
}

void CurlTransfer::PerformMT()
{
    auto run = makeRun();
    // The relay lives on this object's thread and outlives it if need be, so
    // the worker always has a valid target to post its end to.
    auto* relay = new HandOff::Courier;
    relay->moveToThread(thread());
    QPointer<CurlTransfer> self(this);
    // The run goes whole to the owner's thread with its end: the worker keeps
    // no share of it (nor of the replies it holds) past the hand-over, so
    // they are let go where they are read. The end's call is made here, so
    // that memory run out in the transfer still reaches the owner with it.
    auto ended = std::make_shared<HandOff::HandBack>(relay, [run, relay, self] {
        relay->deleteLater();
        if (!self)
            return;
        self->takeResults(*run);
        try {
            emit self->Finished(run->result);
        } catch (...) {
            DebugLog::ZSSaveDebugLog(QStringLiteral("CurlTransfer: a Finished handler failed"));
        }
    });
    HandOff::start(Net::transferThreads(), [run = std::move(run), ended]() mutable {
        const Net::TransferRunning running;
        run->execute();
        run.reset();
        ended->send();
    });
}

void CurlTransfer::finishUnsent(int result, const QString& why)
{
    ClearData();
    m_lastResult = result;
    m_responseCode = 0;
    m_errorText = why;
    m_remoteAddress.clear();
    // Queued, never from inside the caller: a caller that starts a request
    // and then connects to its end still hears of it.
    QMetaObject::invokeMethod(
        this,
        [this, result] {
            try {
                emit Finished(result);
            } catch (...) {
                DebugLog::ZSSaveDebugLog(QStringLiteral("CurlTransfer: a Finished handler failed"));
            }
        },
        Qt::QueuedConnection);
}

void CurlTransfer::Cancel()
{
    m_cancel->store(true);
    // A run waiting for a reply ends now, not at its next progress call.
    Net::cutConnectionsOf(m_cancel.get());
    m_cancel = std::make_shared<std::atomic<bool>>(false);
}

QByteArray CurlTransfer::OutputData() const { return m_output; }
QByteArray CurlTransfer::HeaderData() const { return m_headers; }
QByteArray CurlTransfer::DebugData() const { return m_debug; }

void CurlTransfer::ClearData()
{
    m_output.clear();
    m_headers.clear();
    m_debug.clear();
}

qint64 CurlTransfer::bodyLimit(const Net::TransferLimits& limits) const
{
    return limits.replyBytes;
}

HttpReply CurlTransfer::reply() const
{
    HttpReply reply;
    reply.result = m_lastResult;
    reply.status = m_responseCode;
    reply.errorText = m_errorText;
    if (reply.complete())
        reply.body = m_output;
    return reply;
}

int CurlTransfer::lastResult() const { return m_lastResult; }
int CurlTransfer::responseCode() const { return m_responseCode; }
QString CurlTransfer::errorText() const { return m_errorText; }
QString CurlTransfer::remoteAddress() const { return m_remoteAddress; }

qint64 CurlTransfer::Write(const QByteArray& data, qint64)
{
    return data.size();
}

bool CurlTransfer::Progress(qint64, qint64, qint64, qint64, double)
{
    return false;
}

void CurlTransfer::DebugMessage(int, const QByteArray&, qint64) {}

void CurlTransfer::emitProgress(qint64 downloaded, qint64 downloadTotal, qint64 uploaded, qint64 uploadTotal)
{
    emit progressed(downloaded, downloadTotal, uploaded, uploadTotal);
}
