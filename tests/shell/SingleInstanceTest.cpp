#include "support/Patience.h"
#include "ShellFixture.h"

#include "app/HandOverMessage.h"
#include "app/ProgramFolder.h"
#include "shell/InstanceLock.h"
#include "shell/OneProgram.h"
#include "shell/SingleInstance.h"
#include "support/NoAccessOverride.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QScopeGuard>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <optional>
#include <functional>
#include <memory>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
template <typename Done>
void runEventsUntil(Done done, int ms = Patience::kMs)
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

// The thread of a later start, begun: a QThread, as a start's main thread
// is, whose event dispatcher Qt's local socket needs.
std::unique_ptr<QThread> startedThread(std::function<void()> work)
{
    std::unique_ptr<QThread> thread(QThread::create(std::move(work)));
    thread->start();
    return thread;
}

// A later start: it hands the files over from a thread of its own and waits
// for the answer there, while this thread runs the running program's events.
SingleInstance::Answer handOverFromAnotherStart(const QStringList& files, const QString& path = SingleInstance::socketPath(),
                                                int answerMs = 10000)
{
    std::atomic<bool> done{false};
    SingleInstance::Answer answer = SingleInstance::Answer::Unreachable;
    const std::unique_ptr<QThread> start = startedThread([&] {
        answer = SingleInstance::handOverTo(files, path, answerMs);
        done = true;
    });
    runEventsUntil([&] { return done.load(); }, answerMs + 10000);
    start->wait();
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

// A deep home whose socket would go to "<temp>/folvane-<uid>", found made
// by someone else or open: the running program says once why later starts
// cannot reach it and runs on; a later start says why and does not run; the
// folder is left as it was found.
TEST_F(ShellTest, WhereNoSocketCanBeMadeSafelyTheProgramSaysSoOnceAndALaterStartSaysWhy)
{
    const QString temp = home.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp + "/elsewhere"));
    const ScopedVariable tmpdir("TMPDIR", temp.toUtf8());
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", {}, false);
    const QString deep = home.path() + "/" + QString(60, 'd') + "/" + QString(60, 'e');
    ASSERT_TRUE(QDir().mkpath(deep));
    const ScopedVariable config("XDG_CONFIG_HOME", deep.toUtf8());
    const QString ours = temp + "/folvane-" + QString::number(::getuid());
    const QByteArray oursName = QFile::encodeName(ours);
    const QString album = home.path() + "/Album.Folvane";
    touch(album);

    const struct {
        const char* what;
        std::function<bool()> make; // false: cannot be made by this user
        QString cause;
    } cases[] = {
        {"open to others", [&] { return ::mkdir(oursName, 0700) == 0 && ::chmod(oursName, 0777) == 0; },
         ours + " is open to other users"},
        {"a link", [&] { return QFile::link(temp + "/elsewhere", ours); }, ours + " is a link"},
        {"a file", [&] { return QFile(ours).open(QIODevice::WriteOnly); }, ours + " is not a folder"},
        {"another user's",
         [&] { return ::getuid() == 0 && ::mkdir(oursName, 0700) == 0 && ::chown(oursName, 65534, 65534) == 0; },
         ours + " belongs to another user"},
    };
    for (const auto& c : cases) {
        QFile::remove(ours);
        QDir(ours).removeRecursively();
        if (!c.make())
            continue; // only the superuser can give a folder away
        struct stat before {};
        ASSERT_EQ(::lstat(oursName, &before), 0) << c.what;

        ScriptedAnswers answers;
        app.Event_Open();
        app.listenForLaterStarts();
        ASSERT_TRUE(openMainWindow()) << c.what;
        runEventsUntil([&] { return !answers.askedTexts().isEmpty(); });
        const QStringList told = answers.askedTexts();
        ASSERT_EQ(told.size(), 1) << c.what << ": " << told.join(" | ").toStdString();
        EXPECT_TRUE(told[0].contains(c.cause)) << told[0].toStdString();

        // The running program holds the lock; a later start cannot reach it.
        const InstanceLock::Attempt running = InstanceLock::tryTake(ProgramFolder::path());
        ASSERT_EQ(running.outcome, InstanceLock::Outcome::Taken) << running.problem.toStdString();
        const OneProgram::Start later = OneProgram::begin({album});
        EXPECT_EQ(later.kind, OneProgram::Start::Kind::Refused) << c.what;
        EXPECT_TRUE(later.problem.contains("already running") && later.problem.contains(c.cause))
            << later.problem.toStdString();

        struct stat after {};
        ASSERT_EQ(::lstat(oursName, &after), 0) << c.what;
        EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
        EXPECT_EQ(after.st_uid, before.st_uid) << c.what;
        delete app.wm.data();
    }
}

