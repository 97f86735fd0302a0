// The synchronous upload and download transfers.
#include "net/DownloadCURL.h"
#include "app/HandOff.h"
#include "net/TransferThreads.h"
#include "net/UploadCURL.h"

#include "NetTestHelpers.h"
#include "app/Exceptions.h"
#include "app/ThreadStart.h"
#include "support/FakeHttpServer.h"
#include "support/HeldResolver.h"
#include "support/RefusingPort.h"
#include "support/ResidentMemory.h"

#include <QDir>
#include <QThreadPool>
#include <semaphore>
#include <thread>
#include <gtest/gtest.h>

#include <curl/curl.h>

using Reply = FakeHttpServer::Reply;

namespace {

struct ProgressLog {
    QList<std::array<qint64, 4>> steps; // downloaded, downloadTotal, uploaded, uploadTotal
    void attach(CurlTransfer& transfer)
    {
        QObject::connect(&transfer, &CurlTransfer::progressed, [this](qint64 d, qint64 dt, qint64 u, qint64 ut) {
            steps.append({d, dt, u, ut});
        });
    }
    bool neverGoesBack() const
    {
        for (qsizetype i = 1; i < steps.size(); ++i) {
            if (steps[i][0] < steps[i - 1][0] || steps[i][2] < steps[i - 1][2])
                return false;
        }
        return true;
    }
};

// Counts the reply chunks the write handler sees.
class CountingUpload : public UploadCURL {
public:
    QList<qint64> taken;

protected:
    qint64 Write(const QByteArray& data, qint64 size) override
    {
        const qint64 n = UploadCURL::Write(data, size);
        taken.append(n);
        return n;
    }
};

QByteArray patterned(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xff);
    return data;
}

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

TEST(UploadCURL, MultipartFileUploadWithProgressAndChunkedReply)
{
    FakeHttpServer server;
    const QByteArray reply = patterned(300000);
    server.setReply("/upload", Reply::text(reply));
    const QByteArray image = patterned(700000);

    CountingUpload upload;
    ProgressLog progress;
    progress.attach(upload);
    upload.setOptionURL(server.url("/upload"));
    upload.setCollectOutputData(true);
    upload.FormAdd("albumId", "A-17");
    upload.FormAddFile("file", "spread 01.jpg", image, "image/jpeg");
    upload.FormFinish();
    EXPECT_EQ(upload.Perform(), CURLE_OK);

    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpServer::Request r = server.requests()[0];
    EXPECT_EQ(r.fieldNames(), QList<QByteArray>{"albumId"});
    EXPECT_EQ(r.field("albumId"), "A-17");
    ASSERT_EQ(r.fileParts().size(), 1);
    EXPECT_EQ(r.fileParts()[0].name, "file");
    EXPECT_EQ(r.fileParts()[0].fileName, "spread 01.jpg");
    EXPECT_EQ(r.fileParts()[0].contentType, "image/jpeg");
    EXPECT_TRUE(r.fileParts()[0].data == image);

    EXPECT_TRUE(upload.result == reply);
    EXPECT_TRUE(upload.OutputData() == reply);
    EXPECT_GT(upload.taken.size(), 1) << "a reply this size arrives in several chunks";
    qint64 sum = 0;
    for (qint64 n : upload.taken)
        sum += n;
    EXPECT_EQ(sum, reply.size());

    ASSERT_FALSE(progress.steps.isEmpty());
    EXPECT_TRUE(progress.neverGoesBack());
    EXPECT_GT(progress.steps.last()[3], image.size());
    EXPECT_EQ(progress.steps.last()[2], progress.steps.last()[3]) << "the whole form went out";
    EXPECT_EQ(progress.steps.last()[0], reply.size());
}

TEST(UploadCURL, ErrorStatusBodyAndEmptyReplyAreKept)
{
    FakeHttpServer server;
    server.setReply("/denied", Reply::withStatus(403, "{\"error\":\"expired\"}"));
    server.setReply("/empty", Reply::text(""));
    UploadCURL denied;
    denied.setOptionURL(server.url("/denied"));
    EXPECT_EQ(denied.Perform(), CURLE_OK);
    EXPECT_EQ(denied.responseCode(), 403);
    EXPECT_EQ(denied.result, "{\"error\":\"expired\"}");

    UploadCURL empty;
    empty.setOptionURL(server.url("/empty"));
    EXPECT_EQ(empty.Perform(), CURLE_OK);
    EXPECT_TRUE(empty.result.isEmpty());
}

