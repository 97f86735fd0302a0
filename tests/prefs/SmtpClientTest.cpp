#include "prefs/MailMessage.h"
#include "prefs/SmtpClient.h"
#include "support/FakeSmtpServer.h"
#include "support/RefusingPort.h"
#include "net/NetTestHelpers.h"

#include <QElapsedTimer>

#include <QFile>
#include <gtest/gtest.h>

namespace {
class SmtpClientTest : public ::testing::Test {
protected:
    SmtpAccount account(int port) const
    {
        SmtpAccount a;
        a.host = QStringLiteral("127.0.0.1");
        a.port = port;
        a.user = QStringLiteral("mailer@maker.test");
        a.password = QStringLiteral("s3cret");
        a.caFile = TestCertificates::shared().caFile;
        return a;
    }

    static QByteArray sampleMime()
    {
        MailMessage message;
        message.subject = "Sending Settings from Folvane";
        message.from = "user@example.com";
        message.to = "support@maker.test";
        message.body = "Hello\rsecond line";
        message.attachments.append(MailAttachment{"preferences.txt", "<PreferenceItem>a<PreferenceValue>1\r"});
        return message.toMime("BOUNDARY-1");
    }
};
} // namespace

TEST_F(SmtpClientTest, SendsOverStartTlsWithVerifiedCertificate)
{
    FakeSmtpServer server;
    const SmtpResult result =
        SmtpClient::send(account(server.port()), "user@example.com", "support@maker.test", sampleMime());
    ASSERT_TRUE(result.sent) << result.errorText.toStdString();
    const auto sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1);
    const auto& s = sessions.first();
    EXPECT_TRUE(s.tlsStarted);
    EXPECT_FALSE(s.mailBeforeTls);
    EXPECT_EQ(s.authPlain, QByteArray("\0mailer@maker.test\0s3cret", 25));
    EXPECT_EQ(s.mailFrom, "<user@example.com>");
    EXPECT_EQ(s.recipients, QStringList{"<support@maker.test>"});
    EXPECT_TRUE(s.data.contains("Subject: Sending Settings from Folvane\r\n"));
    EXPECT_TRUE(s.data.contains("Content-Type: application/base64; name=\"preferences.txt\""));
    EXPECT_TRUE(s.data.contains(QByteArray("Hello\r\nsecond line").toBase64()));
}

TEST_F(SmtpClientTest, RefusesServerWithoutStartTls)
{
    FakeSmtpServer server({.offerStartTls = false});
    const SmtpResult result =
        SmtpClient::send(account(server.port()), "user@example.com", "support@maker.test", sampleMime());
    EXPECT_FALSE(result.sent);
    EXPECT_FALSE(result.errorText.isEmpty());
    for (const auto& s : server.sessions(1)) {
        EXPECT_FALSE(s.mailBeforeTls);
        EXPECT_TRUE(s.authPlain.isEmpty()); // the password never went out in the clear
    }
}

TEST_F(SmtpClientTest, RefusesCertificateFromAnotherAuthority)
{
    FakeSmtpServer server;
    SmtpAccount a = account(server.port());
    a.caFile = QStringLiteral("/etc/ssl/certs/ca-certificates.crt"); // authorities that never signed it
    if (!QFile::exists(a.caFile))
        GTEST_SKIP() << "no system CA bundle";
    const SmtpResult result = SmtpClient::send(a, "user@example.com", "support@maker.test", sampleMime());
    EXPECT_FALSE(result.sent);
    for (const auto& s : server.sessions(1))
        EXPECT_TRUE(s.authPlain.isEmpty());
}

TEST_F(SmtpClientTest, ReportsTheServersRefusal)
{
    FakeSmtpServer server({.rcptReply = "550 mailbox unavailable"});
    const SmtpResult result =
        SmtpClient::send(account(server.port()), "user@example.com", "support@maker.test", sampleMime());
    EXPECT_FALSE(result.sent);
    EXPECT_TRUE(result.errorText.contains("550")) << result.errorText.toStdString();
}

// Whether the mail went, by the one rule of every request that asks a
// server to do something: only a server that had the whole mail and never
// answered may have sent it.
TEST_F(SmtpClientTest, EachEndOfASendHasItsVerdict)
{
    using Kind = Net::ReplyVerdict::Kind;
    const struct {
        const char* name;
        FakeSmtpServer::Options options;
        Kind kind;
        bool wholeMailSent;
    } cases[] = {
        {"taken", {}, Kind::Answered, true},
        {"closed after the final dot, without its answer", {.closeBeforeDataReply = true}, Kind::Unknown, true},
        {"refused after the final dot", {.dataReply = "554 rejected"}, Kind::NotDone, true},
        {"closed when the mail was to come", {.dropOnData = true}, Kind::NotDone, false},
        {"recipient refused", {.rcptReply = "550 mailbox unavailable"}, Kind::NotDone, false},
        {"sign-in refused", {.authReply = "535 authentication failed"}, Kind::NotDone, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSmtpServer server(c.options);
        const SmtpResult result =
            SmtpClient::send(account(server.port()), "user@example.com", "support@maker.test", sampleMime());
        const Net::ReplyVerdict verdict = result.verdict();
        EXPECT_EQ(int(verdict.kind), int(c.kind)) << verdict.cause.toStdString() << " | " << result.errorText.toStdString();
        EXPECT_EQ(result.wholeMailSent, c.wholeMailSent);
        EXPECT_EQ(verdict.cause, result.problem());
        EXPECT_EQ(verdict.cause.isEmpty(), c.kind == Kind::Answered) << verdict.cause.toStdString();
    }
    // Nothing listens: never sent.
    const RefusingPort refusing;
    SmtpAccount nowhere = account(refusing.port());
    EXPECT_TRUE(SmtpClient::send(nowhere, "user@example.com", "support@maker.test", sampleMime()).verdict().notDone());
}

TEST_F(SmtpClientTest, ServerThatFallsSilentAfterItsGreetingIsLeftAtTheTimeLimit)
{
    FakeSmtpServer server({.stallAfterGreeting = true});
    // Far below the 20 s connect and 60 s low-speed limits that applied alone.
    ScopedSetting timeLimit("transferTimeLimit", "1");
    QElapsedTimer clock;
    clock.start();
    const SmtpResult result =
        SmtpClient::send(account(server.port()), "user@example.com", "support@maker.test", sampleMime());
    EXPECT_FALSE(result.sent);
    EXPECT_LT(clock.elapsed(), 10000) << result.errorText.toStdString();
    EXPECT_TRUE(result.errorText.contains("timed out", Qt::CaseInsensitive)) << result.errorText.toStdString();
    for (const auto& s : server.sessions(1))
        EXPECT_TRUE(s.authPlain.isEmpty());
}

TEST(MailMessageTest, HeaderSafetyAndMimeShape)
{
    EXPECT_TRUE(isSafeHeaderText("user@example.com"));
    for (const QString& bad : QStringList{"a@b.c\r\nBcc: x@y.z", "a@b.c\n", "a\tb@c.d", QString("a@b.c") + QChar(0x85)})
        EXPECT_FALSE(isSafeHeaderText(bad)) << bad.toStdString();

    MailMessage message;
    message.subject = QString::fromUtf8("Grüße");
    message.from = "a@b.c";
    message.to = "d@e.f";
    const QByteArray mime = message.toMime("XYZ");
    EXPECT_TRUE(mime.contains("Subject: =?UTF-8?B?" + QString::fromUtf8("Grüße").toUtf8().toBase64() + "?=\r\n"));
    EXPECT_TRUE(mime.endsWith("--XYZ--\r\n"));
}
