// The account check and the get-all-data reply against the fake proofing
// service: each status and password verdict, the failures that change
// nothing, the bound on automatic requests, the comments of the reply and
// logout.
#include "app/AppContext.h"
#include "app/PasswordCipher.h"
#include "app/SettingsSource.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "net/NetTestHelpers.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/GalvoRequests.h"
#include "proofing/ProofingSetup.h"
#include "support/FakeProofingServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using Fault = FakeProofingServer::Fault;

namespace {

class SavingPreferences : public Preferences {
public:
    bool save() override
    {
        ++saves;
        return true;
    }
    void saveBeside() override { save(); }
    int saves = 0;
};

class GalvoAccountTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        proofing.pointProgramHere();
        anna = proofing.addAccount("anna@studio.test", "secret", "Anna");
        annasAlbum = proofing.addAlbum(anna, "Wedding", "carl@client.test", "Carl", "rings");
        bertsAlbum = proofing.addAlbum(proofing.addAccount("bert@studio.test", "other"), "Portrait");

        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        appContext().currentProject = [this] { return album.get(); };
        ProofingHost host;
        host.isOnline = [this] { return online; };
        Proofing::install(host);
        account().signOut();
        account().clock = [this] { return now; };
    }
    void TearDown() override
    {
        account().signOut();
        account().afterReply = {};
        Proofing::uninstall();
        appContext().currentProject = {};
        appContext().prefs = m_savedPrefs;
        GalvoRequests::setTimeLimitCap(0);
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }

    static GalvoAccount& account() { return GalvoAccount::instance(); }

    void storeLogin(const QString& email, const QString& password)
    {
        prefs.setValue("galvoAdminEmail", email);
        const QByteArray shippedKey = SettingsSource::instance().value("passwordCipherKey").toUtf8();
        prefs.setValue("galvoAdminPassword",
                       password.isEmpty() ? QString() : Globals::PWencryption(password, "encrypt", shippedKey));
    }
    void openAlbum(qint64 id, const QList<qint64>& spreadNumbers = {})
    {
        album = std::make_unique<FolvaneProject>();
        album->GalvoAlbID = id;
        for (int i = 0; i < spreadNumbers.size(); ++i) {
            auto spread = std::make_shared<Spread>();
            spread->vqp = album.get();
            spread->Order = i;
            spread->setGalvoSpreadNumber(spreadNumbers[i]);
            album->Spreads << spread;
        }
    }
    // Posts the get-all-data request and waits until its reply has been
    // evaluated.
    bool populateAndWait(bool tellFailure = false)
    {
        int replies = 0;
        account().afterReply = [&] { ++replies; };
        const int before = proofing.http().requestCount();
        account().PopulateGalvoData(tellFailure);
        if (!proofing.http().waitForRequests(before + 1))
            return false;
        const bool evaluated = waitUntil([&] { return replies > 0 || !account().requestOut(); });
        account().afterReply = {};
        return evaluated;
    }

    TempHome home;
    FakeProofingServer proofing;
    SavingPreferences prefs;
    ScriptedAnswers answers;
    std::unique_ptr<FolvaneProject> album;
    bool online = true;
    qint64 now = 1000000;
    qint64 anna = 0, annasAlbum = 0, bertsAlbum = 0;

private:
    Preferences* m_savedPrefs = nullptr;
};

} // namespace