TEST(UploadCURL, DebugLogHasOneLineEndPerMessageAndNoSecrets)
{
    FakeHttpServer server;
    server.setReply("/token", Reply::text("{\"access_token\":\"ACCESS-777\"}"));

    UploadCURL quiet;
    quiet.setOptionURL(server.url("/token"));
    quiet.FormAdd("client_secret", "CLIENT-SECRET-1");
    quiet.FormFinish();
    EXPECT_EQ(quiet.Perform(), CURLE_OK);
    EXPECT_TRUE(quiet.debuglog.isEmpty());

    StderrCapture capture;
    UploadCURL verbose;
    verbose.setOptionURL(server.url("/token?refresh_token=REFRESH-5"));
    verbose.setOptionVerbose(true);
    verbose.setCollectDebugData(true);
    verbose.setOptionHTTPHeader({"Authorization: Bearer BEARER-42", "X-Album: 9"});
    verbose.FormAdd("client_secret", "CLIENT-SECRET-1");
    verbose.FormAdd("password", "PASS-WORD-2");
    verbose.FormFinish();
    EXPECT_EQ(verbose.Perform(), CURLE_OK);
    const QByteArray stderrText = capture.text();

    EXPECT_TRUE(verbose.debuglog.endsWith('\n'));
    EXPECT_TRUE(verbose.debuglog.contains("Authorization: [removed]"));
    EXPECT_TRUE(verbose.debuglog.contains("X-Album: 9"));
    EXPECT_TRUE(verbose.debuglog.contains("bytes of data]"));
    for (const QByteArray secret : {"BEARER-42", "REFRESH-5", "CLIENT-SECRET-1", "PASS-WORD-2", "ACCESS-777"}) {
        SCOPED_TRACE(secret.constData());
        EXPECT_FALSE(verbose.debuglog.contains(secret));
        EXPECT_FALSE(verbose.DebugData().contains(secret));
        EXPECT_FALSE(stderrText.contains(secret));
    }
    EXPECT_TRUE(verbose.result.contains("ACCESS-777")) << "the reply itself is the caller's";
}

TEST(UploadCURL, StalledExchangeEndsWithAnErrorInsteadOfHanging)
{
    FakeHttpServer server;
    server.setReply("/silent", Reply::neverAnswer());
    server.setReply("/stall", Reply::stallMidBody(QByteArray(5000, 's')));
    for (const char* path : {"/silent", "/stall"}) {
        SCOPED_TRACE(path);
        UploadCURL upload; // no total time-out, as the gallery clients run it
        upload.setOptionURL(server.url(path));
        upload.setLowSpeedLimit(100000, 1);
        EXPECT_EQ(upload.Perform(), CURLE_OPERATION_TIMEDOUT);
    }
}

TEST(UploadCURL, RefusedConnectionIsAnErrorWithEmptyReply)
{
    const RefusingPort refusing;
    UploadCURL upload;
    upload.setOptionURL(refusing.url("/upload"));
    EXPECT_EQ(upload.Perform(), CURLE_COULDNT_CONNECT);
    EXPECT_TRUE(upload.result.isEmpty());
    EXPECT_FALSE(upload.errorText().isEmpty());
}

TEST(UploadCURL, OldTlsVersionRequestAndPlainProtocolsOnly)
{
    // A request for TLS 1.0 still runs (raised to 1.2); other protocols than
    // http and https are refused outright.
    FakeHttpServer server;
    server.setReply("/x", Reply::text("ok"));
    UploadCURL old;
    old.setOptionURL(server.url("/x"));
    old.setOptionSSLVersion(CURL_SSLVERSION_TLSv1_0);
    EXPECT_EQ(old.Perform(), CURLE_OK);

    QTemporaryDir dir;
    QFile local(dir.filePath("local.txt"));
    ASSERT_TRUE(local.open(QIODevice::WriteOnly));
    local.write("private");
    local.close();
    UploadCURL file;
    file.setOptionURL(QStringLiteral("file://") + local.fileName());
    EXPECT_EQ(file.Perform(), CURLE_UNSUPPORTED_PROTOCOL);
    EXPECT_TRUE(file.result.isEmpty());
}

