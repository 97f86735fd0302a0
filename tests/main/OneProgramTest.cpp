// Starts of the built program on one configuration folder, close together
// as a double-click on two albums makes them: one program runs, the later
// starts hand their albums to it and end, and what the first start made
// (its socket, the cipher key its stored passwords are under) stays its own.
// A start under a limit on its address space, as `ulimit -v` sets one, runs;
// a start the system refuses threads says so and ends.
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "support/TempHome.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kGenerousMs = 60000;

// A limit on the address space says nothing under a sanitizer.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kUnderASanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kUnderASanitizer = true;
#else
constexpr bool kUnderASanitizer = false;
#endif
#else
constexpr bool kUnderASanitizer = false;
#endif

QProcessEnvironment programEnvironment(const TempHome& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No desktop keyring: the cipher key goes to the program folder, and no
    // keyring of the machine the tests run on is touched.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.path()
                                                               + QStringLiteral("/no-bus"));
    return env;
}

// `addressSpaceKb` above 0 limits the program's address space to it, as
// `ulimit -v` does.
std::unique_ptr<QProcess> startProgram(const TempHome& home, const QStringList& arguments, rlim_t addressSpaceKb = 0)
{
    auto program = std::make_unique<QProcess>();
    program->setProcessEnvironment(programEnvironment(home));
    if (addressSpaceKb > 0)
        program->setChildProcessModifier([addressSpaceKb] {
            const rlimit limit{addressSpaceKb * 1024, addressSpaceKb * 1024};
            setrlimit(RLIMIT_AS, &limit);
        });
    program->start(QStringLiteral(FOLVANE_EXECUTABLE), arguments);
    EXPECT_TRUE(program->waitForStarted(kGenerousMs));
    return program;
}

void endProgram(QProcess& program)
{
    if (program.state() != QProcess::NotRunning) {
        program.kill();
        program.waitForFinished(kGenerousMs);
    }
}

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    // The events run meanwhile: a process's end is seen through them.
    while (!done() && waited.elapsed() < kGenerousMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

QString textOf(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

void writeText(const QString& file, const QString& text)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(text.toUtf8());
}

QString albumText()
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n<album width=\"1200\" height=\"600\" "
                          "trim=\"0\" units=\"inches\" albumCompany=\"\" albumCompanySize=\"\" currentSpreadIndex=\"0\" "
                          "dpi=\"100\" kestrixId=\"-1\" clientemail=\"\" appVersion=\"500\" needsGalvoSynch=\"false\">\n"
                          "  <spread name=\"Spread 1\" order=\"0\" bgColor=\"255,255,255\" galvoSpreadNumber=\"-1\">\n"
                          "  </spread>\n</album>\n</root>\n");
}

// The value of one record of a store file.
QString storedValue(const QString& store, const QString& key)
{
    const QString marker = QStringLiteral("<PreferenceItem>") + key + QStringLiteral("<PreferenceValue>");
    const int at = store.indexOf(marker, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    const int from = at + marker.size();
    const int end = store.indexOf(QStringLiteral("<PreferenceItem>"), from);
    return store.mid(from, end < 0 ? -1 : end - from).trimmed();
}

} // namespace

