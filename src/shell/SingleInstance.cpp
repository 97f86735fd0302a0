#include "shell/SingleInstance.h"

#include "app/HandOverMessage.h"
#include "app/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
constexpr int kConnectMs = 500;
constexpr int kWriteMs = 2000;
// A later start sends its message at once; a connection whose message has
// not come whole within this time is closed.
constexpr int kMessageMs = 5000;
// Later starts connect one at a time; more open connections than this are
// not from them.
constexpr int kMaxOpenConnections = 8;
constexpr qint64 kReadChunk = 16 * 1024;
// The answer is one short line.
constexpr int kMaxAnswerBytes = 64;

QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Whether some program accepts connections on the socket at `path`.
bool someoneAnswers(const QByteArray& path)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return true; // cannot tell: taken as live, so nothing is removed
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()) + 1);
    const bool connected = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    const int error = errno;
    ::close(probe);
    // A full queue of waiting connections is a live program too.
    return connected || error == EAGAIN;
}
} // namespace

SingleInstance::Place SingleInstance::socketPlace()
{
    const QString folder = ProgramFolder::ensure();
    if (folder.isEmpty())
        return {QString(), QStringLiteral("the configuration folder cannot be made")};
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    QString runtimeProblem;
    const QString path = socketPathFor(canonical.isEmpty() ? folder : canonical,
                                       [&runtimeProblem] { return privateRuntimeFolder(&runtimeProblem); });
    if (!path.isEmpty())
        return {path, QString()};
    return {QString(), QStringLiteral("the configuration folder's path is too long for a socket, and %1")
                           .arg(runtimeProblem.isEmpty() ? QStringLiteral("the private runtime folder has no room for one")
                                                         : runtimeProblem)};
}

QString SingleInstance::folderDigest(const QString& programFolder)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QFile::encodeName(programFolder), QCryptographicHash::Sha256).toHex().left(16));
}

QString SingleInstance::socketPathFor(const QString& programFolder, const std::function<QString()>& runtime)
{
    if (programFolder.isEmpty())
        return QString();
    const QString own = programFolder + QStringLiteral("/folvane.sock");
    if (QFile::encodeName(own).size() <= kMaxPathBytes)
        return own;
    // A deep home: a short name that still tells this folder from any other.
    const QString folder = runtime ? runtime() : QString();
    if (folder.isEmpty())
        return QString();
    const QString named = folder + QStringLiteral("/folvane-") + folderDigest(programFolder) + QStringLiteral(".sock");
    return QFile::encodeName(named).size() <= kMaxPathBytes ? named : QString();
}

namespace {
// What keeps a folder from being the user's own real folder (no link),
// closed to group and others; empty when nothing does.
QString whyNotPrivate(const QString& folder)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be made: %2").arg(folder, systemText(errno));
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("%1 is a link, not a folder of yours").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(folder);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users").arg(folder);
    return QString();
}
} // namespace

QString SingleInstance::privateRuntimeFolder(QString* problem)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && whyNotPrivate(runtime).isEmpty())
        return runtime;
    // Never a folder another user could have made or opened up beforehand.
    const QString ours = QDir::tempPath() + QStringLiteral("/folvane-") + QString::number(::getuid());
    struct stat info {};
    if (::lstat(QFile::encodeName(ours).constData(), &info) != 0)
        ::mkdir(QFile::encodeName(ours).constData(), 0700);
    const QString why = whyNotPrivate(ours);
    if (problem)
        *problem = why;
    return why.isEmpty() ? ours : QString();
}

SingleInstance::Answer SingleInstance::handOverTo(const QStringList& files, const QString& path, int answerMs)
{
    if (path.isEmpty())
        return Answer::Unreachable;
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs))
        return Answer::Unreachable;
    QStringList absolute;
    for (const QString& file : files)
        absolute << QFileInfo(file).absoluteFilePath();
    socket.write(HandOverMessage::encode(absolute));
    if (!socket.waitForBytesWritten(kWriteMs) && socket.bytesToWrite() > 0)
        return Answer::Dropped;

    QByteArray reply;
    QElapsedTimer waited;
    waited.start();
    while (!reply.contains('\n')) {
        if (reply.size() > kMaxAnswerBytes)
            return Answer::Dropped;
        const qint64 left = answerMs - waited.elapsed();
        if (left <= 0)
            return Answer::TimedOut;
        const bool more = socket.waitForReadyRead(int(left));
        reply += socket.read(kMaxAnswerBytes);
        if (!more && !reply.contains('\n') && socket.state() != QLocalSocket::ConnectedState)
            return Answer::Dropped;
    }
    const QByteArray line = reply.left(reply.indexOf('\n') + 1);
    if (line == HandOverMessage::kShown)
        return Answer::Shown;
    if (line == HandOverMessage::kEnding)
        return Answer::Ending;
    return Answer::Dropped;
}