TEST(DownloadCURL, WritesTheFileWithProgressAndLeavesNoTemporaryFile)
{
    FakeHttpServer server;
    const QByteArray archive = patterned(600000);
    Reply reply = Reply::text(archive);
    reply.pieceSize = 64 * 1024;
    server.setReply("/Folvane.zip", reply);
    QTemporaryDir dir;
    const QString target = dir.filePath("Folvane.zip");

    DownloadCURL download;
    ProgressLog progress;
    progress.attach(download);
    download.setYieldTime(true);
    download.setOptionURL(server.url("/Folvane.zip"));
    download.setDestination(target);
    EXPECT_EQ(download.Perform(), CURLE_OK);

    EXPECT_TRUE(readWholeFile(target) == archive);
    EXPECT_EQ(filesIn(dir.path()), QStringList{"Folvane.zip"});
    EXPECT_TRUE(download.OutputData().isEmpty()) << "nothing of the body is kept in memory";
    ASSERT_GT(progress.steps.size(), 1);
    EXPECT_TRUE(progress.neverGoesBack());
    EXPECT_EQ(progress.steps.last()[0], archive.size());
    EXPECT_EQ(progress.steps.last()[1], archive.size());
}

TEST(DownloadCURL, FailedDownloadLeavesTheOldFileUntouched)
{
    FakeHttpServer server;
    server.setReply("/cut.zip", Reply::cutMidBody(patterned(100000)));
    server.setReply("/drop.zip", Reply::drop());
    QTemporaryDir dir;
    const QString target = dir.filePath("Folvane.zip");
    struct Case {
        const char* name;
        QString url;
        int result;
    };
    const RefusingPort refusing;
    const Case cases[] = {
        {"cut mid-body", server.url("/cut.zip"), CURLE_PARTIAL_FILE},
        {"dropped", server.url("/drop.zip"), CURLE_GOT_NOTHING},
        {"refused", refusing.url("/x.zip"), CURLE_COULDNT_CONNECT},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("previous installer");
        old.close();
        DownloadCURL download;
        download.setOptionURL(k.url);
        download.setDestination(target);
        EXPECT_EQ(download.Perform(), k.result);
        EXPECT_EQ(readWholeFile(target), "previous installer");
        EXPECT_EQ(filesIn(dir.path()), QStringList{"Folvane.zip"});
    }
}

TEST(DownloadCURL, ErrorStatusPageIsStoredAndItsStatusTold)
{
    FakeHttpServer server;
    server.setReply("/gone.zip", Reply::withStatus(404, "not here"));
    QTemporaryDir dir;
    DownloadCURL download;
    download.setOptionURL(server.url("/gone.zip"));
    download.setDestination(dir.filePath("gone.zip"));
    EXPECT_EQ(download.Perform(), CURLE_OK);
    EXPECT_EQ(download.responseCode(), 404);
    EXPECT_EQ(readWholeFile(dir.filePath("gone.zip")), "not here");
}

TEST(DownloadCURL, MissingOrUnwritableDestinationRaises)
{
    FakeHttpServer server;
    server.setReply("/a.zip", Reply::text("data"));

    DownloadCURL withoutFile;
    withoutFile.setOptionURL(server.url("/a.zip"));
    EXPECT_THROW(withoutFile.Perform(), NilObjectException);
    EXPECT_EQ(withoutFile.lastResult(), CURLE_WRITE_ERROR);

    QTemporaryDir dir;
    QFile plain(dir.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    DownloadCURL belowAFile;
    belowAFile.setOptionURL(server.url("/a.zip"));
    belowAFile.setDestination(dir.filePath("plain/a.zip"));
    EXPECT_THROW(belowAFile.Perform(), IOException);
}

TEST(UploadCURL, FilePartIsReadFromDiskUnderItsGivenName)
{
    FakeHttpServer server;
    server.setReply("/upload", Reply::text("ok"));
    QTemporaryDir dir;
    const QByteArray image = patterned(400000);
    const QString path = dir.filePath("tmp-export-7.bin");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(image);
    }
    UploadCURL upload;
    upload.setOptionURL(server.url("/upload"));
    upload.setCollectOutputData(true);
    upload.FormAddFilePath("file", "Spread 01.jpg", path);
    upload.FormFinish();
    EXPECT_EQ(upload.Perform(), CURLE_OK);
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpServer::Request r = server.requests()[0];
    ASSERT_EQ(r.parts.size(), 1);
    EXPECT_EQ(r.parts[0].name, "file");
    EXPECT_EQ(r.parts[0].fileName, "Spread 01.jpg");
    EXPECT_TRUE(r.parts[0].data == image);

    // A file that has gone fails the transfer instead of sending nothing.
    UploadCURL missing;
    missing.setOptionURL(server.url("/upload"));
    missing.FormAddFilePath("file", "x.jpg", dir.filePath("gone.jpg"));
    missing.FormFinish();
    EXPECT_NE(missing.Perform(), CURLE_OK);
}