TEST(OneProgram, TwoStartsCloseTogetherOnOneConfigurationGiveOneProgram)
{
    const QString password = QStringLiteral("Proofing password 7");
    for (const int apartMs : {0, 10, 30, 60, 100}) {
        SCOPED_TRACE("starts " + std::to_string(apartMs) + " ms apart");
        TempHome home;
        // A password an earlier version stored under the shipped key: the
        // start that runs stores it again under a key of this installation.
        const QString folder = home.makeFolvaneConfigDir();
        const QByteArray shipped = SettingsSource::instance().value(QStringLiteral("passwordCipherKey")).toUtf8();
        ASSERT_FALSE(shipped.isEmpty());
        writeText(folder + QStringLiteral("/preferences.txt"),
                  QStringLiteral("<PreferenceItem>galvoAdminPassword<PreferenceValue>")
                      + Globals::PWencryption(password, QStringLiteral("encrypt"), shipped));
        const QString album = home.path() + QStringLiteral("/Wedding.Folvane");
        writeText(album, albumText());

        // The first start opens no album, the second names one.
        std::unique_ptr<QProcess> first = startProgram(home, {});
        if (apartMs > 0)
            QThread::msleep(static_cast<unsigned long>(apartMs));
        std::unique_ptr<QProcess> second = startProgram(home, {album});

        // Whichever start took the folder first runs; the other hands its
        // files over and ends once the one running shows them. They never
        // run side by side.
        EXPECT_TRUE(waitUntil([&] {
            return first->state() == QProcess::NotRunning || second->state() == QProcess::NotRunning;
        })) << "both starts still run";
        QProcess* ended = first->state() == QProcess::NotRunning ? first.get() : second.get();
        QProcess* running = ended == first.get() ? second.get() : first.get();
        ended->waitForFinished(kGenerousMs);
        EXPECT_EQ(ended->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(ended->exitCode(), 0) << ended->readAllStandardError().toStdString();
        EXPECT_EQ(running->state(), QProcess::Running);
        const QString preferences = folder + QStringLiteral("/preferences.txt");
        EXPECT_TRUE(waitUntil([&] { return textOf(preferences).contains(album); }))
            << "the program that runs opened the album";

        // A third start still reaches it: its socket is its own.
        std::unique_ptr<QProcess> third = startProgram(home, {});
        EXPECT_TRUE(third->waitForFinished(kGenerousMs)) << "the third start still runs";
        EXPECT_EQ(third->exitCode(), 0);
        EXPECT_EQ(running->state(), QProcess::Running);

        const QString log = textOf(folder + QStringLiteral("/debuglogfile.txt"));
        EXPECT_EQ(log.count(QStringLiteral("App.open")), 1) << "programs that ran: " << log.toStdString();

        // One key, and the password stored under it.
        const QString keyText = textOf(folder + QStringLiteral("/cipher.key")).trimmed();
        ASSERT_EQ(keyText.size(), 64);
        const QByteArray key = QByteArray::fromHex(keyText.toLatin1());
        EXPECT_EQ(Globals::PWencryption(storedValue(textOf(preferences), QStringLiteral("galvoAdminPassword")),
                                        QStringLiteral("decrypt"), key),
                  password);

        for (QProcess* program : {third.get(), second.get(), first.get()})
            endProgram(*program);
    }
}

// The address space a program of fifty-odd idle threads takes is their
// stacks and the C library's arenas: at the system's sizes 4 GB, and under a
// limit of 3 GB no thread could be made. The program now starts within it
// and opens an album handed to it.
TEST(OneProgram, AStartUnderALimitOfThreeGigabytesOfAddressSpaceRuns)
{
    if (kUnderASanitizer)
        GTEST_SKIP() << "a sanitizer's shadow memory takes terabytes of address space";
    TempHome home;
    const QString folder = home.makeFolvaneConfigDir();
    const QString album = home.path() + QStringLiteral("/Wedding.Folvane");
    writeText(album, albumText());
    std::unique_ptr<QProcess> program = startProgram(home, {album}, 3000000);
    const QString preferences = folder + QStringLiteral("/preferences.txt");
    EXPECT_TRUE(waitUntil([&] { return textOf(preferences).contains(album) || program->state() != QProcess::Running; }));
    EXPECT_EQ(program->state(), QProcess::Running) << program->readAllStandardError().toStdString();
    EXPECT_TRUE(textOf(preferences).contains(album)) << "the program opened the album";
    const QString told = QString::fromLocal8Bit(program->readAllStandardError());
    EXPECT_FALSE(told.contains(QStringLiteral("Thread creation error"))) << told.toStdString();
    endProgram(*program);
}

// Under a limit on its address space a little below what it takes once
// started (its threads' stacks, 2 MB each, are the largest pieces it asks
// for), the system refuses the program some of its threads: the start says
// so, naming the refusal, rather than show a window that waits for good, and
// the album it was handed stays as it was.
TEST(OneProgram, AStartTheSystemRefusesThreadsSaysSo)
{
    if (kUnderASanitizer)
        GTEST_SKIP() << "a sanitizer's shadow memory takes terabytes of address space";
    TempHome home;
    const QString folder = home.makeFolvaneConfigDir();
    const QString album = home.path() + QStringLiteral("/Wedding.Folvane");
    writeText(album, albumText());
    const QString preferences = folder + QStringLiteral("/preferences.txt");
    qint64 takenKb = 0;
    {
        std::unique_ptr<QProcess> program = startProgram(home, {album});
        ASSERT_TRUE(waitUntil([&] { return textOf(preferences).contains(album); })) << "the free start did not open";
        for (const QString& line : textOf(QStringLiteral("/proc/%1/status").arg(program->processId())).split('\n'))
            if (line.startsWith(QStringLiteral("VmSize:")))
                takenKb = line.mid(7).trimmed().split(QLatin1Char(' ')).value(0).toLongLong();
        endProgram(*program);
    }
    ASSERT_GT(takenKb, 64 * 1024);
    std::unique_ptr<QProcess> program = startProgram(home, {album}, rlim_t(takenKb - 16 * 1024));
    QString told;
    const QString refusal = QStringLiteral("Folvane cannot go on: the system refused it a new thread");
    EXPECT_TRUE(waitUntil([&] {
        told += QString::fromLocal8Bit(program->readAllStandardError());
        return told.contains(refusal) || program->state() != QProcess::Running;
    }));
    EXPECT_TRUE(told.contains(refusal)) << told.toStdString();
    EXPECT_EQ(textOf(album), albumText()) << "the album was written";
    endProgram(*program);
}

// A start under a limit on the processes of its user that leaves it none of
// the threads it asks for, with a session bus that takes every call and
// answers none (a bus whose daemon hangs): the start says it cannot go on
// and ends, with 1, whatever its window's thread waits for on the bus.
// The limit holds a user's every process, so the start is made as the user
// "nobody", which takes root.
TEST(OneProgram, AStartTheSystemRefusesThreadsEndsWhateverTheSessionBusDoes)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || !nobody)
        GTEST_SKIP() << "a start as another user needs root and the user nobody";
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    TempHome home;
    // The other user's home, and the way to it, open to it meanwhile.
    const QString own = home.path() + QStringLiteral("/nobody");
    ASSERT_TRUE(QDir().mkpath(own));
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), uid, gid), 0);
    QList<std::pair<QByteArray, mode_t>> opened;
    for (QDir up(own); up.cdUp() && !up.isRoot();) {
        const QByteArray path = QFile::encodeName(up.absolutePath());
        struct stat info {};
        if (::stat(path.constData(), &info) == 0 && (info.st_mode & 0001) == 0) {
            opened.append({path, info.st_mode & 07777});
            ::chmod(path.constData(), (info.st_mode & 07777) | 0111);
        }
    }
    const auto closeAgain = qScopeGuard([&] {
        for (const auto& [path, mode] : opened)
            ::chmod(path.constData(), mode);
    });
    QLocalServer bus;
    bus.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(bus.listen(own + QStringLiteral("/bus"))) << bus.errorString().toStdString();
    QList<QLocalSocket*> held; // taken, never answered
    QObject::connect(&bus, &QLocalServer::newConnection, [&] {
        while (QLocalSocket* call = bus.nextPendingConnection())
            held << call;
    });

    QProcess program;
    QProcessEnvironment env = programEnvironment(home);
    env.insert(QStringLiteral("HOME"), own);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), own + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), own + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("TMPDIR"), own);
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + own + QStringLiteral("/bus"));
    program.setProcessEnvironment(env);
    program.setChildProcessModifier([uid, gid] {
        const rlimit processes{3, 3};
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0
            || ::setrlimit(RLIMIT_NPROC, &processes) != 0)
            ::_exit(99);
    });
    program.start(QStringLiteral(FOLVANE_EXECUTABLE), {});
    ASSERT_TRUE(program.waitForStarted(kGenerousMs));
    QString told;
    EXPECT_TRUE(waitUntil([&] {
        told += QString::fromLocal8Bit(program.readAllStandardError());
        return program.state() == QProcess::NotRunning;
    })) << "the program said it ends, and still runs: " << told.toStdString();
    told += QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(told.contains(QStringLiteral("Folvane cannot go on: the system refused it a new thread")))
        << told.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 1);
    endProgram(program);
    qDeleteAll(held);
}
