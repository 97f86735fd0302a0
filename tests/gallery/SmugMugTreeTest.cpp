// SmugMug's listings and tree rows: root order, reversed children, what
// each failed reply shows and leaves, the nickname, and hostile paths.
#include "SmugMugTestSupport.h"
#include "support/RefusingPort.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QUrl>

using Fault = FakeSmugMug::Fault;
using Endpoint = FakeSmugMug::Endpoint;

TEST_F(SmugMugTest, RootInListingOrderChildrenReversedAndCachedInTheRow)
{
    seed();
    signedIn();
    smug.loadTree();
    ASSERT_EQ(panel.rowTexts(), (QStringList{"Weddings", "Portraits", "Proofs", "Prints"}));
    EXPECT_EQ(panel.rows[0].cellTag.toJsonObject().value("Uri").toString(), weddings);
    EXPECT_EQ(panel.rows[2].cellTag.toString(), proofs);
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"Weddings", "  Jones", "  Smith", "  2024", "Portraits", "Proofs", "Prints"}));
    EXPECT_EQ(panel.rows[2].cellTag.toString(), smith);
    EXPECT_EQ(panel.rows[3].cellTag.typeId(), QMetaType::QJsonObject);
    EXPECT_TRUE(panel.rows[3].folder);
    EXPECT_TRUE(panel.listEnabled);
    // Collapsed and opened again from the row's cache, without a request.
    const int requests = gallery.http().requestCount();
    panel.setExpanded(0, false);
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.rows.size(), 7);
    EXPECT_EQ(gallery.http().requestCount(), requests);
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(SmugMugTest, TreeRowsFromAListing)
{
    const QJsonObject a{{"Name", "A"}, {"Uri", "/api/v2/folder/user/anna/A"}};
    const QJsonObject b{{"Name", "B"}, {"Uri", "/api/v2/folder/user/anna/B"}};
    const QJsonObject x{{"Name", "X"}, {"Uri", "/api/v2/album/x"}};
    const QJsonObject y{{"Name", "Y"}, {"Uri", "/api/v2/album/y"}};
    smug.smugMugLoadList(QVariant(QJsonObject{{"Folders", QJsonArray{a, 7, "text", b}}, {"Albums", QJsonArray{x, y}}}));
    EXPECT_EQ(panel.rowTexts(), (QStringList{"A", "B", "X", "Y"}));
    EXPECT_EQ(panel.rows[1].cellTag.toJsonObject(), b);
    EXPECT_EQ(panel.rows[3].cellTag.toString(), "/api/v2/album/y");

    smug.smugMugLoadList(QVariant());
    EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
    EXPECT_FALSE(panel.rows[0].cellTag.isValid());
    smug.smugMugLoadList(QVariant(QJsonObject{}));
    EXPECT_TRUE(panel.rows.isEmpty());
    smug.smugMugLoadList(QVariant(QJsonObject{{"Folders", a}, {"Albums", QJsonArray{x}}}));
    EXPECT_EQ(panel.rowTexts(), QStringList{"X"});

    // Children one level deeper, directly below, in reverse.
    panel.rows.clear();
    panel.rows << FakePanelHost::Row{"top", true, 0, {}, {}, false} << FakePanelHost::Row{"parent", true, 1, {}, {}, false}
               << FakePanelHost::Row{"after", false, 0, {}, {}, false};
    smug.smugMugexpandChildren(1); // no listing yet: nothing
    EXPECT_EQ(panel.rows.size(), 3);
    panel.rows[1].rowTag = QVariant(QJsonObject{{"Folders", QJsonArray{a, b}}, {"Albums", QJsonArray{x, y}}});
    smug.smugMugexpandChildren(1);
    EXPECT_EQ(panel.rowTexts(), (QStringList{"top", "  parent", "    Y", "    X", "    B", "    A", "after"}));
}