TEST(TransferThreads, TransfersUnderWayStopAtTheProcessEndAndLaterOnesRun)
{
    FakeHttpServer server;
    server.setReply("/silent", Reply::neverAnswer());
    server.setReply("/ok", Reply::text("ok"));
    // A background request the service never answers: only its low-speed
    // floor (half a minute) would end it.
    UploadCURL held;
    held.setOptionURL(server.url("/silent"));
    held.PerformMT();
    ASSERT_TRUE(server.waitForRequests(1));
    Net::stopTransfersUnderWay();
    EXPECT_TRUE(HandOff::waitForDone(Net::transferThreads(), 10000)) << "the stop did not end the transfer";
    UploadCURL later;
    later.setOptionURL(server.url("/ok"));
    EXPECT_EQ(later.Perform(), CURLE_OK);
    EXPECT_EQ(later.result, "ok");
}

// A name server that never answers holds a transfer before its connection
// is made, where no connection can be cut: a stop still ends it, and the
// look-up is left behind, not waited for.
TEST(TransferThreads, ATransferStoppedWhileItsServersNameIsLookedUpEndsAtOnce)
{
    HeldResolver silentNameServer(QStringLiteral("held.invalid"));
    UploadCURL held;
    held.setOptionURL(QStringLiteral("http://held.invalid/version.txt"));
    held.PerformMT();
    ASSERT_TRUE(silentNameServer.waitForLookups(1)) << "the transfer never looked the name up";
    Net::stopTransfersUnderWay();
    // The look-up still waits, and does until the test ends.
    EXPECT_TRUE(HandOff::waitForDone(Net::transferThreads(), 20000)) << "the stop waited for the name server";
    EXPECT_EQ(silentNameServer.waiting(), 1);
}

// A transfer handed to a thread the system refused never begins, and the pool
// counts it busy for good: the process's end, which waits for the transfers
// it stopped, does not wait for it (a child process held to the address
// space it has).
TEST(TransferThreads, ATransferWhoseThreadWasRefusedIsNotWaitedFor)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ThreadStart::watchQtStarts();
    EXPECT_EXIT(
        {
            const ThreadStart::RefusalsForTests refusals;
            RefusingPort refusing;
            // Asked for off the GUI thread, the transfer goes to its pool from
            // the asking thread, made before the limit: what the system
            // refuses is the transfer's own thread.
            std::binary_semaphore ready(0);
            std::binary_semaphore go(0);
            std::binary_semaphore asked(0);
            std::thread asking([&] {
                auto* transfer = new UploadCURL; // left to the process's end with its run
                transfer->setOptionURL(refusing.url("/none"));
                ready.release();
                go.acquire();
                transfer->PerformMT();
                asked.release();
            });
            ready.acquire();
            // Room for what the transfer takes as it is handed over, not for
            // a worker's stack (2 MB).
            if (!ResidentMemoryWatch::holdAddressSpace(qint64(1900) << 10))
                std::_Exit(2);
            go.release();
            asked.acquire();
            const bool poolBusy = !HandOff::waitForDone(Net::transferThreads(), 0);
            const bool ended = Net::transfersEnded();
            std::fprintf(stderr, "told: %s\n", qPrintable(refusals.told().join(QLatin1Char('|'))));
            std::_Exit(poolBusy && ended && refusals.told().size() == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "told: Folvane cannot go on: the system refused it a new thread");
}
