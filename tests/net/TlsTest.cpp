// Certificate and host verification stay on: an HTTPS server is trusted only
// through the configured authority file, and only for the names it carries.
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
