#include "GalleryTestSupport.h"

#include "net/NetTestHelpers.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

class PhotoShelterUploadTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        galleryId = gallery.addGallery("", "Proofs");
        signIn();
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The upload on a thread of its own, as the panel's run does, on a copy
    // of the account.
    PhotoShelterClient::UploadOutcome uploadOnThread(const QString& path, const QString& id)
    {
        const GalleryObjectPtr copy = panel.current->detachedCopy();
        PhotoShelterClient::UploadOutcome outcome;
        std::thread worker([&] { outcome = client.photoShelterUploadPic(copy, path, id); });
        worker.join();
        drainEvents();
        return outcome;
    }
    QTemporaryDir dir;
    QString galleryId;
};

TEST_F(PhotoShelterUploadTest, TheRequestByteForByte)
{
    static const char kPhoto[] = "\xff\xd8\xff\xe0 spread\0with\r\nevery byte";
    QByteArray bytes(kPhoto, sizeof kPhoto - 1);
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    const auto outcome = uploadOnThread(file("Smith Wedding 01.jpg", bytes), galleryId);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(gallery.uploads().size(), 1);
    const FakeGalleryServer::Upload up = gallery.uploads()[0];
    EXPECT_EQ(up.partNames, (QList<QByteArray>{"file", "gallery_id"}));
    EXPECT_EQ(up.data, bytes);
    EXPECT_EQ(up.fileName, "Smith Wedding 01.jpg");
    EXPECT_EQ(up.galleryId, galleryId);
    EXPECT_TRUE(up.headerLines.contains(QByteArray("X-PS-Api-Key: ") + FakeGalleryServer::kApiKey));
    EXPECT_TRUE(up.headerLines.contains("X-PS-Auth-Token:" + panel.current->thisOauth->accessToken.toUtf8()));
    const FakeHttpServer::Request request = gallery.http().requests().last();
    EXPECT_EQ(request.path, "/psapi/v3/mem/image/upload");
}

TEST_F(PhotoShelterUploadTest, EmptyFileAndIdAsPassed)
{
    const QString spaced = " " + galleryId + " ";
    auto outcome = uploadOnThread(file("empty.jpg", QByteArray()), spaced);
    EXPECT_FALSE(outcome.ok); // the fake knows no gallery " G.. "
    EXPECT_EQ(gallery.http().requests().last().parts.value(1).data, spaced.toUtf8());
    outcome = uploadOnThread(file("empty.jpg", QByteArray()), galleryId);
    EXPECT_TRUE(outcome.ok);
    ASSERT_EQ(gallery.uploads().size(), 1);
    EXPECT_TRUE(gallery.uploads()[0].data.isEmpty());
}

TEST_F(PhotoShelterUploadTest, NothingIsSentWithoutTokenOrFile)
{
    const int before = gallery.http().requestCount();
    for (const char* token : {"", "loggedoff"}) {
        panel.current->thisOauth->accessToken = token;
        const auto outcome = uploadOnThread(file("a.jpg", "x"), galleryId);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "Not signed in to PhotoShelter");
    }
    signIn();
    const int afterSignIn = gallery.http().requestCount();
    EXPECT_EQ(afterSignIn, before + 1);
    const auto outcome = uploadOnThread(QString(), galleryId);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(gallery.http().requestCount(), afterSignIn);
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(PhotoShelterUploadTest, ALapsedTokenIsRenewedOnTheThreadAndReachesThePanelsAccount)
{
    const QString first = panel.current->thisOauth->accessToken;
    gallery.expireTokens();
    now = kNow + 43201;
    const auto outcome = uploadOnThread(file("b.jpg", "bytes"), galleryId);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_NE(gallery.lastToken(), first);
    EXPECT_TRUE(gallery.uploads()[0].headerLines.contains("X-PS-Auth-Token:" + gallery.lastToken().toUtf8()));
    EXPECT_EQ(panel.current->thisOauth->accessToken, gallery.lastToken());
    EXPECT_EQ(panel.current->thisOauth->expiry, kNow + 43201 + 43200);
    EXPECT_EQ(prefs->getGallery("PhotoShelter")->thisOauth->accessToken, gallery.lastToken());
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(PhotoShelterUploadTest, ARefusedRenewalBecomesAReportLineAndForgetsTheAccountOnTheGuiThread)
{
    prefs->setValueGallery(panel.current);
    now = kNow + 43201;
    panel.current->password = "changed";
    const auto outcome = uploadOnThread(file("c.jpg", "bytes"), galleryId);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "PhotoShelterError\n\nYour password is incorrect.");
    EXPECT_TRUE(panel.messages.isEmpty());
    EXPECT_FALSE(prefs->getGallery("PhotoShelter"));
    EXPECT_EQ(panel.states, QStringList{"choices/PhotoShelter"});
    EXPECT_EQ(gallery.requestCount(Endpoint::Upload), 0);
}

TEST_F(PhotoShelterUploadTest, RefusedAndStalledUploadsAreReported)
{
    using R = GalleryRefusal;
    const struct {
        Fault fault;
        const char* message;
        GalleryRefusal refusal; // what it says of the spreads after it
        bool mayHave;           // the whole spread went out and the answer says nothing of it
    } cases[] = {
        {Fault::Refused, "PhotoShelter refused the upload: Not allowed here", R::EverySpread, false},
        {Fault::SessionRequired, "PhotoShelter no longer accepts the sign-in stored for this account. Your sign-in has "
                                 "expired: unlink and sign in again.", R::EverySpread, false},
        {Fault::NotJson, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP status 502 (Bad Gateway): "
                         "the service had an error, try again later.", R::EverySpread, true},
        {Fault::ServerError, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP status 500 (Internal "
                             "Server Error): the service had an error, try again later.", R::EverySpread, true},
        {Fault::TooMany, "The upload to PhotoShelter failed: PhotoShelter answered with HTTP status 429 (Too Many "
                         "Requests): the service is busy, try again in a minute.", R::Busy, false},
        {Fault::Garbled, "PhotoShelter did not confirm the upload. PhotoShelter's answer (HTTP status 200) was not in the "
                         "form the service uses, so it could not be read.", R::EverySpread, true},
    };
    for (const auto& c : cases) {
        gallery.setFault(Endpoint::Upload, c.fault);
        const auto outcome = uploadOnThread(file("d.jpg", "bytes"), galleryId);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.refusal, c.refusal) << c.message;
        EXPECT_EQ(outcome.mayHaveArrived, c.mayHave) << c.message;
    }
    // The sign-in the service has forgotten, however the token's own time
    // stands.
    gallery.setFault(Endpoint::Upload, Fault::None);
    gallery.expireTokens();
    auto outcome = uploadOnThread(file("d.jpg", "bytes"), galleryId);
    EXPECT_EQ(outcome.refusal, R::EverySpread);
    EXPECT_TRUE(outcome.message.startsWith("PhotoShelter no longer accepts the sign-in")) << outcome.message.toStdString();

    // A transfer that stalls after the whole spread is this spread's alone,
    // and may have gone up.
    client.photoShelterGetToken(false);
    gallery.setFault(Endpoint::Upload, Fault::Stall);
    QElapsedTimer clock;
    clock.start();
    outcome = uploadOnThread(file("d.jpg", "bytes"), galleryId);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "the whole spread was sent, but PhotoShelter's answer never came (the server did not "
                               "answer in time): it may have gone up. Please look at the gallery before sending it again.");
    EXPECT_TRUE(outcome.mayHaveArrived);
    EXPECT_EQ(outcome.refusal, R::ThisSpread);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(gallery.uploads().isEmpty());
}
