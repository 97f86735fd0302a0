// SmugMug's sign-in: both token legs signed and checked by the fake, the
// browser step, what is stored, and each way a leg can fail.
#include "SmugMugTestSupport.h"

#include "net/HTTPSocketVQ.h"
#include "net/NetTestHelpers.h"

#include <QTimer>

using Fault = FakeSmugMug::Fault;
using Endpoint = FakeSmugMug::Endpoint;

namespace {
// The user at the authorisation page (which shows the code to copy).
QString approveInBrowser(FakeGalleryServer& gallery, const QString& requestToken)
{
    HTTPSocketVQ browser;
    browser.Get(gallery.http().url("/services/oauth/1.0a/authorize?Access=Full&Permissions=Modify&oauth_token=" + requestToken), 5);
    return gallery.issuedCode();
}
} // namespace

TEST_F(SmugMugTest, BothLegsSignedTheTreeFilledAndTheTokensStoredEnciphered)
{
    seed();
    panel.current->thisOauth->accessToken = "old";
    smug.smugMugGetToken(true);
    oAuth& o = *panel.current->thisOauth;
    EXPECT_EQ(windows, 1);
    EXPECT_FALSE(listener); // the code is pasted: no loopback
    EXPECT_EQ(fake->lastParameter("oauth_callback"), "oob");
    EXPECT_EQ(fake->lastParameter("oauth_timestamp"), QString::number(kNow));
    ASSERT_TRUE(o.requestToken.startsWith("rt"));
    ASSERT_TRUE(o.requestTokenSecret.startsWith("rts"));
    EXPECT_TRUE(o.accessToken.isEmpty());
    // The forgotten token reached the store at once.
    EXPECT_TRUE(prefs->getGallery("SmugMug")->thisOauth->accessToken.isEmpty());

    o.verificationCode = approveInBrowser(gallery, o.requestToken);
    smug.smugMugFinishTokenAndLoad(true);
    EXPECT_TRUE(o.accessToken.startsWith("at"));
    EXPECT_TRUE(o.accessTokenSecret.startsWith("ats"));
    EXPECT_EQ(panel.messageTexts(), QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "Portraits", "Proofs", "Prints"}));
    EXPECT_EQ(panel.states, QStringList{"gallery/"});
    EXPECT_GE(fake->verifiedSignatures(), 4); // two legs, two listing requests
    EXPECT_TRUE(panel.panelEnabled);

    const GalleryObjectPtr stored = prefs->getGallery("SmugMug");
    EXPECT_EQ(stored->thisOauth->accessToken, o.accessToken);
    EXPECT_EQ(stored->thisOauth->accessTokenSecret, o.accessTokenSecret);
    QFile file(home.folvaneConfigDir() + "/preferences.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains(o.accessToken.toUtf8()));
    EXPECT_FALSE(text.contains(o.accessTokenSecret.toUtf8()));
}

TEST_F(SmugMugTest, AStoredTokenListsAtOnceAndOnlyLoggedoffOrEmptyAuthorisesAgain)
{
    seed();
    signedIn();
    smug.loadTree();
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "Portraits", "Proofs", "Prints"}));
    EXPECT_EQ(fake->requestCount(Endpoint::RequestToken), 0);
    for (const char* token : {"", "LoggedOff"}) {
        panel.current->thisOauth->accessToken = token;
        smug.smugMugGetToken(false);
    }
    EXPECT_EQ(fake->requestCount(Endpoint::RequestToken), 2);
    EXPECT_EQ(windows, 2);
}

TEST_F(SmugMugTest, TheLoopbackSettingSendsTheListenersAddressAsCallback)
{
    qputenv("FOLVANE_SETTING_SMUGMUGLOOPBACKAUTH", "true");
    smug.smugMugGetToken(false);
    qunsetenv("FOLVANE_SETTING_SMUGMUGLOOPBACKAUTH");
    ASSERT_TRUE(listener);
    EXPECT_TRUE(listener->isListening());
    EXPECT_EQ(fake->lastParameter("oauth_callback"), listener->redirectUri());
    EXPECT_TRUE(listener->redirectUri().startsWith("http://127.0.0.1:"));
}

TEST_F(SmugMugTest, ARequestTokenLegThatFailsOpensNoWindow)
{
    // One message each time: the Part's text, then why.
    const QString failed = "Authentication error: request token. ";
    const QString noReply = failed + "We didn't hear back from SmugMug, please try again later";
    const struct {
        Fault fault;
        QStringList messages;
    } cases[] = {
        {Fault::Drop, {noReply}},
        {Fault::Stall, {noReply}},
        {Fault::Garbage, {noReply}},
        {Fault::CutMidBody, {noReply}},
        {Fault::Empty, {noReply}},
        // A refusal in any form has no token in it.
        {Fault::Unauthorised, {failed + "SmugMug answered with HTTP status 401 (Unauthorized): the service refused the "
                                        "sign-in: authorise again and paste the new code."}},
        {Fault::TooMany, {failed + "SmugMug answered with HTTP status 429 (Too Many Requests): the service is busy, try "
                                   "again in a minute."}},
        {Fault::NotJson, {failed + "SmugMug answered with HTTP status 502 (Bad Gateway): the service had an error, try "
                                   "again later."}},
    };
    for (const auto& c : cases) {
        fake->setFault(Endpoint::RequestToken, c.fault);
        panel.messages.clear();
        smug.smugMugGetToken(false);
        EXPECT_EQ(panel.messageTexts(), c.messages) << int(c.fault);
        EXPECT_TRUE(panel.current->thisOauth->requestToken.isEmpty());
    }
    EXPECT_EQ(windows, 0);
}

