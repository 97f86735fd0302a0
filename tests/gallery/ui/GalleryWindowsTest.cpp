#include "support/Patience.h"
#include "../GalleryTestSupport.h"

#include "gallery/OAuthLoopback.h"
#include <QApplication>
#include <QTest>
#include "support/DrawnTextCheck.h"
#include "gallery/ShootProofClient.h"
#include "gallery/ui/DialogPlacement.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowNewFolder.h"
#include "gallery/ui/WindowNewGallery.h"
#include "gallery/ui/WindowShootProofAuth.h"
#include "gallery/ui/WindowSmugMugAuth.h"
#include "net/HTTPSocket.h"
#include "net/NetTestHelpers.h"
#include "widgets/PictureResources.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"

#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextEdit>
#include <QTimer>
#include <QUrlQuery>

namespace {
const QString kScopes = "sp.event.get_list sp.event.create sp.album.get_list sp.album.create sp.photo.upload sp.auth.deauthorize";
const QString kEncodedScopes =
    "sp.event.get_list%20sp.event.create%20sp.album.get_list%20sp.album.create%20sp.photo.upload%20sp.auth.deauthorize";

GalleryObjectPtr account(const QString& type)
{
    auto a = std::make_shared<GalleryObject>();
    a->type = type;
    a->setDescription(type);
    a->thisOauth = std::make_shared<oAuth>();
    if (type.compare("ShootProof", Qt::CaseInsensitive) == 0)
        a->thisOauth->requestPermissions = kScopes;
    return a;
}
} // namespace

class GalleryWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gallery.pointProgramHere();
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url;
            if (browser)
                QTimer::singleShot(0, [this, url] { browser(url); });
            return true;
        });
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        panel.widget.setGeometry(100, 100, 900, 700);
    }
    void TearDown() override
    {
        DesktopOpen::setOpener({});
        PlainMessageBox::setPresenter({});
        for (const char* key : {"FOLVANE_SETTING_SHOOTPROOFLOOPBACKAUTH", "FOLVANE_SETTING_SHOOTPROOFPKCE"})
            qunsetenv(key);
    }
    // A user's browser: fetches the service's page, follows its redirect to
    // the loopback address.
    void approveInBrowser(const QUrl& url)
    {
        HTTPSocket page;
        page.Yield = true;
        page.Get(url.toString(QUrl::FullyEncoded), 10);
        const QString location = page.PageHeaders().value("Location");
        if (location.isEmpty())
            return;
        QNetworkReply* reply = network.get(QNetworkRequest(QUrl(location)));
        QObject::connect(reply, &QNetworkReply::finished, [this, reply] {
            loopbackStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            reply->deleteLater();
        });
    }

    FakeGalleryServer gallery;
    FakePanelHost panel;
    QList<QUrl> opened;
    QStringList boxes;
    std::function<void(const QUrl&)> browser;
    QNetworkAccessManager network;
    int loopbackStatus = 0;
};

TEST_F(GalleryWindowsTest, SmugMugWindowStatesAddressAndVerify)
{
    panel.current = account("SmugMug");
    panel.current->thisOauth->requestToken = "req/tok=1";
    panel.current->thisOauth->verificationCode = "stale";
    QPointer<WindowSmugMugAuth> w = WindowSmugMugAuth::openFor(panel);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->existingOauth, panel.current->thisOauth);
    EXPECT_TRUE(panel.current->thisOauth->verificationCode.isEmpty());
    EXPECT_EQ(w->windowTitle(), "SmugMug Authentication");
    EXPECT_EQ(w->height(), 250);
    EXPECT_TRUE(w->ZSButtonPictureAuth()->isVisible());
    EXPECT_FALSE(w->ZSButtonPictureVerify()->isVisible());
    EXPECT_FALSE(w->TextField1()->isVisible());
    EXPECT_EQ(w->WQLabel2()->text(), "We need you to authorize access to your SmugMug gallery");

    w->ZSButtonPictureAuth_Action();
    EXPECT_EQ(w->height(), 246);
    EXPECT_FALSE(w->ZSButtonPictureAuth()->isVisible());
    EXPECT_TRUE(w->ZSButtonPictureVerify()->isVisible());
    EXPECT_TRUE(w->TextField1()->isVisible());
    EXPECT_TRUE(w->TextField1()->isEnabled());
    EXPECT_EQ(w->WQLabel2()->text(), "Please copy and paste the code from SmugMug to complete the authorization");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              "https://" + gallery.host() + "/services/oauth/1.0a/authorize?Access=Full&Permissions=Modify&oauth_token=req%2Ftok%3D1");

    w->ZSButtonPictureVerify_Action(); // empty: said so, nothing handed over
    EXPECT_TRUE(w);
    EXPECT_EQ(panel.smugMugFinishes, 0);
    EXPECT_EQ(boxes, QStringList{"Please paste the code that SmugMug showed you, then press Verify."});
    w->TextField1()->setTextDefault(" 12 34 ");
    w->ZSButtonPictureVerify_Action();
    EXPECT_EQ(panel.current->thisOauth->verificationCode, " 12 34 ");
    EXPECT_EQ(panel.smugMugFinishes, 1);
    drainEvents();
    EXPECT_FALSE(w);
}

