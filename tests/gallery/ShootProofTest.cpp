// The ShootProof client against the fake ShootProof over HTTPS: the code
// exchange and the refresh with the token's expiry, the reply check, the
// event and album rows, creation, and the photo upload (parts, targets,
// streaming, Cancel, each failure).
#include "GalleryTestSupport.h"

#include "gallery/GalleryUploadReport.h"
#include "gallery/GalleryUploadRun.h"
#include "gallery/ShootProofClient.h"
#include "net/HTTPSocketVQ.h"
#include "net/NetTestHelpers.h"
#include "output/TinyAlbum.h"
#include "support/MultipartDigest.h"
#include "support/ResidentMemory.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <thread>

using Endpoint = FakeShootProof::Endpoint;
using SpFault = FakeShootProof::Fault;

namespace {
const QString kThirtyDays = QStringLiteral("2592000");

GalleryObjectPtr shootProofAccount()
{
    auto account = std::make_shared<GalleryObject>();
    account->type = QStringLiteral("ShootProof");
    account->setDescription(QStringLiteral("ShootProof"));
    account->thisOauth = std::make_shared<oAuth>();
    return account;
}
} // namespace

class ShootProofTest : public GalleryTest {
protected:
    void SetUp() override
    {
        GalleryTest::SetUp();
        fake = &gallery.shootProof();
        panel.client = nullptr;
        panel.current = shootProofAccount();
        panel.expandHook = [this](int row) { proof.expandRow(row); };
        panel.loadHook = [this] { proof.loadTree(); };
        panel.folderHook = [this](const QString& n, const QString& d) { proof.shootProofCreateEvent(n, d); };
        panel.galleryHook = [this](const QString& n, const QString& d) { proof.shootProofCreateAlbum(n, d); };
        proof.setAuthWindowOpener([this] { ++windows; });
        ShootProofRequest::waits() = ShootProofRequest::Waits{2, 2};
        gallery.setApproval(FakeGalleryServer::Approval::ShowCode);
        smith = fake->addEvent("Smith Wedding");
        fake->addAlbum(smith, "Ceremony");
        fake->addAlbum(smith, "Reception");
        fake->addEvent("Portraits");
    }
    void TearDown() override
    {
        ShootProofRequest::waits() = ShootProofRequest::Waits{};
        GalleryTest::TearDown();
    }
    // The browser step: ShootProof's page gives out a code.
    QString codeFromThePage()
    {
        HTTPSocketVQ browser;
        browser.Get(gallery.http().url("/oauth2/authorization/new?client_id=" + QString::fromLatin1(FakeShootProof::kClientId)
                                       + "&response_type=code&redirect_uri=self&scope=x"),
                    5);
        return gallery.issuedCode();
    }
    // New account, browser, pasted code, verify.
    void authorise()
    {
        proof.shootProofGetToken(true);
        panel.current->thisOauth->verificationCode = codeFromThePage();
        proof.shootProofFinishTokenAndLoad(true, panel.current->thisOauth);
        ASSERT_FALSE(panel.current->thisOauth->accessToken.isEmpty());
        panel.messages.clear();
        panel.states.clear();
    }
    int rowNamed(const QString& text) const
    {
        for (int i = 0; i < panel.rows.size(); ++i)
            if (panel.rows[i].text == text)
                return i;
        return -1;
    }

    FakeShootProof* fake = nullptr;
    ShootProofClient proof{panel};
    int windows = 0;
    qint64 smith = 0;
};

