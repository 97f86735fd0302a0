// The asynchronous form-post client against the local fake server.
#include "net/HttpCURLSMBS.h"

#include "NetTestHelpers.h"
#include "app/DebugLog.h"
#include "support/FakeHttpServer.h"
#include "support/RefusingPort.h"

#include <QPointer>
#include <gtest/gtest.h>

using Reply = FakeHttpServer::Reply;

namespace {

// A client with a recorder on its Done.
struct RecordingClient {
    HttpCURLSMBS client;
    QStringList replies;
    RecordingClient()
    {
        QObject::connect(&client, &HttpCURLSMBS::Done, [this](const QString& r) { replies.append(r); });
    }
    bool waitForReplies(int count) { return waitUntil([&] { return replies.size() >= count; }); }
};

} // namespace

TEST(HttpCURLSMBS, PostsFieldsInOrderAsMultipartAndDeliversReplyOnce)
{
    FakeHttpServer server;
    server.setReply("/script.php", Reply::text("ok:42"));
    RecordingClient c;
    c.client.SetFormData(FormFields{{"zeta", "last letter"}, {"count", 7}, {"alpha", QString()},
                                    {"big", qint64(9000000000)}, {"name", QStringLiteral("Zoë & Co")}});
    c.client.postAsync(server.url("/script.php"), 10);
    EXPECT_TRUE(c.replies.isEmpty()) << "Done must not come before postAsync returns";
    ASSERT_TRUE(c.waitForReplies(1));
    drainEvents();
    EXPECT_EQ(c.replies, QStringList{"ok:42"});

    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpServer::Request r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_TRUE(r.header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_EQ(r.fieldNames(), (QList<QByteArray>{"zeta", "count", "alpha", "big", "name"}));
    EXPECT_EQ(r.field("zeta"), "last letter");
    EXPECT_EQ(r.field("count"), "7");
    EXPECT_EQ(r.field("alpha"), "");
    EXPECT_EQ(r.field("big"), "9000000000");
    EXPECT_EQ(r.field("name"), QStringLiteral("Zoë & Co").toUtf8());
}

TEST(HttpCURLSMBS, MethodFollowsWhetherAFormWasFinished)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("r"));

    RecordingClient never; // never had a form: GET
    never.client.postAsync(server.url("/s?x=1"), 10);
    ASSERT_TRUE(never.waitForReplies(1));

    RecordingClient empty; // an empty form is still finished and posted
    empty.client.SetFormData(FormFields{});
    empty.client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(empty.waitForReplies(1));

    RecordingClient again; // getAsync posts an earlier form too
    again.client.SetFormData(FormFields{{"k", "v"}});
    again.client.getAsync(server.url("/s"), 10);
    ASSERT_TRUE(again.waitForReplies(1));

    ASSERT_TRUE(server.waitForRequests(3));
    QMap<QByteArray, FakeHttpServer::Request> byOrder;
    for (const auto& r : server.requests()) {
        if (r.query == "x=1")
            byOrder["never"] = r;
        else if (r.fields.isEmpty())
            byOrder["empty"] = r;
        else
            byOrder["again"] = r;
    }
    EXPECT_EQ(byOrder["never"].method, "GET");
    EXPECT_EQ(byOrder["empty"].method, "POST");
    EXPECT_TRUE(byOrder["empty"].header("Content-Type").startsWith("multipart/form-data"));
    EXPECT_EQ(byOrder["again"].method, "POST");
    EXPECT_EQ(byOrder["again"].field("k"), "v");
}

TEST(HttpCURLSMBS, SetFormDataWithoutFieldsDropsOnlyTheCollectedReply)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("first reply"));
    RecordingClient c;
    c.client.SetFormData(FormFields{{"keep", "me"}});
    c.client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(c.waitForReplies(1));
    EXPECT_EQ(c.client.OutputData(), "first reply");

    c.client.SetFormData(std::nullopt);
    EXPECT_TRUE(c.client.OutputData().isEmpty());
    EXPECT_TRUE(c.client.DebugData().isEmpty());
    c.client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(c.waitForReplies(2));
    EXPECT_EQ(server.requests().last().field("keep"), "me");
}