// What lies in the socket's place is taken only when it is a socket nobody
// answers on: a file there stays, and a running program keeps its socket
// whatever a second listener tries.
TEST_F(ShellTest, TheSocketOfARunningProgramAndAnythingThatIsNoSocketAreNeverTakenOver)
{
    const QString path = SingleInstance::socketPath();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);

    writeFile(path, "notes");
    {
        SingleInstance blocked([](const QString&) {}, path);
        EXPECT_FALSE(blocked.isListening());
        EXPECT_TRUE(blocked.problem().contains("no socket")) << blocked.problem().toStdString();
    }
    EXPECT_EQ(readFile(path), "notes");
    ASSERT_TRUE(QFile::remove(path));

    QStringList first;
    SingleInstance running([&](const QString& file) { first << file; }, path);
    ASSERT_TRUE(running.isListening()) << running.problem().toStdString();
    {
        QStringList second;
        SingleInstance other([&](const QString& file) { second << file; }, path);
        EXPECT_FALSE(other.isListening());
        EXPECT_TRUE(other.problem().contains("another program answers")) << other.problem().toStdString();
    }
    EXPECT_TRUE(handedOver({album}, path)) << "the running program still has its socket";
    runEventsUntil([&] { return !first.isEmpty(); });
    EXPECT_EQ(first, QStringList{album});
}

TEST_F(ShellTest, ASocketLeftByAProgramThatEndedIsReplaced)
{
    const QString path = SingleInstance::socketPath();
    const QByteArray name = QFile::encodeName(path);
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(left); // its program ended without removing it

    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; }, path);
    ASSERT_TRUE(running.isListening()) << running.problem().toStdString();
    EXPECT_TRUE(handedOver({album}, path));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}

// A later start's files are taken at once and answered once they have been
// opened, with the window on show. A program that shows no window, or stops
// first, answers that it is ending; once stopped, nothing reaches it.
TEST_F(ShellTest, ALaterStartIsAnsweredOnceItsFilesAreOpenedAndNeverByAProgramThatShowsNone)
{
    const QString path = SingleInstance::socketPath();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    QList<QPair<int, QStringList>> received;
    int shown = 0;
    bool canShow = true;
    SingleInstance running(SingleInstance::Host{[&](int start, const QStringList& files) { received.append({start, files}); },
                                                [&] {
                                                    ++shown;
                                                    return canShow;
                                                }},
                           path);
    ASSERT_TRUE(running.isListening());

    const auto laterStart = [&](std::atomic<bool>& done, SingleInstance::Answer& answer, int answerMs) {
        return startedThread([&done, &answer, album, path, answerMs] {
            answer = SingleInstance::handOverTo({album}, path, answerMs);
            done = true;
        });
    };
    std::atomic<bool> done{false};
    SingleInstance::Answer answer = SingleInstance::Answer::Unreachable;
    std::unique_ptr<QThread> later = laterStart(done, answer, 10000);
    runEventsUntil([&] { return !received.isEmpty(); });
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received[0].second, QStringList{album});
    EXPECT_TRUE(running.waits(received[0].first));
    EXPECT_EQ(running.waitingStarts(), 1);
    EXPECT_FALSE(done.load()) << "answered before its files were opened";
    EXPECT_EQ(shown, 0);
    running.opened(received[0].first);
    runEventsUntil([&] { return done.load(); }, 25000);
    later->wait();
    EXPECT_EQ(answer, SingleInstance::Answer::Shown);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(running.waitingStarts(), 0);

    // No window to show: the files were not opened there.
    canShow = false;
    done = false;
    later = laterStart(done, answer, 10000);
    runEventsUntil([&] { return received.size() == 2; });
    running.opened(received.value(1).first);
    runEventsUntil([&] { return done.load(); });
    later->wait();
    EXPECT_EQ(answer, SingleInstance::Answer::Ending);

    // Stopped while a start waits: it is told the program ends.
    canShow = true;
    done = false;
    later = laterStart(done, answer, 10000);
    runEventsUntil([&] { return received.size() == 3; });
    running.stop();
    runEventsUntil([&] { return done.load(); });
    later->wait();
    EXPECT_EQ(answer, SingleInstance::Answer::Ending);
    EXPECT_EQ(handOverFromAnotherStart({album}, path), SingleInstance::Answer::Unreachable);
    EXPECT_EQ(received.size(), 3);
}