TEST_F(SmugMugTest, EachFailedRootReplyShowsItsTextAndTheOtherReplyStillCounts)
{
    seed();
    signedIn();
    const QString noReply = "We didn't hear back from SmugMug, please try again later";
    const QString notListed = "SmugMug did not list your galleries. SmugMug answered with HTTP status ";
    const QString signInAgain = "SmugMug no longer accepts the sign-in stored for this account. SmugMug answered with HTTP "
                                "status 401 (Unauthorized): your sign-in has expired: unlink and sign in again.";
    const struct {
        Endpoint endpoint;
        Fault fault;
        QStringList messages;
        QStringList members; // of the listing left in smugMugGroupHierarchy
    } cases[] = {
        {Endpoint::Folders, Fault::NotFound, {}, {"Albums"}},
        {Endpoint::Folders, Fault::NoMessage, {"Communication failed with SmugMug - no status"}, {"Albums"}},
        {Endpoint::Folders, Fault::NoResponse, {"Communication failed with SmugMug - no Response"}, {"Albums"}},
        {Endpoint::Folders, Fault::Error, {"{\"code\":5,\"message\":\"broken\"}"}, {"Albums"}},
        // A busy service or its own error is told by the status, whatever
        // page came, and nothing of the other reply is listed.
        {Endpoint::Folders, Fault::TooMany, {notListed + "429 (Too Many Requests): the service is busy, try again in a minute."}, {}},
        {Endpoint::Albums, Fault::ServerError,
         {notListed + "500 (Internal Server Error): the service had an error, try again later."}, {}},
        {Endpoint::Folders, Fault::NotJson, {notListed + "502 (Bad Gateway): the service had an error, try again later."}, {}},
        {Endpoint::Folders, Fault::Garbled, {"A JSONException has occurred. SmugMug's answer (HTTP status 200) was not in "
                                             "the form the service uses, so it could not be read."}, {}},
        {Endpoint::Albums, Fault::NoMessage, {"Communication failed with SmugMug - no status"}, {"Folders"}},
        {Endpoint::Albums, Fault::Unauthorised, {signInAgain}, {"Folders"}},
        {Endpoint::Albums, Fault::Stall, {noReply}, {}},
        {Endpoint::Folders, Fault::Drop, {noReply}, {}},
        {Endpoint::Folders, Fault::Garbage, {noReply}, {}},
        {Endpoint::Folders, Fault::CutMidBody, {noReply}, {}},
        {Endpoint::Albums, Fault::Empty, {noReply}, {}},
    };
    for (const auto& c : cases) {
        fake->setFault(Endpoint::Folders, Fault::None);
        fake->setFault(Endpoint::Albums, Fault::None);
        fake->setFault(c.endpoint, c.fault);
        panel.messages.clear();
        smug.SmugMugGetRootCollection(false);
        EXPECT_EQ(panel.messageTexts(), c.messages) << int(c.endpoint) << "/" << int(c.fault);
        EXPECT_EQ(smug.smugMugGroupHierarchy.toJsonObject().keys(), c.members) << int(c.fault);
        EXPECT_FALSE(panel.current->thisOauth->accessToken.isEmpty());
    }
    // Nobody listening at the API host: the same as no reply.
    fake->setFault(Endpoint::Folders, Fault::None);
    fake->setFault(Endpoint::Albums, Fault::None);
    const RefusingPort refusing;
    qputenv("FOLVANE_SETTING_SMUGMUGAPIHOST", QString("127.0.0.1:%1").arg(refusing.port()).toUtf8());
    panel.messages.clear();
    smug.SmugMugGetRootCollection(false);
    gallery.pointProgramHere();
    EXPECT_EQ(panel.messageTexts(), QStringList{noReply});
    EXPECT_FALSE(smug.smugMugGroupHierarchy.isValid());

    // Both replies listing nothing: no listing at all.
    fake->setFault(Endpoint::Folders, Fault::NotFound);
    fake->setFault(Endpoint::Albums, Fault::NotFound);
    smug.SmugMugGetRootCollection(false);
    EXPECT_FALSE(smug.smugMugGroupHierarchy.isValid());
}

TEST_F(SmugMugTest, ATokenTheServiceNoLongerKnowsEndsTheListingWithTheAdviceToSignInAgain)
{
    seed();
    signedIn();
    smug.SmugMugGetRootCollection(false);
    ASSERT_TRUE(smug.smugMugGroupHierarchy.isValid());
    fake->rejectTokens();
    panel.messages.clear();
    smug.loadTree();
    EXPECT_EQ(panel.messageTexts(), QStringList{"SmugMug no longer accepts the sign-in stored for this account. SmugMug "
                                                "answered with HTTP status 401 (Unauthorized): your sign-in has expired: "
                                                "unlink and sign in again."});
    EXPECT_EQ(panel.rowTexts(), QStringList{"Error Loading Galleries"});
    EXPECT_TRUE(panel.rows[0].status) << "an error is no gallery row";
    EXPECT_FALSE(smug.smugMugGroupHierarchy.isValid());
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
    EXPECT_TRUE(prefs->getGallery("SmugMug")->thisOauth->accessToken.isEmpty());
    EXPECT_EQ(fake->requestCount(Endpoint::Folders), 2);
    // Nothing is retried: the next listing starts a new authorisation.
    EXPECT_EQ(fake->requestCount(Endpoint::RequestToken), 0);
}

