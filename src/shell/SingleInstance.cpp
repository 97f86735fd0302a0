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
// Later starts connect one at a time; more connections still sending than
// this are not from them.
constexpr int kMaxOpenConnections = 8;
// Later starts whose albums wait to be opened (a question on show there,
// say): a photographer's double-clicks meanwhile, not a flood.
constexpr int kMaxWaitingStarts = 64;
constexpr qint64 kReadChunk = 16 * 1024;
// Each answer is one short line.
constexpr int kMaxAnswerBytes = 64;
// Once the files are taken, how often the connection is looked at while the
// answer is awaited.
constexpr int kTakenPollMs = 1000;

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
    // A folder open to others is no place for the socket: whoever may write
    // there could put one of theirs in its place.
    if (const QString open = ProgramFolder::whyNotPrivate(folder); !open.isEmpty()) {
        const QString elsewhere = runtimeSocketPath(canonical.isEmpty() ? folder : canonical, &runtimeProblem);
        if (!elsewhere.isEmpty())
            return {elsewhere, QString()};
        return {QString(), QStringLiteral("%1, and %2")
                               .arg(open, runtimeProblem.isEmpty()
                                              ? QStringLiteral("the private runtime folder has no room for a socket")
                                              : runtimeProblem)};
    }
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

QString SingleInstance::runtimeSocketPath(const QString& programFolder, QString* problem)
{
    if (programFolder.isEmpty())
        return QString();
    const QString folder = privateRuntimeFolder(problem);
    if (folder.isEmpty())
        return QString();
    const QString named = folder + QStringLiteral("/folvane-") + folderDigest(programFolder) + QStringLiteral(".sock");
    return QFile::encodeName(named).size() <= kMaxPathBytes ? named : QString();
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

bool SingleInstance::answersAsTheUser(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (name.isEmpty() || name.size() > kMaxPathBytes)
        return false;
    // Never waits: a full queue of waiting connections proves nothing.
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const bool answered = ::connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
                          && ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && size == sizeof peer
                          && peer.uid == ::getuid();
    ::close(probe);
    return answered;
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

    // One line at a time: "waiting" says the files are taken, and from then
    // on the wait has no limit (the program is alive and opens them once
    // nothing holds them); the next line is the answer.
    QByteArray reply;
    QElapsedTimer waited;
    waited.start();
    bool taken = false;
    for (;;) {
        if (const qsizetype end = reply.indexOf('\n'); end >= 0) {
            const QByteArray line = reply.left(end + 1);
            reply.remove(0, end + 1);
            if (line == HandOverMessage::kShown)
                return Answer::Shown;
            if (line == HandOverMessage::kEnding)
                return Answer::Ending;
            if (line != HandOverMessage::kWaiting || taken)
                return Answer::Dropped;
            taken = true;
            continue;
        }
        if (reply.size() > kMaxAnswerBytes)
            return Answer::Dropped;
        const qint64 left = taken ? kTakenPollMs : answerMs - waited.elapsed();
        if (left <= 0)
            return Answer::TimedOut;
        const bool more = socket.waitForReadyRead(int(left));
        reply += socket.read(kMaxAnswerBytes);
        if (!more && !reply.contains('\n') && socket.state() != QLocalSocket::ConnectedState)
            return Answer::Dropped;
    }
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
    : SingleInstance(Host{}, path, parent)
{
    m_host.receive = [this, receive = std::move(receive)](int start, const QStringList& files) {
        if (receive)
            for (const QString& file : files)
                receive(file);
        opened(start);
    };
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
    // Only a private folder holds the socket (socketPlace); the socket is
    // closed to others too.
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

bool SingleInstance::waits(int start) const
{
    for (const Waiting& w : m_waiting)
        if (w.start == start)
            return w.socket && w.socket->state() == QLocalSocket::ConnectedState;
    return false;
}

void SingleInstance::opened(int start)
{
    for (qsizetype i = 0; i < m_waiting.size(); ++i) {
        if (m_waiting[i].start != start)
            continue;
        const Waiting w = m_waiting.takeAt(i);
        // The window comes forward with what was opened in it.
        answer(w, !m_stopped && (!m_host.showWindow || m_host.showWindow()));
        return;
    }
}

void SingleInstance::stop()
{
    m_stopped = true;
    for (const Waiting& w : std::exchange(m_waiting, {}))
        answer(w, false);
    if (m_server->isListening())
        m_server->close();
}

void SingleInstance::answer(const Waiting& w, bool shown)
{
    if (!w.socket || w.socket->state() != QLocalSocket::ConnectedState)
        return; // it has gone
    w.socket->write(shown ? HandOverMessage::kShown : HandOverMessage::kEnding);
    w.socket->disconnectFromServer();
}

void SingleInstance::take(QLocalSocket* socket, const QStringList& files)
{
    if (m_stopped) {
        // A program that is ending takes nothing: the later start runs once
        // it has gone.
        socket->write(HandOverMessage::kEnding);
        socket->disconnectFromServer();
        return;
    }
    const int start = ++m_lastStart;
    m_waiting.append({start, socket});
    socket->write(HandOverMessage::kWaiting);
    if (m_host.receive)
        m_host.receive(start, files);
    else
        opened(start);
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
        auto sending = std::make_shared<bool>(true);
        connect(socket, &QObject::destroyed, this, [this, sending] {
            if (*sending)
                --m_openConnections;
        });

        auto reader = std::make_shared<HandOverMessage::Reader>();
        using State = HandOverMessage::Reader::State;
        QTimer::singleShot(kMessageMs, socket, [socket, reader] {
            if (reader->state() == State::NeedMore) {
                socket->abort();
                socket->deleteLater();
            }
        });
        auto deliver = [this, socket, reader, sending] {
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
            // Sent whole: it no longer counts among the connections still
            // sending, but among the starts that wait.
            *sending = false;
            --m_openConnections;
            if (m_waiting.size() >= kMaxWaitingStarts) {
                socket->abort();
                socket->deleteLater();
                return;
            }
            QStringList files;
            for (const QString& file : reader->files())
                if (HandOverMessage::isAcceptableFile(file))
                    files << file;
            take(socket, files);
        };
        connect(socket, &QLocalSocket::readyRead, this, deliver);
        if (socket->bytesAvailable() > 0)
            deliver();
    }
}
