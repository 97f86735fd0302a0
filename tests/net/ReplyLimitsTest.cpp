// Honest replies and bounded transfers: a reply that did not arrive whole
// never passes for a complete one, a reply body cannot grow without end, and
// every transfer ends within the overall time limit, also those that set no
// time-out of their own. The limits are settings; these tests shorten them.
#include "net/DownloadCURL.h"
#include "net/HTTPSocketVQ.h"
#include "net/HttpCURLSMBS.h"
#include "net/TransferLimits.h"
#include "net/UploadCURL.h"

#include "NetTestHelpers.h"
#include "support/FakeHttpServer.h"

#include <QDir>
#include <gtest/gtest.h>

#include <curl/curl.h>

#include <optional>

using Reply = FakeHttpServer::Reply;

namespace {

// A form-post client with a recorder on both of its events.
struct Recorder {
    HttpCURLSMBS client;
    QList<HttpReply> records;
    QStringList texts;
    Recorder()
    {
        QObject::connect(&client, &HttpCURLSMBS::Replied, [this](const HttpReply& r) { records.append(r); });
        QObject::connect(&client, &HttpCURLSMBS::Done, [this](const QString& t) { texts.append(t); });
    }
};

constexpr int kSmallReplyLimit = 256 * 1024;

} // namespace

TEST(WholeReplies, FormPostReportsCompletionStatusAndBodyTogether)
{
    FakeHttpServer server;
    FakeHttpServer expired(FakeHttpServer::Scheme::HttpsExpired);
    ScopedSetting caFile("caFile", FakeHttpServer::caFile().toLocal8Bit());
    ScopedSetting replyLimit("replySizeLimit", QByteArray::number(kSmallReplyLimit));
    ScopedSetting timeLimit("transferTimeLimit", "1");
    const QByteArray fullBody = "SpreadNumber=57SpreadNumber=57"; // its first half looks like a whole reply
    server.setReply("/ok", Reply::text("SpreadNumber=57"));
    server.setReply("/cut", Reply::cutMidBody(fullBody));
    server.setReply("/endless", Reply::endless());
    server.setReply("/announced", Reply::endless(qint64(10) * 1024 * 1024 * 1024));
    server.setReply("/drip", Reply::drip(QByteArray(2000, 'd'), 50));
    server.setReply("/moved", Reply::redirect(server.url("/elsewhere").toUtf8()));
    server.setReply("/elsewhere", Reply::text("1"));
    server.setReply("/error", Reply::withStatus(500, "1"));
    expired.setReply("/ok", Reply::text("1"));

    struct Case {
        const char* name;
        QString url;
        int result;
        int status;
        bool complete;
        bool ok;
        QString done; // what Done carries
    };
    const Case cases[] = {
        {"whole reply", server.url("/ok"), CURLE_OK, 200, true, true, "SpreadNumber=57"},
        {"cut short", server.url("/cut"), CURLE_PARTIAL_FILE, 200, false, false, ""},
        {"endless body", server.url("/endless"), CURLE_FILESIZE_EXCEEDED, 200, false, false, ""},
        {"announced too large", server.url("/announced"), CURLE_FILESIZE_EXCEEDED, 200, false, false, ""},
        {"slow drip", server.url("/drip"), CURLE_OPERATION_TIMEDOUT, 200, false, false, ""},
        {"redirect, not followed", server.url("/moved"), CURLE_OK, 302, true, false, "moved"},
        {"error status", server.url("/error"), CURLE_OK, 500, true, false, "1"},
        {"expired certificate", expired.url("/ok"), CURLE_PEER_FAILED_VERIFICATION, 0, false, false, ""},
    };
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (const Case& k : cases) {
        recorders.push_back(std::make_unique<Recorder>());
        recorders.back()->client.SetFormData(FormFields{{"albumid", 1}});
        recorders.back()->client.postAsync(k.url, 30); // the overall limit is shorter
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& r : recorders) {
            if (r->texts.isEmpty())
                return false;
        }
        return true;
    }));
    drainEvents();
    for (size_t i = 0; i < recorders.size(); ++i) {
        const Case& k = cases[i];
        SCOPED_TRACE(k.name);
        ASSERT_EQ(recorders[i]->records.size(), 1);
        ASSERT_EQ(recorders[i]->texts.size(), 1);
        const HttpReply& r = recorders[i]->records[0];
        EXPECT_EQ(r.result, k.result) << r.errorText.toStdString();
        EXPECT_EQ(r.status, k.status);
        EXPECT_EQ(r.complete(), k.complete);
        EXPECT_EQ(r.ok(), k.ok);
        EXPECT_EQ(recorders[i]->texts[0], k.done);
        EXPECT_EQ(QString::fromUtf8(r.body), k.done);
        EXPECT_EQ(r.errorText.isEmpty(), k.result == CURLE_OK);
        EXPECT_LE(recorders[i]->client.OutputData().size(), kSmallReplyLimit) << "nothing beyond the limit is kept";
    }
    for (const auto& request : server.requests())
        EXPECT_NE(request.path, "/elsewhere") << "a redirect is never followed";
    EXPECT_EQ(expired.requestCount(), 0) << "nothing is sent to a server with an expired certificate";
}

