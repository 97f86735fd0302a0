#pragma once
// One HTTP exchange on libcurl: the options of the request, an optional
// multipart form, and the reply, header and debug text it collected.
//
// Every run gets its own easy handle with the safe settings of the program
// (TLS 1.2 or newer, certificate and host verification on, a connect
// time-out, a low-speed limit, a limit for the whole transfer and a size
// limit for the reply (see TransferLimits), http and https only, redirects
// not followed). A settings key "caFile" names a CA bundle that replaces the
// system's, for tests and private servers.
//
// Perform() runs on the calling thread and calls the overridable handlers
// Write, Progress and DebugMessage there; an exception thrown by a handler
// stops the transfer and is rethrown by Perform(). PerformMT() runs the
// transfer on a worker thread and returns at once; Finished(result) is then
// emitted on the thread that owns this object. Deleting the object while a
// PerformMT() run is under way is safe: the run goes on to its end and its
// Finished is dropped.
#include "net/HttpReply.h"
#include "net/TransferOptions.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

namespace Net {
struct TransferLimits;
struct TransferRun;
} // namespace Net

class CurlTransfer : public QObject {
    Q_OBJECT
public:
    explicit CurlTransfer(QObject* parent = nullptr);
    ~CurlTransfer() override;

    // Request options (kept for every later run of this object).
    void setOptionURL(const QString& url);
    QString optionURL() const;
    void setOptionVerbose(bool on);
    // Limit for the whole transfer in whole seconds; 0 means the program's
    // overall limit (the setting "transferTimeLimit"), which also caps a
    // longer one.
    void setOptionTimeOut(int seconds);
    void setOptionConnectTimeOut(int seconds);
    // The transfer fails when fewer than bytesPerSecond flow for seconds;
    // the program's low-speed floor (TransferLimits) raises the rate and
    // shortens the time where it is stricter.
    void setLowSpeedLimit(int bytesPerSecond, int seconds);
    // Extra request header lines, "Name: value".
    void setOptionHTTPHeader(const QStringList& lines);
    // A CURL_SSLVERSION_* value; anything older than TLS 1.2 means TLS 1.2.
    void setOptionSSLVersion(int version);
    // A CURL_IPRESOLVE_* value.
    void setOptionIPResolve(int resolve);
    // Other threads keep running during a transfer anyway; kept for callers.
    void setYieldTime(bool on) { m_yieldTime = on; }
    bool yieldTime() const { return m_yieldTime; }
    void setCollectDebugData(bool on);
    void setCollectHeaderData(bool on);
    void setCollectOutputData(bool on);
    // Credentials sent when the server asks for them.
    void setCredentials(const QString& name, const QString& password);

    // The multipart form: parts are gathered by FormAdd/FormAddFile and
    // become the body of the next runs with FormFinish.
    void FormAdd(const QByteArray& name, const QByteArray& contents);
    void FormAddFile(const QByteArray& name, const QByteArray& fileName, const QByteArray& contents,
                     const QByteArray& contentType = QByteArray());
    // A file part whose contents are read from the file at path while the
    // form is sent, under fileName.
    void FormAddFilePath(const QByteArray& name, const QByteArray& fileName, const QString& path,
                         const QByteArray& contentType = QByteArray());
    void FormFinish();
    // Drops the gathered parts and the finished form: the next run is a GET.
    void FormClear();
    bool hasForm() const;
    // A URL-encoded body for the next runs (a POST) when no form is set;
    // clearUrlEncodedBody goes back to a GET.
    void setUrlEncodedBody(const QByteArray& body);
    void clearUrlEncodedBody();

    // Runs the transfer on this thread; returns libcurl's result code.
    int Perform();
    // Runs the transfer on a worker thread; Finished follows.
    void PerformMT();
    // Asks running transfers of this object to stop: one whose connection is
    // made ends at once (it is cut), any other at its next progress call.
    void Cancel();

    // What the last finished run collected; after a failed run this may be
    // part of a reply (reply() tells).
    QByteArray OutputData() const;
    QByteArray HeaderData() const;
    // The debug transcript, secrets and bodies removed.
    QByteArray DebugData() const;
    void ClearData();
    // The last finished run as one record: complete or not, status, body.
    HttpReply reply() const;
    int lastResult() const;
    // HTTP status of the last reply, 0 when none arrived.
    int responseCode() const;
    QString errorText() const;
    QString remoteAddress() const;

signals:
    void Finished(int result);
    // Byte counts so far and expected (0 when unknown); emitted from the
    // thread that runs Perform() whenever a count changes.
    void progressed(qint64 downloaded, qint64 downloadTotal, qint64 uploaded, qint64 uploadTotal);

protected:
    // Ends a run that was never started: the record holds result and why
    // and no reply, and Finished(result) follows from the event loop, as it
    // does for a run that failed.
    void finishUnsent(int result, const QString& why);

    // Handlers called from inside Perform() (not for PerformMT runs).
    // Returns how many bytes were taken; fewer than data.size() stops the run.
    virtual qint64 Write(const QByteArray& data, qint64 size);
    // Returning true stops the run.
    virtual bool Progress(qint64 downloadTotal, qint64 downloaded, qint64 uploadTotal, qint64 uploaded, double percent);
    // One debug message (verbose runs only), already made safe.
    virtual void DebugMessage(int kind, const QByteArray& data, qint64 size);
    // Called by Perform() before the run starts and after it has ended.
    virtual void aboutToPerform() {}
    virtual void performEnded(int result) {}
    // The most bytes a reply body may have (the setting "replySizeLimit");
    // a larger one ends the run with CURLE_FILESIZE_EXCEEDED.
    virtual qint64 bodyLimit(const Net::TransferLimits& limits) const;

private:
    friend struct Net::TransferRun;
    std::shared_ptr<Net::TransferRun> makeRun();
    void takeResults(const Net::TransferRun& run);
    void emitProgress(qint64 downloaded, qint64 downloadTotal, qint64 uploaded, qint64 uploadTotal);

    Net::TransferOptions m_options;
    QList<Net::FormPart> m_pendingParts;
    bool m_yieldTime = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;

    QByteArray m_output;
    QByteArray m_headers;
    QByteArray m_debug;
    int m_lastResult = 0;
    int m_responseCode = 0;
    QString m_errorText;
    QString m_remoteAddress;
};
