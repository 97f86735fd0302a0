// The proofing windows around the panel: the template manager, the album
// details dialog, the sign-in window's password reset, and the panel's named
// controls.
#include "KestrixTestSupport.h"

#include "net/HttpCURLSMBS.h"
#include "proofing/UnansweredWork.h"
#include "proofing/ui/ProofSpreadList.h"
#include "proofing/ui/WindowEditAlbumDetails.h"
#include "proofing/ui/WindowEmailTemplates.h"
#include "proofing/ui/WindowGalvoLogin.h"
#include "widgets/WQTextArea.h"
#include "widgets/ZSLabelHeading.h"
#include "widgets/ZSLabelLight.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/PasswordReveal.h"
#include "widgets/controls/SystemBeep.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

using Fault = FakeProofingServer::Fault;

namespace {

class ProofingWindowsTest : public KestrixTest {
protected:
    void storeTemplate(const QString& name, const QString& body = "Hi <<CLIENT_NAME>>", const QString& cc = {})
    {
        EmailTemplate t;
        t.name = name;
        t.subject = name + " subject";
        t.body = body;
        t.cc = cc;
        prefs.setValueEmailTemplate(t);
    }
    QStringList rowNames(WindowEmailTemplates& w) const
    {
        QStringList names;
        for (int r = 0; r < w.Listbox1()->rowCount(); ++r)
            names << w.Listbox1()->item(r, 1)->text();
        return names;
    }
};

} // namespace

TEST_F(ProofingWindowsTest, ThePanelNamesEveryControl)
{
    const char* const names[] = {
        "CanvasNew", "Listbox1", "ZSPopup1", "TextAreaBody", "ZSButtonPictureUpload", "ZSLabelHeading1",
        "VQCheckBox1", "LabelStatus", "ProgressBar1", "ZSButtonPicture4", "TextFieldClientPassword",
        "TextFieldClientEmail", "TextFieldClientName", "TextFieldAlbumName", "CCTextFieldSubject", "CanvasExisting",
        "TextAreaBodyExisting", "ZSPopup2", "ZSLabelHeadingExisting", "ZSButtonPictureSynch",
        "ListboxAlbumGalvoNotifications", "ZSLabelHeading2", "ProgressBar2", "ZSButtonPicture5", "LabelStatus2",
        "ZSButtonPictureDelete", "ZSButtonPictureEdit", "TextFieldClientEmailExisting", "CCTextFieldSubjectExisting",
        "ZSButtonPicture3", "VQCheckBox2", "ZSLabelLight1", "ZSButtonIconHeading", "ProgressWheel1",
        "SocketGalvoGetComments"};
    for (const char* name : names)
        EXPECT_TRUE(panel->findChild<QObject*>(name)) << name;
    const HttpCURLSMBS* clients[] = {panel->SocketUploadSpread(), panel->SocketInsertAlbum(), panel->SocketSyncSpread(),
                                     panel->SocketGalvoDeleteAlbum(), panel->SocketGetAllData(), panel->socketForEmail(),
                                     panel->socketForEmailSync()};
    QStringList clientNames;
    for (const HttpCURLSMBS* c : clients)
        clientNames << c->objectName();
    EXPECT_EQ(clientNames, (QStringList{"SocketUploadSpread", "SocketInsertAlbum", "SocketSyncSpread",
                                        "SocketGalvoDeleteAlbum", "SocketGetAllData", "socketForEmail",
                                        "socketForEmailSync"}));
    // Both e-mail boxes start ticked; no face shows before sign-in.
    EXPECT_TRUE(panel->CanvasNew()->isHidden() && panel->CanvasExisting()->isHidden());
}