TEST_F(ShootProofTest, SignInExchangesTheCodeKeepsTheTokensAndListsTheEvents)
{
    proof.shootProofGetToken(true);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(panel.current->thisOauth->requestPermissions, ShootProofClient::kScopes);
    EXPECT_EQ(fake->requestCount(Endpoint::Token), 0) << "nothing is asked before the code";

    // A code pasted with blanks around it goes as pasted (and is refused).
    const QString code = codeFromThePage();
    panel.current->thisOauth->verificationCode = " " + code + " ";
    proof.shootProofFinishTokenAndLoad(true, panel.current->thisOauth);
    EXPECT_EQ(panel.messageTexts(), QStringList{"We were not able to authenticate with ShootProof, please try again. "
                                                "ShootProof did not sign you in. The code is not valid"})
        << panel.messageTexts().join(" | ").toStdString();
    EXPECT_EQ(fake->calls().last().fields.value(3).second, (" " + code + " ").toUtf8());

    panel.messages.clear();
    panel.current->thisOauth->verificationCode = code;
    proof.shootProofFinishTokenAndLoad(true, panel.current->thisOauth);
    const oAuth& o = *panel.current->thisOauth;
    EXPECT_EQ(o.accessToken, fake->lastAccessToken());
    EXPECT_EQ(o.accessTokenSecret, fake->lastRefreshToken());
    EXPECT_EQ(o.expiry, kNow + 30 * 86400 - 86400) << "one day before the granted lifetime ends";
    EXPECT_EQ(panel.messageTexts(), QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_EQ(panel.states, QStringList{"gallery/"});
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Smith Wedding", "Portraits"}));
    // Kept in the preferences file.
    const GalleryObjectPtr stored = Preferences().getGallery("ShootProof");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->thisOauth->accessToken, o.accessToken);
    EXPECT_EQ(stored->thisOauth->expiry, o.expiry);
}

TEST_F(ShootProofTest, AFailedExchangeSignsNobodyInAndTellsWhyInOneMessage)
{
    const QString notAble = "We were not able to authenticate with ShootProof, please try again";
    const QString noReply = notAble + ". We didn't hear back from ShootProof, please try again later";
    const struct {
        SpFault fault;
        QStringList messages;
    } cases[] = {
        // The server down or silent: one box, not "no answer" and then "not able".
        {SpFault::Empty, {noReply}},
        {SpFault::Stall, {noReply}},
        {SpFault::NotJson, {notAble + ". ShootProof did not sign you in. ShootProof answered with HTTP status 502 (Bad "
                                      "Gateway): the service had an error, try again later."}},
        {SpFault::ServerError, {notAble + ". ShootProof did not sign you in. ShootProof answered with HTTP status 500 "
                                          "(Internal Server Error): the service had an error, try again later."}},
        {SpFault::TooMany, {notAble + ". ShootProof did not sign you in. ShootProof answered with HTTP status 429 (Too "
                                      "Many Requests): the service is busy, try again in a minute."}},
        {SpFault::Garbled, {notAble + ". A JSONException has occurred. ShootProof's answer (HTTP status 200) was not in "
                                      "the form the service uses, so it could not be read."}},
        {SpFault::Unauthorised, {notAble + ". ShootProof did not sign you in. ShootProof answered with HTTP status 401 "
                                           "(Unauthorized): the service refused the sign-in: authorise again and paste "
                                           "the new code."}},
        {SpFault::OtherFail, {notAble + ". ShootProof did not sign you in. Something went wrong"}},
        {SpFault::OtherStat, {notAble + ". maintenance"}},
        {SpFault::NoAccessToken, {notAble}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fault));
        panel.current = shootProofAccount();
        panel.messages.clear();
        fake->setFault(Endpoint::Token, c.fault);
        proof.shootProofGetToken(true);
        panel.current->thisOauth->verificationCode = codeFromThePage();
        proof.shootProofFinishTokenAndLoad(true, panel.current->thisOauth);
        EXPECT_EQ(panel.messageTexts(), c.messages) << panel.messageTexts().join(" | ").toStdString();
        EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
        EXPECT_EQ(panel.current->thisOauth->expiry, 0);
        const GalleryObjectPtr stored = Preferences().getGallery("ShootProof");
        EXPECT_TRUE(!stored || stored->thisOauth->accessToken.isEmpty());
    }
    EXPECT_EQ(fake->requestCount(Endpoint::EventList), 0);
}