TEST_F(GalvoAccountTest, EachStatusAndVerdictSetsTheAccount)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(populateAndWait());
    EXPECT_EQ(account().GalvoAdminId, anna);
    EXPECT_TRUE(account().galvoAuthed);
    EXPECT_EQ(account().galvoFirstname, "Anna");
    EXPECT_EQ(account().GalvoNumberOfAlbums, 1);
    EXPECT_TRUE(account().AuthenticateGalvo(QString(), true));
    EXPECT_FALSE(proofing.http().requests().last().hasField("albumid"));

    // Album found: the client's e-mail and the comments reach the open album.
    proofing.addComment(annasAlbum, 101, "C", "Brighter?", "2024-07-01 12:00:00", true, false);
    proofing.addComment(annasAlbum, 103, "P", "Done", "", false, true);
    proofing.addComment(annasAlbum, 101, "C", "And the cover", "2024-07-01 10:00:00");
    openAlbum(annasAlbum, {101, 102, 103});
    ASSERT_TRUE(populateAndWait());
    EXPECT_EQ(album->clientemail, "carl@client.test");
    ASSERT_EQ(album->Spreads[0]->comments.size(), 2);
    EXPECT_EQ(album->Spreads[0]->comments[0]->commentstr, "Brighter?");  // reply order kept
    EXPECT_TRUE(album->Spreads[0]->comments[0]->readByC);
    EXPECT_FALSE(album->Spreads[0]->comments[0]->readByP);
    ASSERT_TRUE(album->Spreads[0]->comments[0]->date);
    EXPECT_TRUE(album->Spreads[1]->comments.isEmpty());
    EXPECT_GE(album->Spreads[1]->commentAGE, 0);
    ASSERT_EQ(album->Spreads[2]->comments.size(), 1);
    EXPECT_EQ(album->Spreads[2]->comments[0]->author, "P");
    EXPECT_FALSE(album->Spreads[2]->comments[0]->date);  // undated
    EXPECT_EQ(album->Spreads[2]->comments[0]->spreadOrder, 2);

    // Mismatch: said once for a run of such replies, again after a good one.
    openAlbum(bertsAlbum);
    ASSERT_TRUE(populateAndWait());
    ASSERT_TRUE(populateAndWait());
    EXPECT_TRUE(account().galvoIDmismatch);
    EXPECT_EQ(answers.askedTexts().count(GalvoAccount::mismatchMessage()), 1);
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));

    // Album not found: the album counts as not uploaded.
    openAlbum(9999);
    ASSERT_TRUE(populateAndWait());
    EXPECT_EQ(album->GalvoAlbID, -1);
    EXPECT_FALSE(account().galvoIDmismatch);
    EXPECT_TRUE(account().AuthenticateGalvo(QString(), false));

    // Wrong password: refused, and said so only when asked to.
    storeLogin("anna@studio.test", "wrong");
    ASSERT_TRUE(populateAndWait());
    EXPECT_FALSE(account().galvoAuthed);
    answers.clear();
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), true));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Sorry the admin email and password do not match"});

    // No such user: the id is kept, the check answers false without a request.
    storeLogin("nobody@studio.test", "secret");
    ASSERT_TRUE(populateAndWait());
    EXPECT_TRUE(account().galvoNoAcct);
    EXPECT_EQ(account().GalvoAdminId, anna);
    const int requests = proofing.http().requestCount();
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), true));
    EXPECT_EQ(proofing.http().requestCount(), requests);

    EXPECT_TRUE(proofing.violations().isEmpty());
}

TEST_F(GalvoAccountTest, FailedRepliesChangeNothing)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(populateAndWait());
    const QString goodReply = account().rawAdminJson;
    ASSERT_FALSE(goodReply.isEmpty());
    GalvoRequests::setTimeLimitCap(1);

    for (Fault fault : {Fault::Empty, Fault::TimeOut, Fault::Drop, Fault::Garbage}) {
        SCOPED_TRACE(int(fault));
        proofing.setFault("galvogetall.php", fault);
        account().galvoFirstname = "kept";
        ASSERT_TRUE(populateAndWait());
        EXPECT_EQ(account().rawAdminJson, goodReply);
        EXPECT_EQ(account().galvoFirstname, "kept");
    }
    proofing.setFault("galvogetall.php", Fault::None);
    for (const QByteArray& reply : {QByteArray("timed out"), QByteArray("Not JSON at all")}) {
        proofing.setReplyText("galvogetall.php", reply);
        ASSERT_TRUE(populateAndWait());
        EXPECT_EQ(account().rawAdminJson, goodReply);
    }
    // An empty object is kept and changes no account field.
    proofing.setReplyText("galvogetall.php", "{}");
    ASSERT_TRUE(populateAndWait());
    EXPECT_EQ(account().rawAdminJson, "{}");
    EXPECT_EQ(account().GalvoAdminId, anna);

    // The server's words in odd letter case still count.
    proofing.setReplyText("galvogetall.php", QByteArray());
    account().signOut();
    proofing.setFault("galvogetall.php", Fault::OddCase);
    ASSERT_TRUE(populateAndWait());
    EXPECT_TRUE(account().AuthenticateGalvo(QString(), false));

    // Unresolvable host: nothing changes, no message.
    answers.clear();
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://proofing.invalid");
    account().PopulateGalvoData();
    EXPECT_TRUE(waitUntil([] { return !account().requestOut(); }));
    EXPECT_TRUE(account().galvoAuthed);
    EXPECT_TRUE(answers.asked().isEmpty());
}

