#include "shell/SingleInstance.h"

#include "app/HandOverMessage.h"
#include "app/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <sys/stat.h>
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
    const QString folder = ProgramFolder::ensure();
    if (folder.isEmpty())
        return QString(); // nowhere private: no hand-over
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return socketPathFor(canonical.isEmpty() ? folder : canonical, &SingleInstance::privateRuntimeFolder);
}

QString SingleInstance::socketPathFor(const QString& programFolder, const std::function<QString()>& runtime)
{
    if (programFolder.isEmpty())
        return QString();
    const QString own = programFolder + QStringLiteral("/folvane.sock");
    if (QFile::encodeName(own).size() <= kMaxPathBytes)
        return own;
    // A deep home: a short name that still tells this folder from any other.
    const QByteArray digest =
        QCryptographicHash::hash(QFile::encodeName(programFolder), QCryptographicHash::Sha256).toHex().left(16);
    const QString folder = runtime ? runtime() : QString();
    if (folder.isEmpty())
        return QString();
    const QString named = folder + QStringLiteral("/folvane-") + QString::fromLatin1(digest) + QStringLiteral(".sock");
    return QFile::encodeName(named).size() <= kMaxPathBytes ? named : QString();
}

namespace {
// The user's own real folder (no link), closed to group and others.
bool isPrivateFolder(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}
} // namespace

QString SingleInstance::privateRuntimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    // Never a folder another user could have made or opened up beforehand.
    const QString ours = QDir::tempPath() + QStringLiteral("/folvane-") + QString::number(::getuid());
    if (!QFileInfo::exists(ours))
        ::mkdir(QFile::encodeName(ours).constData(), 0700);
    return isPrivateFolder(ours) ? ours : QString();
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
