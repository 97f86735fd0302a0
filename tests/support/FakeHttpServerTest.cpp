// Checks the fake server itself with hand-written requests over a plain
// socket, so the tests that rely on it can trust what it records.
#include "support/FakeHttpServer.h"
#include "support/RefusingPort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Sends raw bytes to the server and returns everything it answers.
QByteArray exchange(const FakeHttpServer& server, const QByteArray& raw)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(server.port());
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "connect failed";
    }
    ::send(fd, raw.constData(), size_t(raw.size()), MSG_NOSIGNAL);
    QByteArray answer;
    char buffer[4096];
    ssize_t n;
    while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
        answer.append(buffer, n);
    ::close(fd);
    return answer;
}

// Whether a listener of another test could take the port: a socket bound
// to it, with or without SO_REUSEADDR, that listens.
bool anotherListenerTakes(quint16 port, bool reuseAddress)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    if (reuseAddress)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool taken = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && ::listen(fd, 1) == 0;
    ::close(fd);
    return taken;
}

QByteArray exchangeOn(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected ? "connected" : "connect failed";
}

} // namespace

TEST(FakeHttpServer, AnswersScriptedReplyAndRecordsUrlencodedFields)
{
    FakeHttpServer server;
    server.setReply("/a.php", FakeHttpServer::Reply::text("hello"));
    const QByteArray answer = exchange(server,
        "POST /a.php?x=1 HTTP/1.1\r\nHost: h\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: 17\r\n\r\nb=2+3&a=%C3%A9&c=");
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(answer.endsWith("\r\n\r\nhello"));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpServer::Request r = server.requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.path, "/a.php");
    EXPECT_EQ(r.query, "x=1");
    EXPECT_EQ(r.fieldNames(), (QList<QByteArray>{"b", "a", "c"}));
    EXPECT_EQ(r.field("b"), "2 3");
    EXPECT_EQ(r.field("a"), "\xc3\xa9");
    EXPECT_TRUE(r.hasField("c"));
}

TEST(FakeHttpServer, ParsesChunkedMultipartWithFilePart)
{
    FakeHttpServer server;
    const QByteArray multipart =
        "--XyZ\r\nContent-Disposition: form-data; name=\"user\"\r\n\r\nanna\r\n"
        "--XyZ\r\nContent-Disposition: form-data; name=\"image\"; filename=\"s 1.jpg\"\r\n"
        "Content-Type: image/jpeg\r\n\r\n\xff\xd8\r\n--not-the-end\r\n"
        "--XyZ--\r\n";
    const QByteArray chunked = QByteArray::number(multipart.size(), 16) + "\r\n" + multipart + "\r\n0\r\n\r\n";
    const QByteArray answer = exchange(server,
        "POST /up HTTP/1.1\r\nContent-Type: multipart/form-data; boundary=XyZ\r\n"
        "Transfer-Encoding: chunked\r\nExpect: 100-continue\r\n\r\n" + chunked);
    EXPECT_TRUE(answer.startsWith("HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 404"));
    ASSERT_EQ(server.requestCount(), 1);
    const FakeHttpServer::Request r = server.requests()[0];
    EXPECT_EQ(r.body, multipart);
    EXPECT_EQ(r.fieldNames(), QList<QByteArray>{"user"});
    EXPECT_EQ(r.field("user"), "anna");
    ASSERT_EQ(r.fileParts().size(), 1);
    EXPECT_EQ(r.fileParts()[0].name, "image");
    EXPECT_EQ(r.fileParts()[0].fileName, "s 1.jpg");
    EXPECT_EQ(r.fileParts()[0].contentType, "image/jpeg");
    EXPECT_EQ(r.fileParts()[0].data, QByteArray("\xff\xd8\r\n--not-the-end"));
}

