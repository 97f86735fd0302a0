// The Zenfolio tree (level by level from the stored hierarchy, without
// requests), creation with the path opened again, and the upload.
#include "ZenfolioTestSupport.h"

#include "net/NetTestHelpers.h"
#include "support/MultipartDigest.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

using Fault = FakeZenfolio::Fault;
using Endpoint = FakeZenfolio::Endpoint;

TEST_F(ZenfolioTest, TheTreeOpensLevelByLevelWithoutRequests)
{
    seed();
    zen.loadTree();
    ASSERT_EQ(panel.rowTexts(), QStringList{"annaphoto"});
    EXPECT_TRUE(panel.rows[0].folder);
    const int requests = gallery.http().requestCount();
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"annaphoto", "  P", "  G", "  E"}));
    EXPECT_EQ(panel.rows[1].cellTag.toString(), gallery.http().url(QString("/zenfolio/upload/%1").arg(p)));
    EXPECT_TRUE(panel.rows[2].folder);
    EXPECT_EQ(panel.rows[2].rowTag.typeId(), QMetaType::QJsonArray);
    EXPECT_FALSE(panel.rows[3].folder); // an empty group: no children to show
    EXPECT_EQ(panel.rows[3].cellTag.toJsonObject().value("Id"), QJsonValue(QString::number(e)));
    panel.setExpanded(2, true);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"annaphoto", "  P", "  G", "    G2", "    S", "  E"}));
    panel.setExpanded(2, false);
    panel.setExpanded(2, true);
    EXPECT_EQ(panel.rows.size(), 6);
    EXPECT_EQ(gallery.http().requestCount(), requests);
    EXPECT_EQ(zen.getParentRow(4), 2);
    EXPECT_EQ(zen.getParentRow(0), -1);
}

