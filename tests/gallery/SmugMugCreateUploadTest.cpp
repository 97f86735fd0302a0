// SmugMug creation (URL-name rules, where it goes, the refresh) and the
// upload (headers and the one file part, streaming, Cancel, each failure).
#include "SmugMugTestSupport.h"

#include "net/NetTestHelpers.h"
#include "support/MultipartDigest.h"
#include "support/ResidentMemory.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using Fault = FakeSmugMug::Fault;
using Endpoint = FakeSmugMug::Endpoint;

TEST(SmugMugNames, UrlNameRules)
{
    const struct {
        const char* name;
        const char* folder;
        const char* album;
    } cases[] = {
        {"Smith & Jones, 2023 (Wedding)", "Smith--Jones-2023-Wedding", "SmithJones2023Wedding"},
        {"it's a go", "Its-a-go", "It'sago"},
        {"!!!", "", ""},
        {"say \"hi\"", "Say-hi", "Say\"hi\""},
        {"#1 $5 %x ?*", "1-5-x-", "15x"},
        {"\xc3\xa9t\xc3\xa9 mIxed.case-ok", "\xc3\x89t\xc3\xa9-mIxed.case-ok", "\xc3\x89t\xc3\xa9mIxed.case-ok"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SmugMugClient::folderUrlName(QString::fromUtf8(c.name)), QString::fromUtf8(c.folder)) << c.name;
        EXPECT_EQ(SmugMugClient::albumNiceName(QString::fromUtf8(c.name)), QString::fromUtf8(c.album)) << c.name;
    }
}

TEST_F(SmugMugTest, AFolderAtTheTopThenAnAlbumInTheSelectedFolder)
{
    seed();
    signedIn();
    smug.loadTree();
    panel.selected = -1;
    panel.createFolder("Smith & Jones, 2023", "");
    ASSERT_EQ(fake->creations().size(), 1);
    EXPECT_EQ(fake->creations()[0].path, "/api/v2/folder/user/anna!folders");
    EXPECT_EQ(fake->creations()[0].body, "{\"Name\":\"Smith & Jones, 2023\",\"AutoRename\":true,\"UrlName\":\"Smith--Jones-2023\"}");
    // The tree is loaded again and shows it.
    EXPECT_EQ(panel.loads, 1);
    EXPECT_NE(rowNamed("Smith & Jones, 2023"), -1);

    panel.selected = rowNamed("Weddings");
    panel.createGallery("it's a go", "Vows \"and\" rings");
    ASSERT_EQ(fake->creations().size(), 2);
    EXPECT_EQ(fake->creations()[1].path, weddings + "!albums");
    EXPECT_EQ(fake->creations()[1].body,
              "{\"Name\":\"it's a go\",\"AutoRename\":true,\"NiceName\":\"It'sago\",\"Description\":\"Vows \\\"and\\\" rings\"}");
    // The folder is open with its children fetched afresh, the new album
    // among them.
    const int folder = rowNamed("Weddings");
    EXPECT_TRUE(panel.rows[folder].expanded);
    EXPECT_NE(rowNamed("it's a go"), -1);
    EXPECT_EQ(panel.rows[rowNamed("it's a go")].depth, 1);
    EXPECT_TRUE(panel.messages.isEmpty());

    // An album row selected: the item goes to the top of the user's tree.
    panel.selected = rowNamed("Proofs");
    panel.createGallery("Loose", "");
    EXPECT_EQ(fake->creations().last().path, "/api/v2/folder/user/anna!albums");
}

TEST_F(SmugMugTest, CreationRefusalsAndMissingParents)
{
    seed();
    signedIn();
    smug.loadTree();
    const QStringList before = panel.rowTexts();
    fake->setReplyText(Endpoint::CreateFolder, "{\"Code\":409,\"Message\":\"A folder with that name exists\"}", 409);
    panel.selected = -1;
    panel.createFolder("Weddings", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"A folder with that name exists"});
    EXPECT_EQ(panel.rowTexts(), before);
    EXPECT_EQ(panel.loads, 0);

    // No reply within the time: nothing shown, nothing changed.
    panel.messages.clear();
    fake->setFault(Endpoint::CreateAlbum, Fault::Stall);
    panel.createGallery("Late", "");
    EXPECT_TRUE(panel.messages.isEmpty());
    EXPECT_EQ(panel.rowTexts(), before);

    const int requests = gallery.http().requestCount();
    panel.current->username.clear();
    panel.selected = -1;
    panel.messages.clear();
    panel.createFolder("X", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"Selected item is not a Folder"});
    panel.rows[0].cellTag = QVariant(QJsonObject{{"Name", "no uri"}});
    panel.selected = 0;
    panel.messages.clear();
    panel.createFolder("X", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"Selected item is not a valid Folder"});
    EXPECT_EQ(gallery.http().requestCount(), requests);
}