// Every proofing password field hides what is typed and has an eye that
// shows it: the client's password in the upload form and in the album
// details, and the account's in the sign-in window.
TEST_F(ProofingWindowsTest, EveryPasswordFieldHidesWhatIsTyped)
{
    WindowEditAlbumDetails details;
    const struct {
        const char* name;
        CCTextFieldBase* field;
    } fields[] = {
        {"upload form, client", panel->TextFieldClientPassword()},
        {"album details, client", details.TextFieldClientPW()},
        {"sign-in, account", WindowGalvoLogin::window()->CCTextFieldPassword()},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.name);
        ASSERT_TRUE(f.field);
        EXPECT_EQ(f.field->TextField1()->echoMode(), QLineEdit::Password);
        QAction* eye = PasswordReveal::eye(f.field->TextField1());
        ASSERT_TRUE(eye);
        eye->trigger();
        EXPECT_EQ(f.field->TextField1()->echoMode(), QLineEdit::Normal) << "the eye shows it";
    }
    if (QPointer<WindowGalvoLogin> w = WindowGalvoLogin::existing()) {
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Return in the sign-in window is OK: the account typed in is signed in
// without the mouse.
TEST_F(ProofingWindowsTest, ReturnSignsInFromTheSignInWindow)
{
    QPointer<WindowGalvoLogin> w = WindowGalvoLogin::window();
    w->ccpu = panel.get();
    w->show();
    QApplication::setActiveWindow(w);
    w->CCTextFieldEmail()->setTextDefault("anna@studio.test");
    w->CCTextFieldPassword()->setTextDefault("secret");
    w->CCTextFieldPassword()->TextField1()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->CCTextFieldPassword()->TextField1(), Qt::Key_Return);
    EXPECT_EQ(prefs.getValue("galvoAdminEmail").toString(), "anna@studio.test") << "OK took the account";
    EXPECT_TRUE(waitUntil([&] { return GalvoAccount::instance().galvoAuthed; }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull() || !w->isVisible());
}

TEST_F(ProofingWindowsTest, TemplateManagerKeepsEditsUntilSave)
{
    storeTemplate("First");
    storeTemplate("Second", "Body two", "cc@x.test");
    storeTemplate("Third");
    auto* w = new WindowEmailTemplates;
    QPointer<WindowEmailTemplates> alive(w);
    EXPECT_EQ(rowNames(*w), (QStringList{"First", "Second", "Third"}));
    w->selectRow(1);
    EXPECT_EQ(w->TextFieldEmailTemplateName()->text(), "Second");
    EXPECT_EQ(w->TextAreaBody()->toPlainText(), "Body two");

    // An edit survives a row switch, and the name shows in the list as typed.
    w->TextFieldSubject()->setText("Edited");
    w->TextFieldEmailTemplateName()->setText("Nudge");
    EXPECT_EQ(rowNames(*w), (QStringList{"First", "Nudge", "Third"}));
    w->selectRow(0);
    EXPECT_EQ(w->TextFieldSubject()->text(), "First subject");
    w->selectRow(1);
    EXPECT_EQ(w->TextFieldSubject()->text(), "Edited");
    EXPECT_EQ(prefs.getEmailTemplate("Second").subject, "Second subject"); // not stored yet

    // New rows get free names.
    w->addET();
    w->addET();
    EXPECT_EQ(rowNames(*w).mid(3), (QStringList{"Untitled Email Template", "Untitled Email Template_1"}));

    // Save refuses two names equal but for case, and an empty name.
    w->TextFieldEmailTemplateName()->setText("nudge");
    w->WQButtonSaveET_Action();
    w->TextFieldEmailTemplateName()->setText("");
    w->WQButtonSaveET_Action();
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Two templates are named \"nudge\""));
    EXPECT_TRUE(answers.askedTexts()[1].startsWith("Please give every template a name"));
    EXPECT_TRUE(alive);

    // A mistyped tag asks; No keeps the window, Yes stores as typed.
    w->TextFieldEmailTemplateName()->setText("Fifth");
    w->TextAreaBody()->setPlainText("Hi <<CLIENT_NAM>>, <<client_email>>");
    answers.clear();
    answers.pushNo();
    w->WQButtonSaveET_Action();
    EXPECT_TRUE(alive);
    answers.pushYes();
    w->WQButtonSaveET_Action();
    EXPECT_EQ(answers.askedTexts().size(), 2);
    QTest::qWait(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(alive);
    EXPECT_EQ(prefs.getSavedEmailTemplateNames(),
              (QStringList{"First", "Nudge", "Third", "Untitled Email Template", "Fifth"}));
    EXPECT_EQ(prefs.getEmailTemplate("Nudge").subject, "Edited");
    EXPECT_EQ(prefs.getEmailTemplate("Nudge").cc, "cc@x.test"); // the hidden cc kept
    EXPECT_EQ(prefs.getEmailTemplate("Fifth").body, "Hi <<CLIENT_NAM>>, <<client_email>>");
}

