#include "support/FakeSmtpServer.h"


#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// One connection's line reader and writer, plain or over TLS.
class Channel {
public:
    explicit Channel(int socket) : m_socket(socket) {}
    ~Channel()
    {
        if (m_ssl) {
            SSL_shutdown(m_ssl);
            SSL_free(m_ssl);
        }
    }
    bool startTls(SSL_CTX* context)
    {
        m_ssl = SSL_new(context);
        SSL_set_fd(m_ssl, m_socket);
        return SSL_accept(m_ssl) == 1;
    }
    void write(const QByteArray& bytes)
    {
        if (m_ssl)
            SSL_write(m_ssl, bytes.constData(), int(bytes.size()));
        else
            ::send(m_socket, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
    }
    void reply(const QByteArray& line) { write(line + "\r\n"); }
    // A line without its CRLF; false at the end of the connection.
    bool readLine(QByteArray& line)
    {
        while (true) {
            const qsizetype end = m_buffer.indexOf("\r\n");
            if (end >= 0) {
                line = m_buffer.left(end);
                m_buffer.remove(0, end + 2);
                return true;
            }
            pollfd poller{m_socket, POLLIN, 0};
            if (!m_ssl || SSL_pending(m_ssl) == 0)
                if (::poll(&poller, 1, 20000) <= 0)
                    return false;
            char chunk[4096];
            const int got = m_ssl ? SSL_read(m_ssl, chunk, sizeof chunk) : int(::recv(m_socket, chunk, sizeof chunk, 0));
            if (got <= 0)
                return false;
            m_buffer.append(chunk, got);
        }
    }
    bool secure() const { return m_ssl != nullptr; }

private:
    int m_socket;
    SSL* m_ssl = nullptr;
    QByteArray m_buffer;
};
} // namespace

FakeSmtpServer::FakeSmtpServer()
    : FakeSmtpServer(Options{})
{
}

FakeSmtpServer::FakeSmtpServer(Options options)
    : m_options(std::move(options))
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(m_listener, 4);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { run(); });
}

FakeSmtpServer::~FakeSmtpServer()
{
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    ::close(m_listener);
    m_thread.join();
}

QList<FakeSmtpServer::Session> FakeSmtpServer::sessions(int atLeast) const
{
    std::unique_lock lock(m_mutex);
    m_sessionEnded.wait_for(lock, std::chrono::seconds(5), [&] { return m_sessions.size() >= atLeast; });
    return m_sessions;
}

void FakeSmtpServer::run()
{
    while (!m_stop) {
        pollfd poller{m_listener, POLLIN, 0};
        if (::poll(&poller, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        serve(client);
        ::close(client);
    }
}

void FakeSmtpServer::serve(int client)
{
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    const TestCertificates& certificates = TestCertificates::shared();
    BIO* certificateBio = BIO_new_mem_buf(certificates.serverCertificate.constData(), int(certificates.serverCertificate.size()));
    X509* certificate = PEM_read_bio_X509(certificateBio, nullptr, nullptr, nullptr);
    BIO* keyBio = BIO_new_mem_buf(certificates.serverKey.constData(), int(certificates.serverKey.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyBio, nullptr, nullptr, nullptr);
    SSL_CTX_use_certificate(context, certificate);
    SSL_CTX_use_PrivateKey(context, key);
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificateBio);
    BIO_free(keyBio);
    Session session;
    {
        Channel channel(client);
        channel.reply("220 fake.test ESMTP");
        QByteArray line;
        if (m_options.stallAfterGreeting) {
            while (channel.readLine(line) && !m_stop) {
            }
        }
        while (channel.readLine(line)) {
            const qsizetype space = line.indexOf(' ');
            const QByteArray verb = (space < 0 ? line : line.left(space)).toUpper();
            const bool plain = !channel.secure();
            if (verb == "EHLO" || verb == "HELO") {
                if (plain && m_options.offerStartTls)
                    channel.reply("250-fake.test\r\n250-STARTTLS\r\n250 AUTH PLAIN");
                else
                    channel.reply("250-fake.test\r\n250 AUTH PLAIN");
            } else if (verb == "STARTTLS" && plain && m_options.offerStartTls) {
                channel.reply("220 ready to start TLS");
                if (!channel.startTls(context))
                    break;
                session.tlsStarted = true;
            } else if (verb == "AUTH") {
                session.mailBeforeTls |= plain;
                session.authAfterTls = session.tlsStarted;
                QByteArray response = line.mid(11).trimmed(); // "AUTH PLAIN " + initial response
                if (response.isEmpty()) {
                    channel.reply("334 ");
                    if (!channel.readLine(response))
                        break;
                }
                session.authPlain = QByteArray::fromBase64(response);
                channel.reply(m_options.authReply);
            } else if (verb == "MAIL") {
                session.mailBeforeTls |= plain;
                session.mailFrom = QString::fromUtf8(line.mid(line.indexOf(':') + 1));
                channel.reply("250 sender ok");
            } else if (verb == "RCPT") {
                session.recipients << QString::fromUtf8(line.mid(line.indexOf(':') + 1));
                channel.reply(m_options.rcptReply);
            } else if (verb == "DATA") {
                session.mailBeforeTls |= plain;
                if (m_options.dropOnData)
                    break;
                channel.reply("354 end with a dot");
                QByteArray data;
                while (channel.readLine(line) && line != ".")
                    data += line + "\r\n";
                session.data = data;
                if (m_options.closeBeforeDataReply)
                    break;
                channel.reply(m_options.dataReply);
            } else if (verb == "QUIT") {
                channel.reply("221 bye");
                break;
            } else if (verb == "RSET" || verb == "NOOP") {
                channel.reply("250 ok");
            } else {
                channel.reply("502 not implemented");
            }
        }
    }
    SSL_CTX_free(context);
    {
        std::lock_guard lock(m_mutex);
        m_sessions.append(session);
    }
    m_sessionEnded.notify_all();
}
