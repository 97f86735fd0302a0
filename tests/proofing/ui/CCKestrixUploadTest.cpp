// The proofing panel's sign-in against the fake proofing service (each
// status and verdict, every failure), the faces after sign-in, logout, the
// kept form, and requests that must not cross accounts.
#include "KestrixTestSupport.h"

#include "proofing/GalvoProjectRequests.h"
#include "proofing/ProofingForm.h"
#include "proofing/ProofingLogin.h"
#include "proofing/ui/FeedbackList.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSButtonIcon.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"

#include "proofing/ui/ProofSpreadList.h"
#include <QTest>

using Fault = FakeProofingServer::Fault;

namespace {

const QString kOffline = "It looks like we couldn't contact our server. Please make sure you are online";
const QString kMismatch = "Please login with the correct email for this Album, or \nClose this login and Choose "
                          "\"File > Save As\" in the menu, and save the album with a new name.";

class CCKestrixUploadTest : public KestrixTest {
protected:
    void storeTemplates(const QStringList& names)
    {
        for (const QString& name : names) {
            EmailTemplate t;
            t.name = name;
            t.subject = name + " subject";
            t.body = "Dear <<CLIENT_NAME>>, see <<LOGIN_LINK>>";
            prefs.setValueEmailTemplate(t);
        }
    }
    bool signedIn() const { return panel->ZSLabelLight1()->text() == "Logout of Galvorin"; }
};

} // namespace

