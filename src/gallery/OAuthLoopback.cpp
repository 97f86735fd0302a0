#include "gallery/OAuthLoopback.h"

#include <QCryptographicHash>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QByteArray kPath = "/callback";
// A request head larger than this is no browser's redirect.
constexpr qsizetype kMaxHead = 16 * 1024;

QByteArray page(int status, const QByteArray& text)
{
    const QByteArray reason = status == 200 ? "OK" : "Bad Request";
    const QByteArray body = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Folvane</title></head><body><p>"
                            + text + "</p></body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason
           + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\nContent-Length: "
           + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

OAuthLoopback::OAuthLoopback(QObject* parent)
    : QObject(parent)
{
    m_lifetime.setSingleShot(true);
    connect(&m_lifetime, &QTimer::timeout, this, [this] {
        close();
        emit timedOut();
    });
}

OAuthLoopback::~OAuthLoopback()
{
    close();
}

bool OAuthLoopback::listen(int lifetimeMs)
{
    close();
    m_server = new QTcpServer(this);
    if (!m_server->listen(QHostAddress::LocalHost, 0)) {
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QTcpServer::newConnection, this, &OAuthLoopback::accept);
    m_taken = false;
    m_lifetime.start(lifetimeMs);
    return true;
}

QString OAuthLoopback::redirectUri() const
{
    if (!m_server)
        return QString();
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort()) + QString::fromLatin1(kPath);
}

void OAuthLoopback::expect(const QString& stateName, const QString& expectedState, const QString& codeName)
{
    m_stateName = stateName;
    m_expectedState = expectedState;
    m_codeName = codeName;
}

bool OAuthLoopback::isListening() const
{
    return m_server && m_server->isListening();
}

void OAuthLoopback::close()
{
    m_lifetime.stop();
    if (m_server) {
        m_server->close();
        m_server->deleteLater();
        m_server = nullptr;
    }
}

QString OAuthLoopback::pkceChallenge(const QString& verifier)
{
    const QByteArray digest = QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

void OAuthLoopback::accept()
{
    while (m_server && m_server->hasPendingConnections()) {
        QTcpSocket* socket = m_server->nextPendingConnection();
        // The socket outlives the listener (and its window), which close as
        // soon as a code was taken, so that the page still reaches the
        // browser; a browser that never finishes its request is cut off.
        socket->setParent(nullptr);
        QTimer::singleShot(30000, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
    }
}

void OAuthLoopback::answer(QTcpSocket* socket)
{
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n") && head.size() <= kMaxHead) {
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("head", QByteArray());
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QUrl target(QString::fromLatin1(requestLine.value(1)));
    const QUrlQuery query(target);
    const QString state = query.queryItemValue(m_stateName, QUrl::FullyDecoded);
    const QString code = query.queryItemValue(m_codeName, QUrl::FullyDecoded);
    const bool good = !m_taken && requestLine.value(0) == "GET" && target.path().toLatin1() == kPath
                      && !m_expectedState.isEmpty() && state == m_expectedState && !code.isEmpty();
    if (!good) {
        socket->write(page(400, "This address only takes the answer to the authorisation Folvane asked for."));
        socket->disconnectFromHost();
        return;
    }
    m_taken = true;
    socket->write(page(200, "Folvane is authorised. You can close this page and return to Folvane."));
    socket->disconnectFromHost();
    close();
    emit codeReceived(code);
}