// The request an album's opening posts for a linked album: a reply that
// fails is told with its cause, once; the same cause again stays quiet
// until a reply has come through. The home screen's requests tell nothing
// (its card shows the reason).
TEST_F(GalvoAccountTest, AFailedFetchForAnOpenedAlbumIsToldOnceWithItsCause)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    qputenv("FOLVANE_SETTING_REPLYSIZELIMIT", "65536");
    const QString told = "Folvane could not fetch this album's proofing data from Galvo: %1. The client's comments "
                         "and approval shown may be out of date.";
    struct Case {
        const char* name;
        Fault fault;
        QString cause;
    };
    const Case cases[] = {
        {"500", Fault::ServerError, "the server answered with an error (HTTP status 500)"},
        {"429", Fault::TooMany, "the server is busy (HTTP status 429)"},
        {"garbage", Fault::Garbage, "the server's reply was garbled"},
        {"endless", Fault::Endless, "the server's reply did not end where it should and was stopped"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        proofing.setFault("galvogetall.php", k.fault);
        answers.clear();
        ASSERT_TRUE(populateAndWait(true));
        EXPECT_EQ(answers.askedTexts(), QStringList{told.arg(k.cause)});
        EXPECT_EQ(account().lastProblem, k.cause);
        ASSERT_TRUE(populateAndWait(true)); // the same cause again
        EXPECT_EQ(answers.askedTexts().size(), 1);
        ASSERT_TRUE(populateAndWait(false)); // the home screen's
        EXPECT_EQ(answers.askedTexts().size(), 1);
    }
    // Through again, then the server's certificate refused: told.
    proofing.setFault("galvogetall.php", Fault::None);
    ASSERT_TRUE(populateAndWait(true));
    EXPECT_TRUE(account().lastProblem.isEmpty());
    answers.clear();
    qunsetenv("FOLVANE_SETTING_CAFILE");
    account().PopulateGalvoData(true);
    ASSERT_TRUE(waitUntil([] { return !account().requestOut(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{told.arg("the server's security certificate was refused")});
    // An album not on the service: nothing to be out of date.
    openAlbum(-1);
    proofing.pointProgramHere();
    proofing.setFault("galvogetall.php", Fault::ServerError);
    answers.clear();
    ASSERT_TRUE(populateAndWait(true));
    EXPECT_TRUE(answers.asked().isEmpty());
    qunsetenv("FOLVANE_SETTING_REPLYSIZELIMIT");
}

TEST_F(GalvoAccountTest, CheckPostsAtMostOneAutomaticRequestAMinute)
{
    storeLogin("anna@studio.test", "secret");
    proofing.setReplyText("galvogetall.php", "{\"status\":\"something new\"}");

    online = false;
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), true));
    EXPECT_EQ(proofing.http().requestCount(), 0);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The computer appears to be offline or Folvane doesn't have access to the internet."});

    online = true;
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));  // one is out
    ASSERT_TRUE(proofing.http().waitForRequests(1));
    ASSERT_TRUE(waitUntil([] { return !account().requestOut(); }));
    now += 30 * 1000;
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));  // within the minute
    EXPECT_FALSE(account().requestOut());
    now += 31 * 1000;
    EXPECT_FALSE(account().AuthenticateGalvo(QString(), false));
    ASSERT_TRUE(proofing.http().waitForRequests(2));
    ASSERT_TRUE(waitUntil([] { return !account().requestOut(); }));
    EXPECT_EQ(proofing.http().requestCount(), 2);

    // The form: no id, no album, no password when none is known or stored.
    storeLogin("anna@studio.test", "");
    proofing.http().clearRequests();
    account().PopulateGalvoData();
    ASSERT_TRUE(proofing.http().waitForRequests(1));
    EXPECT_EQ(proofing.http().requests()[0].fieldNames(), (QList<QByteArray>{"checker", "email"}));
    EXPECT_EQ(proofing.http().requests()[0].field("checker"), FakeProofingServer::kChecker);
}