TEST_F(ZenfolioTest, AFailedLoadSaysWhyAndLeavesAStatusRowNotAnEmptyTree)
{
    seed();
    const struct {
        Endpoint endpoint;
        Fault fault;
        const char* message;
    } cases[] = {
        {Endpoint::LoadGroupHierarchy, Fault::ServerError,
         "Zenfolio did not list your galleries. Zenfolio answered with HTTP status 500 (Internal Server Error): the "
         "service had an error, try again later."},
        {Endpoint::LoadGroupHierarchy, Fault::TooMany,
         "Zenfolio did not list your galleries. Zenfolio answered with HTTP status 429 (Too Many Requests): the service "
         "is busy, try again in a minute."},
        {Endpoint::LoadGroupHierarchy, Fault::Garbled,
         "A JSONException has occurred. Zenfolio's answer (HTTP status 200) was not in the form the service uses, so it "
         "could not be read."},
        {Endpoint::Authenticate, Fault::ServerError,
         "Zenfolio did not sign you in. Zenfolio answered with HTTP status 500 (Internal Server Error): the service had "
         "an error, try again later."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fake->setFault(Endpoint::Authenticate, Fault::None);
        fake->setFault(Endpoint::LoadGroupHierarchy, Fault::None);
        fake->setFault(c.endpoint, c.fault);
        panel.current->thisOauth->accessToken.clear();
        panel.messages.clear();
        zen.loadTree();
        EXPECT_EQ(panel.messageTexts(), QStringList{c.message});
        ASSERT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
        EXPECT_TRUE(panel.rows[0].status) << "an error is no gallery row";
    }
}

TEST_F(ZenfolioTest, RowsForEachKindOfItem)
{
    const QJsonObject set{{"$type", "PhotoSet"}, {"Title", "Set"}, {"UploadUrl", "https://up/1"}};
    const QJsonObject gallerySet{{"$type", "Gallery"}, {"Title", "Gal"}, {"UploadUrl", "https://up/2"}};
    const QJsonObject noUrl{{"$type", "PhotoSet"}, {"Title", "NoUrl"}};
    const QJsonObject untitled{{"$type", "Group"}, {"Title", ""}, {"Elements", QJsonArray{set}}};
    const QJsonObject bare{{"$type", "Group"}, {"Title", "Bare"}};
    const QJsonObject noType{{"Title", "NoType"}};
    zen.zenShowJSONObject(QVariant(QJsonArray{set, 5, "t", QJsonArray{gallerySet, noUrl}, untitled, bare, noType}));
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Set", "Gal", "Bare"}));
    EXPECT_FALSE(panel.rows[2].folder);
    EXPECT_EQ(panel.rows[2].cellTag.toJsonObject(), bare);
    zen.zenShowJSONObject(QVariant());
    EXPECT_EQ(panel.rows.size(), 3);
    zen.zenGroupHierarchy = QVariant();
    zen.zenLoadGrouplist();
    EXPECT_TRUE(panel.rows.isEmpty());
    zen.zenGroupHierarchy = QVariant(QJsonObject{{"$type", "Group"}, {"Title", "Whole"}, {"Elements", QJsonArray{}}});
    zen.zenLoadGrouplist();
    EXPECT_EQ(panel.rowTexts(), QStringList{"Whole"});
}

TEST_F(ZenfolioTest, CreationDeepDownOpensThePathAgain)
{
    seed();
    zen.loadTree();
    panel.setExpanded(0, true);
    panel.setExpanded(rowNamed("G"), true);
    panel.setExpanded(rowNamed("G2"), true);
    panel.selected = rowNamed("G2");
    // A name with the old separator and commas goes as it is.
    panel.createGallery("Vows;;;Rings, 2024", "by Anna, with love");
    const FakeZenfolio::Call call = fake->calls()[fake->calls().size() - 2];
    EXPECT_EQ(call.body, QString("{\"method\":\"CreatePhotoSet\",\"params\":[%1,\"Gallery\",{\"Title\":\"Vows;;;Rings, 2024\","
                                 "\"Caption\":\"by Anna, with love\"}],\"id\":1}")
                             .arg(g2)
                             .toUtf8());
    EXPECT_EQ(fake->calls().last().method, "LoadGroupHierarchy");
    EXPECT_EQ(panel.rowTexts(),
              (QStringList{"annaphoto", "  P", "  G", "    G2", "      Deep", "      Vows;;;Rings, 2024", "    S", "  E"}));
    EXPECT_TRUE(panel.rows[rowNamed("G2")].expanded);
    EXPECT_TRUE(panel.messages.isEmpty());

    // An empty group becomes a folder with its new child, expanded.
    panel.selected = rowNamed("E");
    panel.createFolder("Inner", "");
    EXPECT_EQ(fake->calls()[fake->calls().size() - 2].body,
              QString("{\"method\":\"CreateGroup\",\"params\":[%1,{\"Title\":\"Inner\",\"Caption\":\"\"}],\"id\":1}").arg(e).toUtf8());
    const int folder = rowNamed("E");
    EXPECT_TRUE(panel.rows[folder].folder);
    EXPECT_TRUE(panel.rows[folder].expanded);
    EXPECT_EQ(panel.rows.value(folder + 1).text, "Inner");
    // Groups opened elsewhere before come back closed.
    EXPECT_EQ(rowNamed("G2"), -1);
}

TEST_F(ZenfolioTest, CreationRefusedOrWithoutAGroupChangesNothing)
{
    seed();
    zen.loadTree();
    panel.setExpanded(0, true);
    const int calls = fake->calls().size();
    panel.selected = rowNamed("P");
    panel.createFolder("X", "");
    EXPECT_EQ(panel.messageTexts(), (QStringList{"Selected item is not a Group", "not a valid parent group"}));
    panel.rows[rowNamed("G")].cellTag = QVariant(QJsonObject{{"Id", "12x"}});
    panel.selected = rowNamed("G");
    panel.messages.clear();
    panel.createFolder("X", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"not a valid parent group"});
    EXPECT_EQ(fake->calls().size(), calls);

    zen.loadTree();
    panel.setExpanded(0, true);
    panel.selected = rowNamed("E");
    const QStringList before = panel.rowTexts();
    fake->setReplyText(Endpoint::CreateGroup, "{\"error\":{\"code\":\"E_DUPLICATE\",\"message\":\"Exists\"},\"id\":1}");
    panel.messages.clear();
    panel.createFolder("X", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"ZenfolioError\n\nExists"});
    EXPECT_EQ(panel.rowTexts(), before);
    EXPECT_EQ(fake->requestCount(Endpoint::CreateGroup), 1);
}