TEST(WholeReplies, BlockingPostReturnsNothingOfACutReply)
{
    FakeHttpServer server;
    server.setReply("/cut", Reply::cutMidBody("1111"));
    HttpCURLSMBS client;
    client.SetFormData(FormFields{{"a", "b"}});
    EXPECT_EQ(client.postSync(server.url("/cut"), 10), "");
    EXPECT_EQ(client.returnString, "");
    EXPECT_FALSE(client.reply().complete());
    EXPECT_EQ(client.reply().result, CURLE_PARTIAL_FILE);
}

// Transfers that set no time-out of their own: the gallery uploads, the
// installer download, the background page request.
TEST(BoundedTransfers, EndlessOrDrippingRepliesEndAtTheLimits)
{
    FakeHttpServer server;
    server.setReply("/drip", Reply::drip(QByteArray(2000, 'd'), 50));
    server.setReply("/endless", Reply::endless());
    ScopedSetting timeLimit("transferTimeLimit", "1");
    ScopedSetting replyLimit("replySizeLimit", QByteArray::number(kSmallReplyLimit));
    ScopedSetting downloadLimit("downloadSizeLimit", QByteArray::number(2 * kSmallReplyLimit));
    QTemporaryDir dir;
    const QString target = dir.filePath("Folvane.zip");

    struct Case {
        const char* name;
        std::function<int(const QString& url)> run; // the transfer's result
        const char* path;
        int result;
    };
    const auto upload = [](const QString& url) {
        UploadCURL transfer;
        transfer.setOptionURL(url);
        transfer.FormAddFile("file", "spread 01.jpg", QByteArray(1000, 'j'), "image/jpeg");
        transfer.FormFinish();
        const int result = transfer.Perform();
        EXPECT_LE(transfer.result.size(), kSmallReplyLimit);
        EXPECT_FALSE(transfer.reply().complete());
        return result;
    };
    const auto download = [&](const QString& url) {
        QFile old(target);
        EXPECT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("previous installer");
        old.close();
        DownloadCURL transfer;
        transfer.setOptionURL(url);
        transfer.setDestination(target);
        const int result = transfer.Perform();
        EXPECT_EQ(readWholeFile(target), "previous installer");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file is left";
        return result;
    };
    const auto backgroundPage = [](const QString& url) {
        HTTPSocketVQ socket;
        std::optional<int> error;
        bool page = false;
        QObject::connect(&socket, &HTTPSocketVQ::Error, [&](int code) { error = code; });
        QObject::connect(&socket, &HTTPSocketVQ::PageReceived, [&] { page = true; });
        socket.Get(url); // no time-out of its own
        EXPECT_TRUE(waitUntil([&] { return error.has_value() || page; }));
        EXPECT_FALSE(page);
        return error.value_or(0);
    };
    const Case cases[] = {
        {"upload, drip", upload, "/drip", CURLE_OPERATION_TIMEDOUT},
        {"upload, endless", upload, "/endless", CURLE_FILESIZE_EXCEEDED},
        {"download, drip", download, "/drip", CURLE_OPERATION_TIMEDOUT},
        {"download, endless", download, "/endless", CURLE_FILESIZE_EXCEEDED},
        {"background page, drip", backgroundPage, "/drip", 102},
        {"background page, endless", backgroundPage, "/endless", 102},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(k.run(server.url(QString::fromLatin1(k.path))), k.result);
    }
}

TEST(BoundedTransfers, DownloadMayBeLargerThanAReplyKeptInMemory)
{
    FakeHttpServer server;
    const QByteArray archive(3 * 64 * 1024, 'z');
    server.setReply("/Folvane.zip", Reply::text(archive));
    ScopedSetting replyLimit("replySizeLimit", "65536");
    QTemporaryDir dir;
    DownloadCURL download;
    download.setOptionURL(server.url("/Folvane.zip"));
    download.setDestination(dir.filePath("Folvane.zip"));
    EXPECT_EQ(download.Perform(), CURLE_OK);
    EXPECT_EQ(readWholeFile(dir.filePath("Folvane.zip")).size(), archive.size());

    UploadCURL inMemory;
    inMemory.setOptionURL(server.url("/Folvane.zip"));
    EXPECT_EQ(inMemory.Perform(), CURLE_FILESIZE_EXCEEDED);
    EXPECT_TRUE(inMemory.errorText().contains("65536")) << inMemory.errorText().toStdString();
}

