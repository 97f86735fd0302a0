// One spread put on the proofing service before the photographer comments on
// it: the form and the picture's size, the picture file gone once read,
// what each reply leaves, and a reply that comes once another album is open.
#include "ProofingTestSupport.h"

#include "proofing/SpreadUploadPictures.h"

#include <QDir>
#include <QImage>

namespace {

class SpreadUpload : public ProofingTest {
protected:
    void SetUp() override
    {
        ProofingTest::SetUp();
        appContext().currentProject = [this] { return open; };
    }
    void TearDown() override
    {
        appContext().currentProject = {};
        ProofingTest::TearDown();
    }
    // Sends the spread and waits for its reply to be handled.
    void sendAndWait(Spread& spread)
    {
        const int before = server.requestCount();
        spread.SynchToGalvo();
        ASSERT_TRUE(server.waitForRequests(before + 1));
        ASSERT_TRUE(waitUntil([&] { return spread.spreadsocket && spread.spreadsocket->runningRequests() == 0; }));
        drainEvents();
    }
    FolvaneProject* open = nullptr;
};

const char* kScript = "/crm_scripts/galvo/galvoupdatespreadimage.php";

TEST_F(SpreadUpload, SendsTheSpreadPictureAloneAndTakesItsNumber)
{
    server.setReply(kScript, Reply::text("SpreadNumber=57"));
    auto album = linkedAlbum({5, 6, -1});
    open = album.get();
    saved = true;
    Spread& third = *album->Spreads[2];
    third.needsSynch = true;
    const QString fileNames = QDir(SpreadUploadPictures::folder()).filePath("Spread 3fn.png");
    QFile::remove(fileNames); // a walk's picture of the same name
    sendAndWait(third);

    const auto request = server.requests().last();
    EXPECT_EQ(request.fieldNames(),
              (QList<QByteArray>{"albumid", "spreadimg", "spreadnumber", "displayorder", "adminid", "width", "height"}));
    EXPECT_EQ(request.field("albumid"), "1");
    EXPECT_EQ(request.field("spreadnumber"), "-1");
    EXPECT_EQ(request.field("displayorder"), "3");
    EXPECT_EQ(request.field("adminid"), "7");
    EXPECT_EQ(request.field("width"), "2048");
    EXPECT_EQ(request.field("height"), "1024");
    EXPECT_EQ(QImage::fromData(QByteArray::fromBase64(request.field("spreadimg")), "JPEG").size(), QSize(2048, 1024));
    EXPECT_FALSE(QFile::exists(QDir(SpreadUploadPictures::folder()).filePath("Spread 3"))) << "removed once read";
    EXPECT_FALSE(QFile::exists(fileNames)) << "no file-name picture";

    EXPECT_EQ(third.GalvoSpreadNumber(), 57);
    EXPECT_TRUE(album->needsVQPuploaded);
    EXPECT_TRUE(saved) << "an accepted spread leaves the flag alone";
    EXPECT_TRUE(third.needsSynch) << "this upload does not count as the walk's";
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(SpreadUpload, PictureKeepsTheAlbumsProportions)
{
    server.setReply(kScript, Reply::text("SpreadNumber=1"));
    struct Case {
        int width, height;
        QByteArray sentWidth, sentHeight;
    } cases[] = {{5000, 2000, "2048", "819"}, {3000, 2000, "1536", "1024"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sentWidth.constData());
        auto album = linkedAlbum({-1});
        album->setWidth(c.width);
        album->setHeight(c.height);
        open = album.get();
        sendAndWait(*album->Spreads[0]);
        EXPECT_EQ(server.requests().last().field("width"), c.sentWidth);
        EXPECT_EQ(server.requests().last().field("height"), c.sentHeight);
    }
}

TEST_F(SpreadUpload, EachReplyLeavesTheSpreadAndAlbumAsItShould)
{
    GalvoRequests::setTimeLimitCap(1);
    struct Case {
        const char* name;
        Reply reply;
        qint64 number;
        bool revisionDue;
        bool savedAfter;
        bool message;
    } cases[] = {
        {"lower-case marker", Reply::text("spreadnumber=12abc"), 12, true, true, false},
        {"letters only", Reply::text("SpreadNumber=abc"), 0, true, true, false},
        {"marker alone", Reply::text("SpreadNumber="), 4, false, false, false},
        {"one", Reply::text("1"), 4, true, true, false},
        {"other text", Reply::text("nothing"), 4, false, false, false},
        {"error page saying one", Reply::withStatus(500, "1"), 4, false, false, true},
        {"connection dropped", Reply::drop(), 4, false, false, true},
        {"time-out", Reply::neverAnswer(), 4, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        server.setReply(kScript, c.reply);
        auto album = linkedAlbum({4});
        open = album.get();
        saved = true;
        sendAndWait(*album->Spreads[0]);
        EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), c.number);
        EXPECT_EQ(album->needsVQPuploaded, c.revisionDue);
        EXPECT_EQ(saved, c.savedAfter);
        EXPECT_EQ(answers.askedTexts().size(), c.message ? 1 : 0);
        // Only a server that did not answer points to the connection; a
        // server that had the request may have taken the spread.
        EXPECT_EQ(answers.askedTexts().join(QString()).contains("connectivity issue"),
                  c.reply.behaviour == FakeHttpServer::Behaviour::NeverAnswer);
        if (c.message)
            EXPECT_TRUE(answers.askedTexts().value(0).startsWith("Galvo did not say whether it took spread 1: "))
                << answers.askedTexts().value(0).toStdString();
    }
}

TEST_F(SpreadUpload, AReplyAfterAnotherAlbumOpenedChangesNothing)
{
    server.setReply(kScript, Reply::text("SpreadNumber=9"));
    auto album = linkedAlbum({-1});
    auto other = linkedAlbum({-1});
    open = album.get();
    saved = true;
    album->Spreads[0]->SynchToGalvo();
    open = other.get(); // the photographer opened another album meanwhile
    ASSERT_TRUE(server.waitForRequests(1));
    ASSERT_TRUE(waitUntil([&] { return album->Spreads[0]->spreadsocket->runningRequests() == 0; }));
    drainEvents();
    EXPECT_EQ(album->Spreads[0]->GalvoSpreadNumber(), -1);
    EXPECT_FALSE(album->needsVQPuploaded);
    EXPECT_FALSE(other->needsVQPuploaded);
}

TEST_F(SpreadUpload, ASecondUploadReplacesTheFirstsClient)
{
    server.setReply(kScript, Reply::text("SpreadNumber=3"));
    auto album = linkedAlbum({-1});
    open = album.get();
    Spread& spread = *album->Spreads[0];
    spread.SynchToGalvo();
    HttpCURLSMBS* first = spread.spreadsocket.get();
    spread.SynchToGalvo();
    EXPECT_NE(spread.spreadsocket.get(), first);
    ASSERT_TRUE(server.waitForRequests(2));
    ASSERT_TRUE(waitUntil([&] { return spread.GalvoSpreadNumber() == 3; }));
}

} // namespace
