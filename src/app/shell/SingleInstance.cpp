#include "app/shell/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtEndian>
#include <unistd.h>

namespace {
constexpr int kConnectMs = 500;
constexpr int kWriteMs = 2000;
constexpr qsizetype kMaxFiles = 64; // a hand-over is a few files, never more
// Far above kMaxFiles paths of any real length.
constexpr qsizetype kMaxMessageBytes = qsizetype(1) << 20;

// The file count a message begins with (the stream's list header), or 0
// while fewer than its four bytes have come.
quint32 announcedFileCount(const QByteArray& message)
{
    return message.size() < 4 ? 0 : qFromBigEndian<quint32>(message.constData());
}
} // namespace

QString SingleInstance::socketPath()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/folvane-") + QString::number(::getuid()) + QStringLiteral(".sock");
}

bool SingleInstance::handOver(const QStringList& files, const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out << absolute;
    socket.write(message);
    const bool sent = socket.waitForBytesWritten(kWriteMs);
    socket.disconnectFromServer();
    return sent;
}

SingleInstance::SingleInstance(std::function<void(const QString&)> receive, const QString& path, QObject* parent)
    : QObject(parent)
    , m_receive(std::move(receive))
    , m_server(new QLocalServer(this))
{
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(path)) {
        // A socket left behind by a program that did not end cleanly.
        QLocalServer::removeServer(path);
        m_server->listen(path);
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        auto deliver = [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Checked before the stream reads the list: it reserves room for
            // as many names as the message announces.
            if (buffer->size() > kMaxMessageBytes || announcedFileCount(*buffer) > quint32(kMaxFiles)) {
                buffer->clear();
                socket->abort();
                return;
            }
            QDataStream in(*buffer);
            in.startTransaction();
            QStringList files;
            in >> files;
            if (!in.commitTransaction())
                return; // wait for the rest
            buffer->clear();
            for (const QString& file : files.mid(0, kMaxFiles))
                if (m_receive)
                    m_receive(file);
        };
        connect(socket, &QLocalSocket::readyRead, this, deliver);
        if (socket->bytesAvailable() > 0)
            deliver();
    }
}
