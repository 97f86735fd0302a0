// The fake proofing service answers the program's requests as the service
// does, records cross-account requests, and injects the faults tests need.
#include "app/JsonPath.h"
#include "net/HttpCURLSMBS.h"
#include "proofing/GalvoRequests.h"
#include "support/FakeProofingServer.h"

#include <QJsonObject>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

using namespace GalvoRequests;
using Fault = FakeProofingServer::Fault;

namespace {

class FakeProofingServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        proofing.pointProgramHere();
        anna = proofing.addAccount("anna@studio.test", "secret", "Anna", "Berg");
        bert = proofing.addAccount("bert@studio.test", "other");
        annasAlbum = proofing.addAlbum(anna, "Wedding", "carl@client.test", "Carl", "rings");
        bertsAlbum = proofing.addAlbum(bert, "Portrait");
    }
    void TearDown() override
    {
        for (const QString& line : proofing.settingsLines())
            qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
    }

    static QString send(const Request& request, int seconds = 10)
    {
        HttpCURLSMBS client;
        client.SetFormData(request.form);
        return client.postSync(serverUrl(request.path), seconds);
    }
    QString signIn(const QString& password, qint64 albumId = 0)
    {
        return send(getAllData(FakeProofingServer::kChecker, "Anna@Studio.test", anna, albumId, password));
    }

    FakeProofingServer proofing;
    qint64 anna = 0, bert = 0, annasAlbum = 0, bertsAlbum = 0;
};

} // namespace

TEST_F(FakeProofingServerTest, GetAllDataStatusesAndPassword)
{
    const QString wrong = signIn("nope");
    EXPECT_EQ(Globals::jsonGetValue(wrong, "status", ""), "blank album");
    EXPECT_NE(Globals::jsonGetValue(wrong, "password", ""), "authed");
    EXPECT_EQ(proofing.signedInAccount(), 0);

    const QString right = signIn("secret");
    EXPECT_EQ(Globals::jsonGetValue(right, "password", ""), "authed");
    EXPECT_EQ(Globals::jsonGetValue(right, "adminid", ""), QString::number(anna));
    EXPECT_EQ(Globals::jsonGetValue(right, "albumcount", ""), "1");
    EXPECT_EQ(Globals::jsonGetValue(right, "firstname", ""), "Anna");
    EXPECT_EQ(proofing.signedInAccount(), anna);

    EXPECT_EQ(Globals::jsonGetValue(signIn("secret", bertsAlbum), "status", ""), "mismatch");
    EXPECT_EQ(Globals::jsonGetValue(signIn("secret", 999), "status", ""), "album not found");
    EXPECT_EQ(Globals::jsonGetValue(send(getAllData(FakeProofingServer::kChecker, "nobody@x.test", 0, 0, "x")),
                                    "status", ""),
              "user not found");
    EXPECT_FALSE(send(getAllData("wrongchecker", "anna@studio.test", 0, 0, "secret")).startsWith(u'{'));

    const QString found = [&] {
        proofing.addComment(annasAlbum, 3, "C", "Brighter, please", "2024-07-01 18:30:00", true, false);
        return signIn("secret", annasAlbum);
    }();
    EXPECT_EQ(Globals::jsonGetValue(found, "status", ""), "album found");
    EXPECT_EQ(Globals::jsonGetValue(found, "clientname", "albums,0"), "Carl");
    EXPECT_EQ(Globals::jsonGetValue(found, "passcode", "albums,0"), "rings");
    EXPECT_EQ(Globals::jsonGetValue(found, "approvedUTC", "albums,0"), "0000-00-00 00:00:00");
    const auto comments = Globals::jsonGetArray(found, "comments", "albums");
    ASSERT_TRUE(comments.has_value());
    ASSERT_EQ(comments->size(), 1);
    EXPECT_EQ(comments->at(0).toObject().value("commentstr").toString(), "Brighter, please");
    EXPECT_TRUE(proofing.violations().isEmpty());
}

