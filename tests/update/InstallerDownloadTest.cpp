#include "UpdateFixture.h"

#include <QElapsedTimer>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using SoftwareUpdate::state;

namespace {
const std::atomic<bool> kGoOn{false};
}

TEST_F(UpdateTest, AGoodDownloadIsVerifiedAndNamedComplete)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0", QByteArray(200000, 'd'));
    servePackage("2.6.0", zip);
    state().currentOnlineVersion.set("260");
    // A partial file of an earlier attempt starts again from nothing.
    writeFile(SoftwareUpdate::partialPath("260"), QByteArray(300000, 'j'));
    SoftwareUpdate::downloadInstaller(kGoOn);
    EXPECT_EQ(state().downloadStatus.get(), "finished");
    EXPECT_EQ(state().installerFileSize.load(), zip.size());
    EXPECT_EQ(readFile(SoftwareUpdate::archivePath("260")), zip);
    EXPECT_EQ(readFile(SoftwareUpdate::signaturePath("260")), key.sign(zip));
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::partialPath("260")));
    EXPECT_EQ(SoftwareUpdate::getInstallerDownloadProgress(), 0);
    EXPECT_FALSE(QFileInfo(SoftwareUpdate::archivePath("260")).permissions() & QFileDevice::ReadOther);
    EXPECT_TRUE(SoftwareUpdate::InstallerDownloaded());
    EXPECT_EQ(state().installerVersion.get(), "260");
}

TEST_F(UpdateTest, AFailedDownloadLeavesNothing)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0", QByteArray(100000, 'd'));
    UpdatePackageKit::KeyPair otherKey;
    struct Case {
        const char* name;
        std::function<void()> serve;
    };
    const Case cases[] = {
        {"bad signature", [&] { server.setReply(kSignaturePath, FakeHttpServer::Reply::text(key.sign("something else"))); }},
        {"wrong key", [&] { server.setReply(kSignaturePath, FakeHttpServer::Reply::text(otherKey.sign(zip))); }},
        {"no signature", [&] { server.setReply(kSignaturePath, FakeHttpServer::Reply::withStatus(404, "gone")); }},
        {"short signature", [&] { server.setReply(kSignaturePath, FakeHttpServer::Reply::text(key.sign(zip).left(63))); }},
        {"truncated", [&] { server.setReply(kArchivePath, FakeHttpServer::Reply::cutMidBody(zip)); }},
        {"404 page", [&] { server.setReply(kArchivePath, FakeHttpServer::Reply::withStatus(404, "<html>not here</html>")); }},
        {"size mismatch", [&] { server.setReply(kSizePath, FakeHttpServer::Reply::text(QByteArray::number(zip.size() + 1))); }},
        {"stall", [&] {
             qputenv("FOLVANE_SETTING_UPDATESTALLSECONDS", "1");
             server.setReply(kArchivePath, FakeHttpServer::Reply::stallMidBody(zip));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        servePackage("2.6.0", zip);
        c.serve();
        state().currentOnlineVersion.set("260");
        QElapsedTimer clock;
        clock.start();
        SoftwareUpdate::downloadInstaller(kGoOn);
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(state().downloadStatus.get(), "failed");
        EXPECT_FALSE(state().downloadProblem.get().isEmpty());
        EXPECT_EQ(folderNames(), QStringList{}) << folderNames().join(", ").toStdString();
        EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded());
    }
}