class ZenfolioUploadTest : public ZenfolioTest {
protected:
    void SetUp() override
    {
        ZenfolioTest::SetUp();
        seed();
        signIn();
        target = gallery.http().url(QString("/zenfolio/upload/%1").arg(p));
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    ZenfolioClient::UploadOutcome uploadOnThread(const QString& path, const QString& url, const GalleryTransferWatch& watch = {})
    {
        const GalleryObjectPtr copy = panel.current->detachedCopy();
        ZenfolioClient::UploadOutcome outcome;
        std::thread worker([&] { outcome = zen.zenUploadPic(copy, path, url, watch); });
        worker.join();
        drainEvents();
        return outcome;
    }
    QTemporaryDir dir;
    QString target;
};

TEST_F(ZenfolioUploadTest, ThreeHeaderLinesAndOneFilePart)
{
    const QByteArray bytes("\xff\xd8 spread\0 01", 13);
    const auto outcome = uploadOnThread(file("Spread 01.jpg", bytes), target);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(fake->uploads().size(), 1);
    const FakeZenfolio::Upload up = fake->uploads()[0];
    EXPECT_EQ(up.photoSet, p);
    EXPECT_EQ(up.partNames, QList<QByteArray>{"file"});
    EXPECT_EQ(up.fileName, "Spread 01.jpg");
    EXPECT_EQ(up.digest, MultipartDigest::describe(bytes));
    EXPECT_TRUE(up.headerLines.contains("X-Zenfolio-Token:" + fake->lastToken().toUtf8()));
    EXPECT_FALSE(zen.zenJSONDataRaw.isEmpty()); // the reply, kept on the GUI thread
}

TEST_F(ZenfolioUploadTest, ALapsedTokenIsRenewedOnTheUploadThread)
{
    const QString old = panel.current->thisOauth->accessToken;
    now = kNow + 90000;
    const auto outcome = uploadOnThread(file("a.jpg", "jpeg"), target);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    EXPECT_NE(fake->lastToken(), old);
    EXPECT_TRUE(fake->uploads()[0].headerLines.contains("X-Zenfolio-Token:" + fake->lastToken().toUtf8()));
    // The renewal reached the panel's account and the store.
    EXPECT_EQ(panel.current->thisOauth->accessToken, fake->lastToken());
    EXPECT_EQ(prefs->getGallery("Zenfolio")->thisOauth->accessToken, fake->lastToken());
    EXPECT_TRUE(panel.messages.isEmpty());

    // Refused credentials: the report says so; the account is forgotten on
    // the GUI thread.
    now += 90000;
    panel.current->password = "wrong";
    const auto refused = uploadOnThread(file("a.jpg", "jpeg"), target);
    EXPECT_EQ(refused.message, "ZenfolioError\n\nThe login name or password is incorrect.");
    EXPECT_EQ(panel.states, QStringList{"choices/Zenfolio"});
    EXPECT_TRUE(panel.messages.isEmpty());
}

// A lapsed token and no kept password: the upload thread sends no sign-in
// with an empty one; the report says why, and the account asks again.
TEST_F(ZenfolioUploadTest, ALapsedTokenWithoutAKeptPasswordSendsNoSignIn)
{
    const int signIns = fake->requestCount(Endpoint::Authenticate);
    now = kNow + 90000;
    panel.current->password.clear();
    const auto outcome = uploadOnThread(file("a.jpg", "jpeg"), target);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.message, "Folvane holds no password for the Zenfolio account annaphoto (it was not kept in your "
                               "settings), so it did not sign in. Please sign in again.");
    EXPECT_EQ(fake->requestCount(Endpoint::Authenticate), signIns);
    EXPECT_TRUE(fake->uploads().isEmpty());
    EXPECT_EQ(panel.states, QStringList{"choices/Zenfolio"});
}

