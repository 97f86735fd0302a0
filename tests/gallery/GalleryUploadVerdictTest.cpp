// One verdict for every gallery service's upload reply: a spread the whole
// of which went out and whose answer does not say what became of it (the
// service's error, a page, a garbled text, a lost answer, a Cancel while the
// answer was awaited) may have gone up and is never sent again on its own;
// only a busy service (429) gets it again; a refusal in the service's words
// or status says it did not go.
#include "GalleryTestSupport.h"
#include "SmugMugTestSupport.h"
#include "ZenfolioTestSupport.h"

#include "gallery/ShootProofClient.h"
#include "gallery/ShootProofRequest.h"
#include "gallery/SmugMugClient.h"
#include "gallery/ZenfolioClient.h"
#include "net/HTTPSocketVQ.h"
#include "net/NetTestHelpers.h"

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace {

using PS = FakeGalleryServer::Fault;
using SM = FakeSmugMug::Fault;
using SP = FakeShootProof::Fault;
using ZF = FakeZenfolio::Fault;

// The faults every service's fake can answer an upload with.
enum class Answer {
    ServiceError, // 500 with an HTML page
    BadGateway,   // 502 with an HTML page
    PageAt200,    // a web page with a success status
    GarbledAt200, // a body that is not the service's JSON, at 200
    Lost,         // the spread taken, the connection closed before the reply
    TooMany,      // 429
    Refused,      // the service's own refusal
    Slow,         // the spread taken, the reply held (Cancel comes meanwhile)
};

const char* named(Answer a)
{
    switch (a) {
    case Answer::ServiceError: return "500";
    case Answer::BadGateway: return "502 page";
    case Answer::PageAt200: return "page at 200";
    case Answer::GarbledAt200: return "garbled at 200";
    case Answer::Lost: return "lost";
    case Answer::TooMany: return "429";
    case Answer::Refused: return "refused";
    case Answer::Slow: return "Cancel after the body";
    }
    return "";
}

GalleryObjectPtr shootProofAccount()
{
    auto account = std::make_shared<GalleryObject>();
    account->type = QStringLiteral("ShootProof");
    account->setDescription(QStringLiteral("ShootProof"));
    account->thisOauth = std::make_shared<oAuth>();
    return account;
}

const QByteArray kPage = "<!DOCTYPE html><html><body><h1>We'll be right back</h1></body></html>";

} // namespace

class GalleryUploadVerdictTest : public GalleryTest {
protected:
    struct Service {
        QString name;
        // One spread's upload on a thread of its own, as the run does it.
        std::function<GalleryUploadOutcome(const QString& path, const GalleryTransferWatch& watch)> upload;
        std::function<void(std::optional<Answer>)> answer;
        std::function<int()> uploadsTaken;
    };

