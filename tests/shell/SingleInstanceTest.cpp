#include "ShellFixture.h"

#include "app/HandOverMessage.h"
#include "shell/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>
#include <sys/stat.h>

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
    const bool sent = SingleInstance::handOver({one, "Two.Folvane", "Missing.Folvane", "/dev/zero", home.path()});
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

    EXPECT_TRUE(SingleInstance::handOver({album}));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}

TEST_F(ShellTest, WithoutARuntimeFolderTheSocketStaysInTheUsersPrivateFolder)
{
    const QString path = SingleInstance::socketPathIn(QString());
    EXPECT_EQ(QFileInfo(path).absolutePath(), home.folvaneConfigDir());
    EXPECT_FALSE(path.startsWith(QDir::tempPath() + "/folvane-"));
    struct stat info {};
    ASSERT_EQ(::stat(home.folvaneConfigDir().toLocal8Bit().constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; }, path);
    ASSERT_TRUE(running.isListening());
    const QString album = home.path() + "/Album.Folvane";
    touch(album);
    EXPECT_TRUE(SingleInstance::handOver({album}, path));
    runEventsUntil([&] { return !received.isEmpty(); });
    EXPECT_EQ(received, QStringList{album});
}