TEST_F(ProofingWindowsTest, TemplateManagerDeleteAndTheOpenerPopups)
{
    storeTemplate("Welcome");
    storeTemplate("Reminder");
    storeTemplate("Final");
    storeLogin("anna@studio.test", "secret");
    openAlbum(-1, 1);
    ASSERT_TRUE(setupAndWait());

    auto* w = new WindowEmailTemplates;
    w->ccku = panel.get();
    w->selectRow(1);
    // Renamed in the window but not saved: the delete removes it under the
    // name it was stored with.
    w->TextFieldEmailTemplateName()->setText("Nudge");
    answers.pushYes();
    w->WQButtonDeleteSpread_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Are you sure you want to delete \"Reminder\"?"});
    EXPECT_EQ(prefs.getSavedEmailTemplateNames(), (QStringList{"Welcome", "Final"}));
    EXPECT_EQ(rowNames(*w), (QStringList{"Welcome", "Final"}));
    EXPECT_EQ(w->TextFieldEmailTemplateName()->text(), "Final"); // the next row is shown
    // Deleting the last row selects the new last row; the only one is kept.
    answers.pushYes();
    w->WQButtonDeleteSpread_Action();
    EXPECT_EQ(rowNames(*w), QStringList{"Welcome"});
    answers.clear();
    w->WQButtonDeleteSpread_Action();
    EXPECT_EQ(answers.askedTexts(), QStringList{"You need at least 1 email template."});

    // Save refills the panel's pop-ups and chooses the selected template.
    w->TextFieldSubject()->setText("Welcome back");
    w->WQButtonSaveET_Action();
    EXPECT_EQ(panel->ZSPopup1()->Options, (QStringList{"Welcome", "Manage email templates..."}));
    EXPECT_EQ(panel->ZSPopup2()->CurrentText(), "Welcome");
    EXPECT_EQ(panel->CCTextFieldSubject()->textDefault(), "Welcome back");
}

TEST_F(ProofingWindowsTest, AlbumDetailsDialog)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum, 1);
    ASSERT_TRUE(setupAndWait());
    int beeps = 0;
    SystemBeep::setBeeper([&] { ++beeps; });

    auto open = [&] {
        panel->ZSButtonPictureEdit_Action();
        auto* d = panel->window()->findChildren<WindowEditAlbumDetails*>().value(0);
        if (!d)
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<WindowEditAlbumDetails*>(top); found && found->isVisible())
                    d = found;
        return d;
    };
    QPointer<WindowEditAlbumDetails> d = open();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->TextFieldalbumname()->textDefault(), "Wedding on the Hill");
    EXPECT_EQ(d->TextFieldClientPW()->textDefault(), "rings");

    struct Case {
        const char* name;
        QString email, album;
        QStringList messages;
        int beeps;
    };
    const Case cases[] = {
        {"bad address", "carl(at)client", "Wedding", {"Invalid Email"}, 0},
        {"empty album name", " dora@client.test ", "//", {"Sorry '/' is a reserved character.", "All Fields are Required."}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        answers.clear();
        d->TextFieldclientEmail()->setTextDefault(k.email);
        d->TextFieldalbumname()->setTextDefault(k.album);
        d->WQButtonEditAlbum_Action();
        EXPECT_EQ(answers.askedTexts(), k.messages);
    }

    // A refused reply changes nothing.
    answers.clear();
    d->TextFieldalbumname()->setTextDefault("Hill Wedding");
    proofing.setReplyText("galvoEditAlbumDetails.php", "all good\n");
    d->WQButtonEditAlbum_Action();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"We were unable to update the album.  Please try again later"});
    EXPECT_EQ(panel->albumname, "Wedding on the Hill");
    EXPECT_TRUE(d);

    // A confirmed one writes back what was posted, even if the fields change
    // while the reply is out.
    answers.clear();
    proofing.setReplyText("galvoEditAlbumDetails.php", QByteArray());
    d->WQButtonEditAlbum_Action();
    d->TextFieldclientName()->setTextDefault("Typed later");
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Album updated!"});
    EXPECT_EQ(panel->albumname, "Hill Wedding");
    EXPECT_EQ(panel->clientName, "Carl");
    EXPECT_EQ(panel->clientEmail, "dora@client.test");
    EXPECT_EQ(album->clientemail, "dora@client.test");
    EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), "Hill Wedding");
    EXPECT_EQ(panel->TextFieldClientEmailExisting()->textDefault(), "dora@client.test");
    EXPECT_EQ(proofing.albums().first().name, "Hill Wedding");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d);

    // An album not on the service only beeps.
    album->GalvoAlbID = -1;
    d = open();
    ASSERT_TRUE(d);
    answers.clear();
    d->WQButtonEditAlbum_Action();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(answers.asked().isEmpty());
    d->WQButtonCancel1_Action();
    SystemBeep::setBeeper({});
}

