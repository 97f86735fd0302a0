// Certificate and host verification stay on: an HTTPS server is trusted only
// through the configured authority file, and only for the names it carries.
#include "net/CertificateRefusal.h"
#include "net/HttpCURLSMBS.h"
#include "net/UploadCURL.h"

#include "NetTestHelpers.h"
#include "support/FakeHttpServer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

using Reply = FakeHttpServer::Reply;

namespace {

// Sets the authority-file setting through the environment while it lives.
class CaFileSetting {
public:
    explicit CaFileSetting(const QString& path) { qputenv("FOLVANE_SETTING_CAFILE", path.toLocal8Bit()); }
    ~CaFileSetting() { qunsetenv("FOLVANE_SETTING_CAFILE"); }
};

} // namespace

TEST(Tls, ServerIsTrustedOnlyThroughTheConfiguredAuthorityAndForItsOwnName)
{
    FakeHttpServer server(FakeHttpServer::Scheme::Https);
    server.setReply("/secure", Reply::text("secure ok"));
    const QString byName = QStringLiteral("https://localhost:%1/secure").arg(server.port());
    struct Case {
        const char* name;
        bool trustAuthority;
        QString url;
        int result;
        QByteArray reply;
    };
    const Case cases[] = {
        {"unknown authority", false, server.url("/secure"), CURLE_PEER_FAILED_VERIFICATION, ""},
        {"configured authority", true, server.url("/secure"), CURLE_OK, "secure ok"},
        {"name not in certificate", true, byName, CURLE_PEER_FAILED_VERIFICATION, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::optional<CaFileSetting> setting;
        if (k.trustAuthority)
            setting.emplace(FakeHttpServer::caFile());
        UploadCURL upload;
        upload.setOptionURL(k.url);
        upload.setOptionSSLVersion(CURL_SSLVERSION_TLSv1); // asks for too little; still 1.2 at least
        EXPECT_EQ(upload.Perform(), k.result) << upload.errorText().toStdString();
        EXPECT_EQ(upload.result, k.reply);
    }
    EXPECT_EQ(server.requestCount(), 1) << "no request went to an unverified server";
}

TEST(Tls, FormPostOverHttpsReachesTheServer)
{
    FakeHttpServer server(FakeHttpServer::Scheme::Https);
    server.setReply("/relay.php", Reply::text("sent"));
    CaFileSetting setting(FakeHttpServer::caFile());
    HttpCURLSMBS client;
    QStringList replies;
    QObject::connect(&client, &HttpCURLSMBS::Done, [&](const QString& r) { replies << r; });
    client.SetFormData(FormFields{{"to", "client@example.com"}});
    client.postAsync(server.url("/relay.php"), 10);
    ASSERT_TRUE(waitUntil([&] { return !replies.isEmpty(); }));
    EXPECT_EQ(replies, QStringList{"sent"});
    EXPECT_EQ(server.requests().at(0).field("to"), "client@example.com");
}

// A transfer refused over the server's certificate is told as such, not as
// a server that did not answer; any later exchange on the thread clears it.
TEST(Tls, ARefusedCertificateIsNamedWhereNoAnswerCame)
{
    FakeHttpServer expired(FakeHttpServer::Scheme::HttpsExpired);
    FakeHttpServer plain;
    expired.setReply("/ok", Reply::text("1"));
    plain.setReply("/ok", Reply::text("1"));
    CaFileSetting setting(FakeHttpServer::caFile());
    const QString noAnswer = QStringLiteral("We didn't hear back from the server, please try again later");

    HttpCURLSMBS client;
    EXPECT_EQ(client.getSync(expired.url("/ok"), 10), "");
    const QString told = Net::noAnswerText(noAnswer);
    EXPECT_TRUE(told.startsWith("Folvane did not connect to 127.0.0.1: its security certificate was refused ("))
        << told.toStdString();
    EXPECT_TRUE(told.contains("certificate has expired")) << told.toStdString();

    EXPECT_EQ(client.getSync(plain.url("/ok"), 10), "1");
    EXPECT_EQ(Net::noAnswerText(noAnswer), noAnswer);
    EXPECT_EQ(client.getSync(plain.url("/none-such-port").replace(QString::number(plain.port()), "1"), 10), "");
    EXPECT_EQ(Net::noAnswerText(noAnswer), noAnswer) << "a server that is not there is no certificate problem";
}