TEST_F(GalleryWindowsTest, OnlyTheConfiguredHostOpens)
{
    panel.current = account("SmugMug");
    for (const char* host : {"", "user@evil.test", "evil.test/x"}) {
        SCOPED_TRACE(host);
        qputenv("FOLVANE_SETTING_SMUGMUGAPIHOST", host);
        boxes.clear();
        QPointer<WindowSmugMugAuth> w = WindowSmugMugAuth::openFor(panel);
        w->ZSButtonPictureAuth_Action();
        EXPECT_EQ(boxes.size(), 1);
        w->close();
    }
    EXPECT_TRUE(opened.isEmpty());
    gallery.pointProgramHere();
}

TEST_F(GalleryWindowsTest, ShootProofWindowAddressAndFinishTarget)
{
    panel.current = account("ShootProof");
    QPointer<WindowShootProofAuth> w = WindowShootProofAuth::openFor(panel);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->apikey, FakeGalleryServer::kShootProofClientId);
    EXPECT_EQ(w->windowTitle(), "ShootProof Authentication");
    EXPECT_EQ(w->WQLabel1()->text(), "Connect to ShootProof");
    EXPECT_TRUE(w->WQLabel1()->Bold());
    w->ZSButtonPictureAuth_Action();
    EXPECT_EQ(w->height(), 255);
    EXPECT_TRUE(w->TextField1()->isVisible());
    EXPECT_TRUE(w->TextField1()->textDefault().isEmpty());
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toString(QUrl::FullyEncoded),
              "https://" + gallery.host() + "/oauth2/authorization/new?client_id=" + FakeGalleryServer::kShootProofClientId
                  + "&response_type=code&redirect_uri=self&scope=" + kEncodedScopes);

    // The account shown changes while the window is open: the code still
    // goes to, and finishes, the account the window was opened for.
    const std::shared_ptr<oAuth> openedFor = panel.current->thisOauth;
    panel.current = account("ShootProof");
    w->TextField1()->setTextDefault(" a b ");
    w->ZSButtonPictureVerify_Action();
    EXPECT_EQ(openedFor->verificationCode, " a b ");
    EXPECT_TRUE(panel.current->thisOauth->verificationCode.isEmpty());
    ASSERT_EQ(panel.shootProofFinishes.size(), 1);
    EXPECT_EQ(panel.shootProofFinishes[0], openedFor);
    drainEvents();
    EXPECT_FALSE(w);
}

TEST_F(GalleryWindowsTest, ARefusedShootProofCodeCanBePastedAgainInPlace)
{
    panel.current = account("ShootProof");
    panel.widget.show();
    QPointer<WindowShootProofAuth> w = WindowShootProofAuth::openFor(panel);
    w->show();
    w->ZSButtonPictureAuth_Action();
    panel.shootProofGrant.clear(); // ShootProof refuses the first code
    // The box that tells the refusal, over the gallery window, leaves that
    // window active when it closes.
    panel.onShootProofRefusal = [&] {
        panel.widget.activateWindow();
        drainEvents();
    };
    w->TextField1()->setTextDefault("mistyped");
    w->ZSButtonPictureVerify_Action();
    drainEvents();
    EXPECT_EQ(QApplication::activeWindow(), w.data());
    EXPECT_EQ(QApplication::focusWidget(), w->TextField1()->TextField1()) << "the keyboard is in the code field";
    ASSERT_TRUE(w) << "the window stays for another paste";
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->TextField1()->isVisible());
    EXPECT_TRUE(w->ZSButtonPictureVerify()->isVisible());
    EXPECT_EQ(w->TextField1()->TextField1()->selectedText(), "mistyped") << "ready to be pasted over";
    EXPECT_EQ(opened.size(), 1) << "the browser is not sent again";

    panel.shootProofGrant = "granted";
    w->TextField1()->setTextDefault("right");
    w->ZSButtonPictureVerify_Action();
    EXPECT_EQ(panel.current->thisOauth->verificationCode, "right");
    EXPECT_EQ(panel.shootProofFinishes.size(), 2);
    drainEvents();
    EXPECT_FALSE(w);
}