class SmugMugUploadTest : public SmugMugTest {
protected:
    void SetUp() override
    {
        SmugMugTest::SetUp();
        seed();
        signedIn();
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    SmugMugClient::UploadOutcome uploadOnThread(const QString& path, const QString& uri, const GalleryTransferWatch& watch = {})
    {
        const GalleryObjectPtr copy = panel.current->detachedCopy();
        SmugMugClient::UploadOutcome outcome;
        std::thread worker([&] { outcome = smug.smugMugUploadPic(copy, path, uri, watch); });
        worker.join();
        return outcome;
    }
    QTemporaryDir dir;
};

TEST_F(SmugMugUploadTest, FourHeaderLinesAndOneFilePartSignedForPost)
{
    static const char kPhoto[] = "\xff\xd8\xff\xe0 spread\0\r\n--x";
    QByteArray bytes(kPhoto, sizeof kPhoto - 1);
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    const auto outcome = uploadOnThread(file("Spread 01.jpg", bytes), smith);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(fake->uploads().size(), 1);
    const FakeSmugMug::Upload up = fake->uploads()[0];
    EXPECT_EQ(up.partNames, QList<QByteArray>{"file"});
    EXPECT_EQ(up.fileName, "Spread 01.jpg");
    EXPECT_EQ(up.digest, MultipartDigest::describe(bytes));
    EXPECT_EQ(up.albumUri, smith);
    EXPECT_TRUE(up.headerLines.contains(("X-Smug-AlbumUri:" + smith).toUtf8()));
    // The fake recomputed the signature over "POST" and the upload host's
    // root (the file and the album header are not signed).
    EXPECT_EQ(fake->verifiedSignatures(), 1);
}

TEST_F(SmugMugUploadTest, ALargeFileStreamsFromDisk)
{
    const QString path = dir.filePath("big.jpg");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray block(1 << 20, 0);
        for (int i = 0; i < 64; ++i) {
            block.fill(char('a' + i % 26));
            block[0] = char(i);
            f.write(block);
            hash.addData(block);
        }
    }
    qint64 lastSent = 0;
    GalleryTransferWatch watch;
    watch.sent = [&](qint64 sent, qint64) { lastSent = sent; };
    ResidentMemoryWatch memory;
    const auto outcome = uploadOnThread(path, smith, watch);
    const qint64 growth = memory.stop();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(fake->uploads().size(), 1);
    EXPECT_EQ(fake->uploads()[0].digest, QByteArray::number(64 << 20) + ' ' + hash.result().toHex());
    EXPECT_GE(lastSent, qint64(64) << 20);
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(growth, 8 * 1024) << "kB of peak memory growth";
    }
}

TEST_F(SmugMugUploadTest, CancelStopsWithinASecondMidFileOrWaitingForTheReply)
{
    std::atomic<bool> stop{false};
    GalleryTransferWatch watch;
    watch.stop = &stop;
    watch.sent = [&](qint64 sent, qint64) {
        if (sent > (1 << 20))
            stop = true;
    };
    const QString big = file("big.jpg", QByteArray(16 << 20, 'j'));
    auto outcome = uploadOnThread(big, smith, watch);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "The upload was cancelled");
    EXPECT_TRUE(fake->uploads().isEmpty());

    stop = false;
    watch.sent = {};
    fake->setFault(Endpoint::Upload, Fault::Stall);
    const GalleryObjectPtr copy = panel.current->detachedCopy();
    const QString small = file("small.jpg", "jpeg");
    const int seen = gallery.http().requestCount();
    QElapsedTimer timer;
    std::thread worker([&] { outcome = smug.smugMugUploadPic(copy, small, smith, watch); });
    EXPECT_TRUE(gallery.http().waitForRequests(seen + 1, 5000));
    stop = true;
    timer.start();
    worker.join();
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(outcome.message, "The upload was cancelled");
}