// A download that fails tells the update window why, in the photographer's
// words: what the server answered, or why no answer could be used.
TEST_F(UpdateTest, AFailedDownloadNamesItsCause)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0", QByteArray(100000, 'd'));
    struct Case {
        const char* name;
        std::function<void()> serve;
        QString problem;
    };
    using Reply = FakeHttpServer::Reply;
    const Case cases[] = {
        {"refused certificate", [] { qunsetenv("FOLVANE_SETTING_CAFILE"); },
         "the server's security certificate was refused"},
        {"500", [&] { server.setReply(kArchivePath, Reply::withStatus(500, "<html><body>Internal Server Error</body></html>")); },
         "the server answered with an error (HTTP status 500)"},
        {"429", [&] { server.setReply(kArchivePath, Reply::withStatus(429, "Too Many Requests")); },
         "the server is busy (HTTP status 429)"},
        {"garbage", [&] { server.setReply(kArchivePath, Reply::garbage()); }, "the server's reply was garbled"},
        {"endless", [&] { server.setReply(kArchivePath, Reply::endless()); },
         "the server's reply did not end where it should and was stopped"},
        // Only a 429 is told as a busy server.
        {"signature refused", [&] { server.setReply(kSignaturePath, Reply::withStatus(503, "down")); },
         "the server answered with an error (HTTP status 503)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qputenv("FOLVANE_SETTING_CAFILE", FakeHttpServer::caFile().toUtf8());
        servePackage("2.6.0", zip);
        c.serve();
        state().currentOnlineVersion.set("260");
        SoftwareUpdate::downloadInstaller(kGoOn);
        EXPECT_EQ(state().downloadStatus.get(), "failed");
        EXPECT_EQ(state().downloadProblem.get(), c.problem);
        EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded());
    }
    // The next download starts with nothing to tell.
    qputenv("FOLVANE_SETTING_CAFILE", FakeHttpServer::caFile().toUtf8());
    servePackage("2.6.0", zip);
    SoftwareUpdate::downloadInstaller(kGoOn);
    EXPECT_EQ(state().downloadStatus.get(), "finished");
    EXPECT_EQ(state().downloadProblem.get(), "");
}

// A body that announces no length and never ends stops as soon as it passes
// the size the server announced: not one byte more reaches the disk, and
// the partial file goes.
TEST_F(UpdateTest, AnEndlessBodyStopsAtTheAnnouncedSize)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0", QByteArray(100000, 'd'));
    servePackage("2.6.0", zip);
    server.setReply(kArchivePath, FakeHttpServer::Reply::endless());
    // These end the test should the announced size not.
    qputenv("FOLVANE_SETTING_TRANSFERTIMELIMIT", "5");
    qputenv("FOLVANE_SETTING_DOWNLOADSIZELIMIT", "50000000");
    state().currentOnlineVersion.set("260");
    const QString partial = SoftwareUpdate::partialPath("260");
    std::atomic<bool> done{false};
    std::atomic<qint64> largest{0};
    std::thread watch([&] {
        while (!done) {
            largest = std::max<qint64>(largest, QFileInfo(partial).size());
            QThread::msleep(1);
        }
    });
    SoftwareUpdate::downloadInstaller(kGoOn);
    done = true;
    watch.join();
    qunsetenv("FOLVANE_SETTING_TRANSFERTIMELIMIT");
    qunsetenv("FOLVANE_SETTING_DOWNLOADSIZELIMIT");
    EXPECT_LE(largest.load(), zip.size());
    EXPECT_EQ(state().downloadStatus.get(), "failed");
    EXPECT_EQ(folderNames(), QStringList{});
}

// With no size announced an update is bound by its own limit
// ("updateSizeLimit"), not by the 4 GiB of downloads in general: an archive
// of exactly the limit is taken, one byte more stops the download, and so
// does a body that never ends; what came is deleted.
TEST_F(UpdateTest, AnUnknownSizeIsBoundByTheUpdateLimit)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0", QByteArray(100000, 'd'));
    struct Case {
        const char* name;
        qint64 limit;
        bool endless;
        bool taken;
    };
    const Case cases[] = {
        {"at the limit", zip.size(), false, true},
        {"one byte past it", zip.size() - 1, false, false},
        {"a body that never ends", zip.size() * 2, true, false},
    };
    // This ends the test should the update's limit not.
    qputenv("FOLVANE_SETTING_TRANSFERTIMELIMIT", "10");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SoftwareUpdate::archivePath("260"));
        QFile::remove(SoftwareUpdate::signaturePath("260"));
        servePackage("2.6.0", zip);
        server.setReply(kSizePath, FakeHttpServer::Reply::withStatus(500, "no size"));
        if (c.endless)
            server.setReply(kArchivePath, FakeHttpServer::Reply::endless());
        qputenv("FOLVANE_SETTING_UPDATESIZELIMIT", QByteArray::number(c.limit));
        state().currentOnlineVersion.set("260");
        const QString partial = SoftwareUpdate::partialPath("260");
        std::atomic<bool> done{false};
        std::atomic<qint64> largest{0};
        std::thread watch([&] {
            while (!done) {
                largest = std::max<qint64>(largest, QFileInfo(partial).size());
                QThread::msleep(1);
            }
        });
        SoftwareUpdate::downloadInstaller(kGoOn);
        done = true;
        watch.join();
        EXPECT_EQ(state().installerFileSize.load(), 0) << "no size was announced";
        EXPECT_LE(largest.load(), c.limit);
        EXPECT_EQ(state().downloadStatus.get(), c.taken ? "finished" : "failed");
        if (c.taken) {
            EXPECT_EQ(readFile(SoftwareUpdate::archivePath("260")), zip);
        } else {
            EXPECT_EQ(folderNames(), QStringList{}) << folderNames().join(", ").toStdString();
        }
    }
    qunsetenv("FOLVANE_SETTING_UPDATESIZELIMIT");
    qunsetenv("FOLVANE_SETTING_TRANSFERTIMELIMIT");
}