TEST_F(ShootProofTest, TheTokenIsRefreshedOnlyPastItsExpiry)
{
    authorise();
    oAuth& o = *panel.current->thisOauth;
    const QString firstRefresh = o.accessTokenSecret;
    const int tokens = fake->requestCount(Endpoint::Token);

    now = o.expiry;
    EXPECT_TRUE(proof.IsCurrentGalleryAuthed(true));
    EXPECT_EQ(fake->requestCount(Endpoint::Token), tokens) << "at its second the token still stands";

    now = o.expiry + 1;
    EXPECT_TRUE(proof.IsCurrentGalleryAuthed(true));
    EXPECT_EQ(fake->requestCount(Endpoint::Token), tokens + 1);
    EXPECT_EQ(o.accessToken, fake->lastAccessToken());
    EXPECT_NE(o.accessTokenSecret, firstRefresh);
    EXPECT_EQ(o.expiry, now + 29 * 86400);
    EXPECT_EQ(Preferences().getGallery("ShootProof")->thisOauth->accessToken, o.accessToken) << "saved";

    // A grant without a refresh token keeps the stored one; one with a
    // short lifetime lies in the past, so the next check refreshes again.
    fake->setFault(Endpoint::Token, SpFault::NoRefreshToken);
    fake->setLifetime(3600);
    const QString kept = o.accessTokenSecret;
    now = o.expiry + 1;
    EXPECT_TRUE(proof.IsCurrentGalleryAuthed(true));
    EXPECT_EQ(o.accessTokenSecret, kept);
    EXPECT_EQ(o.expiry, now + 3600 - 86400);

    // No reply: the old tokens stand and the call goes ahead.
    fake->setFault(Endpoint::Token, SpFault::Empty);
    const QString token = o.accessToken;
    EXPECT_TRUE(proof.IsCurrentGalleryAuthed(false));
    EXPECT_EQ(o.accessToken, token);
    EXPECT_EQ(panel.messageTexts(), QStringList{"We didn't hear back from ShootProof, please try again later"});

    // Refused: signed out, told when asked.
    panel.messages.clear();
    fake->setFault(Endpoint::Token, SpFault::OtherFail);
    EXPECT_FALSE(proof.IsCurrentGalleryAuthed(true));
    EXPECT_TRUE(o.accessToken.isEmpty());
    EXPECT_EQ(panel.messageTexts(), QStringList{"Unable to Login to ShootProof. ShootProof did not sign you in. Something "
                                                "went wrong"});
}

TEST_F(ShootProofTest, AnExpiryOfZeroDropsTheTokenAndAuthorisesInsteadOfCalling)
{
    authorise();
    panel.current->thisOauth->expiry = 0;
    windows = 0;
    const int lists = fake->requestCount(Endpoint::EventList);
    proof.shootProofGetRootCollection(false);
    EXPECT_EQ(windows, 1);
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
    EXPECT_EQ(fake->requestCount(Endpoint::EventList), lists);
}