TEST_F(CCKestrixUploadTest, SignInForEachStatusAndVerdict)
{
    struct Case {
        const char* name;
        const char* email;
        const char* password;
        qint64 album; // 0: the account's album; -2: another account's
        QString message;
        bool signedIn;
        bool posted;
    };
    const Case cases[] = {
        {"no stored login", "", "", -1, QString(), false, false},
        {"address without a password", "anna@studio.test", "", -1, QString(), false, false},
        {"accepted, album not on the service", "anna@studio.test", "secret", -1, QString(), true, true},
        {"accepted, album on the service", "anna@studio.test", "secret", 0, QString(), true, true},
        // Linked to an album the service no longer has: unlinked, and told.
        {"accepted, album unknown to the service", "anna@studio.test", "secret", 9999,
         GalvoRequests::albumGoneText("Smith Wedding"), true, true},
        {"refused", "anna@studio.test", "wrong", 0, "Your email and password do not match", false, true},
        {"no such user", "nobody@studio.test", "secret", 0, QString(), false, true},
        {"another account's album", "anna@studio.test", "secret", -2, kMismatch, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        GalvoAccount::instance().signOut();
        answers.clear();
        prompts = 0;
        storeLogin(k.email, k.password);
        openAlbum(k.album == 0 ? annasAlbum : k.album == -2 ? bertsAlbum : k.album);
        const int before = proofing.http().requestCount();
        ASSERT_TRUE(setupAndWait());
        EXPECT_EQ(proofing.http().requestCount() > before, k.posted);
        EXPECT_EQ(answers.askedTexts(), k.message.isEmpty() ? QStringList() : QStringList{k.message});
        EXPECT_EQ(signedIn(), k.signedIn);
        EXPECT_EQ(prompts, k.signedIn ? 0 : 1);
        if (!k.signedIn) {
            EXPECT_EQ(panel->ZSLabelLight1()->text(), "Login to Galvorin");
        }
    }
    // The form of a sign-in once the id is known (the mismatch reply gave
    // it): the id, the album, the password deciphered.
    ASSERT_GT(GalvoAccount::instance().GalvoAdminId, 0);
    answers.clear();
    ASSERT_TRUE(setupAndWait());
    const auto sent = proofing.http().requests().last();
    EXPECT_EQ(sent.fieldNames(), (QList<QByteArray>{"checker", "email", "adminid", "albumid", "adminpasscode"}));
    EXPECT_EQ(sent.field("adminpasscode"), "secret");
    EXPECT_EQ(sent.field("checker"), FakeProofingServer::kChecker);
}

TEST_F(CCKestrixUploadTest, FailedRepliesSayWhyAndKeepTheAccount)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    ASSERT_TRUE(setupAndWait());
    ASSERT_TRUE(signedIn());
    const QString good = GalvoAccount::instance().rawAdminJson;
    GalvoRequests::setTimeLimitCap(1);
    qputenv("FOLVANE_SETTING_REPLYSIZELIMIT", "65536");

    struct Case {
        const char* name;
        Fault fault;
        QByteArray fixed;
        QString message;
        bool signInAsked;
    };
    const QByteArray unresolved = "The server name or address could not be resolved (proofing)";
    auto notFetched = [](const QString& cause) {
        return "Your Galvo account could not be fetched: " + cause + ". Please try again in a moment.";
    };
    const Case cases[] = {
        {"timed out", Fault::None, "timed out", kOffline + " - timed out", false},
        {"resolver text", Fault::None, unresolved, kOffline + " - " + QString::fromLatin1(unresolved), false},
        // A server that was reached and answered wrongly is not told as a
        // connection to check.
        {"empty", Fault::Empty, {}, notFetched("the server sent an empty reply"), false},
        {"a web page", Fault::None, "<!DOCTYPE html><html><body><h1>Maintenance</h1></body></html>",
         notFetched("the server answered with a web page instead of its reply"), false},
        {"never answering", Fault::TimeOut, {}, kOffline + ": the server did not answer in time.", false},
        {"dropped", Fault::Drop, {}, notFetched("the server closed the connection without answering"), false},
        // A server in trouble or busy says so, and asks for no password.
        {"500", Fault::ServerError, {},
         "Your Galvo account could not be fetched: the server answered with an error (HTTP status 500). Please try "
         "again in a moment.",
         false},
        {"429", Fault::TooMany, {},
         "Your Galvo account could not be fetched: the server is busy (HTTP status 429). Please try again in a moment.",
         false},
        {"garbage", Fault::Garbage, {}, notFetched("the server's reply was garbled"), false},
        {"cut", Fault::Cut, {}, notFetched("the connection broke off before the whole reply came"), false},
        {"endless", Fault::Endless, {}, notFetched("the server's reply did not end where it should and was stopped"),
         false},
        {"not JSON", Fault::None, "Internal error", "An error occurred - Internal error", true},
        {"long text", Fault::None, QByteArray(500, 'e'), "An error occurred - " + QString(300, 'e'), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        answers.clear();
        prompts = 0;
        proofing.setFault("galvogetall.php", k.fault);
        proofing.setReplyText("galvogetall.php", k.fixed);
        ASSERT_TRUE(setupAndWait());
        ASSERT_EQ(answers.askedTexts().size(), 1);
        EXPECT_EQ(answers.askedTexts()[0], k.message);
        // A server that does not answer is no sign-out: no sign-in window,
        // the face and its logout link stay.
        EXPECT_EQ(prompts, k.signInAsked ? 1 : 0);
        EXPECT_EQ(panel->ZSLabelLight1()->text(), k.signInAsked ? "Login to Galvorin" : "Logout of Galvorin");
        EXPECT_EQ(GalvoAccount::instance().rawAdminJson, good);
        EXPECT_TRUE(GalvoAccount::instance().galvoAuthed);
        EXPECT_TRUE(ProofingLogin::stored().complete());
        EXPECT_EQ(closes, 0);
        if (k.signInAsked) {
            ASSERT_TRUE(setupAndWait()); // signed in again for the next case
        }
    }
    // A host that does not resolve.
    proofing.setFault("galvogetall.php", Fault::None);
    proofing.setReplyText("galvogetall.php", {});
    answers.clear();
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "https://proofing.invalid");
    panel->Setup();
    ASSERT_TRUE(waitUntil([&] { return panel->ProgressWheel1()->isHidden(); }));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0], kOffline + ": the server's name could not be found on the network.");
    EXPECT_TRUE(proofing.violations().isEmpty());

    // A certificate the computer does not trust names itself.
    proofing.pointProgramHere();
    qunsetenv("FOLVANE_SETTING_CAFILE");
    answers.clear();
    panel->Setup();
    ASSERT_TRUE(waitUntil([&] { return panel->ProgressWheel1()->isHidden(); }));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Folvane did not connect to 127.0.0.1: its security certificate was "
                                                   "refused"))
        << answers.askedTexts()[0].toStdString();
    qunsetenv("FOLVANE_SETTING_REPLYSIZELIMIT");
}