// A later start hands over to the program holding the lock; while that one
// is ending it waits and does not run beside it, and it runs once the lock
// is free.
TEST_F(ShellTest, ALaterStartHandsOverToTheLockHolderAndRunsOnlyOnceAProgramThatIsEndingHasGone)
{
    const QString folder = ProgramFolder::path();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    auto holder = std::make_unique<InstanceLock::Attempt>(InstanceLock::tryTake(folder));
    ASSERT_EQ(holder->outcome, InstanceLock::Outcome::Taken) << holder->problem.toStdString();
    EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
    EXPECT_EQ(InstanceLock::holderProcess(folder), qint64(::getpid()));

    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; }, SingleInstance::socketPath());
    const auto beginElsewhere = [&](const OneProgram::Limits& limits) {
        std::atomic<bool> done{false};
        OneProgram::Start start;
        const std::unique_ptr<QThread> later = startedThread([&] {
            start = OneProgram::begin({album}, limits);
            done = true;
        });
        runEventsUntil([&] { return done.load(); }, 30000);
        later->wait();
        return start;
    };
    const OneProgram::Start handed = beginElsewhere({10000, 10000, 20});
    EXPECT_EQ(handed.kind, OneProgram::Start::Kind::HandedOver) << handed.problem.toStdString();
    EXPECT_EQ(received, QStringList{album});

    running.stop();
    const OneProgram::Start waited = beginElsewhere({10000, 300, 20});
    EXPECT_EQ(waited.kind, OneProgram::Start::Kind::Refused);
    EXPECT_FALSE(waited.lock);
    EXPECT_TRUE(waited.problem.contains(QStringLiteral("(process %1)").arg(::getpid()))) << waited.problem.toStdString();

    holder.reset(); // the program has ended
    const OneProgram::Start runs = beginElsewhere({10000, 10000, 20});
    EXPECT_EQ(runs.kind, OneProgram::Start::Kind::Run);
    EXPECT_TRUE(runs.lock);
    EXPECT_TRUE(runs.problem.isEmpty());
    EXPECT_EQ(received.size(), 1);
}

