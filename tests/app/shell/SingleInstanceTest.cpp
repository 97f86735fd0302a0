#include "ShellFixture.h"

#include "app/shell/SingleInstance.h"

#include <QElapsedTimer>
#include <QFileInfo>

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