    void SetUp() override
    {
        GalleryTest::SetUp();
        SmugMugClient::waits() = SmugMugClient::Waits{2, 2, 2, 2, 2};
        ZenfolioClient::waits() = ZenfolioClient::Waits{2, 2};
        ShootProofRequest::waits() = ShootProofRequest::Waits{2, 2};
        PhotoShelterSignIn::waits().uploadStall = 2;

        // PhotoShelter
        galleryId = gallery.addGallery("", "Proofs");
        signIn();
        // SmugMug
        smugPanel.current = smugMugAccount("anna");
        const auto [token, secret] = gallery.smugMug().issueAccessToken();
        smugPanel.current->thisOauth->accessToken = token;
        smugPanel.current->thisOauth->accessTokenSecret = secret;
        smugAlbum = gallery.smugMug().addAlbum("", "Proofs");
        // Zenfolio
        zenPanel.current = zenfolioAccount("annaphoto", "zen,folio");
        zen.zenJSONRPC("AuthenticatePlain",
                       {ZenfolioRpc::Param::string("annaphoto"), ZenfolioRpc::Param::string("zen,folio")}, 1, true);
        ASSERT_FALSE(zenPanel.current->thisOauth->accessToken.isEmpty());
        zenTarget = gallery.http().url(QString("/zenfolio/upload/%1").arg(gallery.zenfolio().addPhotoSet(0, "Proofs")));
        // ShootProof: the code its page gives out, pasted.
        gallery.setApproval(FakeGalleryServer::Approval::ShowCode);
        const qint64 event = gallery.shootProof().addEvent("Smith Wedding");
        const qint64 album = gallery.shootProof().addAlbum(event, "Ceremony");
        proofTarget = QString::number(album) + "," + QString::number(event);
        proofPanel.current = shootProofAccount();
        proof.setAuthWindowOpener([] {});
        proof.shootProofGetToken(true);
        HTTPSocketVQ browser;
        browser.Get(gallery.http().url("/oauth2/authorization/new?client_id="
                                       + QString::fromLatin1(FakeShootProof::kClientId)
                                       + "&response_type=code&redirect_uri=self&scope=x"),
                    5);
        proofPanel.current->thisOauth->verificationCode = gallery.issuedCode();
        proof.shootProofFinishTokenAndLoad(true, proofPanel.current->thisOauth);
        ASSERT_FALSE(proofPanel.current->thisOauth->accessToken.isEmpty());

        const QString path = dir.filePath("Spread 02.jpg");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'j'));
    }
    void TearDown() override
    {
        SmugMugClient::waits() = SmugMugClient::Waits{};
        ZenfolioClient::waits() = ZenfolioClient::Waits{};
        ShootProofRequest::waits() = ShootProofRequest::Waits{};
        GalleryTest::TearDown();
    }

    template <typename Call>
    static GalleryUploadOutcome onThread(Call call)
    {
        GalleryUploadOutcome outcome;
        std::thread worker([&] { outcome = call(); });
        worker.join();
        return outcome;
    }

    QList<Service> services()
    {
        FakeGalleryServer& g = gallery;
        return {
            {"PhotoShelter",
             [this](const QString& path, const GalleryTransferWatch& watch) {
                 const GalleryObjectPtr copy = panel.current->detachedCopy();
                 return onThread([&] { return client.photoShelterUploadPic(copy, path, galleryId, watch); });
             },
             [&g](std::optional<Answer> a) {
                 using E = FakeGalleryServer::Endpoint;
                 g.setReplyText(E::Upload, a == Answer::PageAt200 ? kPage : QByteArray());
                 const PS fault = !a                            ? PS::None
                                  : *a == Answer::ServiceError  ? PS::ServerError
                                  : *a == Answer::BadGateway    ? PS::NotJson
                                  : *a == Answer::GarbledAt200  ? PS::Garbled
                                  : *a == Answer::Lost          ? PS::Lost
                                  : *a == Answer::TooMany       ? PS::TooMany
                                  : *a == Answer::Refused       ? PS::Refused
                                  : *a == Answer::Slow          ? PS::Slow
                                                                : PS::None;
                 g.setFault(E::Upload, fault);
             },
             [&g] { return int(g.uploads().size()); }},
            {"SmugMug",
             [this](const QString& path, const GalleryTransferWatch& watch) {
                 const GalleryObjectPtr copy = smugPanel.current->detachedCopy();
                 return onThread([&] { return smug.smugMugUploadPic(copy, path, smugAlbum, watch); });
             },
             [&g](std::optional<Answer> a) {
                 using E = FakeSmugMug::Endpoint;
                 g.smugMug().setReplyText(E::Upload, a == Answer::PageAt200 ? kPage : QByteArray());
                 const SM fault = !a                            ? SM::None
                                  : *a == Answer::ServiceError  ? SM::ServerError
                                  : *a == Answer::BadGateway    ? SM::NotJson
                                  : *a == Answer::GarbledAt200  ? SM::Garbled
                                  : *a == Answer::Lost          ? SM::Lost
                                  : *a == Answer::TooMany       ? SM::TooMany
                                  : *a == Answer::Refused       ? SM::NotFound
                                  : *a == Answer::Slow          ? SM::Slow
                                                                : SM::None;
                 g.smugMug().setFault(E::Upload, fault);
             },
             [&g] { return int(g.smugMug().uploads().size()); }},
            {"ShootProof",
             [this](const QString& path, const GalleryTransferWatch& watch) {
                 const GalleryObjectPtr copy = proofPanel.current->detachedCopy();
                 return onThread([&] { return proof.shootProofUploadPic(copy, path, proofTarget, false, watch); });
             },
             [&g](std::optional<Answer> a) {
                 const SP fault = !a                            ? SP::None
                                  : *a == Answer::ServiceError  ? SP::ServerError
                                  : *a == Answer::BadGateway    ? SP::NotJson
                                  : *a == Answer::PageAt200     ? SP::Html
                                  : *a == Answer::GarbledAt200  ? SP::Garbled
                                  : *a == Answer::Lost          ? SP::Lost
                                  : *a == Answer::TooMany       ? SP::TooMany
                                  : *a == Answer::Refused       ? SP::OtherFail
                                  : *a == Answer::Slow          ? SP::Slow
                                                                : SP::None;
                 g.shootProof().setFault(FakeShootProof::Endpoint::Upload, fault);
             },
             [&g] { return int(g.shootProof().uploads().size()); }},
            {"Zenfolio",
             [this](const QString& path, const GalleryTransferWatch& watch) {
                 const GalleryObjectPtr copy = zenPanel.current->detachedCopy();
                 return onThread([&] { return zen.zenUploadPic(copy, path, zenTarget, watch); });
             },
             [&g](std::optional<Answer> a) {
                 using E = FakeZenfolio::Endpoint;
                 g.zenfolio().setReplyText(E::Upload, a == Answer::PageAt200 ? kPage : QByteArray());
                 const ZF fault = !a                            ? ZF::None
                                  : *a == Answer::ServiceError  ? ZF::ServerError
                                  : *a == Answer::BadGateway    ? ZF::NotJson
                                  : *a == Answer::GarbledAt200  ? ZF::Garbled
                                  : *a == Answer::Lost          ? ZF::Lost
                                  : *a == Answer::TooMany       ? ZF::TooMany
                                  : *a == Answer::Refused       ? ZF::Unauthorised
                                  : *a == Answer::Slow          ? ZF::Slow
                                                                : ZF::None;
                 g.zenfolio().setFault(E::Upload, fault);
             },
             [&g] { return int(g.zenfolio().uploads().size()); }},
        };
    }

    QString spread() const { return dir.filePath("Spread 02.jpg"); }

    QTemporaryDir dir;
    QString galleryId;
    FakePanelHost smugPanel;
    SmugMugClient smug{smugPanel};
    QString smugAlbum;
    FakePanelHost zenPanel;
    ZenfolioClient zen{zenPanel};
    QString zenTarget;
    FakePanelHost proofPanel;
    ShootProofClient proof{proofPanel};
    QString proofTarget;
};