TEST_F(SmugMugTest, AnAccessLegThatFailsStoresNoTokenAndListsNothing)
{
    smug.smugMugGetToken(false);
    oAuth& o = *panel.current->thisOauth;
    // A code the service never gave: its refusal holds no token.
    o.verificationCode = "000000";
    smug.smugMugFinishTokenAndLoad(true);
    EXPECT_TRUE(o.accessToken.isEmpty());
    EXPECT_EQ(panel.messageTexts(), QStringList{"We were not able to authenticate with SmugMug, please try again. SmugMug "
                                                "answered with HTTP status 401 (Unauthorized): the service refused the "
                                                "sign-in: authorise again and paste the new code."})
        << panel.messageTexts().join(" | ").toStdString();
    EXPECT_TRUE(panel.states.isEmpty());
    EXPECT_TRUE(panel.rows.isEmpty());
    ASSERT_TRUE(prefs->getGallery("SmugMug"));
    EXPECT_TRUE(prefs->getGallery("SmugMug")->thisOauth->accessToken.isEmpty());

    // No reply at all: one message says so, after the request to retry.
    panel.messages.clear();
    o.verificationCode = approveInBrowser(gallery, o.requestToken);
    fake->setFault(Endpoint::AccessToken, Fault::Stall);
    smug.smugMugFinishTokenAndLoad(true);
    EXPECT_EQ(panel.messageTexts(), QStringList{"We were not able to authenticate with SmugMug, please try again. We "
                                                "didn't hear back from SmugMug, please try again later"});
    // Without a code nothing is sent.
    const int before = fake->requestCount(Endpoint::AccessToken);
    o.verificationCode.clear();
    smug.smugMugGetAccessToken();
    EXPECT_EQ(fake->requestCount(Endpoint::AccessToken), before);
}

TEST_F(SmugMugTest, ASecondCallWhileOneWaitsIsRefused)
{
    signedIn();
    fake->setFault(Endpoint::Folders, Fault::Stall);
    int nested = -1;
    QObject inThisTest; // the timer goes with the test
    QTimer::singleShot(200, &inThisTest, [&] {
        EXPECT_TRUE(smug.busy());
        EXPECT_FALSE(panel.panelEnabled);
        const int before = gallery.http().requestCount();
        smug.SmugMugGetChildren("/api/v2/folder/user/anna/x", 0);
        nested = gallery.http().requestCount() - before;
    });
    smug.SmugMugGetRootCollection(false);
    EXPECT_EQ(nested, 0);
    EXPECT_TRUE(panel.panelEnabled);
}

// A certificate the computer cannot trust (signed by no known authority, or
// out of date) is named, not taken for a service that did not answer.
TEST_F(SmugMugTest, ARefusedCertificateIsNamedInTheMessage)
{
    FakeHttpServer expired(FakeHttpServer::Scheme::HttpsExpired);
    const QByteArray caFile = qgetenv("FOLVANE_SETTING_CAFILE");
    const QByteArray apiHost = qgetenv("FOLVANE_SETTING_SMUGMUGAPIHOST");
    struct Case {
        const char* name;
        std::function<void()> serve;
        const char* reason;
    } cases[] = {
        {"no known authority", [] { qunsetenv("FOLVANE_SETTING_CAFILE"); }, "certificate"},
        {"out of date",
         [&] { qputenv("FOLVANE_SETTING_SMUGMUGAPIHOST", QByteArray("127.0.0.1:") + QByteArray::number(expired.port())); },
         "certificate has expired"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        panel.messages.clear();
        smug.smugMugGetToken(false);
        qputenv("FOLVANE_SETTING_CAFILE", caFile);
        qputenv("FOLVANE_SETTING_SMUGMUGAPIHOST", apiHost);
        ASSERT_FALSE(panel.messages.isEmpty());
        const QString told = panel.messages.first().text;
        EXPECT_TRUE(told.startsWith("Authentication error: request token. Folvane did not connect to 127.0.0.1: its "
                                    "security certificate was refused ("))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.reason))) << told.toStdString();
    }
    EXPECT_EQ(fake->requestCount(Endpoint::RequestToken), 0) << "nothing reached an untrusted server";
    EXPECT_EQ(windows, 0);
}