TEST_F(ProofingWindowsTest, PasswordResetReplies)
{
    struct Case {
        QString email;
        QByteArray fixed; // empty: the fake's own reply
        QString message;
        bool closes;
    };
    const Case cases[] = {
        {"", "", "We can't look you up without knowing your email address :)", false},
        {"anna@studio.test", "", "Your password has been reset. Please check your email for your new password.", true},
        {"nobody@studio.test", "", "Hmm, this email was not found.", false},
        {"carl@client.test", "", "This looks like an email for your client", false},
        {"anna@studio.test", "EMAIL SENT", "Your password has been reset. Please check your email for your new password.", true},
        {"anna@studio.test", "email sent ", "Please Try again later email sent ", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.email.toStdString() + " " + k.fixed.toStdString());
        answers.clear();
        proofing.setReplyText("galvoForgotPWUpdatePW.php", k.fixed);
        QPointer<WindowGalvoLogin> w = WindowGalvoLogin::window();
        w->CCTextFieldEmail()->setTextDefault(k.email);
        w->ZSLabelLight2_MouseUp();
        if (!k.email.isEmpty()) {
            EXPECT_FALSE(w->ZSLabelLight2()->isEnabled());
            EXPECT_FALSE(w->ProgressWheel1()->isHidden());
        }
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(answers.askedTexts(), QStringList{k.message});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(w.isNull(), k.closes);
        if (w) {
            EXPECT_TRUE(w->ZSLabelLight2()->isEnabled());
            EXPECT_TRUE(w->ProgressWheel1()->isHidden());
            w->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    EXPECT_TRUE(proofing.violations().isEmpty());
}

// An edit whose answer never came whole: what Galvo holds is asked, and the
// panel shows that, whether or not Galvo made the edit.
TEST_F(ProofingWindowsTest, AnEditWhoseAnswerWasLostShowsWhatGalvoHolds)
{
    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum, 1);
    ASSERT_TRUE(setupAndWait());
    const struct {
        const char* name;
        Fault fault;
        QString message;
        QString heading; // the panel's heading afterwards
        bool closes;
    } cases[] = {
        {"done, then cut", Fault::Cut,
         "Galvo did not confirm the update: the connection broke off before the whole reply came. It holds the new "
         "details all the same: Album updated!",
         "Hill Wedding", true},
        {"refused with an error page", Fault::ServerError,
         "Galvo did not confirm the update: the server answered with an error (HTTP status 500). It still holds the "
         "details it had, which the proofing window now shows. Please try again later",
         "Wedding on the Hill", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The panel and the service start from the album's own details.
        panel->albumDetailsUpdated("Wedding on the Hill", "Carl", "carl@client.test", "rings");
        HttpCURLSMBS reset;
        reset.SetFormData(GalvoRequests::editAlbumDetails(annasAlbum, "rings", "Carl", "carl@client.test",
                                                          "Wedding on the Hill").form);
        reset.postSync(GalvoRequests::serverUrl("/crm_scripts/galvo/galvoEditAlbumDetails.php"), 10);
        answers.clear();
        proofing.setFault("galvoEditAlbumDetails.php", c.fault);
        panel->ZSButtonPictureEdit_Action();
        QPointer<WindowEditAlbumDetails> d;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<WindowEditAlbumDetails*>(top); found && found->isVisible())
                d = found;
        ASSERT_TRUE(d);
        d->TextFieldalbumname()->setTextDefault("Hill Wedding");
        d->WQButtonEditAlbum_Action();
        ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.message});
        EXPECT_EQ(panel->albumname, c.heading);
        EXPECT_EQ(panel->ZSLabelHeadingExisting()->text(), c.heading);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(d.isNull(), c.closes);
        if (d) {
            EXPECT_TRUE(d->ProgressWheel1()->isHidden());
            d->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        proofing.setFault("galvoEditAlbumDetails.php", Fault::None);
    }
    EXPECT_TRUE(proofing.violations().isEmpty());
}