// One program per configuration folder whatever stands in its lock's
// place: where the folder's lock file cannot be had (a folder, a pipe or a
// link there) the lock on the folder itself holds; a folder closed to the
// user's own writing keeps its mode and still has one program; a start that
// can take no lock at all says why and does not run.
TEST_F(ShellTest, OneConfigurationFolderHasOneProgramWhateverKeepsItsLockFromBeingHad)
{
    const QString folder = home.makeFolvaneConfigDir();
    const QString lock = InstanceLock::filePath(folder);
    const struct {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir().mkdir(lock); }},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0; }},
        {"a link", [&] { return QFile::link(home.path() + "/elsewhere.lock", lock); }},
    };
    for (const auto& c : cases) {
        QDir(lock).removeRecursively();
        QFile::remove(lock);
        ASSERT_TRUE(c.make()) << c.what;
        OneProgram::Start first = OneProgram::begin({});
        EXPECT_EQ(first.kind, OneProgram::Start::Kind::Run) << c.what;
        EXPECT_TRUE(first.lock) << c.what;
        EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother) << c.what;
        EXPECT_EQ(InstanceLock::holderProcess(folder), qint64(::getpid())) << c.what;
    }
    EXPECT_FALSE(QFileInfo::exists(home.path() + "/elsewhere.lock")) << "nothing was made through the link";
    QDir(lock).removeRecursively();
    QFile::remove(lock);

    for (const mode_t mode : {0555, 0500}) {
        SCOPED_TRACE(mode);
        QFile::remove(lock);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode), 0);
        const NoAccessOverride asTheUser; // the superuser would write there all the same
        const InstanceLock::Attempt first = InstanceLock::tryTake(folder);
        EXPECT_EQ(first.outcome, InstanceLock::Outcome::Taken) << first.problem.toStdString();
        ASSERT_FALSE(ProgramFolder::ensure().isEmpty()); // as the running program does
        EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
        {
            // Another runtime folder changes nothing: the folder itself is locked.
            const QString runtime = home.path() + "/runtime-" + QString::number(mode);
            ASSERT_TRUE(QDir().mkpath(runtime));
            ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
            const ScopedVariable otherRuntime("XDG_RUNTIME_DIR", runtime.toUtf8());
            EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
        }
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode) << "the folder keeps the mode it was given";
    }

    // No lock at all: a folder that cannot even be opened, and no private
    // runtime folder.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0), 0);
    const QString temp = home.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temp));
    const ScopedVariable tmpdir("TMPDIR", temp.toUtf8());
    const ScopedVariable noRuntime("XDG_RUNTIME_DIR", {}, false);
    const QString ours = temp + "/folvane-" + QString::number(::getuid());
    ASSERT_TRUE(QFile(ours).open(QIODevice::WriteOnly));
    OneProgram::Start refused;
    {
        const NoAccessOverride asTheUser;
        refused = OneProgram::begin({});
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_EQ(refused.kind, OneProgram::Start::Kind::Refused);
    EXPECT_FALSE(refused.lock);
    EXPECT_TRUE(refused.problem.contains(folder + " cannot be opened") && refused.problem.contains("runtime folder"))
        << refused.problem.toStdString();
}

// A second start on a configuration folder where no lock file or socket can
// be made (one the user may not write) hands its files over to the program
// that runs, or says at once why it cannot: with one runtime folder the
// running program listens there and its lock says so; with another runtime
// folder nothing of the running program can be read, and the start says so
// instead of waiting; a program that listens nowhere says why through its
// lock, and a later start passes that on.
TEST_F(ShellTest, ASecondStartOnAFolderThatHoldsNoLockFileHandsOverOrSaysWhyAtOnce)
{
    const QString folder = home.makeFolvaneConfigDir();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0500), 0);
    const auto restore = qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0700); });
    const NoAccessOverride asTheUser;

    InstanceLock::Attempt holder = InstanceLock::tryTake(folder);
    ASSERT_EQ(holder.outcome, InstanceLock::Outcome::Taken) << holder.problem.toStdString();
    EXPECT_FALSE(QFileInfo::exists(InstanceLock::filePath(folder)));
    const QString elsewhere = SingleInstance::runtimeSocketPath(QFileInfo(folder).canonicalFilePath());
    ASSERT_FALSE(elsewhere.isEmpty());
    {
        QStringList received;
        SingleInstance running([&](const QString& file) { received << file; }, elsewhere);
        ASSERT_TRUE(running.isListening());
        holder.lock->announce(elsewhere, QString());

        std::atomic<bool> done{false};
        OneProgram::Start handed;
        const std::unique_ptr<QThread> later = startedThread([&] {
            const NoAccessOverride alsoAsTheUser;
            handed = OneProgram::begin({album}, {60000, 60000, 20});
            done = true;
        });
        runEventsUntil([&] { return done.load(); }, 120000);
        later->wait();
        EXPECT_EQ(handed.kind, OneProgram::Start::Kind::HandedOver) << handed.problem.toStdString();
        EXPECT_EQ(received, QStringList{album});

        // Another runtime folder: nothing of the running program is to be
        // read there. Generous limits: a start that waited on them would
        // end with another reason.
        const QString runtime = home.path() + "/other-runtime";
        ASSERT_TRUE(QDir().mkpath(runtime));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        const ScopedVariable otherRuntime("XDG_RUNTIME_DIR", runtime.toUtf8());
        const OneProgram::Start told = OneProgram::begin({album}, {60000, 60000, 20});
        EXPECT_EQ(told.kind, OneProgram::Start::Kind::Refused);
        EXPECT_FALSE(told.lock);
        EXPECT_TRUE(told.problem.contains("already running") && told.problem.contains("cannot reach it"))
            << told.problem.toStdString();
    }

    holder.lock->announce(QString(), QStringLiteral("there is nowhere private for its socket"));
    const OneProgram::Start unreachable = OneProgram::begin({album}, {60000, 60000, 20});
    EXPECT_EQ(unreachable.kind, OneProgram::Start::Kind::Refused);
    EXPECT_TRUE(unreachable.problem.contains("there is nowhere private for its socket"))
        << unreachable.problem.toStdString();

    // The program itself listens there, where its folder holds no socket.
    app.listenForLaterStarts();
    QString problem;
    EXPECT_EQ(app.laterStartsSocket(&problem), elsewhere) << problem.toStdString();
}

