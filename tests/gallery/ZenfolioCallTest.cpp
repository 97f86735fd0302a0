// The Zenfolio JSON-RPC call: the request as sent, the sign-in and what it
// stores, the error box, forgetting refused credentials, each failed reply,
// and the id conversion.
#include "ZenfolioTestSupport.h"
#include "support/RefusingPort.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <QUrl>

using ZenfolioRpc::Param;
using Fault = FakeZenfolio::Fault;
using Endpoint = FakeZenfolio::Endpoint;

TEST(ZenfolioRpc, ParametersGoAsTheirOwnTypesDigitForDigit)
{
    EXPECT_EQ(ZenfolioRpc::requestBody("CreatePhotoSet",
                                       {Param::integer(9223372036854775807LL), Param::string("Gallery"),
                                        Param::object("{\"Title\":\"a;;;b, c\",\"Caption\":\"\"}")},
                                       1),
              "{\"method\":\"CreatePhotoSet\",\"params\":[9223372036854775807,\"Gallery\",{\"Title\":\"a;;;b, c\","
              "\"Caption\":\"\"}],\"id\":1}");
    EXPECT_EQ(ZenfolioRpc::requestBody("LoadGroup", {Param::integer(-4), Param::string("Level1"), Param::boolean(true)}, 7),
              "{\"method\":\"LoadGroup\",\"params\":[-4,\"Level1\",true],\"id\":7}");
    EXPECT_EQ(ZenfolioRpc::requestBody("AuthenticatePlain", {Param::string("a\"b"), Param::string("p,w")}, 1),
              "{\"method\":\"AuthenticatePlain\",\"params\":[\"a\\\"b\",\"p,w\"],\"id\":1}");
}

TEST(ZenfolioRpc, IdConversion)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"{\"result\":{\"Id\":1234567890123,\"Elements\":[{\"Id\":7}]},\"id\":1}",
         "{\"result\":{\"Id\":\"1234567890123\",\"Elements\":[{\"Id\":\"7\"}]},\"Id\":\"1\"}"},
        {"{\"Id\":9223372036854775807,\"GroupId\":5}", "{\"Id\":\"9223372036854775807\",\"GroupId\":5}"},
        {"{\"Id\":\"5\",\"x\":{\"Id\":6}}", "{\"Id\":\"5\",\"x\":{\"Id\":6}}"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZenfolioClient::zenConvertIDtoString(c.in), QString::fromLatin1(c.out)) << c.in;
}

