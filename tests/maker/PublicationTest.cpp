// Versions, the publication form and the publication mail.
#include "support/Patience.h"
#include "MakerFixture.h"
#include "net/TranscriptRedaction.h"
#include "support/FakeSmtpServer.h"
#include "support/TestCertificates.h"
#include "maker/PublicationForm.h"
#include "maker/PublicationMail.h"

#include <QSignalSpy>
#include <QUrlQuery>
#include <curl/curl.h>

TEST(CatalogueVersion, NextComparisonAndTexts)
{
    const struct {
        CatalogueVersion online;
        CatalogueVersion next;
    } steps[] = {{{2, 53}, {2, 54}}, {{2, 98}, {2, 99}}, {{2, 99}, {3, 0}}, {{0, 0}, {0, 1}}, {{3, 120}, {4, 0}}};
    for (const auto& s : steps) {
        EXPECT_EQ(s.online.next().major, s.next.major) << s.online.text().toStdString();
        EXPECT_EQ(s.online.next().minor, s.next.minor) << s.online.text().toStdString();
    }
    const struct {
        CatalogueVersion local, online;
        bool newer;
    } pending[] = {{{2, 53}, {2, 53}, false}, {{2, 54}, {2, 53}, true}, {{3, 0}, {2, 99}, true},
                   {{2, 99}, {3, 0}, false},  {{2, 53}, {2, 60}, false}, {{2, 53}, {2, 6}, true}};
    for (const auto& p : pending)
        EXPECT_EQ(p.local.isNewerThan(p.online), p.newer) << p.local.text().toStdString() << " vs " << p.online.text().toStdString();
    EXPECT_EQ(CatalogueVersion({2, 5}).text(), "2.5");
    EXPECT_EQ(CatalogueVersion({2, 5}).versionFileText(),
              "majorversion=2<newItem>minorversion=05<newItem>file=suppliersv1.txt<newItem>");
    EXPECT_EQ(CatalogueVersion({2, 123}).versionFileText(),
              "majorversion=2<newItem>minorversion=123<newItem>file=suppliersv1.txt<newItem>");

    // Both items are needed; their case does not matter.
    const auto v = OnlineCatalogueVersion::parse("MAJORVERSION=3<newItem>MinorVersion=7<newItem>");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->text(), "3.7");
    EXPECT_FALSE(OnlineCatalogueVersion::parse(""));
    EXPECT_FALSE(OnlineCatalogueVersion::parse("majorversion=3<newItem>"));
    EXPECT_FALSE(OnlineCatalogueVersion::parse("<html>404</html>"));
}

TEST(PublicationForm, FieldsDecodeAndBase64RunsInSeventySixCharacterLines)
{
    QByteArray store(100, '\0');
    for (int i = 0; i < store.size(); ++i)
        store[i] = char(i * 7);
    const QByteArray body = PublicationForm::body({2, 4}, {2, 5}, store);
    const QUrlQuery query(QString::fromLatin1(body));
    EXPECT_EQ(query.queryItemValue("majorVersionOnline", QUrl::FullyDecoded), "2");
    EXPECT_EQ(query.queryItemValue("minorVersionOnline", QUrl::FullyDecoded), "04");
    const QByteArray supplier = QByteArray::fromPercentEncoding(
        query.queryItemValue("supplier", QUrl::FullyEncoded).toLatin1().replace('+', ' '));
    const QList<QByteArray> lines = supplier.split('\n');
    ASSERT_EQ(lines.size(), 3); // two lines, each ended by CRLF
    EXPECT_EQ(lines[0].size(), 77);
    EXPECT_EQ(lines[1].size(), 61);
    EXPECT_TRUE(lines[0].endsWith('\r'));
    EXPECT_EQ(QByteArray::fromBase64(supplier), store);
    const QByteArray version = QByteArray::fromPercentEncoding(query.queryItemValue("version", QUrl::FullyEncoded).toLatin1());
    EXPECT_EQ(QByteArray::fromBase64(version),
              "majorversion=2<newItem>minorversion=05<newItem>file=suppliersv1.txt<newItem>");
    // The token header never reaches the transcript.
    EXPECT_EQ(Net::redactTranscriptPiece(CURLINFO_HEADER_OUT, "Authorization: Bearer s3cret\r\n"),
              "Authorization: [removed]\r\n");
}