TEST_F(SmugMugTest, AChildListingWithBothRepliesRejectedShowsOneBoxAndStoresNothing)
{
    seed();
    signedIn();
    smug.loadTree();
    fake->setFault(Endpoint::Folders, Fault::Unauthorised);
    fake->setFault(Endpoint::Albums, Fault::Unauthorised);
    panel.setExpanded(0, true);
    EXPECT_EQ(panel.messageTexts(), QStringList{"SmugMug no longer accepts the sign-in stored for this account. SmugMug "
                                                "answered with HTTP status 401 (Unauthorized): your sign-in has expired: "
                                                "unlink and sign in again."});
    EXPECT_FALSE(panel.rows[0].rowTag.isValid());
    EXPECT_FALSE(panel.current->thisOauth->accessToken.isEmpty());
    // A row that is not in the list takes nothing.
    fake->setFault(Endpoint::Folders, Fault::None);
    fake->setFault(Endpoint::Albums, Fault::None);
    smug.SmugMugGetChildren(weddings, 99);
    EXPECT_EQ(panel.rows.size(), 4);
}

TEST_F(SmugMugTest, TheNicknameIsFetchedAndWithoutOneNothingIsListed)
{
    seed();
    signedIn();
    panel.current->username = "username";
    smug.SmugMugGetRootCollection(false);
    EXPECT_EQ(panel.current->username, "anna");
    EXPECT_EQ(prefs->getGallery("SmugMug")->username, "anna");
    EXPECT_TRUE(smug.smugMugGroupHierarchy.isValid());

    // A reply without the nickname: nobody else's folders are asked for.
    fake->setReplyText(Endpoint::AuthUser, "{\"Code\":200,\"Message\":\"Ok\",\"Response\":{}}");
    panel.current->username.clear();
    const int folders = fake->requestCount(Endpoint::Folders);
    smug.SmugMugGetRootCollection(false);
    EXPECT_TRUE(panel.current->username.isEmpty());
    EXPECT_EQ(panel.rowTexts(), QStringList{"Failed to Get Galleries"});
    EXPECT_EQ(fake->requestCount(Endpoint::Folders), folders);
}

TEST_F(SmugMugTest, HostileNicknameAndUrisNeverLeaveTheApiPaths)
{
    signedIn();
    panel.current->username = "a/../b?c#d@e";
    smug.SmugMugGetRootCollection(false);
    const FakeHttpServer::Request last = gallery.http().requests().last();
    EXPECT_EQ(last.path, "/api/v2/folder/user/a%2F..%2Fb%3Fc%23d%40e!albums");
    EXPECT_EQ(last.header("Host"), gallery.host().toUtf8());

    const int before = gallery.http().requestCount();
    for (const char* uri : {"https://evil.test/api/v2/x", "/api/v2/../v1/x", "/api/v2/a@evil.test", "/api/v2/a?x=1",
                            "/api/v2/a#b", "/api/v2/a\\b", "/api/v2/a\nb", "/api/v1/folder", "//evil.test/api/v2/"}) {
        smug.SmugMugGetChildren(uri, 0);
        panel.rows = {FakePanelHost::Row{"F", true, 0, QVariant(QJsonObject{{"Uri", uri}}), {}, false}};
        panel.selected = 0;
        panel.messages.clear();
        smug.smugMugCreateFolder("New", "");
        EXPECT_EQ(panel.messageTexts(), QStringList{"Selected item is not a valid Folder"}) << uri;
        const auto outcome = smug.smugMugUploadPic(panel.current, QCoreApplication::applicationFilePath(), uri);
        EXPECT_FALSE(outcome.ok);
    }
    EXPECT_EQ(gallery.http().requestCount(), before);
}