// The keyboard through a sign-in: Return presses the button on show
// (Authorize, then Verify), and after Authorize the code field has the
// keyboard, so the code is pasted and verified without the mouse. A window
// opened because ShootProof refused the stored sign-in says so.
TEST_F(GalleryWindowsTest, TheKeyboardCarriesTheSignInAndTheWindowSaysWhyItAsks)
{
    for (const char* service : {"SmugMug", "ShootProof"}) {
        SCOPED_TRACE(service);
        opened.clear();
        panel.current = account(service);
        panel.current->thisOauth->requestToken = "tok";
        panel.widget.show();
        QPointer<GalleryAuthWindow> w;
        if (QByteArray(service) == "SmugMug")
            w = WindowSmugMugAuth::openFor(panel);
        else
            w = WindowShootProofAuth::openFor(panel);
        ASSERT_TRUE(w);
        w->show();
        QApplication::setActiveWindow(w);
        drainEvents();
        QTest::keyClick(w.data(), Qt::Key_Return);
        EXPECT_EQ(opened.size(), 1) << "Return pressed Authorize";
        EXPECT_TRUE(w->ZSButtonPictureVerify()->isVisible());
        drainEvents();
        EXPECT_EQ(QApplication::focusWidget(), w->TextField1()->TextField1()) << "the code field has the keyboard";
        QTest::keyClicks(QApplication::focusWidget(), "12345");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(panel.current->thisOauth->verificationCode, "12345") << "Return pressed Verify";
        drainEvents();
        EXPECT_FALSE(w);
    }

    panel.current = account("ShootProof");
    panel.current->thisOauth->refusedNote = ShootProofClient::kRefusedNote;
    QPointer<WindowShootProofAuth> again = WindowShootProofAuth::openFor(panel);
    again->show();
    EXPECT_EQ(again->WQLabel2()->text(), "ShootProof no longer accepts the sign-in stored for this account. Please "
                                         "authorize access to your ShootProof gallery again.");
    EXPECT_TRUE(DrawnTextCheck::faults(again).isEmpty()) << DrawnTextCheck::faults(again).join("\n").toStdString();
    again->close();
    drainEvents();
}

TEST_F(GalleryWindowsTest, ClosingBeforeVerifyTellsNobody)
{
    panel.current = account("ShootProof");
    QPointer<WindowShootProofAuth> w = WindowShootProofAuth::openFor(panel);
    w->ZSButtonPictureAuth_Action();
    w->close();
    drainEvents();
    EXPECT_FALSE(w);
    EXPECT_TRUE(panel.current->thisOauth->verificationCode.isEmpty());
    EXPECT_TRUE(panel.shootProofFinishes.isEmpty());
    panel.current.reset();
    EXPECT_FALSE(WindowShootProofAuth::openFor(panel));
    EXPECT_FALSE(WindowSmugMugAuth::openFor(panel));
}

TEST_F(GalleryWindowsTest, ShootProofLoopbackTakesTheCodeAndVerifies)
{
    qputenv("FOLVANE_SETTING_SHOOTPROOFLOOPBACKAUTH", "true");
    qputenv("FOLVANE_SETTING_SHOOTPROOFPKCE", "true");
    browser = [this](const QUrl& url) { approveInBrowser(url); };
    panel.current = account("ShootProof");
    QPointer<WindowShootProofAuth> w = WindowShootProofAuth::openFor(panel);
    w->ZSButtonPictureAuth_Action();
    const oAuth& o = *panel.current->thisOauth;
    ASSERT_TRUE(waitUntil([&] { return !w; }, Patience::kMs));
    EXPECT_EQ(o.verificationCode, gallery.issuedCode());
    EXPECT_EQ(panel.shootProofFinishes.size(), 1);
    ASSERT_TRUE(waitUntil([&] { return loopbackStatus != 0; }));
    EXPECT_EQ(loopbackStatus, 200);

    const QUrlQuery query(QString::fromLatin1(gallery.lastAuthorisationQuery()));
    EXPECT_EQ(query.queryItemValue("redirect_uri", QUrl::FullyDecoded), o.redirect);
    EXPECT_TRUE(o.redirect.startsWith("http://127.0.0.1:"));
    EXPECT_EQ(query.queryItemValue("state"), o.state);
    EXPECT_EQ(o.state.size(), 32);
    EXPECT_EQ(query.queryItemValue("code_challenge_method"), "S256");
    EXPECT_EQ(query.queryItemValue("code_challenge"), OAuthLoopback::pkceChallenge(o.pkceVerifier));
}