TEST_F(CCKestrixUploadTest, AServerGoneAtTheFirstSignInLeavesTheLoginAndTheWindow)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    proofing.http().stop();
    panel->Setup();
    ASSERT_TRUE(waitUntil([&] { return panel->ProgressWheel1()->isHidden(); }));
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_EQ(answers.askedTexts()[0], kOffline + ": the server could not be reached.");
    EXPECT_EQ(prompts, 0) << "no sign-in window with the stored password in it";
    EXPECT_TRUE(ProofingLogin::stored().complete());
    // Nothing to show without the server: back to the album.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(host_.views, QStringList{"Folvane"});
}

TEST_F(CCKestrixUploadTest, ANewSignInAbandonsTheOneStillOut)
{
    openAlbum(annasAlbum);
    storeLogin("anna@studio.test", "wrong");
    panel->Setup();
    storeLogin("anna@studio.test", "secret");
    ASSERT_TRUE(setupAndWait());
    ASSERT_TRUE(proofing.http().waitForRequests(2));
    QTest::qWait(200);
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(signedIn());
    EXPECT_TRUE(GalvoAccount::instance().galvoAuthed);
}

TEST_F(CCKestrixUploadTest, FacesAfterSignIn)
{
    storeTemplates({"New Album Email Template", "Album Updated Email Template", "Album revision 132"});
    storeLogin("anna@studio.test", "secret");

    // Not on the service: the new-album face with the proposed name and one
    // row per spread.
    openAlbum(-1, 3, "Smith/Jones, Hill Wedding");
    ASSERT_TRUE(setupAndWait());
    QWidget* face = panel->CanvasNew();
    EXPECT_FALSE(face->isHidden());
    EXPECT_TRUE(panel->CanvasExisting()->isHidden());
    EXPECT_EQ(face->geometry(), QRect(0, 105, face->width(), 495));
    EXPECT_EQ(panel->TextFieldAlbumName()->textDefault(), "SmithJones Hill Wedding");
    const QStringList options{"New Album Email Template", "Album Updated Email Template", "Album revision 132",
                              "Manage email templates..."};
    EXPECT_EQ(panel->ZSPopup1()->Options, options);
    EXPECT_EQ(panel->ZSPopup2()->Options, options);
    EXPECT_EQ(panel->ZSPopup1()->CurrentText(), "New Album Email Template");
    EXPECT_EQ(panel->ZSPopup2()->CurrentText(), "");
    EXPECT_EQ(panel->CCTextFieldSubject()->textDefault(), "New Album Email Template subject");
    ProofSpreadList* spreads = panel->Listbox1();
    ASSERT_EQ(spreads->rowCount(), 3);
    EXPECT_EQ(spreads->columnCount(), 2);
    EXPECT_EQ(spreads->item(0, 1)->text(), "Spread1");
    EXPECT_EQ(spreads->item(2, 1)->text(), "Spread3");
    EXPECT_TRUE(spreads->item(0, 0)->text().isEmpty());
    EXPECT_FALSE(spreads->item(0, 0)->data(Qt::UserRole).value<QImage>().isNull());

    // On the service: the existing-album face on the second template, the
    // client's details from the reply, the login link with the account id.
    openAlbum(annasAlbum);
    ASSERT_TRUE(setupAndWait());
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    EXPECT_TRUE(panel->CanvasNew()->isHidden());
    EXPECT_EQ(panel->ZSPopup2()->CurrentText(), "Album Updated Email Template");
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), "Wedding on the Hill");
    EXPECT_EQ(panel->TextFieldClientEmailExisting()->textDefault(), "carl@client.test");
    EXPECT_EQ(album->clientemail, "carl@client.test");
    const QString link = "/login?c=" + QString::number(anna, 16).toUpper();
    EXPECT_TRUE(panel->TextAreaBodyExisting()->toPlainText().startsWith("Dear Carl, see ")) << panel->TextAreaBodyExisting()->toPlainText().toStdString();
    EXPECT_TRUE(panel->TextAreaBodyExisting()->toPlainText().endsWith(link));
    EXPECT_TRUE(panel->getLoginLink().endsWith(link));

    // Without stored templates the face still shows, subject and body empty.
    for (const QString& name : prefs.getSavedEmailTemplateNames())
        prefs.DeleteEmailTemplate(name);
    ASSERT_TRUE(setupAndWait());
    EXPECT_FALSE(panel->CanvasExisting()->isHidden());
    EXPECT_EQ(panel->ZSPopup2()->Options, QStringList{"Manage email templates..."});
    EXPECT_EQ(panel->CCTextFieldSubjectExisting()->textDefault(), "");
    EXPECT_EQ(panel->TextAreaBodyExisting()->toPlainText(), "");
}