TEST_F(GalleryUploadVerdictTest, EveryServiceJudgesItsUploadReplyByTheOneRule)
{
    using R = GalleryRefusal;
    const struct {
        Answer answer;
        bool mayHave;    // the spread may be on the service
        R refusal;       // what it says of the run
    } cases[] = {
        // The whole spread went out and the answer says nothing of it.
        {Answer::ServiceError, true, R::EverySpread},
        {Answer::BadGateway, true, R::EverySpread},
        {Answer::PageAt200, true, R::EverySpread},
        {Answer::GarbledAt200, true, R::EverySpread},
        {Answer::Lost, true, R::ThisSpread},
        // A service that did nothing: busy (sent again after a pause), or
        // refused in its own words or status.
        {Answer::TooMany, false, R::Busy},
        {Answer::Refused, false, R::EverySpread},
    };
    for (Service& service : services()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(service.name.toStdString() + ", " + named(c.answer));
            service.answer(c.answer);
            const GalleryUploadOutcome outcome = service.upload(spread(), {});
            EXPECT_FALSE(outcome.ok);
            EXPECT_EQ(outcome.mayHaveArrived, c.mayHave) << outcome.message.toStdString();
            EXPECT_EQ(outcome.refusal, c.refusal) << outcome.message.toStdString();
            EXPECT_FALSE(outcome.message.isEmpty());
            // A 5xx is the service's error, never its being busy.
            if (c.answer == Answer::ServiceError)
                EXPECT_FALSE(outcome.message.contains("busy")) << outcome.message.toStdString();
        }
        service.answer(std::nullopt);
        EXPECT_TRUE(service.upload(spread(), {}).ok) << service.name.toStdString();
    }
}

// Cancel once the whole spread has gone out: the service has all of it, and
// its answer was not awaited.
TEST_F(GalleryUploadVerdictTest, ACancelAfterTheWholeSpreadWentOutLeavesItOneThatMayHaveGoneUp)
{
    for (Service& service : services()) {
        SCOPED_TRACE(service.name.toStdString());
        service.answer(Answer::Slow);
        const int taken = service.uploadsTaken();
        std::atomic<bool> stop{false};
        GalleryTransferWatch watch;
        watch.stop = &stop;
        const int seen = gallery.http().requestCount();
        std::thread canceller([&] {
            gallery.http().waitForRequests(seen + 1, 10000);
            stop = true;
        });
        const GalleryUploadOutcome outcome = service.upload(spread(), watch);
        canceller.join();
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.message, "The upload was cancelled");
        EXPECT_TRUE(outcome.mayHaveArrived);
        EXPECT_TRUE(waitUntil([&] { return service.uploadsTaken() == taken + 1; })) << "the service did take it";
        service.answer(std::nullopt);
    }
}