TEST(TransferLimitsSettings, MissingOrUnusableValuesMeanTheDefaults)
{
    using Limits = Net::TransferLimits;
    struct Case {
        const char* value; // given to both settings; nullptr: not set
        long seconds;
        qint64 bytes;
    };
    const Case cases[] = {
        {nullptr, Limits::kDefaultTimeLimitSeconds, Limits::kDefaultReplyBytes},
        {"0", Limits::kDefaultTimeLimitSeconds, Limits::kDefaultReplyBytes},
        {"-5", Limits::kDefaultTimeLimitSeconds, Limits::kDefaultReplyBytes},
        {"soon", Limits::kDefaultTimeLimitSeconds, Limits::kDefaultReplyBytes},
        {" 7 ", 7, 7},
        {"99999999999999", 365L * 24 * 3600, 99999999999999},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value ? k.value : "not set");
        std::optional<ScopedSetting> time;
        std::optional<ScopedSetting> size;
        if (k.value) {
            time.emplace("transferTimeLimit", k.value);
            size.emplace("replySizeLimit", k.value);
        }
        const Limits limits = Limits::fromSettings();
        EXPECT_EQ(limits.timeLimitSeconds, k.seconds);
        EXPECT_EQ(limits.replyBytes, k.bytes);
        EXPECT_EQ(limits.downloadBytes, Limits::kDefaultDownloadBytes);
    }
    Limits limits;
    limits.timeLimitSeconds = 60;
    EXPECT_EQ(limits.timeLimitFor(0), 60) << "no time-out of its own: the overall limit";
    EXPECT_EQ(limits.timeLimitFor(45), 45) << "a shorter own limit wins";
    EXPECT_EQ(limits.timeLimitFor(300), 60) << "a longer one is capped";
}

// A server that drips a few bytes a second beats a floor of one byte a
// second for ever; the program's floor (shortened here) ends it, uploads and
// downloads alike, well before the overall limit.
TEST(BoundedTransfers, ADripBelowTheLowSpeedFloorEnds)
{
    FakeHttpServer server;
    server.setReply("/drip", Reply::drip(QByteArray(2000, 'd'), 100));
    ScopedSetting floorTime("lowSpeedTime", "2");
    ScopedSetting timeLimit("transferTimeLimit", "20");
    QTemporaryDir dir;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CurlTransfer>()> make;
    };
    const Case cases[] = {
        {"upload",
         [] {
             auto upload = std::make_unique<UploadCURL>();
             upload->FormAddFile("file", "spread 01.jpg", QByteArray(1000, 'j'), "image/jpeg");
             upload->FormFinish();
             return std::unique_ptr<CurlTransfer>(std::move(upload));
         }},
        {"download",
         [&] {
             auto download = std::make_unique<DownloadCURL>();
             download->setDestination(dir.filePath("Folvane.zip"));
             return std::unique_ptr<CurlTransfer>(std::move(download));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::unique_ptr<CurlTransfer> transfer = k.make();
        transfer->setOptionURL(server.url("/drip"));
        transfer->setLowSpeedLimit(1, 60); // the caller's own, milder floor
        EXPECT_EQ(transfer->Perform(), CURLE_OPERATION_TIMEDOUT);
        EXPECT_TRUE(transfer->errorText().contains("too slow")) << transfer->errorText().toStdString();
    }
}

TEST(TransferLimitsSettings, LowSpeedFloorTakesTheStricterOfTheSettingAndTheCaller)
{
    using Limits = Net::TransferLimits;
    const Limits defaults = Limits::fromSettings();
    EXPECT_EQ(defaults.lowSpeedBytesPerSecond, 1024);
    EXPECT_EQ(defaults.lowSpeedSeconds, 30);
    EXPECT_EQ(defaults.lowSpeedBytesFor(1), 1024) << "a floor of a byte a second is raised";
    EXPECT_EQ(defaults.lowSpeedBytesFor(4096), 4096) << "a higher own floor wins";
    EXPECT_EQ(defaults.lowSpeedSecondsFor(60), 30);
    EXPECT_EQ(defaults.lowSpeedSecondsFor(5), 5) << "a shorter own time wins";
    ScopedSetting rate("lowSpeedLimit", "none");
    ScopedSetting time("lowSpeedTime", " 12 ");
    const Limits set = Limits::fromSettings();
    EXPECT_EQ(set.lowSpeedBytesPerSecond, 1024) << "an unusable value means the default";
    EXPECT_EQ(set.lowSpeedSeconds, 12);
}
