// The logging HTTP socket: blocking and background GETs, its log lines and
// the credentials challenge.
#include "net/HTTPSocketVQ.h"

#include "NetTestHelpers.h"
#include "app/AppContext.h"
#include "app/DebugLog.h"
#include "support/FakeHttpServer.h"
#include "support/RefusingPort.h"

#include <QTimer>
#include <gtest/gtest.h>

using Reply = FakeHttpServer::Reply;

namespace {

class HTTPSocketVQTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_savedToday = appContext().today;
        appContext().today = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9));
        DebugLog::setFile(m_dir.filePath("debuglogfile.txt"));
    }
    void TearDown() override
    {
        DebugLog::setFile(QString());
        appContext().today = m_savedToday;
    }
    // The message part of each log line (after "<album> , <date-time> , ").
    QStringList logMessages() const
    {
        QStringList messages;
        const QString text = QString::fromUtf8(readWholeFile(m_dir.filePath("debuglogfile.txt")));
        for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
            messages.append(line.section(QStringLiteral(" , "), 2));
        return messages;
    }

    FakeHttpServer server;
    QTemporaryDir m_dir;
    QDateTime m_savedToday;
};

Reply challenge()
{
    Reply r = Reply::withStatus(401, "who are you?");
    r.headers = {{"WWW-Authenticate", "Basic realm=\"Folvane Updates\""}};
    return r;
}

} // namespace

TEST_F(HTTPSocketVQTest, BlockingGetReturnsThePageAndLogsNothing)
{
    server.setReply("/version.txt", Reply::text("2.3.1"));
    server.setReply("/error", Reply::withStatus(500, "broken"));
    server.setReply("/silent", Reply::neverAnswer());
    server.setReply("/cut", Reply::cutMidBody("0123456789"));
    struct Case {
        const char* name;
        QString url;
        int timeout;
        QString expected;
    };
    const RefusingPort refusing;
    const Case cases[] = {
        {"page", server.url("/version.txt"), 4, "2.3.1"},
        {"error status", server.url("/error"), 4, "broken"},
        {"time-out", server.url("/silent"), 1, ""},
        {"cut reply", server.url("/cut"), 4, ""},
        {"refused", refusing.url(), 4, ""},
    };
    for (const bool yield : {false, true}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (yield ? " with yield" : ""));
            HTTPSocketVQ socket;
            socket.Yield = yield;
            int events = 0;
            QObject::connect(&socket, &HTTPSocketVQ::Connected, [&] { ++events; });
            QObject::connect(&socket, &HTTPSocketVQ::PageReceived, [&] { ++events; });
            QObject::connect(&socket, &HTTPSocketVQ::Error, [&] { ++events; });
            EXPECT_EQ(socket.Get(k.url, k.timeout), k.expected);
            drainEvents(3);
            EXPECT_EQ(events, 0);
        }
    }
    EXPECT_TRUE(logMessages().isEmpty()) << logMessages().join('\n').toStdString();
}

TEST_F(HTTPSocketVQTest, YieldKeepsTheEventLoopRunningDuringABlockingGet)
{
    Reply slow = Reply::text(QByteArray(20000, 'p'));
    slow.pieceSize = 1000; // a few dozen milliseconds on the wire
    server.setReply("/slow", slow);
    bool timerRan = false;
    QTimer::singleShot(0, [&] { timerRan = true; });
    HTTPSocketVQ socket;
    socket.Yield = true;
    EXPECT_EQ(socket.Get(server.url("/slow"), 10).size(), 20000);
    EXPECT_TRUE(timerRan);
}

TEST_F(HTTPSocketVQTest, ChallengeIsRefusedWithoutAHandlerAndLogged)
{
    server.setReply("/catalogue", challenge());
    HTTPSocketVQ socket;
    EXPECT_EQ(socket.Get(server.url("/catalogue"), 4), "who are you?");
    EXPECT_EQ(socket.HTTPStatusCode(), 401);
    EXPECT_EQ(server.requestCount(), 1);
    const QStringList messages = logMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "HTTPSocketVQ AuthenticationRequired 2024-03-05 07:08:09 :: Folvane Updates "
                           + HTTPSocketVQ::headerText(socket.PageHeaders()));
    EXPECT_TRUE(messages[0].contains("WWW-Authenticate=Basic realm=\"Folvane Updates\", "));
}

TEST_F(HTTPSocketVQTest, ChallengeAnsweredByTheHandlerIsSentOnceMore)
{
    server.setHandler("/private", [](const FakeHttpServer::Request& r) {
        if (r.header("Authorization") == "Basic " + QByteArray("anna:s3cret").toBase64())
            return Reply::text("welcome");
        return challenge();
    });
    HTTPSocketVQ socket;
    QString seenRealm;
    socket.setAuthenticationRequiredHandler([&](const QString& realm, const InternetHeaders&, QString& name, QString& password) {
        seenRealm = realm;
        name = "anna";
        password = "s3cret";
        return true;
    });
    EXPECT_EQ(socket.Get(server.url("/private"), 4), "welcome");
    EXPECT_EQ(seenRealm, "Folvane Updates");
    EXPECT_EQ(socket.HTTPStatusCode(), 200);
    const QString log = logMessages().join('\n');
    EXPECT_FALSE(log.contains("s3cret"));
}