TEST_F(ShootProofTest, TheReplyCheck)
{
    panel.current->thisOauth->accessToken = "tok";
    const struct {
        const char* reply;
        bool passed;
        const char* shown;
        bool tokenKept;
    } cases[] = {
        {"{\"stat\":\"ok\"}", true, "", true},
        {"{\"stat\":\"OK\"}", true, "", true},
        {"{\"stat\":\"fail\",\"code\":\"other\"}", false, "", true},
        {"{\"stat\":\"fail\"}", false, "", true},
        {"{\"stat\":\"busy <b>now</b>\"}", false, "busy <b>now</b>", true},
        {"{\"events\":[]}", false, "", true},
        {"<html>oops</html>", false, "", true},
        {"", false, "", true},
        {"{\"stat\":\"fail\",\"code\":\"invalid_token\"}", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        panel.messages.clear();
        panel.current->thisOauth->accessToken = "tok";
        EXPECT_EQ(proof.shootProofResultPassed(QString::fromUtf8(c.reply), true), c.passed);
        EXPECT_EQ(panel.messageTexts(), *c.shown ? QStringList{c.shown} : QStringList{});
        EXPECT_EQ(panel.current->thisOauth->accessToken.isEmpty(), !c.tokenKept);
    }
    ASSERT_TRUE(prefs->getGallery("ShootProof")) << "the rejected token was stored as empty";
    EXPECT_TRUE(prefs->getGallery("ShootProof")->thisOauth->accessToken.isEmpty());
}

TEST_F(ShootProofTest, EventsAtTheRootAlbumsBelowFetchedOnce)
{
    authorise();
    ASSERT_EQ(panel.rowTexts(), (QStringList{"Smith Wedding", "Portraits"}));
    EXPECT_EQ(panel.rows[0].cellTag.toJsonObject().value("id").toDouble(), double(smith));
    EXPECT_TRUE(panel.rows[0].folder);

    panel.setExpanded(0, true);
    // The reply's last album comes first, one level deeper, "album,event".
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Smith Wedding", "  Reception", "  Ceremony", "Portraits"}));
    const QStringList tag = panel.rows[1].cellTag.toString().split(',');
    ASSERT_EQ(tag.size(), 2);
    EXPECT_EQ(tag[1], QString::number(smith));
    EXPECT_EQ(tag[0], QString::number(fake->albums()[1].id));
    panel.setExpanded(0, false);
    panel.setExpanded(0, true);
    EXPECT_EQ(fake->requestCount(Endpoint::AlbumList), 1) << "kept in the row";

    const struct {
        SpFault fault;
        const char* message;
    } failures[] = {{SpFault::Empty, "no answer"},
                    {SpFault::NotJson, "Communication failed with ShootProof. ShootProof answered with HTTP status 502 "
                                       "(Bad Gateway): the service had an error, try again later."},
                    {SpFault::TooMany, "Communication failed with ShootProof. ShootProof answered with HTTP status 429 "
                                       "(Too Many Requests): the service is busy, try again in a minute."},
                    {SpFault::OtherFail, "Communication failed with ShootProof: Something went wrong"}};
    for (const auto& f : failures) {
        panel.messages.clear();
        fake->setFault(Endpoint::AlbumList, f.fault);
        panel.setExpanded(rowNamed("Portraits"), true);
        EXPECT_EQ(panel.messageTexts(), QStringList{f.message});
        panel.setExpanded(rowNamed("Portraits"), false);
    }

    // A root listing that fails says why and leaves the error row, drawn
    // as a status and not as a gallery.
    const struct {
        SpFault fault;
        const char* message;
    } rootFailures[] = {
        {SpFault::ServerError, "ShootProof did not list your galleries. ShootProof answered with HTTP status 500 "
                               "(Internal Server Error): the service had an error, try again later."},
        {SpFault::TooMany, "ShootProof did not list your galleries. ShootProof answered with HTTP status 429 (Too Many "
                           "Requests): the service is busy, try again in a minute."},
        {SpFault::NotJson, "ShootProof did not list your galleries. ShootProof answered with HTTP status 502 (Bad "
                           "Gateway): the service had an error, try again later."},
        {SpFault::Garbled, "A JSONException has occurred. ShootProof's answer (HTTP status 200) was not in the form the "
                           "service uses, so it could not be read."},
    };
    for (const auto& f : rootFailures) {
        SCOPED_TRACE(f.message);
        panel.messages.clear();
        fake->setFault(Endpoint::EventList, f.fault);
        proof.loadTree();
        EXPECT_EQ(panel.messageTexts(), QStringList{f.message});
        EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
        EXPECT_TRUE(panel.rows[0].status);
    }

    // A refused token signs out with the advice to sign in again, and the
    // next load authorises instead of asking.
    panel.messages.clear();
    fake->setFault(Endpoint::EventList, SpFault::InvalidToken);
    proof.loadTree();
    EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
    EXPECT_EQ(panel.messageTexts(), QStringList{"ShootProof no longer accepts the sign-in stored for this account. Your "
                                                "sign-in has expired: unlink and sign in again."});
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
    const int lists = fake->requestCount(Endpoint::EventList);
    windows = 0;
    proof.loadTree();
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(fake->requestCount(Endpoint::EventList), lists);
}

TEST_F(ShootProofTest, CreationRebuildsTheTreeOrTheEventsAlbums)
{
    authorise();
    const int lists = fake->requestCount(Endpoint::EventList);
    panel.createFolder("Garden Party", "never sent");
    EXPECT_EQ(fake->events().last().name, "Garden Party");
    EXPECT_EQ(fake->requestCount(Endpoint::EventList), lists + 1);
    EXPECT_NE(rowNamed("Garden Party"), -1);

    panel.setExpanded(rowNamed("Smith Wedding"), true);
    panel.selected = rowNamed("Ceremony");
    panel.createGallery("Dinner", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"Selected item is not a Gallery"});
    EXPECT_EQ(fake->requestCount(Endpoint::AlbumCreate), 0);

    panel.messages.clear();
    panel.selected = rowNamed("Smith Wedding");
    panel.createGallery("Dinner", "");
    EXPECT_TRUE(panel.messageTexts().isEmpty());
    EXPECT_EQ(fake->albums().last().event, smith);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Smith Wedding", "  Dinner", "  Reception", "  Ceremony", "Portraits",
                                             "Garden Party"}));

    fake->setFault(Endpoint::EventCreate, SpFault::Empty);
    panel.createFolder("Lost", "");
    EXPECT_EQ(panel.messageTexts(), QStringList{"no answer"});
}

