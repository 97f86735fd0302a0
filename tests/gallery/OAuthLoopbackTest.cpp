#include "support/Patience.h"
#include "gallery/OAuthLoopback.h"

#include "net/NetTestHelpers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

struct Answer {
    int status = 0;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QByteArray body;
};

// The browser's request to the listener, answered while the event loop runs
// (the listener lives on this thread too).
Answer browse(const QString& url)
{
    static QNetworkAccessManager* manager = new QNetworkAccessManager;
    QNetworkReply* reply = manager->get(QNetworkRequest(QUrl(url)));
    waitUntil([reply] { return reply->isFinished(); });
    Answer a{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll()};
    reply->deleteLater();
    return a;
}

} // namespace

TEST(OAuthLoopback, OnlyTheMatchingRedirectIsTakenAndOnlyOnce)
{
    OAuthLoopback loopback;
    ASSERT_TRUE(loopback.listen());
    loopback.expect("state", "s-123", "code");
    const QString base = loopback.redirectUri();
    EXPECT_TRUE(base.startsWith("http://127.0.0.1:"));
    EXPECT_TRUE(base.endsWith("/callback"));
    QSignalSpy codes(&loopback, &OAuthLoopback::codeReceived);

    const struct {
        QString query;
        const char* why;
    } refused[] = {
        {"?state=s-124&code=abc", "wrong state"},
        {"?state=s-123", "no code"},
        {"?state=s-123&error=access_denied", "denied"},
        {"?code=abc", "no state"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.why);
        EXPECT_EQ(browse(base + r.query).status, 400);
    }
    EXPECT_EQ(browse(base.chopped(8) + "/other?state=s-123&code=abc").status, 400);
    EXPECT_EQ(codes.count(), 0);
    EXPECT_TRUE(loopback.isListening());

    const Answer good = browse(base + "?code=a%2Fb%20c&state=s-123");
    EXPECT_EQ(good.status, 200);
    EXPECT_TRUE(good.body.contains("authorised"));
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes[0][0].toString(), "a/b c");
    EXPECT_FALSE(loopback.isListening());

    const Answer second = browse(base + "?code=again&state=s-123");
    EXPECT_EQ(second.error, QNetworkReply::ConnectionRefusedError);
    EXPECT_EQ(codes.count(), 1);
}

TEST(OAuthLoopback, SmugMugShapeTakesTheRequestToken)
{
    OAuthLoopback loopback;
    ASSERT_TRUE(loopback.listen());
    loopback.expect("oauth_token", "REQ-1", "oauth_verifier");
    QSignalSpy codes(&loopback, &OAuthLoopback::codeReceived);
    EXPECT_EQ(browse(loopback.redirectUri() + "?oauth_token=REQ-2&oauth_verifier=777").status, 400);
    EXPECT_EQ(browse(loopback.redirectUri() + "?oauth_token=REQ-1&oauth_verifier=777").status, 200);
    ASSERT_EQ(codes.count(), 1);
    EXPECT_EQ(codes[0][0].toString(), "777");
}

TEST(OAuthLoopback, ClosesWhenItsTimeIsUp)
{
    OAuthLoopback loopback;
    ASSERT_TRUE(loopback.listen(150));
    loopback.expect("state", "s", "code");
    const QString address = loopback.redirectUri();
    QSignalSpy timedOut(&loopback, &OAuthLoopback::timedOut);
    EXPECT_TRUE(waitUntil([&] { return timedOut.count() == 1; }, Patience::kMs));
    EXPECT_FALSE(loopback.isListening());
    EXPECT_EQ(browse(address + "?state=s&code=c").error, QNetworkReply::ConnectionRefusedError);
}

TEST(OAuthLoopback, PkceChallengeIsBase64UrlOfSha256)
{
    // Worked out apart from this code.
    EXPECT_EQ(OAuthLoopback::pkceChallenge("folvanetestverifier0123456789abcdefghijklmnopq"),
              "mi1kboFI0X2Y5_e9fb0O_TgtydsU38NKJ7I-TWm5nC8");
}