// A reset whose answer was lost may have been made: a second one, which
// would make the mailed password void, goes only when asked for.
TEST_F(ProofingWindowsTest, AResetWhoseAnswerWasLostIsMadeAgainOnlyWhenAskedFor)
{
    UnansweredWork::clear();
    proofing.setFault("galvoForgotPWUpdatePW.php", Fault::Cut);
    QPointer<WindowGalvoLogin> w = WindowGalvoLogin::window();
    w->CCTextFieldEmail()->setTextDefault("anna@studio.test");
    w->ZSLabelLight2_MouseUp();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Galvo did not say whether it reset your password: the connection broke off before the whole "
                          "reply came. If a mail with a new password comes, that password is the one to sign in with."});
    EXPECT_EQ(proofing.passwordResets().size(), 1) << "Galvo reset it";
    ASSERT_TRUE(w);

    proofing.setFault("galvoForgotPWUpdatePW.php", Fault::None);
    const int before = proofing.http().requestCount();
    answers.clear();
    answers.pushNo();
    w->ZSLabelLight2_MouseUp();
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("Galvo may have reset your password already and mailed you the new "
                                                   "one"))
        << answers.askedTexts()[0].toStdString();
    EXPECT_TRUE(w->ZSLabelLight2()->isEnabled());
    EXPECT_EQ(proofing.http().requestCount(), before) << "nothing sent";
    EXPECT_EQ(proofing.passwordResets().size(), 1);

    // Asked for, it goes, and a confirmed reset settles the question.
    answers.clear();
    answers.pushYes();
    w->ZSLabelLight2_MouseUp();
    ASSERT_TRUE(waitUntil([&] { return answers.askedTexts().size() == 2; }));
    EXPECT_EQ(answers.askedTexts()[1], "Your password has been reset. Please check your email for your new password.");
    EXPECT_EQ(proofing.passwordResets().size(), 2);
    EXPECT_FALSE(UnansweredWork::resetMayHaveBeenMade("anna@studio.test"));
}

// Galvo answers the reset with its error page (it reset nothing); the
// photographer then signs in with the old password, which works: that
// settles the question, and the next Forgot Password asks nothing.
TEST_F(ProofingWindowsTest, ASignInWithTheOldPasswordSettlesALostReset)
{
    proofing.setFault("galvoForgotPWUpdatePW.php", Fault::ServerError);
    QPointer<WindowGalvoLogin> w = WindowGalvoLogin::window();
    w->CCTextFieldEmail()->setTextDefault("anna@studio.test");
    w->ZSLabelLight2_MouseUp();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    ASSERT_TRUE(answers.askedTexts()[0].startsWith("Galvo did not say whether it reset your password"))
        << answers.askedTexts()[0].toStdString();
    EXPECT_TRUE(proofing.passwordResets().isEmpty());
    ASSERT_TRUE(w);
    w->close();

    storeLogin("anna@studio.test", "secret");
    openAlbum(annasAlbum);
    ASSERT_TRUE(setupAndWait());
    ASSERT_TRUE(GalvoAccount::instance().galvoAuthed) << "the old password works";

    proofing.setFault("galvoForgotPWUpdatePW.php", Fault::None);
    answers.clear();
    w = WindowGalvoLogin::window();
    w->CCTextFieldEmail()->setTextDefault("anna@studio.test");
    w->ZSLabelLight2_MouseUp();
    ASSERT_TRUE(waitUntil([&] { return !answers.asked().isEmpty(); }));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"Your password has been reset. Please check your email for your new password."})
        << "no question of a reset the sign-in disproved";
    EXPECT_EQ(proofing.passwordResets().size(), 1);
}