TEST_F(FakeProofingServerTest, AlbumLifeOnTheService)
{
    signIn("secret");
    const auto albumId = markerValue(send(createAlbum(anna, "New", " d@client.test ", "pw", "Dora")), "AlbumId=");
    ASSERT_TRUE(albumId.has_value());
    const auto first = markerValue(send(addSpread(*albumId, "UElD", "Rk4=", 1, anna, 20, 10)), "SpreadNumber=");
    ASSERT_TRUE(first.has_value());
    const auto added = markerValue(
        send(updateSpreadImage(SpreadImageOrder::SaveSync, *albumId, "UElD", "Rk4=", 0, 2, anna, 20, 10)),
        "SpreadNumber=");
    ASSERT_TRUE(added.has_value());
    EXPECT_NE(*added, *first);
    EXPECT_EQ(send(updateSpreadData(*albumId, *first, 3)), "1");
    EXPECT_EQ(send(updateSpreadData(*albumId, 4242, 3)), "nothing");
    EXPECT_EQ(proofing.spreads(*albumId).size(), 2);

    send(deleteSpreads(*albumId, QString::number(*added), anna));
    ASSERT_EQ(proofing.spreads(*albumId).size(), 1);
    EXPECT_EQ(proofing.spreads(*albumId)[0].number, *added);

    EXPECT_EQ(send(spreadComments(*albumId, *added)), "No Comments Found");
    ASSERT_TRUE(markerValue(send(addComment(*albumId, *added, "Done")), "CommentId=").has_value());
    const QList<CommentRecord> spreadRecords = GalvoRequests::spreadComments(send(spreadComments(*albumId, *added)));
    ASSERT_EQ(spreadRecords.size(), 1);
    EXPECT_EQ(spreadRecords[0].author, "P");
    EXPECT_EQ(spreadRecords[0].spreadNumber, *added);
    const QString all = send(GalvoRequests::albumComments(*albumId));
    EXPECT_TRUE(all.contains("album=" + QString::number(*albumId)));
    EXPECT_EQ(GalvoRequests::albumComments(all).size(), 1);

    EXPECT_EQ(approvalText(send(approval(*albumId))).approval, "not approved");
    EXPECT_EQ(markerValue(send(setApproval(*albumId, true)), "Approval="), 1);
    EXPECT_NE(approvalText(send(approval(*albumId, *added))).approval, "not approved");

    proofing.addComment(annasAlbum, 5, "C", "a", "2024-07-01 18:30:00");
    const qint64 second = proofing.addComment(annasAlbum, 5, "C", "b", "2024-07-01 18:31:00");
    const QList<UnreadCount> unread = unreadCounts(send(GalvoRequests::unreadCounts(anna)));
    ASSERT_EQ(unread.size(), 1);
    EXPECT_EQ(unread[0].albumId, annasAlbum);
    EXPECT_EQ(unread[0].unread, 2);
    for (const Request& form : markComments(annasAlbum, 5, {second}, {}))
        send(form);
    EXPECT_EQ(unreadCounts(send(GalvoRequests::unreadCounts(anna)))[0].unread, 1);

    EXPECT_EQ(send(editAlbumDetails(*albumId, "pw2", "Dora", "d@client.test", "Renamed")), "all good");
    EXPECT_EQ(send(passwordReminder("d@client.test")), "client email");
    EXPECT_EQ(send(passwordReminder("anna@studio.test")), "email sent");
    EXPECT_EQ(send(emailRelay("d@client.test", FakeProofingServer::kRelayValue, "S", "B", "anna@studio.test")),
              "all good");
    EXPECT_EQ(proofing.emails().size(), 1);
    EXPECT_EQ(send(deleteAlbum(anna, *albumId, "wrongvalue")), "done");
    EXPECT_EQ(send(deleteAlbum(anna, *albumId, FakeProofingServer::kDeleteValue)), "completed");
    EXPECT_EQ(send(deleteAlbum(anna, *albumId, FakeProofingServer::kDeleteValue)), "nothing");
    EXPECT_TRUE(proofing.violations().isEmpty());
}

TEST_F(FakeProofingServerTest, CrossAccountRequestsAreRecorded)
{
    signIn("secret");
    send(addComment(bertsAlbum, 1, "sneaky"));
    send(GalvoRequests::unreadCounts(bert));
    send(deleteSpreads(annasAlbum, "1", anna));  // her own: fine
    const QStringList violations = proofing.violations();
    ASSERT_EQ(violations.size(), 2);
    EXPECT_TRUE(violations[0].contains("galvoinsertcomment.php"));
    EXPECT_TRUE(violations[1].contains("galvogetUnreadComments.php"));
}