TEST_F(SmugMugUploadTest, EachFailureIsReportedAndNothingShown)
{
    const QString path = file("Spread 02.jpg", "jpeg");
    using R = GalleryRefusal;
    const struct {
        Fault fault;
        const char* fixed;
        const char* message;
        GalleryRefusal refusal; // what it says of the spreads after it
    } cases[] = {
        // Sent whole, its answer lost: it may be there.
        {Fault::Drop, nullptr, "the whole spread was sent, but SmugMug's answer never came (the server closed the "
                               "connection without answering): it may have gone up.", R::ThisSpread},
        {Fault::Lost, nullptr, "the whole spread was sent, but SmugMug's answer never came (the server closed the "
                               "connection without answering): it may have gone up.", R::ThisSpread},
        {Fault::Garbage, nullptr, "the whole spread was sent, but SmugMug's answer never came (the server's reply was "
                                  "garbled)", R::ThisSpread},
        {Fault::CutMidBody, nullptr, "the whole spread was sent, but SmugMug's answer never came (the connection broke "
                                     "off before the whole reply came)", R::ThisSpread},
        {Fault::Empty, nullptr, "SmugMug answered the upload with an empty reply", R::EverySpread},
        {Fault::NotJson, nullptr, "The upload to SmugMug failed: SmugMug answered with HTTP status 502 (Bad Gateway): the "
                                  "service had an error, try again later.", R::EverySpread},
        {Fault::ServerError, nullptr, "The upload to SmugMug failed: SmugMug answered with HTTP status 500 (Internal "
                                      "Server Error): the service had an error, try again later.", R::EverySpread},
        {Fault::TooMany, nullptr, "The upload to SmugMug failed: SmugMug answered with HTTP status 429 (Too Many "
                                  "Requests): the service is busy, try again in a minute.", R::Busy},
        {Fault::Garbled, nullptr, "SmugMug did not confirm the upload. SmugMug's answer (HTTP status 200) was not in the "
                                  "form the service uses, so it could not be read.", R::EverySpread},
        {Fault::Unauthorised, nullptr, "SmugMug no longer accepts the sign-in stored for this account. SmugMug answered "
                                       "with HTTP status 401 (Unauthorized): your sign-in has expired: unlink and sign in "
                                       "again.", R::EverySpread},
        // The service's reason, not the bare "fail" of its "stat".
        {Fault::None, "{\"stat\":\"fail\",\"message\":\"Invalid album\"}", "SmugMug refused the upload: Invalid album",
         R::EverySpread},
        {Fault::None, "{\"stat\":\"fail\"}", "SmugMug refused the upload: fail", R::EverySpread},
        {Fault::None, "{\"stat\":\"OK\"}", "", R::ThisSpread},
    };
    for (const auto& c : cases) {
        fake->setFault(Endpoint::Upload, c.fault);
        fake->setReplyText(Endpoint::Upload, c.fixed ? QByteArray(c.fixed) : QByteArray());
        const auto outcome = uploadOnThread(path, smith);
        if (*c.message)
            EXPECT_TRUE(outcome.message.startsWith(c.message)) << c.message << " got: " << outcome.message.toStdString();
        else
            EXPECT_TRUE(outcome.message.isEmpty()) << outcome.message.toStdString();
        EXPECT_EQ(outcome.ok, QByteArray(c.message).isEmpty()) << c.message;
        // Sent whole, and no answer says what became of it: a lost or cut
        // one, the service's error, an empty body, a garbled text.
        const bool untold = QByteArray(c.message).contains("the whole spread was sent") || c.fault == Fault::Empty
                            || c.fault == Fault::NotJson || c.fault == Fault::ServerError || c.fault == Fault::Garbled;
        EXPECT_EQ(outcome.mayHaveArrived, untold) << c.message;
        if (!outcome.ok) {
            EXPECT_EQ(outcome.refusal, c.refusal) << c.message;
        }
    }
    fake->setFault(Endpoint::Upload, Fault::None);
    fake->setReplyText(Endpoint::Upload, QByteArray());
    // A real refusal by the fake: an album it does not know.
    EXPECT_EQ(uploadOnThread(path, "/api/v2/album/none").message, "SmugMug refused the upload: Invalid album");
    // The sign-in the service no longer knows: told as such, once.
    fake->rejectTokens();
    EXPECT_EQ(uploadOnThread(path, smith).message,
              "SmugMug no longer accepts the sign-in stored for this account. SmugMug answered with HTTP status 401 "
              "(Unauthorized): your sign-in has expired: unlink and sign in again.");
    signedIn();
    // Nothing is sent without a token or without a file.
    const int before = gallery.http().requestCount();
    panel.current->thisOauth->accessToken = "loggedoff";
    EXPECT_EQ(uploadOnThread(path, smith).message, "Not signed in to SmugMug");
    signedIn();
    EXPECT_TRUE(uploadOnThread(QString(), smith).message.isEmpty());
    EXPECT_EQ(uploadOnThread(dir.filePath("gone.jpg"), smith).message, "The spread file could not be read: gone.jpg");
    EXPECT_EQ(gallery.http().requestCount(), before);
    EXPECT_TRUE(panel.messages.isEmpty());
}