namespace {
// A process of another user holding a flock on `path` (opened before it
// becomes that user, as anyone who may read the folder could), exclusive
// unless told, until the object goes.
class OtherUsersLock {
public:
    OtherUsersLock(const QString& path, uid_t user, int operation = LOCK_EX)
    {
        int locked[2];
        if (::pipe(locked) != 0 || ::pipe(m_release) != 0)
            return;
        const QByteArray name = QFile::encodeName(path);
        m_child = ::fork();
        if (m_child == 0) {
            // Only calls safe after a fork of a process with threads.
            ::close(locked[0]);
            ::close(m_release[1]); // its end closing in the parent lets it go
            const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
            char ok = fd >= 0 && ::setgid(user) == 0 && ::setuid(user) == 0 && ::flock(fd, operation) == 0 ? '1' : '0';
            (void)!::write(locked[1], &ok, 1);
            char done;
            (void)!::read(m_release[0], &done, 1);
            ::_exit(0);
        }
        ::close(locked[1]);
        ::close(m_release[0]);
        char ok = '0';
        m_held = m_child > 0 && ::read(locked[0], &ok, 1) == 1 && ok == '1';
        ::close(locked[0]);
    }
    ~OtherUsersLock()
    {
        ::close(m_release[1]);
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
    }
    bool held() const { return m_held; }
    pid_t process() const { return m_child; }

private:
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_held = false;
};
} // namespace