TEST_F(FakeProofingServerTest, FaultsPerScript)
{
    signIn("secret");
    const Request unread = GalvoRequests::unreadCounts(anna);
    const Request create = createAlbum(anna, "A", "b@c.d", "p", "n");

    proofing.setFault("galvogetUnreadComments.php", Fault::OddCase);
    EXPECT_EQ(send(unread), "nONE fOUND");
    proofing.setFault("galvoinsertalbum.php", Fault::OddCase);
    EXPECT_TRUE(markerValue(send(create), "AlbumId=").has_value());
    proofing.setFault("galvogetall.php", Fault::OddCase);
    const QString odd = signIn("secret");
    EXPECT_EQ(Globals::jsonGetValue(odd, "status", ""), "BLANK ALBUM");
    EXPECT_TRUE(isWord(Globals::jsonGetValue(odd, "password", ""), "authed"));

    proofing.setFault("galvogetUnreadComments.php", Fault::TrailingBlank);
    EXPECT_EQ(send(unread), "None Found ");
    EXPECT_FALSE(isWord(send(unread), "None Found"));

    for (Fault fault : {Fault::Empty, Fault::Drop, Fault::Garbage, Fault::TimeOut}) {
        SCOPED_TRACE(int(fault));
        proofing.setFault("galvogetUnreadComments.php", fault);
        EXPECT_EQ(send(unread, 1), QString());
    }
    proofing.setFault("galvogetUnreadComments.php", Fault::None);
    EXPECT_EQ(send(unread), "None Found");
}

TEST_F(FakeProofingServerTest, OnlineTextAndLoginPage)
{
    HttpCURLSMBS client;
    EXPECT_TRUE(client.getSync(proofing.address() + "/crm_scripts/folvane/v2/softwareupdate.txt", 10)
                    .startsWith("majorversion="));
    EXPECT_TRUE(client.getSync(proofing.address() + "/login?c=1A", 10).contains("Client sign-in"));
}

TEST(FakeProofingServerEnd, ARequestStillBeingAnsweredWhenTheFakeGoesIsAnsweredFromItsRecords)
{
    // A request the program let go of at the end of a test may still be
    // answered while the fixture takes the fake down. Here the answer waits
    // until the fake is going (the server has closed the connection), then
    // reads the records: they must still be there.
    auto proofing = std::make_unique<FakeProofingServer>();
    proofing->pointProgramHere();
    const QStringList settings = proofing->settingsLines();
    proofing->addAlbum(proofing->addAccount("anna@studio.test", "secret"), "Wedding");
    FakeProofingServer* fake = proofing.get();
    std::promise<void> entered, connectionClosed;
    const std::shared_future<void> going = connectionClosed.get_future().share();
    std::atomic<qsizetype> albumsSeen{-1};
    fake->http().setHandler("/probe", [&, fake](const FakeHttpServer::Request&) {
        entered.set_value();
        going.wait();
        albumsSeen = fake->albums().size();
        return FakeHttpServer::Reply::text("late");
    });
    const QString url = fake->address() + "/probe";
    std::thread client([&] {
        HttpCURLSMBS request;
        request.getSync(url, 30);
        connectionClosed.set_value();
    });
    entered.get_future().wait();
    std::thread end([&] { proofing.reset(); });
    client.join();
    end.join();
    EXPECT_EQ(albumsSeen.load(), 1);
    for (const QString& line : settings)
        qunsetenv(line.section(u'=', 0, 0).toLatin1().constData());
}