TEST_F(GalleryWindowsTest, ShootProofLoopbackRefusesAWrongState)
{
    qputenv("FOLVANE_SETTING_SHOOTPROOFLOOPBACKAUTH", "true");
    gallery.setApproval(FakeGalleryServer::Approval::WrongState);
    browser = [this](const QUrl& url) { approveInBrowser(url); };
    panel.current = account("ShootProof");
    QPointer<WindowShootProofAuth> w = WindowShootProofAuth::openFor(panel);
    w->ZSButtonPictureAuth_Action();
    ASSERT_TRUE(waitUntil([&] { return loopbackStatus != 0; }));
    EXPECT_EQ(loopbackStatus, 400);
    EXPECT_TRUE(w);
    EXPECT_TRUE(w->loopback()->isListening());
    EXPECT_TRUE(panel.current->thisOauth->verificationCode.isEmpty());
    EXPECT_TRUE(panel.shootProofFinishes.isEmpty());
    delete w;
}

TEST_F(GalleryWindowsTest, SmugMugLoopbackTakesOnlyTheRequestTokensVerifier)
{
    browser = [this](const QUrl& url) { approveInBrowser(url); };
    panel.current = account("SmugMug");
    panel.current->thisOauth->requestToken = "REQ-9";
    auto* listener = new OAuthLoopback;
    ASSERT_TRUE(listener->listen());
    gallery.setSmugMugCallback(listener->redirectUri());
    QPointer<WindowSmugMugAuth> w = WindowSmugMugAuth::openFor(panel, listener);
    w->ZSButtonPictureAuth_Action();
    ASSERT_TRUE(waitUntil([&] { return !w; }, Patience::kMs));
    EXPECT_EQ(panel.current->thisOauth->verificationCode, gallery.issuedCode());
    EXPECT_EQ(panel.smugMugFinishes, 1);
    ASSERT_TRUE(waitUntil([&] { return loopbackStatus != 0; }));
    EXPECT_EQ(loopbackStatus, 200);
}

namespace {
struct Wording {
    const char* type;
    int selectedRow; // -1: none
    QString title, label1, label2, parentLine;
};
} // namespace

TEST_F(GalleryWindowsTest, NewFolderWordingPerService)
{
    panel.AddFolder("Kids & Pets");
    const Wording cases[] = {
        {"SmugMug", -1, "Create new SmugMug Folder", "Folder Name", "Folder Description", ""},
        {"PhotoShelter", 0, "Create new PhotoShelter Folder", "Folder Name", "Folder Description",
         "Creating folder in \"Kids && Pets\""},
        {"ShootProof", 0, "Create new ShootProof Gallery", "Gallery Name", "Gallery Description", ""},
        {"shootproof", -1, "Create new shootproof Gallery", "Gallery Name", "Gallery Description", ""},
    };
    for (const Wording& c : cases) {
        SCOPED_TRACE(c.type);
        panel.current = account(c.type);
        panel.selected = c.selectedRow;
        WindowNewFolder dialog;
        dialog.setCcg(&panel);
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.Label1()->text(), c.label1);
        EXPECT_EQ(dialog.Label2()->text(), c.label2);
        EXPECT_EQ(dialog.LabelParent()->text(), c.parentLine);
    }
    panel.current.reset();
    WindowNewFolder bare;
    bare.setCcg(&panel);
    EXPECT_EQ(bare.windowTitle(), "Create a new folder");
    EXPECT_EQ(bare.LabelParent()->text(), "Creating folder in ");
    EXPECT_EQ(bare.size(), QSize(512, 224));
}