// Another user who can read the configuration folder and locks it stops no
// start: the start runs on the locks only the user can have. Where that
// user's lock is all a start could have (a folder of theirs, which this
// configuration leads to), the start does not run beside it and says whose
// process holds it, never that Folvane of this user is running.
TEST_F(ShellTest, AnotherUsersLockOnTheConfigurationFolderStopsNoStartAndIsNamed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a process of another user takes the superuser to make";
    const QString folder = home.makeFolvaneConfigDir();
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    {
        const OtherUsersLock theirs(folder, 65534);
        ASSERT_TRUE(theirs.held());
        OneProgram::Start start = OneProgram::begin({});
        EXPECT_EQ(start.kind, OneProgram::Start::Kind::Run) << start.problem.toStdString();
        EXPECT_TRUE(start.lock);
        // And this user's second start still meets this user's program.
        EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
    }

    // The folder another user's, and no other lock to be had.
    const QString theirFolder = home.path() + "/team";
    ASSERT_TRUE(QDir().mkpath(theirFolder));
    ASSERT_EQ(::chown(QFile::encodeName(theirFolder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(theirFolder).constData(), 0755), 0);
    const OtherUsersLock theirs(theirFolder, 65534);
    ASSERT_TRUE(theirs.held());
    const InstanceLock::Attempt attempt = InstanceLock::tryTake(theirFolder);
    EXPECT_EQ(attempt.outcome, InstanceLock::Outcome::HeldByOtherUser);
    EXPECT_EQ(attempt.problem, QStringLiteral("a process of user nobody (process %1) holds a lock on %2")
                                   .arg(theirs.process())
                                   .arg(theirFolder))
        << attempt.problem.toStdString();
    EXPECT_FALSE(attempt.lock);
}

// Where the system's list of locks names no holder (a start in another
// process namespace, as sandboxes run programs, or one that cannot read the
// list), who holds a lock is what can be proved. Another user's lock on the
// folder stops no start: this start holds the folder's lock file, which
// every program of this user's holds; nor their lock on that file, open to
// them: this start holds the runtime lock, which every program of this
// user's on this computer holds. This user's program is still met: by that
// lock file while it is closed to others, by the folder's own lock while
// the folder is, else by its answer, as this user, on its socket. Where
// nothing tells, the start says so and does not run.
TEST_F(ShellTest, WhereTheListOfLocksNamesNoHolderWhatCanBeProvedDecides)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "a process of another user takes the superuser to make";
    const QString folder = home.makeFolvaneConfigDir();
    const QString seenFromASandbox = home.path() + "/locks";
    touch(seenFromASandbox);
    InstanceLock::setLockList(seenFromASandbox);
    const auto restore = qScopeGuard([] { InstanceLock::setLockList({}); });

    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    {
        const OtherUsersLock theirs(folder, 65534);
        ASSERT_TRUE(theirs.held());
        const OneProgram::Start start = OneProgram::begin({});
        EXPECT_EQ(start.kind, OneProgram::Start::Kind::Run) << start.problem.toStdString();
        EXPECT_TRUE(start.lock);
        EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
    }

    // The lock file open to others (as a person may have left it) proves
    // nothing when held.
    writeFile(InstanceLock::filePath(folder), QByteArray());
    ASSERT_EQ(::chmod(QFile::encodeName(InstanceLock::filePath(folder)).constData(), 0644), 0);
    {
        const OtherUsersLock theirs(InstanceLock::filePath(folder), 65534, LOCK_SH);
        ASSERT_TRUE(theirs.held());
        const OneProgram::Start start = OneProgram::begin({});
        EXPECT_EQ(start.kind, OneProgram::Start::Kind::Run) << start.problem.toStdString();
        EXPECT_TRUE(start.lock);
        EXPECT_EQ(InstanceLock::tryTake(folder).outcome, InstanceLock::Outcome::HeldByAnother);
    }

    // Another runtime folder keeps the runtime lock from meeting the
    // holder.
    InstanceLock::Attempt running = InstanceLock::tryTake(folder);
    ASSERT_EQ(running.outcome, InstanceLock::Outcome::Taken) << running.problem.toStdString();
    const QString runtime = home.path() + "/sandbox-runtime";
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const ScopedVariable sandboxRuntime("XDG_RUNTIME_DIR", runtime.toUtf8());
    {
        const QString socket = folder + "/folvane.sock";
        SingleInstance listening([](const QString&) {}, socket);
        ASSERT_TRUE(listening.isListening()) << listening.problem().toStdString();
        running.lock->announce(socket, QString());
        const InstanceLock::Attempt later = InstanceLock::tryTake(folder);
        EXPECT_EQ(later.outcome, InstanceLock::Outcome::HeldByAnother) << later.problem.toStdString();
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
    const InstanceLock::Attempt inAPrivateFolder = InstanceLock::tryTake(folder);
    EXPECT_EQ(inAPrivateFolder.outcome, InstanceLock::Outcome::HeldByAnother)
        << inAPrivateFolder.problem.toStdString();

    // And where there is no runtime lock to be had, nothing tells.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0755), 0);
    const QString temporary = home.path() + "/tmp";
    ASSERT_TRUE(QDir().mkpath(temporary));
    touch(temporary + "/folvane-" + QString::number(::getuid()));
    const ScopedVariable noPrivateTemporary("TMPDIR", temporary.toUtf8());
    ASSERT_TRUE(InstanceLock::machineFilePath(folder).isEmpty());
    const OneProgram::Start untold = OneProgram::begin({});
    EXPECT_EQ(untold.kind, OneProgram::Start::Kind::Refused);
    EXPECT_FALSE(untold.lock);
    EXPECT_EQ(untold.problem,
              QStringLiteral("Folvane does not start: it cannot make sure that it runs only once with this "
                             "configuration folder, as a process this start cannot name holds a lock on %1, and "
                             "nothing shows that it is no Folvane of yours.")
                  .arg(InstanceLock::filePath(folder)));
}

// Another user's link in the program folder's place (in a configuration
// folder open to all) leads to a folder of the user's that another program
// keeps: nothing there is read, written or locked, and the start says why.
TEST_F(ShellTest, AConfigurationFolderThatIsAnotherUsersLinkIsNotUsed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a link to another user takes the superuser";
    const QString config = home.path() + "/.config";
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_EQ(::chmod(QFile::encodeName(config).constData(), 0777), 0);
    const QString elsewhere = home.path() + "/another-program";
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    writeFile(elsewhere + "/preferences.txt", "its own settings\n");
    const QString folder = ProgramFolder::path();
    ASSERT_EQ(folder, config + "/Folvane");
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), 65534, gid_t(-1)), 0);

    const OneProgram::Start start = OneProgram::begin({});
    EXPECT_EQ(start.kind, OneProgram::Start::Kind::Refused);
    EXPECT_FALSE(start.lock);
    EXPECT_EQ(start.problem, QStringLiteral("Folvane does not start: its configuration folder %1 is a link another "
                                            "user made, and Folvane follows no link of another user's. Once that "
                                            "link is gone, Folvane makes a folder of its own there.")
                                 .arg(folder));
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"preferences.txt"});
}