SingleInstance::SingleInstance(Host host, const QString& path, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_server(new QLocalServer(this))
{
    listenAt(path);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::SingleInstance(std::function<void(const QString&)> receive, const QString& path, QObject* parent)
    : SingleInstance(Host{std::move(receive), {}}, path, parent)
{
    m_ready = true;
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::listenAt(const QString& path)
{
    if (path.isEmpty()) {
        m_problem = QStringLiteral("there is nowhere private for its socket");
        return;
    }
    const QByteArray name = QFile::encodeName(path);
    if (name.size() > kMaxPathBytes) {
        m_problem = QStringLiteral("%1 is too long for a socket").arg(path);
        return;
    }
    // What lies in the socket's place is removed only when it is a socket
    // nobody answers on: one a program left when it ended. The start that
    // holds the folder's lock is the only one that gets here, so such a
    // socket cannot be a running start's of this folder.
    struct stat info {};
    if (::lstat(name.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode)) {
            m_problem = QStringLiteral("something that is no socket lies at %1, and it is left alone").arg(path);
            return;
        }
        if (someoneAnswers(name)) {
            m_problem = QStringLiteral("another program answers on %1").arg(path);
            return;
        }
        if (::unlink(name.constData()) != 0 && errno != ENOENT) {
            m_problem = QStringLiteral("the socket left at %1 cannot be removed: %2").arg(path, systemText(errno));
            return;
        }
    }
    // Bound in place, never renamed over what appeared meanwhile: a bind
    // onto an existing name fails.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        m_problem = QStringLiteral("no socket can be made: %1").arg(systemText(errno));
        return;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        ::close(fd);
        m_problem = error == EADDRINUSE ? QStringLiteral("another program made %1 first").arg(path)
                                        : QStringLiteral("%1 cannot be made: %2").arg(path, systemText(error));
        return;
    }
    // The folder is closed to others already; the socket is too.
    ::chmod(name.constData(), 0600);
    if (::listen(fd, 16) != 0 || !m_server->listen(qintptr(fd))) {
        const int error = errno;
        ::unlink(name.constData());
        ::close(fd);
        m_problem = QStringLiteral("%1 cannot be listened on: %2").arg(path, systemText(error));
        return;
    }
}

bool SingleInstance::isListening() const
{
    return m_server->isListening();
}

void SingleInstance::setReady()
{
    m_ready = true;
    answerWaiting();
}

void SingleInstance::stop()
{
    m_stopped = true;
    answerWaiting();
    if (m_server->isListening())
        m_server->close();
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (m_openConnections >= kMaxOpenConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_openConnections;
        connect(socket, &QObject::destroyed, this, [this] { --m_openConnections; });

        auto reader = std::make_shared<HandOverMessage::Reader>();
        using State = HandOverMessage::Reader::State;
        QTimer::singleShot(kMessageMs, socket, [socket, reader] {
            if (reader->state() == State::NeedMore) {
                socket->abort();
                socket->deleteLater();
            }
        });
        auto deliver = [this, socket, reader] {
            State state = reader->state();
            if (state != State::NeedMore)
                return; // taken (or refused) once already: nothing more is read
            while (state == State::NeedMore && socket->bytesAvailable() > 0)
                state = reader->add(socket->read(kReadChunk));
            if (state == State::NeedMore)
                return; // wait for the rest
            if (state != State::Complete) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            QStringList files;
            for (const QString& file : reader->files())
                if (HandOverMessage::isAcceptableFile(file))
                    files << file;
            m_waiting.append({socket, files});
            answerWaiting();
        };
        connect(socket, &QLocalSocket::readyRead, this, deliver);
        if (socket->bytesAvailable() > 0)
            deliver();
    }
}

void SingleInstance::answerWaiting()
{
    if (m_waiting.isEmpty() || (!m_ready && !m_stopped))
        return;
    const QList<Waiting> waiting = std::exchange(m_waiting, {});
    // The window comes forward before anything is taken: a program that
    // shows none takes nothing, and the later start runs in its place.
    const bool shown = !m_stopped && (!m_host.showWindow || m_host.showWindow());
    for (const Waiting& w : waiting) {
        if (!w.socket || w.socket->state() != QLocalSocket::ConnectedState)
            continue; // it gave up waiting and told so: nothing of it is opened
        if (shown && m_host.receive)
            for (const QString& file : w.files)
                m_host.receive(file);
        w.socket->write(shown ? HandOverMessage::kShown : HandOverMessage::kEnding);
        w.socket->disconnectFromServer();
    }
}