TEST_F(GalleryWindowsTest, NewGalleryWordingPerService)
{
    panel.AddFolder("Kids & Pets");
    const Wording cases[] = {
        {"SmugMug", -1, "Create new SmugMug Gallery", "Gallery Name", "Gallery Description", ""},
        {"PhotoShelter", 0, "Create new PhotoShelter Gallery", "Gallery Name", "Gallery Description",
         "Creating gallery in \"Kids && Pets\""},
        {"Zenfolio", 0, "Create new Zenfolio Gallery", "Gallery Name", "Gallery Description",
         "Creating gallery in \"Kids && Pets\""},
        {"SHOOTPROOF", 0, "Create new SHOOTPROOF Album", "Album Name", "Album Description",
         "Creating album for gallery \"Kids && Pets\""},
    };
    for (const Wording& c : cases) {
        SCOPED_TRACE(c.type);
        panel.current = account(c.type);
        panel.selected = c.selectedRow;
        WindowNewGallery dialog;
        dialog.setCcg(&panel);
        EXPECT_EQ(dialog.windowTitle(), c.title);
        EXPECT_EQ(dialog.Label1()->text(), c.label1);
        EXPECT_EQ(dialog.Label2()->text(), c.label2);
        EXPECT_EQ(dialog.LabelParent()->text(), c.parentLine);
    }
    WindowNewGallery bare;
    EXPECT_EQ(bare.windowTitle(), "Create a new gallery");
    EXPECT_EQ(bare.size(), QSize(600, 250));
}

TEST_F(GalleryWindowsTest, NameDialogsRefuseAnEmptyNameAndCreateOnce)
{
    panel.current = account("PhotoShelter");
    QPointer<GalleryNameDialog> folder = WindowNewFolder::openFor(panel);
    QPointer<GalleryNameDialog> galleryDialog = WindowNewGallery::openFor(panel);
    for (GalleryNameDialog* d : {folder.data(), galleryDialog.data()}) {
        EXPECT_EQ(d->windowModality(), Qt::WindowModal);
        EXPECT_EQ(d->parentWidget(), &panel.widget); // the window captured at opening
        d->TextArea1()->setPlainText("kept");
        d->ZSButtonPictureOK_Action();
    }
    EXPECT_EQ(boxes, (QStringList{"Hear Ye, A folder must not be without a name!",
                                  "Hear Ye, A gallery must not be without a name!"}));
    EXPECT_TRUE(panel.folderCalls.isEmpty());
    EXPECT_TRUE(panel.galleryCalls.isEmpty());
    EXPECT_EQ(folder->TextArea1()->toPlainText(), "kept");

    folder->TextField1()->setText("  ");
    folder->TextArea1()->setPlainText("two\nlines");
    folder->ZSButtonPictureOK_Action();
    EXPECT_FALSE(folder.isNull() ? true : folder->ZSButtonPictureOK()->isEnabled());
    galleryDialog->ZSButtonPictureCancel_Action();
    drainEvents();
    EXPECT_FALSE(folder);
    EXPECT_FALSE(galleryDialog);
    EXPECT_EQ(panel.folderCalls, QStringList{"  |two\nlines"});
    EXPECT_TRUE(panel.galleryCalls.isEmpty());
}

TEST(GalleryDialogPlacement, CentredOnTheGalleryWindowsScreen)
{
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1920, 1080)};
    const QList<QRect> areas{QRect(0, 25, 1440, 875), QRect(1440, 0, 1920, 1050)};
    // The half pixel is dropped.
    EXPECT_EQ(DialogPlacement::centred(QRect(100, 100, 800, 600), QSize(512, 224), screens, areas), QPoint(464, 350));
    EXPECT_EQ(DialogPlacement::centred(QRect(100, 100, 800, 600), QSize(600, 250), screens, areas), QPoint(420, 337));
    EXPECT_EQ(DialogPlacement::centred(QRect(1600, 100, 800, 600), QSize(512, 224), screens, areas), QPoint(2144, 413));
    // Nowhere on a screen: the first one.
    EXPECT_EQ(DialogPlacement::centred(QRect(-5000, 0, 100, 100), QSize(512, 224), screens, areas), QPoint(464, 350));
    EXPECT_EQ(DialogPlacement::centred(QRect(0, 0, 100, 100), QSize(512, 224), {}, {}), QPoint(0, 0));
}

TEST(GalleryArtwork, AuthorisationButtonsHaveTheirPictures)
{
    for (const char* name : {"greyAuthorize", "greyVerify", "greyok", "greycancel"})
        EXPECT_EQ(PictureResources::picture(name).size(), QSize(120, 33)) << name;
}