// The configuration folder on a share that two computers mount (a home on
// the studio's file server), Folvane running on the other one: it holds the
// folder's lock file, which the share lets both see, but not the lock every
// Folvane of the user's on this computer holds in its runtime folder, and
// its socket, where its lock says it listens, answers no one here. The
// start says so at once, never waits for it to end, and does not run beside
// it.
TEST_F(ShellTest, AStartMeetingFolvaneOfAnotherComputerOnASharedFolderSaysSoAtOnce)
{
    const QString folder = home.makeFolvaneConfigDir();
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    // What the other computer's program left: its lock file, held, and
    // its word; the socket it listens on, which no process here has open.
    const int theirs = ::open(QFile::encodeName(InstanceLock::filePath(folder)).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(theirs, 0);
    const auto release = qScopeGuard([theirs] { ::close(theirs); });
    ASSERT_EQ(::flock(theirs, LOCK_EX | LOCK_NB), 0);
    const QString socket = folder + "/folvane.sock";
    const QByteArray word = "4242\nlistening " + QFile::encodeName(socket).toPercentEncoding() + "\n";
    ASSERT_EQ(::pwrite(theirs, word.constData(), size_t(word.size()), 0), ssize_t(word.size()));
    {
        const QByteArray name = QFile::encodeName(socket);
        const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()) + 1);
        ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(left);
    }

    // Generous limits: a start that waited on them would end with another
    // reason.
    const OneProgram::Start start = OneProgram::begin({album}, {60000, 60000, 20});
    EXPECT_EQ(start.kind, OneProgram::Start::Kind::Refused);
    EXPECT_FALSE(start.lock);
    EXPECT_EQ(start.problem.toStdString(),
              "Folvane is already running with this configuration folder, and this start cannot reach it: it holds "
              "the folder's lock, but not the one every Folvane of yours on this computer holds, so it runs on "
              "another computer that shares the folder, or in a session of yours with another runtime folder. "
              "Open the album in that Folvane, or quit it and start Folvane here again.");
    EXPECT_TRUE(QFileInfo::exists(socket)) << "what the other program left stays";
}
