#include "ShellFixture.h"

#include "app/HandOverMessage.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>
#include <atomic>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {
template <typename Done>
void runEventsUntil(Done done, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void touch(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// A later start: it hands the files over from a thread of its own and waits
// for the answer there, while this thread runs the running program's events.
SingleInstance::Answer handOverFromAnotherStart(const QStringList& files, const QString& path = SingleInstance::socketPath(),
                                                int answerMs = 10000)
{
    std::atomic<bool> done{false};
    SingleInstance::Answer answer = SingleInstance::Answer::Unreachable;
    std::thread start([&] {
        answer = SingleInstance::handOverTo(files, path, answerMs);
        done = true;
    });
    runEventsUntil([&] { return done.load(); }, answerMs + 10000);
    start.join();
    return answer;
}

bool handedOver(const QStringList& files, const QString& path = SingleInstance::socketPath())
{
    return handOverFromAnotherStart(files, path) == SingleInstance::Answer::Shown;
}
} // namespace

TEST_F(ShellTest, LaterStartsHandTheirProjectFilesToTheRunningProgram)
{
    const QString path = SingleInstance::socketPath();
    EXPECT_TRUE(path.startsWith(home.path())); // the user's private runtime folder
    EXPECT_FALSE(SingleInstance::handOver({"a.Folvane"})); // nothing runs yet

    const QString one = home.path() + "/One.Folvane";
    const QString two = home.path() + "/Two.Folvane";
    touch(one);
    touch(two);
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());

    const QString before = QDir::currentPath();
    QDir::setCurrent(home.path());
    // A relative name is made absolute by the start that hands it over; the
    // running program takes only project files that exist.
    const bool sent = handedOver({one, "Two.Folvane", "Missing.Folvane", "/dev/zero", home.path()});
    QDir::setCurrent(before);
    EXPECT_TRUE(sent);
    runEventsUntil([&] { return received.size() >= 2; });
    QCoreApplication::processEvents();
    EXPECT_EQ(received, (QStringList{one, two}));
}

TEST_F(ShellTest, AHostileMessageIsCutOffAndTheProgramListensOn)
{
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());

    const auto oneName = [](quint32 length) {
        QByteArray bytes(8, '\0');
        qToBigEndian<quint32>(1, bytes.data());
        qToBigEndian<quint32>(length, bytes.data() + 4);
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray header;
    } cases[] = {
        {"four bytes 0xFF", QByteArray(4, '\xff')},
        {"a name announced as 2 GB long", oneName(0x7FFFFFFE)},
    };
    for (const auto& c : cases) {
        QLocalSocket hostile;
        hostile.connectToServer(SingleInstance::socketPath());
        ASSERT_TRUE(hostile.waitForConnected(2000)) << c.what;
        hostile.write(c.header);
        // Then it keeps sending: the program must not keep what it sends.
        const QByteArray filler(64 * 1024, 'x');
        for (int i = 0; i < 16 && hostile.state() == QLocalSocket::ConnectedState; ++i) {
            hostile.write(filler);
            hostile.flush();
            runEventsUntil([] { return false; }, 10);
        }
        runEventsUntil([&] { return hostile.state() != QLocalSocket::ConnectedState; });
        EXPECT_NE(hostile.state(), QLocalSocket::ConnectedState) << c.what << ": the program closed the connection";
    }

    EXPECT_TRUE(handedOver({album}));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}

// Sets an environment variable for one scope and puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value, bool set = true)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        set ? qputenv(name, value) : qunsetenv(name);
    }
    ~ScopedVariable() { m_had ? qputenv(m_name, m_old) : qunsetenv(m_name); }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// Two homes of one user never hand albums to each other: the socket lies in
// each one's private program folder, runtime folder or not.
TEST_F(ShellTest, EachConfigurationFolderHasASocketOfItsOwn)
{
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", {}, false);
    const QString path = SingleInstance::socketPath();
    EXPECT_EQ(path, QFileInfo(home.folvaneConfigDir()).canonicalFilePath() + "/folvane.sock");
    struct stat info {};
    ASSERT_EQ(::stat(home.folvaneConfigDir().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());
    {
        // Another home of the same user: its start finds no program of its
        // own and runs one; nothing reaches the first.
        TempHome other;
        const ScopedVariable alsoNoRuntime("XDG_RUNTIME_DIR", {}, false);
        EXPECT_NE(SingleInstance::socketPath(), path);
        EXPECT_FALSE(SingleInstance::handOver({album}));
    }
    EXPECT_TRUE(handedOver({album}));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}

// A home too deep for a socket's address (107 bytes): a short name made
// from the folder, in a runtime folder only the user can enter.
TEST_F(ShellTest, ADeepHomeGetsAShortSocketNamedAfterItsFolder)
{
    const QString deep = home.path() + "/" + QString(60, 'd') + "/" + QString(60, 'e');
    const auto runtime = [] { return QStringLiteral("/run/user/1000"); };
    const QString named = SingleInstance::socketPathFor(deep, runtime);
    EXPECT_TRUE(named.startsWith("/run/user/1000/folvane-")) << named.toStdString();
    EXPECT_EQ(named.size(), QString("/run/user/1000/folvane-").size() + 16 + 5);
    EXPECT_EQ(SingleInstance::socketPathFor(deep, runtime), named) << "the same folder, the same name";
    EXPECT_NE(SingleInstance::socketPathFor(deep + "2", runtime), named);
    EXPECT_EQ(SingleInstance::socketPathFor("/home/a/.config/Folvane", runtime), "/home/a/.config/Folvane/folvane.sock");
    EXPECT_TRUE(SingleInstance::socketPathFor(deep, [] { return QString(); }).isEmpty()) << "nowhere private";
    EXPECT_TRUE(SingleInstance::socketPathFor(deep, [] { return "/" + QString(100, 'r'); }).isEmpty());
    EXPECT_TRUE(SingleInstance::socketPathFor(QString(), runtime).isEmpty());

    // And it works: a later start of that home hands its album over.
    const ScopedVariable config("XDG_CONFIG_HOME", deep.toUtf8());
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString path = SingleInstance::socketPath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR") + "/folvane-")) << path.toStdString();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());
    EXPECT_TRUE(handedOver({album}));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}

// The runtime folder is taken only when it is the user's own, a real folder
// and closed to others; without $XDG_RUNTIME_DIR a folder of our own is made
// in the temporary folder, never one found there open or as a link.
TEST_F(ShellTest, ThePrivateRuntimeFolderIsTheUsersOwnAndClosed)
{
    const QString temp = home.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    const ScopedVariable tmpdir("TMPDIR", temp.toUtf8());
    const QString ours = temp + "/folvane-" + QString::number(::getuid());
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstance::privateRuntimeFolder(), runtime);

    ASSERT_TRUE(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
    EXPECT_EQ(SingleInstance::privateRuntimeFolder(), ours) << "an open runtime folder is passed over";
    struct stat info {};
    ASSERT_EQ(::lstat(ours.toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", {}, false);
    ASSERT_EQ(::chmod(ours.toLocal8Bit().constData(), 0777), 0);
    EXPECT_TRUE(SingleInstance::privateRuntimeFolder().isEmpty()) << "found open";
    ASSERT_TRUE(QDir(ours).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(temp + "/elsewhere"));
    ASSERT_TRUE(QFile::link(temp + "/elsewhere", ours));
    EXPECT_TRUE(SingleInstance::privateRuntimeFolder().isEmpty()) << "a link in its place";
}