TEST_F(CCKestrixUploadTest, LogoutEmptiesTheLoginAndHidesBothFaces)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    ASSERT_TRUE(setupAndWait());
    ASSERT_TRUE(signedIn());
    const int saves = prefs.saves;
    panel->ZSLabelLight1_MouseUp();
    EXPECT_EQ(prefs.getValue("galvoAdminEmail").toString(), "");
    EXPECT_EQ(prefs.getValue("galvoAdminPassword").toString(), "");
    EXPECT_GT(prefs.saves, saves);
    EXPECT_EQ(GalvoAccount::instance().GalvoAdminId, -1);
    EXPECT_TRUE(panel->CanvasExisting()->isHidden());
    EXPECT_TRUE(panel->CanvasNew()->isHidden());
    EXPECT_EQ(panel->ZSLabelLight1()->text(), "Login to Galvorin");
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(panel->getLoginLink(), proofing.address() + "/login");
}

TEST_F(CCKestrixUploadTest, FormTextsAreKeptBetweenOpenings)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    ASSERT_TRUE(setupAndWait());
    panel->TextFieldClientEmailExisting()->setTextDefault("  new@client.test ");
    panel->CCTextFieldSubjectExisting()->setTextDefault("Your album");
    panel->TextAreaBodyExisting()->setPlainText("Typed body");
    panel->TextFieldClientName()->setTextDefault("Carla");
    panel->ZSButtonPicture5_Action();
    EXPECT_EQ(host_.views, QStringList{"Folvane"});
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(prefs.getValue("GalvoClientEmail").toString(), "new@client.test");
    EXPECT_EQ(prefs.getValue("GalvoClientSubject").toString(), "Your album");
    EXPECT_EQ(prefs.getValue("GalvoEmailBody").toString(), "Typed body");
    EXPECT_EQ(prefs.getValue("GalvoClientName").toString(), "Carla");

    // The next opening shows the kept texts over what the set-up proposed.
    panel = std::make_unique<CCKestrixUpload>();
    panel->wm = &host_;
    ASSERT_TRUE(setupAndWait());
    EXPECT_EQ(panel->TextFieldClientEmailExisting()->textDefault(), "new@client.test");
    EXPECT_EQ(panel->TextAreaBodyExisting()->toPlainText(), "Typed body");
    EXPECT_EQ(panel->TextFieldClientName()->textDefault(), "Carla");

    // Loading an album empties the form and asks for the account anew.
    const int before = proofing.http().requestCount();
    ProofingForm::albumLoaded();
    for (const QString& key : ProofingForm::keys())
        EXPECT_EQ(prefs.getValue(key).toString(), "") << key.toStdString();
    EXPECT_TRUE(proofing.http().waitForRequests(before + 1));
    EXPECT_TRUE(waitUntil([] { return !GalvoAccount::instance().requestOut(); }));
}

TEST_F(CCKestrixUploadTest, AnotherAccountsAlbumIsNeverSentTo)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(bertsAlbum);
    ASSERT_TRUE(setupAndWait());
    ASSERT_TRUE(GalvoAccount::instance().galvoIDmismatch);
    const int before = proofing.http().requestCount();
    GalvoProjectRequests::cleanupSpreads(*album, "1,2");
    GalvoProjectRequests::uploadRevision(*album);
    QTest::qWait(100);
    EXPECT_EQ(proofing.http().requestCount(), before);
    EXPECT_TRUE(proofing.violations().isEmpty());

    // The fake would have caught one.
    GalvoRequests::postAndForget(GalvoRequests::albumComments(bertsAlbum));
    ASSERT_TRUE(proofing.http().waitForRequests(before + 1));
    EXPECT_TRUE(waitUntil([&] { return proofing.violations().size() == 1; }));
}
