#pragma once
// A small HTTP client socket for GET requests, in two modes:
//  - Get(url, timeoutSeconds) blocks until the page has arrived and returns
//    it (empty text when the transfer failed: no connection, error,
//    time-out). With Yield on, the caller's event loop keeps running while
//    it waits. Only onAuthenticationRequired is called in this mode.
//  - Get(url) returns at once; when the transfer has ended, onConnected and
//    then onPageReceived or onError are called on the socket's thread.
// When a server asks for credentials, onAuthenticationRequired may fill in a
// name and password and return true; the request is then sent once more
// with them. Otherwise the server's refusal is the answer.
#include "net/HttpReply.h"
#include "net/InternetHeaders.h"

#include <QObject>
#include <QPointer>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class CurlTransfer;

class HTTPSocket : public QObject {
    Q_OBJECT
public:
    explicit HTTPSocket(QObject* parent = nullptr);
    ~HTTPSocket() override;

    // Keep the event loop running during a blocking request.
    bool Yield = false;

    QString Get(const QString& url, int timeoutSeconds);
    void Get(const QString& url);
    // Get(url) that gives up after timeoutSeconds (onError follows).
    void GetInBackground(const QString& url, int timeoutSeconds);
    // Blocking POST of the body set with setUrlEncodedBody (empty when none
    // was set), as Get(url, timeoutSeconds): the page, or empty text.
    QString Post(const QString& url, int timeoutSeconds);
    // The application/x-www-form-urlencoded body of the next Post.
    void setUrlEncodedBody(const QByteArray& body) { m_postBody = body; }
    // A raw body of the next Post with its content type (sent as the
    // "Content-Type" request header, replacing one set before).
    void SetRequestContent(const QByteArray& content, const QString& contentType);
    // A header sent with every later request of this socket ("Name: value");
    // setting a name again replaces its value.
    void SetRequestHeader(const QString& name, const QString& value);
    // Forgets the headers set so far.
    void ClearRequestHeaders() { m_requestHeaders.clear(); }
    // The address of the server of the last request.
    QString RemoteAddress() const { return m_remoteAddress; }
    int HTTPStatusCode() const { return m_status; }
    // The last blocking request's outcome as a whole (complete or not, its
    // status and body), for the caller that must tell why it got nothing.
    HttpReply lastReply() const { return m_lastReply; }
    InternetHeaders PageHeaders() const { return m_headers; }
    // Ends the running request, if any; a background request then raises
    // nothing more.
    void Close();

    // Safety limits of every request (defaults: 30 s to connect, 1 byte/s
    // over 60 s, raised to the program's low-speed floor, see
    // TransferLimits).
    void setConnectTimeOut(int seconds) { m_connectTimeout = seconds; }
    void setLowSpeedLimit(int bytesPerSecond, int seconds);

    // The socket's error code for a transfer result: 103 when the name could
    // not be resolved, 102 for every other failure.
    static int socketErrorCode(int transferResult);

protected:
    virtual bool onAuthenticationRequired(const QString& realm, const InternetHeaders& headers, QString& name, QString& password);
    virtual void onConnected() {}
    virtual void onError(int code) {}
    virtual void onPageReceived(const QString& url, int status, const InternetHeaders& headers, const QString& content) {}

private:
    std::unique_ptr<CurlTransfer> newTransfer(const QString& url, int timeoutSeconds) const;
    // True when the reply is a challenge that the handler answered: the
    // transfer then carries the credentials for one more try.
    bool answerChallenge(CurlTransfer& transfer);
    void takeReply(const CurlTransfer& transfer);
    void startBackground(std::unique_ptr<CurlTransfer> transfer, bool retried);
    void backgroundFinished(int result, bool retried);
    int runBlocking(CurlTransfer& transfer);
    QString performBlocking(std::unique_ptr<CurlTransfer> transfer);

    QString m_url;
    QByteArray m_postBody;
    QList<QPair<QString, QString>> m_requestHeaders;
    int m_status = 0;
    HttpReply m_lastReply;
    InternetHeaders m_headers;
    QString m_remoteAddress;
    int m_connectTimeout = 30;
    int m_lowSpeedBytes = 1;
    int m_lowSpeedSeconds = 60;
    std::unique_ptr<CurlTransfer> m_background;
    QPointer<CurlTransfer> m_blocking;
};
