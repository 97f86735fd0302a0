#include "ShellFixture.h"

#include "app/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>

TEST_F(ShellTest, LaterStartsHandTheirFilesToTheRunningProgram)
{
    const QString path = SingleInstance::socketPath();
    EXPECT_TRUE(path.startsWith(home.path())); // the user's private runtime folder
    EXPECT_FALSE(SingleInstance::handOver({"a.Folvane"})); // nothing runs yet

    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());
    EXPECT_TRUE(SingleInstance::handOver({home.path() + "/One.Folvane", "Two.Folvane"}));
    QElapsedTimer t;
    t.start();
    while (received.size() < 2 && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, (QStringList{home.path() + "/One.Folvane", QFileInfo("Two.Folvane").absoluteFilePath()}));
}

// Found by fuzzing: a message announcing four billion names made the listener
// reserve room for all of them (about 100 GB) before reading one. Such a
// message is dropped with its connection, and later starts still get through.
TEST_F(ShellTest, AMessageAnnouncingMoreFilesThanAHandOverHoldsIsDropped)
{
    QStringList received;
    SingleInstance running([&](const QString& file) { received << file; });
    ASSERT_TRUE(running.isListening());
    {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::socketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(QByteArray("\xff\xff\xff\xff\x00\x00\x00\x02\x00\x41", 10));
        socket.waitForBytesWritten(2000);
        QElapsedTimer t;
        t.start();
        while (socket.state() == QLocalSocket::ConnectedState && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            socket.waitForDisconnected(20);
        }
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState); // the listener hung up
    }
    EXPECT_TRUE(received.isEmpty());

    const QString album = home.path() + "/One.Folvane";
    writeFile(album, "<project/>");
    EXPECT_TRUE(SingleInstance::handOver({album}));
    QElapsedTimer t;
    t.start();
    while (received.isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(received, QStringList{album});
}