TEST_F(HTTPSocketVQTest, BackgroundGetRaisesConnectedThenPageReceivedAndLogsWithoutQueryOrBody)
{
    server.setReply("/catalog.xml", Reply::text("<catalog>SECRET-CONTENT</catalog>"));
    HTTPSocketVQ socket;
    QStringList order;
    int status = 0;
    QString content;
    QObject::connect(&socket, &HTTPSocketVQ::Connected, [&] { order << "Connected"; });
    QObject::connect(&socket, &HTTPSocketVQ::PageReceived,
                     [&](const QString&, int s, const InternetHeaders&, const QString& c) {
                         order << "PageReceived";
                         status = s;
                         content = c;
                     });
    const QString url = server.url("/catalog.xml?token=ABC123");
    socket.Get(url);
    ASSERT_TRUE(waitUntil([&] { return order.contains("PageReceived"); }));
    EXPECT_EQ(order, (QStringList{"Connected", "PageReceived"}));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(content, "<catalog>SECRET-CONTENT</catalog>");
    EXPECT_EQ(logMessages(), (QStringList{
        "HTTPSocketVQ Connected 127.0.0.1",
        "HTTPSocketVQ PageReceived 2024-03-05 07:08:09 :: " + server.url("/catalog.xml") + " 200 33 bytes"}));
}

TEST_F(HTTPSocketVQTest, BackgroundGetThatCannotConnectRaisesError)
{
    HTTPSocketVQ socket;
    QList<int> codes;
    QObject::connect(&socket, &HTTPSocketVQ::Error, [&](int code) { codes << code; });
    const RefusingPort refusing;
    socket.Get(refusing.url());
    ASSERT_TRUE(waitUntil([&] { return !codes.isEmpty(); }));
    EXPECT_EQ(codes, QList<int>{102});
    EXPECT_EQ(logMessages(), QStringList{"HTTPSocketVQ Error 102"});
}

TEST(HTTPSocketVQHeaderText, ListsEveryHeaderWithATrailingSeparator)
{
    InternetHeaders none;
    EXPECT_EQ(HTTPSocketVQ::headerText(none), "");
    InternetHeaders two;
    two.append("a", "1");
    two.append("b", "2");
    EXPECT_EQ(HTTPSocketVQ::headerText(two), "a=1, b=2, ");
    InternetHeaders cookie;
    cookie.append("Set-Cookie", "sid=abc");
    EXPECT_EQ(HTTPSocketVQ::headerText(cookie), "Set-Cookie=[removed], ");
}

TEST_F(HTTPSocketVQTest, PostSendsTheFieldsUrlEncodedAndReturnsThePage)
{
    server.setReply("/id.php", Reply::text("AdminId=7,albumscount=2"));
    server.setReply("/silent", Reply::neverAnswer());
    HTTPSocketVQ socket;
    socket.Yield = true;
    ASSERT_TRUE(socket.SetFormData({{"adminemail", "anna+1@studio.test"},
                                    {"adminpasscode", QString::fromUtf8("p&ss=wörd 1")},
                                    {"count", qint64(-3)}}));
    EXPECT_EQ(socket.Post(server.url("/id.php"), 4), "AdminId=7,albumscount=2");
    ASSERT_EQ(server.requests().size(), 1);
    const FakeHttpServer::Request sent = server.requests().at(0);
    EXPECT_EQ(sent.method, "POST");
    EXPECT_TRUE(sent.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(sent.fieldNames(), (QList<QByteArray>{"adminemail", "adminpasscode", "count"}));
    EXPECT_EQ(sent.field("adminemail"), "anna+1@studio.test");
    EXPECT_EQ(sent.field("adminpasscode"), QString::fromUtf8("p&ss=wörd 1").toUtf8());
    EXPECT_EQ(sent.field("count"), "-3");

    // No answer within the limit, or no server at all: empty text.
    EXPECT_EQ(socket.Post(server.url("/silent"), 1), "");
    const RefusingPort refusing;
    EXPECT_EQ(socket.Post(refusing.url(), 4), "");
    // A value that is no text or number leaves the body empty.
    EXPECT_FALSE(socket.SetFormData({{"when", QDateTime::currentDateTime()}}));
    // Neither the password nor the body reaches the log.
    const QString log = logMessages().join('\n');
    EXPECT_FALSE(log.contains("p&ss")) << log.toStdString();
    EXPECT_FALSE(log.contains("AdminId")) << log.toStdString();
}

TEST_F(HTTPSocketVQTest, RawBodyWithItsTypeAndHeadersOnEveryMethod)
{
    server.setReply("/rpc", Reply::text("{\"result\":1}"));
    server.setReply("/page", Reply::text("page"));
    HTTPSocketVQ socket;
    socket.Yield = true;
    socket.SetRequestHeader("Content-Type", "text/plain");
    socket.SetRequestHeader("X-Token", "t0k");
    socket.SetRequestContent("{\"method\":\"Ping\",\"params\":[\"a,b\"]}", "application/json");
    EXPECT_EQ(socket.Post(server.url("/rpc"), 4), "{\"result\":1}");
    EXPECT_EQ(socket.Get(server.url("/page"), 4), "page");
    socket.ClearRequestHeaders();
    EXPECT_EQ(socket.Get(server.url("/page"), 4), "page");
    ASSERT_EQ(server.requests().size(), 3);
    const FakeHttpServer::Request post = server.requests().at(0);
    EXPECT_EQ(post.method, "POST");
    EXPECT_EQ(post.body, "{\"method\":\"Ping\",\"params\":[\"a,b\"]}");
    // One content type: the body's replaces the header set before.
    int types = 0;
    for (const auto& h : post.headers)
        types += h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(types, 1);
    EXPECT_EQ(post.header("Content-Type"), "application/json");
    EXPECT_EQ(post.header("X-Token"), "t0k");
    EXPECT_EQ(server.requests().at(1).method, "GET");
    EXPECT_EQ(server.requests().at(1).header("X-Token"), "t0k");
    EXPECT_TRUE(server.requests().at(2).header("X-Token").isEmpty());
    EXPECT_FALSE(logMessages().join('\n').contains("t0k"));
}