class ShootProofUploadTest : public ShootProofTest {
protected:
    void SetUp() override
    {
        ShootProofTest::SetUp();
        authorise();
        album = fake->albums()[0].id;
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    ShootProofClient::UploadOutcome uploadOnThread(const QString& path, const QString& target, bool isEvent,
                                                   const GalleryTransferWatch& watch = {})
    {
        const GalleryObjectPtr copy = panel.current->detachedCopy();
        ShootProofClient::UploadOutcome outcome;
        std::thread worker([&] { outcome = proof.shootProofUploadPic(copy, path, target, isEvent, watch); });
        worker.join();
        return outcome;
    }
    QString albumTarget() const { return QString::number(album) + "," + QString::number(smith); }

    QTemporaryDir dir;
    qint64 album = 0;
};

TEST_F(ShootProofUploadTest, ThePhotoGoesFirstThenTheFieldsOfTheTarget)
{
    static const char kPhoto[] = "\xff\xd8\xff\xe0 spread\0\r\n--x";
    QByteArray bytes(kPhoto, sizeof kPhoto - 1);
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    auto outcome = uploadOnThread(file("Spread 01.jpg", bytes), albumTarget(), false);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    outcome = uploadOnThread(file("Spread 02.jpg", "jpeg"), QString::number(smith), true);
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(fake->uploads().size(), 2);
    const FakeShootProof::Upload toAlbum = fake->uploads()[0];
    EXPECT_EQ(toAlbum.partNames, (QList<QByteArray>{"photo", "method", "access_token", "event_id", "album_id"}));
    EXPECT_EQ(toAlbum.fileName, "Spread 01.jpg");
    EXPECT_EQ(toAlbum.digest, MultipartDigest::describe(bytes));
    EXPECT_EQ(toAlbum.albumId, QString::number(album));
    EXPECT_EQ(toAlbum.eventId, QString::number(smith));
    const FakeShootProof::Upload toEvent = fake->uploads()[1];
    EXPECT_EQ(toEvent.partNames, (QList<QByteArray>{"photo", "method", "access_token", "event_id"}));
    EXPECT_EQ(toEvent.eventId, QString::number(smith));

    // A target that is not "album,event" sends nothing.
    for (const QString& target : {QString::number(album), albumTarget() + ",9", QString(",") + QString::number(smith)}) {
        outcome = uploadOnThread(file("Spread 03.jpg", "jpeg"), target, false);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "The album's ids could not be read: nothing was sent") << target.toStdString();
    }
    EXPECT_EQ(fake->requestCount(Endpoint::Upload), 2);
}