TEST(HttpCURLSMBS, FormThatFailsToBuildRaisesErrorAtOnceAndIsNeverSent)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("server reply"));
    RecordingClient c;
    c.client.SetFormData(FormFields{{"old", "previous request"}});

    c.client.SetFormData(FormFields{{"one", "1"}, {"two", "2"}, {"three", QVariant(2.5)}, {"four", "4"}, {"five", "5"}});
    EXPECT_EQ(c.replies, QStringList{"error"}) << "raised before SetFormData returns";

    c.client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(c.waitForReplies(2));
    drainEvents();
    EXPECT_EQ(c.replies, (QStringList{"error", "server reply"}));
    const FakeHttpServer::Request sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "GET");
    EXPECT_TRUE(sent.fields.isEmpty()) << "neither the old form nor a half-built one may go out";
}

TEST(HttpCURLSMBS, FailedTransfersEndInOneDoneWithAWholeBodyOrNothing)
{
    FakeHttpServer server;
    const QByteArray fullBody(4000, 'x');
    server.setReply("/500", Reply::withStatus(500, "server error page"));
    server.setReply("/404", Reply::withStatus(404, "no such script"));
    server.setReply("/silent", Reply::neverAnswer());
    server.setReply("/drop", Reply::drop());
    server.setReply("/garbage", Reply::garbage());
    server.setReply("/cut", Reply::cutMidBody(fullBody));

    struct Case {
        const char* name;
        QString url;
        QString expected;
    };
    const RefusingPort refusing;
    const Case cases[] = {
        {"500", server.url("/500"), "server error page"},
        {"404", server.url("/404"), "no such script"},
        {"time-out", server.url("/silent"), ""},
        {"dropped", server.url("/drop"), ""},
        {"garbage", server.url("/garbage"), ""},
        {"refused", refusing.url("/s"), ""},
        {"cut", server.url("/cut"), ""}, // never a part of the body
    };
    std::vector<std::unique_ptr<RecordingClient>> clients;
    for (const Case& k : cases) {
        clients.push_back(std::make_unique<RecordingClient>());
        clients.back()->client.SetFormData(FormFields{{"f", "v"}});
        clients.back()->client.postAsync(k.url, 1);
    }
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& c : clients) {
            if (c->replies.isEmpty())
                return false;
        }
        return true;
    }));
    drainEvents();
    for (size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(clients[i]->replies.size(), 1);
        EXPECT_EQ(clients[i]->replies[0], cases[i].expected);
    }
}

TEST(HttpCURLSMBS, NextRequestMayStartFromInsideDone)
{
    FakeHttpServer server;
    server.setHandler("/mark", [](const FakeHttpServer::Request& r) { return Reply::text("marked " + r.field("id")); });
    HttpCURLSMBS client;
    QStringList queue{"c1", "c2", "c3"};
    QStringList replies;
    const QString url = server.url("/mark");
    auto postNext = [&] {
        client.SetFormData(FormFields{{"id", queue.takeFirst()}});
        client.postAsync(url, 10);
    };
    QObject::connect(&client, &HttpCURLSMBS::Done, [&](const QString& reply) {
        replies.append(reply);
        if (!queue.isEmpty())
            postNext();
    });
    postNext();
    ASSERT_TRUE(waitUntil([&] { return replies.size() >= 3; }));
    drainEvents();
    EXPECT_EQ(replies, (QStringList{"marked c1", "marked c2", "marked c3"}));
    QList<QByteArray> sent;
    for (const auto& r : server.requests())
        sent.append(r.field("id"));
    EXPECT_EQ(sent, (QList<QByteArray>{"c1", "c2", "c3"}));
}