TEST_F(UpdateTest, QuittingCancelsARunningDownloadWithoutWaiting)
{
    servePackage("2.6.0");
    server.setReply(kArchivePath, FakeHttpServer::Reply::drip(QByteArray(100000, 'd'), 20));
    server.setReply(kSizePath, FakeHttpServer::Reply::text("100000")); // a larger body would be refused at once
    state().currentOnlineVersion.set("260");
    auto thread = std::make_unique<UpdateDownloadThread>();
    thread->run();
    const QString partial = SoftwareUpdate::partialPath("260");
    QElapsedTimer clock;
    clock.start();
    while (SoftwareUpdate::getInstallerDownloadProgress() < 3 && clock.elapsed() < 10000)
        QThread::msleep(20);
    ASSERT_GE(SoftwareUpdate::getInstallerDownloadProgress(), 3);
    EXPECT_EQ(state().downloadStatus.get(), "started");
    EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded()) << "no complete installer while downloading";
    EXPECT_TRUE(QFileInfo::exists(partial)) << "the scan keeps a running download's file";

    UpdateDownloadThread* running = thread.get();
    clock.restart();
    running->cancel();
    EXPECT_LT(clock.elapsed(), 100) << "cancelling returns at once";
    EXPECT_TRUE(running->waitUntilDone(5000));
    EXPECT_FALSE(QFileInfo::exists(partial));
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
    EXPECT_EQ(state().downloadStatus.get(), "");
}

TEST_F(UpdateTest, NoFolderOrVersionChangesNothing)
{
    state().downloadStatus.set("finished");
    state().currentOnlineVersion.set(""); // no check has reached the server
    SoftwareUpdate::downloadInstaller(kGoOn);
    EXPECT_EQ(state().downloadStatus.get(), "finished");
    EXPECT_EQ(server.requestCount(), 0);
}

// Two programs (an older one that took no lock on its configuration folder,
// say) share the download folder: the download one of them writes is its
// own until its program has let go of it.
TEST_F(UpdateTest, AnotherProgramsDownloadUnderWayIsNeitherRemovedNorWrittenOver)
{
    const QString partial = SoftwareUpdate::partialPath("260");
    const QByteArray theirs(5000, 't');
    writeFile(partial, theirs);
    const int other = ::open(QFile::encodeName(partial).constData(), O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0); // the other program writes it

    state().downloadStatus.set(QString());
    EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded());
    EXPECT_EQ(readFile(partial), theirs) << "the scan removed another program's download";

    servePackage("2.6.0", UpdatePackageKit::packageZip("2.6.0", QByteArray(20000, 'd')));
    state().currentOnlineVersion.set("260");
    SoftwareUpdate::downloadInstaller(kGoOn);
    EXPECT_EQ(readFile(partial), theirs) << "a download here wrote over it";
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
    EXPECT_NE(state().downloadStatus.get(), "started");

    ::close(other); // its program ended before the download did
    EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded());
    EXPECT_FALSE(QFileInfo::exists(partial)) << "a partial download nobody writes any more stays";
}