TEST_F(ShootProofUploadTest, ALargeFileStreamsFromDisk)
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
    const auto outcome = uploadOnThread(path, albumTarget(), false, watch);
    const qint64 growth = memory.stop();
    EXPECT_TRUE(outcome.ok) << outcome.message.toStdString();
    ASSERT_EQ(fake->uploads().size(), 1);
    EXPECT_EQ(fake->uploads()[0].digest, QByteArray::number(64 << 20) + ' ' + hash.result().toHex());
    EXPECT_GE(lastSent, qint64(64) << 20);
    if (ResidentMemoryWatch::kMeaningful) {
        EXPECT_LT(growth, 8 * 1024) << "kB of peak memory growth";
    }
}

TEST_F(ShootProofUploadTest, CancelStopsWithinASecond)
{
    std::atomic<bool> stop{false};
    GalleryTransferWatch watch;
    watch.stop = &stop;
    watch.sent = [&](qint64 sent, qint64) {
        if (sent > (1 << 20))
            stop = true;
    };
    auto outcome = uploadOnThread(file("big.jpg", QByteArray(16 << 20, 'j')), albumTarget(), false, watch);
    EXPECT_EQ(outcome.message, "The upload was cancelled");
    EXPECT_TRUE(fake->uploads().isEmpty());

    stop = false;
    watch.sent = {};
    fake->setFault(Endpoint::Upload, SpFault::Stall);
    const GalleryObjectPtr copy = panel.current->detachedCopy();
    const QString small = file("small.jpg", "jpeg");
    const int seen = gallery.http().requestCount();
    QElapsedTimer timer;
    std::thread worker([&] { outcome = proof.shootProofUploadPic(copy, small, albumTarget(), false, watch); });
    EXPECT_TRUE(gallery.http().waitForRequests(seen + 1, 5000));
    stop = true;
    timer.start();
    worker.join();
    EXPECT_LT(timer.elapsed(), 1500);
    EXPECT_EQ(outcome.message, "The upload was cancelled");
}

