#include "shell/SingleInstance.h"

#include "app/HandOverMessage.h"
#include "app/ProgramFolder.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <unistd.h>

namespace {
constexpr int kConnectMs = 500;
constexpr int kWriteMs = 2000;
// A later start sends its message at once; a connection that has not
// finished within this time is closed.
constexpr int kMessageMs = 5000;
// Later starts connect one at a time; more open connections than this are
// not from them.
constexpr int kMaxOpenConnections = 8;
constexpr qint64 kReadChunk = 16 * 1024;
} // namespace

QString SingleInstance::socketPath()
{
    return socketPathIn(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
}

QString SingleInstance::socketPathIn(const QString& runtimeFolder)
{
    // Without a runtime folder the socket goes to the program's own folder,
    // which only the user can enter, never to a shared one such as /tmp.
    const QString folder = runtimeFolder.isEmpty() ? ProgramFolder::ensure() : runtimeFolder;
    if (folder.isEmpty())
        return QString(); // nowhere private: no hand-over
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
    socket.write(HandOverMessage::encode(absolute));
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
        const auto drop = [socket] {
            socket->abort();
            socket->deleteLater();
        };
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_openConnections >= kMaxOpenConnections) {
            drop();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });
        QTimer::singleShot(kMessageMs, socket, drop);

        auto reader = std::make_shared<HandOverMessage::Reader>();
        auto deliver = [this, socket, reader, drop] {
            using State = HandOverMessage::Reader::State;
            State state = reader->state();
            if (state != State::NeedMore)
                return; // delivered (or refused) once already
            while (state == State::NeedMore && socket->bytesAvailable() > 0)
                state = reader->add(socket->read(kReadChunk));
            if (state == State::NeedMore)
                return; // wait for the rest
            drop(); // nothing more is read from this connection
            if (state != State::Complete)
                return;
            for (const QString& file : reader->files())
                if (m_receive && HandOverMessage::isAcceptableFile(file))
                    m_receive(file);
        };
        connect(socket, &QLocalSocket::readyRead, this, deliver);
        if (socket->bytesAvailable() > 0)
            deliver();
    }
}