class PublicationMailTest : public MakerTest {
protected:
    void SetUp() override
    {
        MakerTest::SetUp();
        set("MAKERMAILSERVER", "127.0.0.1");
        set("MAKERMAILUSER", "maker");
        set("MAKERMAILPASSWORD", "pw");
        set("MAKERMAILFROM", "dev1@maker.test");
        set("MAKERMAILTO", "tracker@maker.test");
        set("MAKERMAILCC1", "dev2@maker.test");
        set("MAKERMAILCC2", "dev3@maker.test");
        set("CAFILE", TestCertificates::shared().caFile.toUtf8());
    }
    void TearDown() override
    {
        for (const QByteArray& key : setKeys)
            qunsetenv("FOLVANE_SETTING_" + key);
        MakerTest::TearDown();
    }
    void set(const QByteArray& key, const QByteArray& value)
    {
        qputenv("FOLVANE_SETTING_" + key, value);
        setKeys << key;
    }
    // Sends through the socket and waits for its report.
    QString send(int port)
    {
        set("MAKERMAILPORT", QByteArray::number(port));
        writeCodeFile();
        MakerMailSocket socket;
        QSignalSpy sent(&socket, &MakerMailSocket::MessageSent);
        QSignalSpy failed(&socket, &MakerMailSocket::ServerError);
        QSignalSpy untold(&socket, &MakerMailSocket::MessageMayHaveGone);
        const MailMessage message = PublicationMail::build({2, 5}, desktop("All Suppliers Marn code.txt"));
        EXPECT_EQ(PublicationMail::addressProblem(message), "");
        socket.send(PublicationMail::account(), message);
        EXPECT_TRUE(QTest::qWaitFor([&] { return sent.size() + failed.size() + untold.size() > 0; }, Patience::kMs));
        if (untold.size() == 1)
            return "may have gone: " + untold.value(0).value(0).toString();
        return sent.size() == 1 ? QString("accepted") : failed.value(0).value(0).toString();
    }
    void writeCodeFile()
    {
        QFile f(desktop("All Suppliers Marn code.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\nme.MajorVersion = 2\n");
    }
    QList<QByteArray> setKeys;
};

TEST_F(PublicationMailTest, MailGoesToTrackerAndCopiesAfterStartTlsWithTheCodeFileAsText)
{
    FakeSmtpServer server;
    EXPECT_EQ(send(server.port()), "accepted");
    const QList<FakeSmtpServer::Session> sessions = server.sessions(1);
    ASSERT_EQ(sessions.size(), 1);
    const FakeSmtpServer::Session& s = sessions[0];
    EXPECT_TRUE(s.tlsStarted);
    EXPECT_TRUE(s.authAfterTls);
    EXPECT_FALSE(s.mailBeforeTls);
    EXPECT_EQ(s.authPlain, QByteArray("\0maker\0pw", 9));
    EXPECT_EQ(s.recipients, (QStringList{"<tracker@maker.test>", "<dev2@maker.test>", "<dev3@maker.test>",
                                         "<dev1@maker.test>"}));
    const QByteArray data = s.data;
    EXPECT_TRUE(data.contains("Subject: Suppliers Dev Code v2.05\r\n"));
    EXPECT_TRUE(data.contains("To: tracker@maker.test\r\n"));
    EXPECT_TRUE(data.contains("Cc: dev2@maker.test, dev3@maker.test, dev1@maker.test\r\n"));
    EXPECT_TRUE(data.contains("Content-Type: text/plain; name=\"All Suppliers Marn code.txt\""));
    EXPECT_TRUE(data.contains(QByteArray("\nme.MajorVersion = 2\n").toBase64()));
}

TEST_F(PublicationMailTest, RefusalAndDropEndAsServerErrorsWithTheReason)
{
    FakeSmtpServer refusing({.dataReply = "554 rejected for policy"});
    const QString refused = send(refusing.port());
    EXPECT_TRUE(refused.contains("554")) << refused.toStdString();
    FakeSmtpServer dropping({.dropOnData = true});
    const QString dropped = send(dropping.port());
    EXPECT_NE(dropped, "accepted");
    EXPECT_FALSE(dropped.isEmpty());
    FakeSmtpServer plainOnly({.offerStartTls = false});
    EXPECT_NE(send(plainOnly.port()), "accepted"); // never logs in without TLS
    EXPECT_FALSE(refused.startsWith("may have gone") || dropped.startsWith("may have gone"));
    // The whole mail read and no answer: it may be on its way, and only that
    // is said, with the cause.
    FakeSmtpServer silent({.closeBeforeDataReply = true});
    const QString untold = send(silent.port());
    EXPECT_TRUE(untold.startsWith("may have gone: the ")) << untold.toStdString();
}

TEST_F(PublicationMailTest, MissingOrUnsafeAddressesAreCaughtBeforeSending)
{
    set("MAKERMAILCC2", "");
    EXPECT_NE(PublicationMail::addressProblem(PublicationMail::build({1, 1}, "/nowhere")), "");
    set("MAKERMAILCC2", "a@b.test\r\nBcc: x@y.test");
    EXPECT_NE(PublicationMail::addressProblem(PublicationMail::build({1, 1}, "/nowhere")), "");
    // A missing code file gives one empty text attachment.
    set("MAKERMAILCC2", "dev3@maker.test");
    const MailMessage m = PublicationMail::build({1, 1}, "/nowhere");
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_TRUE(m.attachments[0].content.isEmpty());
    EXPECT_EQ(m.attachments[0].contentType, "text/plain");
}