TEST_F(ShootProofUploadTest, EachFailureIsReportedAndARefusedTokenSignsOut)
{
    const QString path = file("Spread 02.jpg", "jpeg");
    using R = GalleryRefusal;
    const QString unreadable = "ShootProof did not confirm the upload. ShootProof's answer (HTTP status 200) was not in "
                               "the form the service uses, so it could not be read.";
    const struct {
        SpFault fault;
        QString message;
        GalleryRefusal refusal; // what it says of the spreads after it
    } cases[] = {
        {SpFault::Empty, "ShootProof answered the upload with an empty reply", R::EverySpread},
        {SpFault::NotJson, "The upload to ShootProof failed: ShootProof answered with HTTP status 502 (Bad Gateway): the "
                           "service had an error, try again later.", R::EverySpread},
        {SpFault::ServerError, "The upload to ShootProof failed: ShootProof answered with HTTP status 500 (Internal "
                               "Server Error): the service had an error, try again later.", R::EverySpread},
        {SpFault::TooMany, "The upload to ShootProof failed: ShootProof answered with HTTP status 429 (Too Many "
                           "Requests): the service is busy, try again in a minute.", R::Busy},
        {SpFault::Garbled, unreadable, R::EverySpread},
        {SpFault::Html, unreadable, R::EverySpread},
        {SpFault::OtherFail, "ShootProof refused the upload: Something went wrong", R::EverySpread},
        {SpFault::OtherStat, "ShootProof refused the upload: maintenance", R::EverySpread},
    };
    for (const auto& c : cases) {
        fake->setFault(Endpoint::Upload, c.fault);
        const auto outcome = uploadOnThread(path, albumTarget(), false);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_EQ(outcome.refusal, c.refusal) << c.message.toStdString();
    }
    // A busy service's own pause comes with its answer.
    fake->setFault(Endpoint::Upload, SpFault::TooMany);
    fake->setRetryAfter(7);
    EXPECT_EQ(uploadOnThread(path, albumTarget(), false).retryAfterSeconds, 7);
    fake->setRetryAfter(-1);
    EXPECT_EQ(uploadOnThread(path, albumTarget(), false).retryAfterSeconds, -1);
    EXPECT_TRUE(panel.messages.isEmpty()) << "the upload thread shows nothing";

    // A refused token: one next step, the one that works (the token is
    // dropped, so Refresh or Upload authorises again), and the account
    // keeps why for the authorisation window.
    fake->setFault(Endpoint::Upload, SpFault::Unauthorised);
    const auto outcome = uploadOnThread(path, albumTarget(), false);
    EXPECT_EQ(outcome.message, "ShootProof no longer accepts the sign-in stored for this account (HTTP status 401): press "
                               "Refresh or Upload to authorise Folvane again.");
    EXPECT_EQ(outcome.refusal, GalleryRefusal::EverySpread);
    EXPECT_TRUE(outcome.signInRefused);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty()) << "the panel's account follows";
    EXPECT_EQ(panel.current->thisOauth->refusedNote, "ShootProof no longer accepts the sign-in stored for this account.");

    // A lapsed token is refreshed on the run's copy first.
    fake->setFault(Endpoint::Upload, SpFault::None);
    panel.current->thisOauth->accessToken = fake->lastAccessToken();
    now = panel.current->thisOauth->expiry + 1;
    const int tokens = fake->requestCount(Endpoint::Token);
    EXPECT_TRUE(uploadOnThread(path, albumTarget(), false).ok);
    EXPECT_EQ(fake->requestCount(Endpoint::Token), tokens + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(panel.current->thisOauth->accessToken, fake->lastAccessToken());
}

// A sign-in the service lets lapse in the middle of a run: the spread it
// refuses ends the run, told once; nothing more is sent.
TEST_F(ShootProofUploadTest, ARunStopsWhenTheSignInLapsesMidway)
{
    const GalleryObjectPtr copy = panel.current->detachedCopy();
    GalleryUploadRun run;
    run.setTickInterval(20);
    GalleryUploadRun::Job job;
    job.service = "ShootProof";
    job.album = std::make_shared<TinyAlbum>(6);
    job.size = "Small (1024)";
    job.fullSize = QSize(4000, 2000);
    job.upload = [&](const QString& path, const GalleryTransferWatch& watch) {
        if (fake->uploads().size() == 2)
            fake->expireTokens();
        return proof.shootProofUploadPic(copy, path, albumTarget(), false, watch);
    };
    QSignalSpy finished(&run, &GalleryUploadRun::finished);
    ASSERT_TRUE(run.start(std::move(job)));
    ASSERT_TRUE(waitUntil([&] { return finished.count() > 0; }));
    EXPECT_TRUE(finished[0][0].toStringList().isEmpty());
    EXPECT_EQ(run.lastEnding().uploaded, (QList<int>{0, 1}));
    EXPECT_EQ(run.lastEnding().refusedSpread, 2);
    EXPECT_EQ(run.lastEnding().refusal, "ShootProof no longer accepts the sign-in stored for this account (HTTP status "
                                        "401): press Refresh or Upload to authorise Folvane again.");
    EXPECT_EQ(fake->requestCount(Endpoint::Upload), 3);
    // One box, one next step: no "Press Upload to try again" beside it.
    const QString report = GalleryUploadReport::report({}, run.lastEnding(), "ShootProof");
    EXPECT_EQ(report, "The upload to ShootProof stopped at spread 3: ShootProof no longer accepts the sign-in stored for "
                      "this account (HTTP status 401): press Refresh or Upload to authorise Folvane again.\n2 of 6 "
                      "spreads went up, spreads 3 to 6 did not.");
}