TEST_F(ZenfolioUploadTest, OnlyHttpsToAConfiguredUploadHostGetsTheToken)
{
    const QString path = file("a.jpg", "jpeg");
    const int before = gallery.http().requestCount();
    const QString port = QString::number(gallery.http().port());
    for (const QString& url : {QString("http://127.0.0.1:%1/zenfolio/upload/1").arg(port),
                               QString("https://localhost:%1/zenfolio/upload/1").arg(port),
                               QString("https://127.0.0.1:1/zenfolio/upload/1"),
                               QString("https://user@127.0.0.1:%1/zenfolio/upload/1").arg(port), QString("ftp://x/y"),
                               QString()}) {
        const auto outcome = uploadOnThread(path, url);
        EXPECT_EQ(outcome.message, "The gallery's upload address is not one of Zenfolio's: nothing was sent")
            << url.toStdString();
    }
    EXPECT_EQ(gallery.http().requestCount(), before);
}

TEST_F(ZenfolioUploadTest, EachFailureIsReportedAndCancelStops)
{
    const QString path = file("a.jpg", "jpeg");
    using R = GalleryRefusal;
    const char* unreadable = "Zenfolio did not confirm the upload. Zenfolio's answer (HTTP status 200) was not in the "
                             "form the service uses, so it could not be read.";
    const struct {
        Fault fault;
        const char* fixed; // a reply of the service's own in place of the fake's
        const char* message;
        GalleryRefusal refusal; // what it says of the spreads after it
    } cases[] = {
        // Sent whole, its answer lost: it may be there.
        {Fault::Drop, nullptr, "the whole spread was sent, but Zenfolio's answer never came (the server closed the "
                               "connection without answering): it may have gone up.", R::ThisSpread},
        {Fault::CutMidBody, nullptr, "the whole spread was sent, but Zenfolio's answer never came (the connection broke "
                                     "off before the whole reply came)", R::ThisSpread},
        {Fault::Empty, nullptr, "Zenfolio answered the upload with an empty reply", R::EverySpread},
        {Fault::Unauthorised, nullptr, "Zenfolio refused the upload: Not authenticated. Zenfolio answered with HTTP status "
                                       "401 (Unauthorized): your sign-in has expired: unlink and sign in again.",
         R::EverySpread},
        {Fault::TooMany, nullptr, "The upload to Zenfolio failed: Zenfolio answered with HTTP status 429 (Too Many "
                                  "Requests): the service is busy, try again in a minute.", R::Busy},
        // The service's error says nothing of the photo, whatever words
        // come with it: it may have been taken.
        {Fault::ServerError, nullptr, "The upload to Zenfolio failed: Zenfolio answered with HTTP status 500 (Internal "
                                      "Server Error): the service had an error, try again later.", R::EverySpread},
        {Fault::HtmlError, nullptr, "The upload to Zenfolio failed: Zenfolio answered with HTTP status 500 (Internal "
                                    "Server Error): the service had an error, try again later.", R::EverySpread},
        // Neither tells of a photo taken: no success is claimed.
        {Fault::Garbled, nullptr, unreadable, R::EverySpread},
        {Fault::None, "<html><body>Maintenance</body></html>", unreadable, R::EverySpread},
    };
    for (const auto& c : cases) {
        fake->setFault(Endpoint::Upload, c.fault);
        fake->setReplyText(Endpoint::Upload, c.fixed ? QByteArray(c.fixed) : QByteArray());
        const auto outcome = uploadOnThread(path, target);
        EXPECT_FALSE(outcome.ok) << c.message;
        EXPECT_TRUE(outcome.message.startsWith(c.message)) << outcome.message.toStdString();
        EXPECT_EQ(outcome.refusal, c.refusal) << c.message;
    }
    fake->setReplyText(Endpoint::Upload, QByteArray());
    fake->setFault(Endpoint::Upload, Fault::None);
    EXPECT_EQ(uploadOnThread(path, gallery.http().url("/zenfolio/upload/42")).message,
              "Zenfolio refused the upload: No such photo set. Zenfolio answered with HTTP status 404 (Not Found): the "
              "service refused the request.");

    std::atomic<bool> stop{false};
    GalleryTransferWatch watch;
    watch.stop = &stop;
    watch.sent = [&](qint64 sent, qint64) {
        if (sent > (1 << 20))
            stop = true;
    };
    const auto cancelled = uploadOnThread(file("big.jpg", QByteArray(16 << 20, 'z')), target, watch);
    EXPECT_EQ(cancelled.message, "The upload was cancelled");
    EXPECT_TRUE(fake->uploads().isEmpty());
    EXPECT_TRUE(panel.messages.isEmpty());
}
