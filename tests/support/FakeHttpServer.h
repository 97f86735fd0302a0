#pragma once
// A scripted HTTP/1.1 server for tests. It listens on 127.0.0.1 on a free
// port and serves every connection on threads of its own, so a test that
// blocks its main thread on a synchronous request still gets its answer.
//
//   FakeHttpServer server;                       // listening at once
//   server.setReply("/api/login.php", FakeHttpServer::Reply::text("ok"));
//   server.setReply("/slow", FakeHttpServer::Reply::neverAnswer());
//   ... run the code under test against server.url("/api/login.php") ...
//   ASSERT_TRUE(server.waitForRequests(1));
//   EXPECT_EQ(server.requests()[0].field("user"), "anna");
//
// FakeHttpServer server(FakeHttpServer::Scheme::Https) speaks TLS with a
// certificate for 127.0.0.1 from a private test authority: point the client
// at FakeHttpServer::caFile() (e.g. FOLVANE_SETTING_CAFILE) to trust it.
// Scheme::HttpsExpired does the same with a certificate that has expired.
//
// Each connection carries one request and is closed after the reply
// ("Connection: close"). Paths without a scripted reply get 404.
#include "support/Patience.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class FakeHttpServer {
public:
    using Header = QPair<QByteArray, QByteArray>;

    // What the server does with a request.
    enum class Behaviour {
        Answer,        // send the reply, then close
        NeverAnswer,   // read the request, then say nothing until the client gives up
        Drop,          // read the request, then close without a byte
        Garbage,       // answer with bytes that are no HTTP at all, then close
        CutMidBody,    // announce the whole body, send half of it, then close
        StallMidBody,  // announce the whole body, send half of it, then say nothing more
        Endless,       // send a body that never ends, until the client goes away
    };

    struct Reply {
        int status = 200;
        QList<Header> headers;       // Content-Length and Connection are added
        QByteArray body;
        Behaviour behaviour = Behaviour::Answer;
        // When > 0 the body goes out in pieces of this size, each flushed on
        // its own and followed by a pause of pieceDelayMs, so clients see
        // several chunks and progress steps.
        int pieceSize = 0;
        int pieceDelayMs = 2;
        // Endless: the Content-Length announced; below 0 none (the body then
        // runs until the connection closes).
        qint64 announcedLength = -1;

        static Reply text(const QByteArray& body, int status = 200);
        static Reply withStatus(int status, const QByteArray& body = QByteArray());
        static Reply neverAnswer();
        static Reply drop();
        static Reply garbage();
        static Reply cutMidBody(const QByteArray& fullBody);
        static Reply stallMidBody(const QByteArray& fullBody);
        // The body one byte at a time, one every delayMs: too fast for a
        // low-speed limit to end it, far too slow to finish.
        static Reply drip(const QByteArray& body, int delayMs);
        static Reply endless(qint64 announcedLength = -1);
        // A redirect to location (which the server may also answer).
        static Reply redirect(const QByteArray& location, int status = 302);
    };

    // One part of a multipart/form-data body.
    struct FormPart {
        QByteArray name;
        QByteArray fileName;       // empty for a plain field
        QByteArray contentType;    // empty when the part names none
        QByteArray data;
        bool isFile() const { return !fileName.isEmpty(); }
    };

    struct Request {
        QByteArray method;
        QByteArray target;         // path and query as sent, e.g. "/a/b.php?x=1"
        QByteArray path;           // without the query
        QByteArray query;          // without the '?'
        QList<Header> headers;     // in the order received
        QList<QByteArray> headerLines; // the header lines exactly as sent, without line ends
        QByteArray body;           // decoded when it came chunked
        // Text fields from an urlencoded or multipart body (or the query of a
        // body-less request), in the order sent.
        QList<QPair<QByteArray, QByteArray>> fields;
        QList<FormPart> parts;     // every multipart part, files included

        // First header of that name (case-insensitive), or empty.
        QByteArray header(const QByteArray& name) const;
        bool hasField(const QByteArray& name) const;
        QByteArray field(const QByteArray& name) const;
        QList<QByteArray> fieldNames() const;
        QList<FormPart> fileParts() const;
    };

    using Handler = std::function<Reply(const Request&)>;

    // Takes a request body piece by piece as it arrives, so that a large
    // upload is never held whole; what finish() returns stands in for the
    // body (and is parsed as the body would be).
    struct BodyDigest {
        virtual ~BodyDigest() = default;
        virtual void feed(const QByteArray& piece) = 0;
        virtual QByteArray finish() = 0;
    };
    // Called with the request's head (no body yet).
    using BodyDigestFactory = std::function<std::unique_ptr<BodyDigest>(const Request& head)>;

    // HttpsExpired serves a certificate from the same authority that is
    // out of date.
    enum class Scheme { Http, Https, HttpsExpired };

    explicit FakeHttpServer(Scheme scheme = Scheme::Http);
    ~FakeHttpServer();
    FakeHttpServer(const FakeHttpServer&) = delete;
    FakeHttpServer& operator=(const FakeHttpServer&) = delete;

    quint16 port() const { return m_port; }
    // The PEM file of the authority that signed the HTTPS certificate.
    static QString caFile();
    // One accepted connection (TLS when ssl is set).
    struct Connection {
        int fd = -1;
        struct ssl_st* ssl = nullptr;
    };

    // "http://127.0.0.1:<port>" + path ("https://" for an HTTPS server).
    // A URL on which nothing listens is a RefusingPort's.
    QString url(const QString& path = QStringLiteral("/")) const;

    // Scripted reply for a path (the query is ignored when matching).
    void setReply(const QByteArray& path, const Reply& reply);
    // Computed reply for a path; runs on a server thread.
    void setHandler(const QByteArray& path, Handler handler);
    // Bodies with a Content-Length sent to paths that start with prefix go
    // through a digest made by factory (which may decline with null).
    void setBodyDigest(const QByteArray& pathPrefix, BodyDigestFactory factory);
    // Reply for paths with nothing scripted (404 by default).
    void setDefaultReply(const Reply& reply);
    // Computed reply for paths with nothing scripted (in place of the
    // default reply); runs on a server thread.
    void setDefaultHandler(Handler handler);

    // Every request received so far, in the order they were complete.
    QList<Request> requests() const;
    int requestCount() const;
    void clearRequests();
    // Waits until at least count requests have arrived; false when
    // timeoutMs elapses first.
    bool waitForRequests(int count, int timeoutMs = Patience::kMs) const;
    // Number of connections that have been closed again (by either side).
    int closedConnections() const { return m_closed.load(); }
    bool waitForClosedConnections(int count, int timeoutMs = Patience::kMs) const;

    // Closes the listener and every open connection; waits for the threads.
    // A connection is refused from then on: the port stays held (bound, not
    // listening) until the server is destroyed, so no server of a test
    // running beside this one takes it and answers in its place.
    void stop();

    // A server that goes away and comes back while the program runs:
    // goDown() closes the listener and every open connection (a connection
    // is then refused), keeping the scripted replies and the requests;
    // comeBack() listens again on the same port. The port stays held
    // meanwhile (bound, not listening), so no other server, of this test
    // or of one running beside it, takes it and answers in its place.
    // False when the port could not be had again.
    void goDown();
    bool comeBack();
    bool isDown() const { return m_down; }

private:
    bool listen(quint16 port);
    // Ends the accept loop and every connection; the server can listen again.
    void closeAll();
    // Holds the port, from before the listener lets it go, and lets it go.
    void holdPort();
    void releasePort();
    void acceptLoop();
    void serve(int fd);
    Reply replyFor(const Request& request) const;
    void record(const Request& request);
    // Waits until the peer closes or the server stops.
    void waitForPeerOrStop(Connection& c) const;

    Scheme m_scheme = Scheme::Http;
    struct ssl_ctx_st* m_tls = nullptr;
    int m_listenFd = -1;
    int m_holdFd = -1; // holds the port while the server is down
    quint16 m_port = 0;
    std::atomic<bool> m_stopping{false};
    bool m_stopped = false;
    bool m_down = false;
    std::thread m_acceptThread;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<QByteArray, Handler> m_handlers;
    Reply m_defaultReply;
    Handler m_defaultHandler;
    std::map<QByteArray, BodyDigestFactory> m_digests;
    QList<Request> m_requests;
    std::vector<std::thread> m_connectionThreads;
    std::vector<int> m_openFds;
    std::atomic<int> m_closed{0};
};