TEST_F(GalvoAccountTest, AReplyActsOnlyOnTheAlbumItWasAskedFor)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(9999);  // not on the service
    int replies = 0;
    account().afterReply = [&] { ++replies; };
    account().PopulateGalvoData();
    openAlbum(4242);  // another album opened before the reply came
    ASSERT_TRUE(waitUntil([&] { return replies == 1; }));
    EXPECT_EQ(album->GalvoAlbID, 4242);
    EXPECT_EQ(account().GalvoAdminId, anna);  // the account part still counts

    // A newer request abandons the one still out: only its reply counts.
    openAlbum(annasAlbum);
    account().PopulateGalvoData();
    storeLogin("anna@studio.test", "wrong");
    account().PopulateGalvoData();
    ASSERT_TRUE(waitUntil([&] { return replies == 2 && !account().requestOut(); }));
    ASSERT_TRUE(proofing.http().waitForRequests(3));
    QTest::qWait(100);
    EXPECT_EQ(replies, 2);
    EXPECT_FALSE(account().galvoAuthed);
}

TEST_F(GalvoAccountTest, LogoutEmptiesTheStoredLoginAndTheState)
{
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(populateAndWait());
    ASSERT_TRUE(account().AuthenticateGalvo(QString(), false));
    account().clearGalvoData();
    EXPECT_EQ(prefs.getValue("galvoAdminEmail").toString(), "");
    EXPECT_EQ(prefs.getValue("galvoAdminPassword").toString(), "");
    EXPECT_EQ(prefs.saves, 1);
    EXPECT_EQ(account().GalvoAdminId, -1);
    EXPECT_EQ(account().GalvoNumberOfAlbums, -1);
    EXPECT_TRUE(account().rawAdminJson.isEmpty());
    EXPECT_FALSE(account().galvoAuthed);
}

TEST(GalvoAccountHex, IdInUpperCaseHexadecimal)
{
    GalvoAccount& account = GalvoAccount::instance();
    const std::pair<qint64, const char*> cases[]{{26, "1A"}, {255, "FF"}, {16, "10"}, {10, "A"}, {0, "-1"}, {-1, "-1"}};
    for (const auto& [id, hex] : cases) {
        account.GalvoAdminId = id;
        EXPECT_EQ(account.GalvoAdminHex(), QString::fromLatin1(hex)) << id;
    }
    account.signOut();
}

TEST_F(GalvoAccountTest, IdByEmailAloneReadsTheMarkerReply)
{
    // The reply as the done event reads it.
    const std::pair<const char*, qint64> replies[]{
        {"AdminId=57", 57}, {"AdminId=", 0}, {"AdminId=12abc", 12}, {"adminid=5", 5}, {"not found", -1}};
    for (const auto& [reply, id] : replies) {
        account().GalvoAdminId = 99;
        account().SocketGalvoGetAdminID_Done(QString::fromLatin1(reply));
        EXPECT_EQ(account().GalvoAdminId, id) << reply;
    }
    for (const char* unchanged : {"", "timed out", "Something else"}) {
        account().GalvoAdminId = 99;
        account().SocketGalvoGetAdminID_Done(QString::fromLatin1(unchanged));
        EXPECT_EQ(account().GalvoAdminId, 99) << unchanged;
    }

    // The lookup itself: nothing with a known id, offline or without an
    // address; otherwise the stored address alone.
    account().signOut();
    online = false;
    storeLogin("anna@studio.test", "secret");
    account().GetAdminIdWithoutPW();
    online = true;
    storeLogin("", "secret");
    account().GetAdminIdWithoutPW();
    QTest::qWait(50);
    EXPECT_EQ(proofing.http().requestCount(), 0);
    storeLogin("anna@studio.test", "secret");
    account().GetAdminIdWithoutPW();
    ASSERT_TRUE(waitUntil([&] { return account().GalvoAdminId == anna; }));
    const auto sent = proofing.http().requests().last();
    EXPECT_EQ(sent.fieldNames(), QList<QByteArray>{"adminemail"});
    account().GetAdminIdWithoutPW();
    QTest::qWait(50);
    EXPECT_EQ(proofing.http().requestCount(), 1);
}