TEST(FakeHttpServer, FaultBehaviours)
{
    FakeHttpServer server;
    server.setReply("/drop", FakeHttpServer::Reply::drop());
    server.setReply("/garbage", FakeHttpServer::Reply::garbage());
    server.setReply("/cut", FakeHttpServer::Reply::cutMidBody("0123456789"));
    server.setReply("/500", FakeHttpServer::Reply::withStatus(500, "boom"));
    EXPECT_EQ(exchange(server, "GET /drop HTTP/1.1\r\n\r\n"), QByteArray());
    EXPECT_FALSE(exchange(server, "GET /garbage HTTP/1.1\r\n\r\n").startsWith("HTTP/"));
    const QByteArray cut = exchange(server, "GET /cut HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(cut.contains("Content-Length: 10\r\n"));
    EXPECT_TRUE(cut.endsWith("\r\n\r\n01234"));
    const QByteArray error = exchange(server, "GET /500 HTTP/1.1\r\n\r\n");
    EXPECT_TRUE(error.startsWith("HTTP/1.1 500 "));
    EXPECT_TRUE(error.endsWith("boom"));
    EXPECT_EQ(exchange(server, "GET /nothing HTTP/1.1\r\n\r\n").left(12), "HTTP/1.1 404");
}

TEST(FakeHttpServer, StopEndsAConnectionThatIsNeverAnswered)
{
    FakeHttpServer server;
    server.setReply("/silent", FakeHttpServer::Reply::neverAnswer());
    QByteArray answer = "unset";
    std::thread client([&] { answer = exchange(server, "GET /silent HTTP/1.1\r\n\r\n"); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.stop();
    client.join();
    EXPECT_EQ(answer, QByteArray());
}

// A server that goes away mid-exchange and comes back: while it is down a
// connection is refused and a waiting one is closed; back, it answers on the
// same port with its replies and records kept.
TEST(FakeHttpServer, GoesDownAndComesBackOnTheSamePort)
{
    FakeHttpServer server;
    server.setReply("/a", FakeHttpServer::Reply::text("hello"));
    server.setReply("/silent", FakeHttpServer::Reply::neverAnswer());
    const quint16 port = server.port();
    QByteArray waited = "unset";
    std::thread client([&] { waited = exchange(server, "GET /silent HTTP/1.1\r\n\r\n"); });
    ASSERT_TRUE(server.waitForRequests(1));
    server.goDown();
    client.join();
    EXPECT_EQ(waited, QByteArray());
    EXPECT_TRUE(server.isDown());
    EXPECT_EQ(exchange(server, "GET /a HTTP/1.1\r\n\r\n"), "connect failed");

    ASSERT_TRUE(server.comeBack());
    EXPECT_EQ(server.port(), port);
    EXPECT_TRUE(exchange(server, "GET /a HTTP/1.1\r\n\r\n").endsWith("hello"));
    EXPECT_EQ(server.requestCount(), 2);
}

// A port on which a test expects a refusal is its own while the test runs:
// a refusing port and the port of a server gone down or stopped are
// refused, and no listener of a test running beside it can take one (tests
// run side by side, and one that took it would answer in its place).
TEST(FakeHttpServer, ARefusingPortAndTheStoppedOrDownServersPortAreTakenByNoOtherListener)
{
    RefusingPort refusing;
    EXPECT_EQ(refusing.url("/v.txt"), QStringLiteral("http://127.0.0.1:%1/v.txt").arg(refusing.port()));
    FakeHttpServer server;
    server.goDown();
    FakeHttpServer stopped;
    stopped.stop();
    for (const auto& [what, port] : {std::pair{"refusing port", refusing.port()}, {"server gone down", server.port()},
                                     {"server stopped", stopped.port()}}) {
        SCOPED_TRACE(what);
        EXPECT_EQ(exchangeOn(port), "connect failed");
        EXPECT_FALSE(anotherListenerTakes(port, false));
        EXPECT_FALSE(anotherListenerTakes(port, true));
        EXPECT_EQ(exchangeOn(port), "connect failed");
    }
    ASSERT_TRUE(server.comeBack());
    EXPECT_EQ(exchange(server, "GET /a HTTP/1.1\r\n\r\n").left(12), "HTTP/1.1 404");
}
