#include "support/FakeHttpServer.h"

#include "support/TestCertificates.h"

#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <csignal>

namespace {

constexpr int pollStepMs = 50;

// Fills buffer with what the peer sends next. False when the peer closed,
// the socket failed or the server is stopping.
bool readMore(FakeHttpServer::Connection& c, QByteArray& buffer, const std::atomic<bool>& stopping)
{
    while (!stopping.load()) {
        if (!c.ssl || SSL_pending(c.ssl) == 0) {
            pollfd p{c.fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, pollStepMs);
            if (ready < 0 && errno != EINTR)
                return false;
            if (ready <= 0)
                continue;
        }
        char chunk[16384];
        if (c.ssl) {
            const int n = SSL_read(c.ssl, chunk, sizeof chunk);
            if (n <= 0) {
                const int why = SSL_get_error(c.ssl, n);
                if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE)
                    continue; // a record without application data
                return false;
            }
            buffer.append(chunk, n);
            return true;
        }
        const ssize_t n = ::recv(c.fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, n);
        return true;
    }
    return false;
}

bool sendAll(FakeHttpServer::Connection& c, const QByteArray& data)
{
    if (data.isEmpty())
        return true;
    if (c.ssl)
        return SSL_write(c.ssl, data.constData(), int(data.size())) == data.size();
    qsizetype sent = 0;
    while (sent < data.size()) {
        const ssize_t n = ::send(c.fd, data.constData() + sent, size_t(data.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += n;
    }
    return true;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray formDecode(const QByteArray& text)
{
    QByteArray plus = text;
    plus.replace('+', ' ');
    return QByteArray::fromPercentEncoding(plus);
}

void parseUrlEncoded(const QByteArray& text, QList<QPair<QByteArray, QByteArray>>& into)
{
    if (text.isEmpty())
        return;
    for (const QByteArray& pair : text.split('&')) {
        if (pair.isEmpty())
            continue;
        const int eq = pair.indexOf('=');
        if (eq < 0)
            into.append({formDecode(pair), QByteArray()});
        else
            into.append({formDecode(pair.left(eq)), formDecode(pair.mid(eq + 1))});
    }
}

// The value of a parameter such as name="x" in a header value.
QByteArray headerParameter(const QByteArray& value, const QByteArray& parameter)
{
    const QByteArray lower = value.toLower();
    qsizetype from = 0;
    while (true) {
        const qsizetype at = lower.indexOf(parameter.toLower() + '=', from);
        if (at < 0)
            return QByteArray();
        // Must start a parameter, so "filename=" does not match "name=".
        if (at > 0 && lower[at - 1] != ';' && lower[at - 1] != ' ') {
            from = at + 1;
            continue;
        }
        qsizetype start = at + parameter.size() + 1;
        if (start < value.size() && value[start] == '"') {
            const qsizetype end = value.indexOf('"', start + 1);
            return value.mid(start + 1, end < 0 ? -1 : end - start - 1);
        }
        qsizetype end = value.indexOf(';', start);
        return value.mid(start, end < 0 ? -1 : end - start).trimmed();
    }
}

void parseMultipart(const QByteArray& body, const QByteArray& boundary, FakeHttpServer::Request& request)
{
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--")
            return; // closing delimiter
        if (body.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        if (headerEnd < 0)
            return;
        const qsizetype next = body.indexOf("\r\n" + delimiter, headerEnd + 4);
        if (next < 0)
            return;
        FakeHttpServer::FormPart part;
        for (const QByteArray& line : body.mid(pos, headerEnd - pos).split('\n')) {
            const QByteArray trimmed = line.trimmed();
            const int colon = trimmed.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = trimmed.left(colon).trimmed().toLower();
            const QByteArray value = trimmed.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParameter(value, "name");
                part.fileName = headerParameter(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        part.data = body.mid(headerEnd + 4, next - headerEnd - 4);
        request.parts.append(part);
        if (!part.isFile())
            request.fields.append({part.name, part.data});
        pos = body.indexOf(delimiter, next + 2);
    }
}

// Decodes a chunked body that is complete in data; false while incomplete.
bool decodeChunked(const QByteArray& data, QByteArray& body)
{
    body.clear();
    qsizetype pos = 0;
    while (true) {
        const qsizetype lineEnd = data.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return false;
        bool ok = false;
        const qsizetype size = data.mid(pos, lineEnd - pos).split(';').first().trimmed().toLongLong(&ok, 16);
        if (!ok)
            return false;
        pos = lineEnd + 2;
        if (size == 0)
            return data.indexOf("\r\n", pos) >= 0; // trailers end with an empty line
        if (data.size() < pos + size + 2)
            return false;
        body.append(data.mid(pos, size));
        pos += size + 2;
    }
}

} // namespace

// ---- Reply helpers ----

FakeHttpServer::Reply FakeHttpServer::Reply::text(const QByteArray& body, int status)
{
    Reply r;
    r.status = status;
    r.body = body;
    r.headers.append(Header("Content-Type", "text/plain; charset=utf-8"));
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::withStatus(int status, const QByteArray& body)
{
    return text(body, status);
}

FakeHttpServer::Reply FakeHttpServer::Reply::neverAnswer()
{
    Reply r;
    r.behaviour = Behaviour::NeverAnswer;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::drop()
{
    Reply r;
    r.behaviour = Behaviour::Drop;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::garbage()
{
    Reply r;
    r.behaviour = Behaviour::Garbage;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::cutMidBody(const QByteArray& fullBody)
{
    Reply r = text(fullBody);
    r.behaviour = Behaviour::CutMidBody;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::stallMidBody(const QByteArray& fullBody)
{
    Reply r = text(fullBody);
    r.behaviour = Behaviour::StallMidBody;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::drip(const QByteArray& body, int delayMs)
{
    Reply r = text(body);
    r.pieceSize = 1;
    r.pieceDelayMs = delayMs;
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::endless(qint64 announcedLength)
{
    Reply r;
    r.behaviour = Behaviour::Endless;
    r.announcedLength = announcedLength;
    r.headers.append(Header("Content-Type", "application/octet-stream"));
    return r;
}

FakeHttpServer::Reply FakeHttpServer::Reply::redirect(const QByteArray& location, int status)
{
    Reply r = text("moved", status);
    r.headers.append(Header("Location", location));
    return r;
}

// ---- Request helpers ----

QByteArray FakeHttpServer::Request::header(const QByteArray& name) const
{
    for (const Header& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool FakeHttpServer::Request::hasField(const QByteArray& name) const
{
    for (const auto& f : fields) {
        if (f.first == name)
            return true;
    }
    return false;
}

QByteArray FakeHttpServer::Request::field(const QByteArray& name) const
{
    for (const auto& f : fields) {
        if (f.first == name)
            return f.second;
    }
    return QByteArray();
}

QList<QByteArray> FakeHttpServer::Request::fieldNames() const
{
    QList<QByteArray> names;
    for (const auto& f : fields)
        names.append(f.first);
    return names;
}

QList<FakeHttpServer::FormPart> FakeHttpServer::Request::fileParts() const
{
    QList<FormPart> files;
    for (const FormPart& p : parts) {
        if (p.isFile())
            files.append(p);
    }
    return files;
}

// ---- Server ----

FakeHttpServer::FakeHttpServer(Scheme scheme)
    : m_scheme(scheme)
{
    if (scheme != Scheme::Http) {
        // A peer that goes away mid-write must not end the test run.
        std::signal(SIGPIPE, SIG_IGN);
        const TestCertificates& pki = TestCertificates::shared();
        m_tls = SSL_CTX_new(TLS_server_method());
        SSL_CTX_set_min_proto_version(m_tls, TLS1_2_VERSION);
        const QByteArray& pem = scheme == Scheme::HttpsExpired ? pki.expiredServerCertificate : pki.serverCertificate;
        BIO* certBio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
        X509* certificate = PEM_read_bio_X509(certBio, nullptr, nullptr, nullptr);
        BIO* keyBio = BIO_new_mem_buf(pki.serverKey.constData(), int(pki.serverKey.size()));
        EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
        SSL_CTX_use_certificate(m_tls, certificate);
        SSL_CTX_use_PrivateKey(m_tls, key);
        X509_free(certificate);
        EVP_PKEY_free(key);
        BIO_free(certBio);
        BIO_free(keyBio);
    }
    m_defaultReply = Reply::withStatus(404, "not found");
    listen(0); // the system picks a free port
}

namespace {

// A socket on 127.0.0.1 that may share its port with the server's others:
// SO_REUSEPORT lets the socket that holds the port while the server is down
// be bound beside the listener before it closes, and the next listener
// beside that one, so the port is never free for a moment. The listener
// also takes SO_REUSEADDR (a port its closed connections still name is
// its own again at once); the holder does not, so while it holds the port
// no socket of another test can bind it, with SO_REUSEADDR or without
// (none asks for SO_REUSEPORT, and none is given a port already bound).
int portSocket(bool listener)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    if (listener)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &yes, sizeof yes);
    return fd;
}

bool bindTo(int fd, quint16 port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

} // namespace

bool FakeHttpServer::listen(quint16 port)
{
    m_listenFd = portSocket(true);
    if (!bindTo(m_listenFd, port) || ::listen(m_listenFd, 64) != 0) {
        ::close(m_listenFd);
        m_listenFd = -1;
        return false;
    }
    sockaddr_in address{};
    socklen_t length = sizeof address;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_stopping = false;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    return true;
}

FakeHttpServer::~FakeHttpServer()
{
    stop();
    releasePort();
    if (m_tls)
        SSL_CTX_free(m_tls);
}

QString FakeHttpServer::caFile()
{
    return TestCertificates::shared().caFile;
}

QString FakeHttpServer::url(const QString& path) const
{
    const QString scheme = m_scheme == Scheme::Http ? QStringLiteral("http") : QStringLiteral("https");
    return QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(m_port).arg(path);
}

void FakeHttpServer::setReply(const QByteArray& path, const Reply& reply)
{
    setHandler(path, [reply](const Request&) { return reply; });
}

void FakeHttpServer::setHandler(const QByteArray& path, Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_handlers[path] = std::move(handler);
}

void FakeHttpServer::setBodyDigest(const QByteArray& pathPrefix, BodyDigestFactory factory)
{
    std::lock_guard lock(m_mutex);
    m_digests[pathPrefix] = std::move(factory);
}

void FakeHttpServer::setDefaultReply(const Reply& reply)
{
    std::lock_guard lock(m_mutex);
    m_defaultReply = reply;
}

void FakeHttpServer::setDefaultHandler(Handler handler)
{
    std::lock_guard lock(m_mutex);
    m_defaultHandler = std::move(handler);
}

QList<FakeHttpServer::Request> FakeHttpServer::requests() const
{
    std::lock_guard lock(m_mutex);
    // A list of its own, not one sharing the server's: the server thread
    // appends to its list while the caller reads (or lets go of) the copy,
    // and the share's count is no order the race detector can see.
    QList<Request> copy;
    copy.reserve(m_requests.size());
    for (const Request& request : m_requests)
        copy.append(request);
    return copy;
}

int FakeHttpServer::requestCount() const
{
    std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

void FakeHttpServer::clearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_requests.size() >= count; });
}

bool FakeHttpServer::waitForClosedConnections(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_closed.load() >= count; });
}

void FakeHttpServer::stop()
{
    if (m_stopped)
        return;
    m_stopped = true;
    if (!m_down)
        holdPort();
    closeAll();
}

void FakeHttpServer::goDown()
{
    if (m_stopped || m_down)
        return;
    m_down = true;
    holdPort();
    closeAll();
}

bool FakeHttpServer::comeBack()
{
    if (m_stopped || !m_down)
        return !m_stopped;
    if (!listen(m_port))
        return false; // still down, the port still held
    m_down = false;
    releasePort();
    return true;
}

void FakeHttpServer::holdPort()
{
    // Bound before the listener lets the port go: a socket that never
    // listens, on which a connection is refused.
    if (m_port == 0)
        return; // it never listened
    m_holdFd = portSocket(false);
    if (!bindTo(m_holdFd, m_port)) {
        ::close(m_holdFd);
        m_holdFd = -1;
    }
}

void FakeHttpServer::releasePort()
{
    if (m_holdFd >= 0)
        ::close(m_holdFd);
    m_holdFd = -1;
}

void FakeHttpServer::closeAll()
{
    m_stopping = true;
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    m_listenFd = -1;
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        for (int fd : m_openFds)
            ::shutdown(fd, SHUT_RDWR);
        threads.swap(m_connectionThreads);
    }
    for (std::thread& t : threads)
        t.join();
}

void FakeHttpServer::acceptLoop()
{
    while (!m_stopping.load()) {
        pollfd p{m_listenFd, POLLIN, 0};
        if (::poll(&p, 1, pollStepMs) <= 0)
            continue;
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        int yes = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        std::lock_guard lock(m_mutex);
        m_openFds.push_back(fd);
        m_connectionThreads.emplace_back([this, fd] { serve(fd); });
    }
}

FakeHttpServer::Reply FakeHttpServer::replyFor(const Request& request) const
{
    Handler handler;
    Reply fallback;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_handlers.find(request.path);
        if (it != m_handlers.end())
            handler = it->second;
        else
            handler = m_defaultHandler;
        fallback = m_defaultReply;
    }
    return handler ? handler(request) : fallback;
}

void FakeHttpServer::record(const Request& request)
{
    {
        std::lock_guard lock(m_mutex);
        m_requests.append(request);
    }
    m_changed.notify_all();
}

void FakeHttpServer::waitForPeerOrStop(Connection& c) const
{
    QByteArray ignored;
    while (readMore(c, ignored, m_stopping))
        ignored.clear();
}

void FakeHttpServer::serve(int fd)
{
    Connection c{fd, nullptr};
    const auto finish = [this, &c] {
        if (c.ssl)
            SSL_free(c.ssl);
        ::close(c.fd);
        {
            std::lock_guard lock(m_mutex);
            std::erase(m_openFds, c.fd);
        }
        m_closed.fetch_add(1);
        m_changed.notify_all();
    };

    if (m_tls) {
        c.ssl = SSL_new(m_tls);
        SSL_set_fd(c.ssl, fd);
        if (SSL_accept(c.ssl) <= 0) {
            // The client refused the certificate (or spoke no TLS).
            ERR_clear_error();
            return finish();
        }
    }

    QByteArray data;
    qsizetype headerEnd = -1;
    while ((headerEnd = data.indexOf("\r\n\r\n")) < 0) {
        if (!readMore(c, data, m_stopping))
            return finish();
    }

    Request request;
    const QList<QByteArray> lines = data.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.target = requestLine.value(1);
    const int question = request.target.indexOf('?');
    request.path = question < 0 ? request.target : request.target.left(question);
    request.query = question < 0 ? QByteArray() : request.target.mid(question + 1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        request.headerLines.append(raw);
        const QByteArray line = lines[i].trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    if (request.header("Expect").compare("100-continue", Qt::CaseInsensitive) == 0)
        sendAll(c, "HTTP/1.1 100 Continue\r\n\r\n");

    QByteArray rest = data.mid(headerEnd + 4);
    std::unique_ptr<BodyDigest> digest;
    if (!request.header("Transfer-Encoding").toLower().contains("chunked")) {
        std::lock_guard lock(m_mutex);
        for (const auto& [prefix, factory] : m_digests)
            if (!digest && request.path.startsWith(prefix) && factory)
                digest = factory(request);
    }
    if (digest) {
        qint64 left = request.header("Content-Length").toLongLong();
        while (true) {
            const QByteArray piece = rest.left(left);
            digest->feed(piece);
            left -= piece.size();
            rest.clear();
            if (left <= 0)
                break;
            if (!readMore(c, rest, m_stopping))
                return finish();
        }
        request.body = digest->finish();
    } else if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        while (!decodeChunked(rest, request.body)) {
            if (!readMore(c, rest, m_stopping))
                return finish();
        }
    } else {
        const qsizetype length = request.header("Content-Length").toLongLong();
        while (rest.size() < length) {
            if (!readMore(c, rest, m_stopping))
                return finish();
        }
        request.body = rest.left(length);
    }

    const QByteArray contentType = request.header("Content-Type");
    if (contentType.toLower().startsWith("multipart/form-data"))
        parseMultipart(request.body, headerParameter(contentType, "boundary"), request);
    else if (contentType.toLower().startsWith("application/x-www-form-urlencoded"))
        parseUrlEncoded(request.body, request.fields);
    else if (request.body.isEmpty())
        parseUrlEncoded(request.query, request.fields);

    record(request);
    const Reply reply = replyFor(request);

    switch (reply.behaviour) {
    case Behaviour::NeverAnswer:
        waitForPeerOrStop(c);
        return finish();
    case Behaviour::Drop:
        return finish();
    case Behaviour::Garbage: {
        static const char noise[] = "\x01\xfe garbage, not a status line \x7f\x00\r\n\r\n";
        sendAll(c, QByteArray(noise, sizeof noise - 1));
        return finish();
    }
    default:
        break;
    }

    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    for (const Header& h : reply.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (reply.behaviour != Behaviour::Endless)
        head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    else if (reply.announcedLength >= 0)
        head += "Content-Length: " + QByteArray::number(reply.announcedLength) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(c, head))
        return finish();

    if (reply.behaviour == Behaviour::Endless) {
        // Until the client gives up (the send then fails) or the server stops.
        const QByteArray block(64 * 1024, 'e');
        while (!m_stopping.load() && sendAll(c, block)) {
        }
        return finish();
    }

    if (reply.behaviour == Behaviour::CutMidBody || reply.behaviour == Behaviour::StallMidBody) {
        sendAll(c, reply.body.left(reply.body.size() / 2));
        if (reply.behaviour == Behaviour::StallMidBody)
            waitForPeerOrStop(c);
        return finish();
    }

    if (reply.pieceSize > 0) {
        for (qsizetype at = 0; at < reply.body.size(); at += reply.pieceSize) {
            if (!sendAll(c, reply.body.mid(at, reply.pieceSize)))
                return finish();
            if (m_stopping.load())
                return finish();
            std::this_thread::sleep_for(std::chrono::milliseconds(reply.pieceDelayMs));
        }
    } else {
        sendAll(c, reply.body);
    }
    // Let the client read everything before the socket goes away.
    if (c.ssl)
        SSL_shutdown(c.ssl);
    ::shutdown(fd, SHUT_WR);
    waitForPeerOrStop(c);
    finish();
}
