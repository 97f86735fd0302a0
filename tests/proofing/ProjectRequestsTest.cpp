// The album document's one-off proofing requests: the clean-up of deleted
// spreads and the project revision upload.
#include "ProofingTestSupport.h"

#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace {

using ProjectRequests = ProofingTest;

TEST_F(ProjectRequests, CleanupSendsTheListOnlyForALinkedSignedInAlbum)
{
    server.setReply("/crm_scripts/galvo/galvodeletespread.php", Reply::withStatus(500, "error"));
    auto album = linkedAlbum({412});
    album->cleanupGalvoSpreads(QStringLiteral("412"));
    ASSERT_TRUE(server.waitForRequests(1));
    const auto request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.fieldNames(), (QList<QByteArray>{"albumid", "spreadnumber", "cleanup", "adminid"}));
    EXPECT_EQ(request.field("albumid"), "1");
    EXPECT_EQ(request.field("spreadnumber"), "412");
    EXPECT_EQ(request.field("cleanup"), "true");
    EXPECT_EQ(request.field("adminid"), "7");

    album->cleanupGalvoSpreads(QString()); // empty list
    album->GalvoAlbID = -1;
    album->cleanupGalvoSpreads(QStringLiteral("412"));
    album->GalvoAlbID = 1;
    GalvoAccount::instance().signOut();
    album->cleanupGalvoSpreads(QStringLiteral("412"));
    drainEvents();
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(answers.asked().isEmpty()) << "the reply, an error page here, is not read";
}

class RevisionUpload : public ProofingTest {
protected:
    void SetUp() override
    {
        ProofingTest::SetUp();
        server.setReply("/crm_scripts/galvo/galvoaddVQPrevision.php", Reply::text("ok"));
        album = linkedAlbum({3, 4});
        album->vqp = dir.filePath(QStringLiteral("Smith Wedding.Folvane"));
        QFile file(album->vqp);
        file.open(QIODevice::WriteOnly);
        file.write(album->MapProjectToXML());
        album->needsVQPuploaded = true;
    }
    QTemporaryDir dir;
    std::unique_ptr<FolvaneProject> album;
};

TEST_F(RevisionUpload, PostsTheSavedFileAsBase64)
{
    album->GalvoUploadVQP();
    EXPECT_FALSE(album->needsVQPuploaded);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto request = server.requests().first();
    EXPECT_EQ(request.path, "/crm_scripts/galvo/galvoaddVQPrevision.php");
    EXPECT_EQ(request.fieldNames(), (QList<QByteArray>{"adminid", "albumid", "projectname", "vqp"}));
    EXPECT_EQ(request.field("adminid"), "7");
    EXPECT_EQ(request.field("albumid"), "1");
    EXPECT_EQ(request.field("projectname"), "Smith Wedding");
    QDomDocument sent;
    ASSERT_TRUE(sent.setContent(QByteArray::fromBase64(request.field("vqp"))));
    EXPECT_EQ(sent.documentElement().tagName(), QStringLiteral("root"));
    EXPECT_EQ(sent.documentElement().elementsByTagName(QStringLiteral("spread")).size(), 2);
}

TEST_F(RevisionUpload, SendsNothingButClearsTheFlagWhenItCannot)
{
    struct Case {
        const char* name;
        std::function<void(FolvaneProject&)> arrange;
    } cases[] = {
        {"never saved", [](FolvaneProject& a) { a.vqp.clear(); }},
        {"not on the service", [](FolvaneProject& a) { a.GalvoAlbID = -1; }},
        {"signed out", [](FolvaneProject&) { GalvoAccount::instance().signOut(); }},
        {"file is not XML", [](FolvaneProject& a) {
             QFile file(a.vqp);
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("this is not < xml");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        c.arrange(*album);
        album->GalvoUploadVQP();
        EXPECT_FALSE(album->needsVQPuploaded);
        drainEvents();
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_TRUE(answers.asked().isEmpty());
        TearDown();
    }
}

} // namespace