TEST_F(ZenfolioTest, SignInWithACommaInThePasswordStoresTokenAndExpiry)
{
    panel.current->thisOauth->accessToken = "stale";
    panel.current->thisOauth->expiry = kNow + 100;
    signIn();
    const oAuth& o = *panel.current->thisOauth;
    EXPECT_EQ(o.accessToken, fake->lastToken());
    EXPECT_EQ(o.expiry, kNow + 82800);
    EXPECT_FALSE(zen.zenJsonErrored);
    EXPECT_TRUE(panel.messages.isEmpty());
    EXPECT_TRUE(panel.states.isEmpty());
    const FakeZenfolio::Call call = fake->calls().last();
    EXPECT_EQ(call.body, "{\"method\":\"AuthenticatePlain\",\"params\":[\"annaphoto\",\"zen,folio\"],\"id\":1}");
    EXPECT_TRUE(call.token.isEmpty()); // never with the sign-in, though one was stored
    EXPECT_EQ(prefs->getGallery("Zenfolio")->thisOauth->accessToken, o.accessToken);
    QFile file(home.folvaneConfigDir() + "/preferences.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains(o.accessToken.toUtf8()));
    EXPECT_FALSE(text.contains("zen,folio"));

    // The service choice's sign-in announces itself and opens the gallery.
    zen.zenSignIn(panel.current);
    EXPECT_EQ(panel.messageTexts(), QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_EQ(panel.states, QStringList{"gallery/"});
}

TEST_F(ZenfolioTest, RefusedCredentialsAreForgottenThenTheRightPasswordSignsIn)
{
    prefs->setValueGallery(panel.current);
    panel.current->password = "wrong";
    zen.IsCurrentGalleryAuthed(true);
    // One message: the refusal says why, so no "Unable to Login" follows it.
    ASSERT_EQ(panel.messages.size(), 1);
    EXPECT_EQ(panel.messages[0].title, "Zenfolio Error");
    EXPECT_EQ(panel.messages[0].text, "ZenfolioError\n\nThe login name or password is incorrect.");
    EXPECT_TRUE(zen.zenJsonErrored);
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
    EXPECT_FALSE(prefs->getGallery("Zenfolio"));
    EXPECT_EQ(panel.states, QStringList{"choices/Zenfolio"});
    EXPECT_EQ(panel.refills, 1);
    EXPECT_EQ(panel.labelUpdates, 1);
    EXPECT_EQ(panel.signInNames, QStringList{panel.current->username}) << "the form shows the account's name";

    panel.current->password = "zen,folio";
    panel.messages.clear();
    EXPECT_TRUE(zen.IsCurrentGalleryAuthed(true));
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(ZenfolioTest, ALapsedOrUndatedTokenSignsInAgainBeforeTheCall)
{
    signIn();
    const int signIns = fake->requestCount(Endpoint::Authenticate);
    now = kNow + 82801;
    zen.zenGetGroupHierarchy();
    EXPECT_EQ(fake->requestCount(Endpoint::Authenticate), signIns + 1);
    EXPECT_EQ(fake->calls().last().token, fake->lastToken().toUtf8());
    panel.current->thisOauth->expiry = 0;
    zen.zenGetGroupHierarchy();
    EXPECT_EQ(fake->requestCount(Endpoint::Authenticate), signIns + 2);
    EXPECT_TRUE(zen.zenGroupHierarchy.isValid());
}

TEST_F(ZenfolioTest, EachFailedReplyShowsAndLeavesWhatItShould)
{
    signIn();
    const QString noReply = "We did not hear back from the Zenfolio server, please try again later";
    const QString notListed = "Zenfolio did not list your galleries. Zenfolio answered with HTTP status ";
    const struct {
        Fault fault;
        QStringList messages;
        bool errored;
        bool hierarchyNil;
    } cases[] = {
        {Fault::Empty, {noReply}, false, false},
        {Fault::Stall, {noReply}, false, false},
        {Fault::Drop, {noReply}, false, false},
        {Fault::Garbage, {noReply}, false, false},
        {Fault::CutMidBody, {noReply}, false, false},
        // A page or a body that is no JSON says why: the status, or that it
        // could not be read.
        {Fault::NotJson, {notListed + "502 (Bad Gateway): the service had an error, try again later."}, true, false},
        {Fault::ServerError, {notListed + "500 (Internal Server Error): the service had an error, try again later."}, true, false},
        {Fault::TooMany, {notListed + "429 (Too Many Requests): the service is busy, try again in a minute."}, true, false},
        {Fault::Garbled, {"A JSONException has occurred. Zenfolio's answer (HTTP status 200) was not in the form the "
                          "service uses, so it could not be read."}, true, false},
        {Fault::HtmlError, {"ZenfolioError\n\nSomething went wronghere\n\nZenfolio answered with HTTP status 500 (Internal "
                            "Server Error): the service had an error, try again later."}, false, true},
        {Fault::Unauthorised, {"ZenfolioError\n\nNot authenticated\n\nZenfolio answered with HTTP status 401 "
                               "(Unauthorized): your sign-in has expired: unlink and sign in again."}, false, true},
    };
    for (const auto& c : cases) {
        zen.zenGroupHierarchy = QVariant(QJsonObject{{"old", 1}});
        fake->setFault(Endpoint::LoadGroupHierarchy, c.fault);
        panel.messages.clear();
        zen.zenGetGroupHierarchy();
        EXPECT_EQ(panel.messageTexts(), c.messages) << int(c.fault);
        EXPECT_EQ(zen.zenJsonErrored, c.errored) << int(c.fault);
        if (c.hierarchyNil)
            EXPECT_FALSE(zen.zenGroupHierarchy.isValid()) << int(c.fault);
        else if (!c.errored)
            EXPECT_EQ(zen.zenGroupHierarchy.toJsonObject(), QJsonObject()) << int(c.fault); // no reply: an empty object
        else
            EXPECT_EQ(zen.zenGroupHierarchy.toJsonObject(), (QJsonObject{{"old", 1}})) << int(c.fault);
    }
    // Nobody listening at the endpoint: the same as no reply.
    fake->setFault(Endpoint::LoadGroupHierarchy, Fault::None);
    const RefusingPort refusing;
    qputenv("FOLVANE_SETTING_ZENFOLIOAPIENDPOINT",
            QString("https://127.0.0.1:%1/api/1.8/zfapi.asmx").arg(refusing.port()).toUtf8());
    panel.messages.clear();
    zen.zenGetGroupHierarchy();
    gallery.pointProgramHere();
    EXPECT_EQ(panel.messageTexts(), QStringList{noReply});

    // A sign-in without a reply keeps the token it had.
    fake->setFault(Endpoint::Authenticate, Fault::Drop);
    const QString token = panel.current->thisOauth->accessToken;
    panel.messages.clear();
    signIn();
    EXPECT_EQ(panel.current->thisOauth->accessToken, token);
    EXPECT_TRUE(zen.zenJsonErrored);
    EXPECT_EQ(panel.messageTexts(), QStringList{noReply});
}

TEST_F(ZenfolioTest, AnErrorTextWithCharactersBeyondSevenBitsIsShownAsReceived)
{
    signIn();
    fake->setReplyText(Endpoint::LoadGroupHierarchy,
                       QString("{\"error\":{\"code\":\"E_X\",\"message\":\"Caf\u00e9 <b>closed</b>\"},\"id\":1}").toUtf8());
    zen.zenGetGroupHierarchy();
    EXPECT_EQ(panel.messageTexts(), QStringList{QString("ZenfolioError\n\nCaf\u00e9 <b>closed</b>")});
    // A long error is cut for the box.
    panel.messages.clear();
    fake->setReplyText(Endpoint::LoadGroupHierarchy,
                       "{\"error\":{\"message\":\"" + QByteArray(2000, 'x') + "\"},\"id\":1}");
    zen.zenGetGroupHierarchy();
    ASSERT_EQ(panel.messages.size(), 1);
    EXPECT_EQ(panel.messages[0].text.size(), 300);
}

TEST_F(ZenfolioTest, ThirteenDigitIdsStayExact)
{
    seed();
    signIn();
    zen.zenGetGroupHierarchy();
    const QJsonObject root = zen.zenGroupHierarchy.toJsonObject().value("result").toObject();
    EXPECT_EQ(root.value("Id"), QJsonValue("1234567890123"));
    const QJsonArray elements = root.value("Elements").toArray();
    EXPECT_EQ(elements[1].toObject().value("Id"), QJsonValue(QString::number(g)));
    EXPECT_TRUE(zen.zenJSONDataRaw.contains("\"Id\":\"1234567890123\""));
}

TEST_F(ZenfolioTest, ACallWhileAnotherWaitsIsRefusedAndCountsAsFailed)
{
    seed();
    signIn();
    fake->setFault(Endpoint::LoadGroupHierarchy, Fault::Stall);
    bool nestedErrored = false;
    int nestedCreates = -1;
    QObject inThisTest; // the timer goes with the test
    QTimer::singleShot(200, &inThisTest, [&] {
        EXPECT_TRUE(zen.busy());
        EXPECT_FALSE(panel.panelEnabled);
        zen.zenJSONRPC("CreateGroup", {Param::integer(FakeZenfolio::kRootId), Param::object("{\"Title\":\"X\",\"Caption\":\"\"}")},
                       1, false);
        nestedErrored = zen.zenJsonErrored;
        nestedCreates = fake->requestCount(Endpoint::CreateGroup);
    });
    zen.zenGetGroupHierarchy();
    EXPECT_TRUE(nestedErrored);
    EXPECT_EQ(nestedCreates, 0);
    EXPECT_TRUE(panel.panelEnabled);
}

// The stored account holds no password (a run could not keep it): nothing
// is sent for it, whether a call checks the sign-in or the gallery view
// lists the account as it opens, the cause is told once, and the choice
// asks again.
TEST_F(ZenfolioTest, AStoredAccountWithoutItsPasswordAsksForItAndSendsNothing)
{
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"a call's sign-in check", [this] { EXPECT_FALSE(zen.IsCurrentGalleryAuthed(true)); }},
        {"the gallery view's listing", [this] { zen.loadTree(); }},
    };
    const GalleryObjectPtr account = panel.current;
    for (const auto& [what, enter] : entries) {
        SCOPED_TRACE(what);
        panel.messages.clear();
        panel.states.clear();
        account->password.clear();
        account->thisOauth->accessToken.clear();
        prefs->setValueGallery(account);
        panel.current = prefs->getGallery("Zenfolio");
        ASSERT_TRUE(panel.current);
        enter();
        EXPECT_EQ(fake->requestCount(Endpoint::Authenticate), 0) << "no sign-in with an empty password";
        EXPECT_EQ(panel.messageTexts(),
                  QStringList{"Folvane holds no password for the Zenfolio account annaphoto (it was not kept in your "
                              "settings), so it did not sign in. Please sign in again."})
            << panel.messageTexts().join(u'|').toStdString();
        EXPECT_EQ(panel.states, QStringList{"choices/Zenfolio"});
        EXPECT_FALSE(prefs->getGallery("Zenfolio"));
    }
}