TEST(HttpCURLSMBS, AFailingDoneHandlerLeavesTheClientUsable)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("fine"));
    HttpCURLSMBS client;
    int calls = 0;
    QObject::connect(&client, &HttpCURLSMBS::Done, [&](const QString&) {
        ++calls;
        throw std::runtime_error("handler fault");
    });
    client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(waitUntil([&] { return calls == 1; }));
    client.postAsync(server.url("/s"), 10);
    ASSERT_TRUE(waitUntil([&] { return calls == 2; }));
}

TEST(HttpCURLSMBS, ClientDeletedByItsOwnerStillSendsItsRequestInFull)
{
    FakeHttpServer server;
    server.setReply("/upload", Reply::text("stored"));
    const QByteArray revision(200000, 'r');
    auto* client = new HttpCURLSMBS;
    client->SetFormData(FormFields{{"album", "17"}, {"project", QString::fromLatin1(revision)}});
    client->postAsync(server.url("/upload"), 10);
    delete client;

    ASSERT_TRUE(server.waitForRequests(1));
    const FakeHttpServer::Request r = server.requests()[0];
    EXPECT_EQ(r.field("album"), "17");
    EXPECT_EQ(r.field("project"), revision);
    ASSERT_TRUE(server.waitForClosedConnections(1)) << "the transfer ran to its end";
    drainEvents(); // the late end of the transfer finds no client and does no harm
}

TEST(HttpCURLSMBS, DropWhenDoneKeepsTheClientUntilItsDone)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("answer"));
    QPointer<HttpCURLSMBS> client = new HttpCURLSMBS;
    QString reply;
    QObject::connect(client.data(), &HttpCURLSMBS::Done, [&](const QString& r) { reply = r; });
    client->postAsync(server.url("/s"), 10);
    client->dropWhenDone();
    drainEvents(1);
    ASSERT_TRUE(waitUntil([&] { return client.isNull(); }));
    EXPECT_EQ(reply, "answer");
}

TEST(HttpCURLSMBS, PostSyncBlocksAndStoresTheReply)
{
    FakeHttpServer server;
    server.setReply("/s", Reply::text("sync reply"));
    HttpCURLSMBS client;
    int dones = 0;
    QObject::connect(&client, &HttpCURLSMBS::Done, [&](const QString&) { ++dones; });
    client.SetFormData(FormFields{{"a", "b"}});
    EXPECT_EQ(client.postSync(server.url("/s"), 10), "sync reply");
    EXPECT_EQ(client.returnString, "sync reply");
    EXPECT_EQ(server.requests().at(0).field("a"), "b");
    drainEvents();
    EXPECT_EQ(dones, 0);
}

TEST(HttpCURLSMBS, NoSecretReachesTheTranscriptTheDebugLogOrStandardError)
{
    FakeHttpServer server;
    server.setReply("/login.php", Reply::text("session=SERVERSESSION99"));
    QTemporaryDir dir;
    const QString logPath = dir.filePath("debuglogfile.txt");
    DebugLog::setFile(logPath);
    StderrCapture capture;

    RecordingClient c;
    c.client.SetFormData(FormFields{{"email", "anna@example.com"}, {"password", "hunter2-PASS"}, {"token", "TOK-123"}});
    c.client.postAsync(server.url("/login.php?apikey=KEY-456&album=7"), 10);
    ASSERT_TRUE(c.waitForReplies(1));
    const QByteArray stderrText = capture.text();
    DebugLog::setFile(QString());

    const QByteArray transcript = c.client.DebugData();
    EXPECT_FALSE(transcript.isEmpty()) << "the verbose transcript is kept in memory";
    EXPECT_TRUE(transcript.contains("apikey=[removed]&album=7"));
    const QByteArray log = readWholeFile(logPath);
    for (const QByteArray secret : {"hunter2-PASS", "TOK-123", "KEY-456", "SERVERSESSION99"}) {
        SCOPED_TRACE(secret.constData());
        EXPECT_FALSE(transcript.contains(secret));
        EXPECT_FALSE(log.contains(secret));
        EXPECT_FALSE(stderrText.contains(secret));
    }
    EXPECT_TRUE(stderrText.isEmpty()) << stderrText.constData();
}