TEST_F(GalvoAccountTest, OlderCheckAsksWithThePasswordAndWaits)
{
    storeLogin("anna@studio.test", "secret");
    GalvoRequests::setTimeLimitCap(2);

    // Right password: the id and album count of the reply; the get-all-data
    // request goes out as well.
    EXPECT_TRUE(account().AuthenticateGalvoOld(QString(), true));
    EXPECT_EQ(account().GalvoAdminId, anna);
    EXPECT_EQ(account().GalvoNumberOfAlbums, 1);
    EXPECT_TRUE(answers.asked().isEmpty());
    ASSERT_TRUE(proofing.http().waitForRequests(2));
    const QList<FakeHttpServer::Request> sent = proofing.http().requests();
    QList<QByteArray> paths;
    for (const auto& r : sent)
        paths << r.path;
    EXPECT_TRUE(paths.contains("/crm_scripts/galvo/galvogetall.php"));
    const qsizetype at = paths.indexOf("/crm_scripts/galvo/galvogetadminid.php");
    ASSERT_GE(at, 0);
    EXPECT_TRUE(sent[at].header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(sent[at].field("adminpasscode"), "secret");
    ASSERT_TRUE(waitUntil([] { return !account().requestOut(); }));

    // A good account answers at once, online or not, and sends nothing.
    ASSERT_TRUE(account().galvoAuthed);
    online = false;
    const int before = proofing.http().requestCount();
    EXPECT_TRUE(account().AuthenticateGalvoOld(QString(), true));
    EXPECT_EQ(proofing.http().requestCount(), before);
    online = true;

    struct Case {
        const char* name;
        const char* password;  // sent instead of the stored one
        Fault fault;
        const char* message;
    };
    // The get-all-data request each failing check posts brings nothing back
    // here, so the older lookup alone decides.
    proofing.setFault("galvogetall.php", Fault::Empty);
    const Case cases[] = {
        {"refused", "wrong", Fault::None, "Error updating Galvo : Sorry the admin email and password do not match"},
        {"no answer", "secret", Fault::TimeOut, "Error Updating Galvo: Timed Out, please try again later"},
        {"empty", "secret", Fault::Empty, "Error Updating Galvo: Timed Out, please try again later"},
        {"not HTTP", "secret", Fault::Garbage, "Error Updating Galvo: Timed Out, please try again later"},
        {"server text", "secret", Fault::None, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        account().signOut();
        answers.clear();
        proofing.setFault("galvogetadminid.php", k.fault);
        // A long error text of the service is cut for the message.
        proofing.setReplyText("galvogetadminid.php", k.message ? QByteArray() : QByteArray(400, 'x'));
        proofing.http().clearRequests();
        EXPECT_FALSE(account().AuthenticateGalvoOld(QString::fromLatin1(k.password), true));
        EXPECT_EQ(account().GalvoAdminId, -1);
        ASSERT_EQ(answers.askedTexts().size(), 1);
        if (k.message)
            EXPECT_EQ(answers.askedTexts().at(0), QString::fromLatin1(k.message));
        else
            EXPECT_EQ(answers.askedTexts().at(0), "Error updating Galvo : " + QString(300, 'x'));
        for (const auto& r : proofing.http().requests()) {
            if (r.path.endsWith("galvogetadminid.php")) {
                EXPECT_EQ(r.field("adminpasscode"), k.password);
            }
        }
        ASSERT_TRUE(waitUntil([] { return !account().requestOut(); }));
    }
    proofing.setFault("galvogetadminid.php", Fault::None);
    proofing.setReplyText("galvogetadminid.php", QByteArray());

    // A known id that was refused or is another's: said, nothing posted.
    account().signOut();
    account().GalvoAdminId = anna;
    answers.clear();
    proofing.http().clearRequests();
    EXPECT_FALSE(account().AuthenticateGalvoOld(QString(), true));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Sorry the admin email and password do not match"});
    EXPECT_EQ(proofing.http().requestCount(), 0);
    EXPECT_TRUE(proofing.violations().isEmpty());
}