// Every script that does work does it under the faults that lose its answer
// on the way back (cut halfway, the connection lost, no answer until the
// time-out, a late answer): the program gets no answer to read, and the
// service holds the work.
TEST_F(FakeProofingServerTest, EveryScriptDoesItsWorkWhenItsAnswerIsLost)
{
    signIn("secret");
    const qint64 spread = proofing.addSpread(annasAlbum, 1);
    const qint64 comment = proofing.addComment(annasAlbum, spread, "C", "Lovely", "2024-07-01 18:30:00");
    bool markRead = false; // the mark-read form alternates, so each one changes the mark
    int renames = 0;
    const struct {
        const char* script;
        std::function<Request()> request;
        std::function<int()> work; // counts what the script did
    } scripts[] = {
        {"galvoinsertalbum.php", [&] { return createAlbum(anna, "Lost", "e@client.test", "pw", "Eve"); },
         [&] { return int(proofing.albums().size()); }},
        {"galvoaddspread.php", [&] { return addSpread(annasAlbum, "UElD", "Rk4=", 2, anna, 20, 10); },
         [&] { return int(proofing.spreads(annasAlbum).size()); }},
        {"galvoupdatespreadimage.php",
         [&] { return updateSpreadImage(SpreadImageOrder::PanelSync, annasAlbum, "UElD", "Rk4=", -1, 3, anna, 20, 10); },
         [&] { return int(proofing.spreads(annasAlbum).size()); }},
        {"galvoupdatespreaddata.php", [&] { return updateSpreadData(annasAlbum, spread, 7 + proofing.spreads(annasAlbum)[0].displayOrder); },
         [&] { return int(proofing.spreads(annasAlbum)[0].displayOrder); }},
        {"galvoaddVQPrevision.php", [&] { return projectRevision(anna, annasAlbum, "Wedding", "UElD"); },
         [&] { return proofing.revisionCount(annasAlbum); }},
        {"galvoinsertcomment.php", [&] { return addComment(annasAlbum, spread, "Thanks"); },
         [&] { return int(proofing.comments(annasAlbum).size()); }},
        {"galvoMarkReadComments.php",
         [&] {
             markRead = !markRead;
             return markRead ? markComments(annasAlbum, spread, {comment}, {}).first()
                             : markComments(annasAlbum, spread, {}, {comment}).first();
         },
         [&] {
             for (const auto& c : proofing.comments(annasAlbum))
                 if (c.id == comment && c.readByAdmin)
                     return 1;
             return 0;
         }},
        {"galvoEditAlbumDetails.php",
         [&] { return editAlbumDetails(annasAlbum, "rings", "Carl", "carl@client.test", "Renamed " + QString::number(++renames)); },
         [&] { return proofing.albums()[0].name.mid(8).toInt(); }},
        {"galvoForgotPWUpdatePW.php", [&] { return passwordReminder("anna@studio.test"); },
         [&] { return int(proofing.passwordResets().size()); }},
        {"emailthebizness.php",
         [&] { return emailRelay("carl@client.test", FakeProofingServer::kRelayValue, "S", "B", "anna@studio.test"); },
         [&] { return int(proofing.emails().size()); }},
    };
    auto lose = [&](const auto& s, Fault fault) {
        SCOPED_TRACE(std::string(s.script) + " fault " + std::to_string(int(fault)));
        proofing.setFault(s.script, fault);
        const int before = s.work();
        const Request request = s.request();
        HttpCURLSMBS client;
        client.SetFormData(request.form);
        client.postSync(serverUrl(request.path), 1);
        EXPECT_NE(s.work(), before) << "the work is done";
        EXPECT_FALSE(client.reply().complete()) << "no whole answer comes";
        proofing.setFault(s.script, Fault::None);
    };
    for (const Fault fault : {Fault::Cut, Fault::Lost})
        for (const auto& s : scripts)
            lose(s, fault);
    // No answer until the time-out: one script stands for all, the fault is
    // the same code for each.
    lose(scripts[0], Fault::DoneSilent);

    // The clean-up and the album's removal go last: they take spreads away.
    proofing.setFault("galvodeletespread.php", Fault::Cut);
    send(deleteSpreads(annasAlbum, QString::number(spread), anna), 2);
    ASSERT_EQ(proofing.spreads(annasAlbum).size(), 1);
    proofing.setFault("galvoDelAlb.php", Fault::Lost);
    send(deleteAlbum(anna, annasAlbum, FakeProofingServer::kDeleteValue), 2);
    EXPECT_TRUE(proofing.spreads(annasAlbum).isEmpty());
    for (const auto& a : proofing.albums())
        EXPECT_NE(a.id, annasAlbum);
    EXPECT_TRUE(proofing.violations().isEmpty());
}
