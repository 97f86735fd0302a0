#include "GalleryTestSupport.h"

#include "app/CipherKey.h"
#include "app/SecretFolder.h"
#include "support/ScriptedAnswers.h"
#include "support/NoSafePlaceForAKey.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

using Endpoint = FakeGalleryServer::Endpoint;
using Fault = FakeGalleryServer::Fault;

namespace {
struct SignInCase {
    const char* name;
    Fault fault;
    QByteArray reply; // fixed reply body when not empty
    QString message;
    QString title;
};
} // namespace

TEST_F(GalleryTest, SignInFromTheChoicePanelStoresTokenAndExpiryAndShowsTheUploadPanel)
{
    client.photoShelterGetToken(true, panel.current);
    const oAuth& o = *panel.current->thisOauth;
    EXPECT_EQ(o.accessToken, gallery.lastToken());
    EXPECT_EQ(o.expiry, kNow + 43200);
    EXPECT_EQ(panel.messageTexts(), QStringList{"Booyah,  Configuration Looks Good!"});
    EXPECT_EQ(panel.states, QStringList{"gallery/"});
    EXPECT_GE(panel.panelDisables, 1);
    EXPECT_TRUE(panel.panelEnabled);

    const GalleryObjectPtr stored = prefs->getGallery("PhotoShelter");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->thisOauth->accessToken, o.accessToken);
    EXPECT_EQ(stored->thisOauth->expiry, kNow + 43200);
    // The store is written when it is saved, not here; and then enciphered.
    ASSERT_TRUE(prefs->save());
    QFile file(home.folvaneConfigDir() + "/preferences.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_FALSE(text.contains(o.accessToken.toUtf8()));
    EXPECT_FALSE(text.contains("s3cret"));
}

// Where no cipher key can be kept (no keyring, the folders open to others),
// the password is not written but held for the run: the success line says
// so, and the account read back (the window opened again) signs in with
// it, never with an empty password.
TEST_F(GalleryTest, APasswordThatCannotBeKeptGoesOnForTheRunAndTheSuccessLineSaysSo)
{
    ASSERT_NO_FATAL_FAILURE(leaveNoSafePlaceForAKey(home));
    ScriptedAnswers answers;
    prefs->setValueGallery(panel.current);
    client.photoShelterGetToken(true, panel.current);
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].endsWith(". They are used for this run only."))
        << answers.askedTexts()[0].toStdString();
    EXPECT_EQ(panel.messageTexts(),
              QStringList{"Booyah,  Configuration Looks Good! Your password is not kept in your settings: it is used "
                          "for this run only, and you will be asked for it again the next time Folvane starts."});
    EXPECT_TRUE(prefs->getValue("galleryPhotoShelterpassword").toString().isEmpty()) << "nothing kept in the clear";

    const GalleryObjectPtr again = prefs->getGallery("PhotoShelter");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->password, "s3cret");
    panel.messages.clear();
    client.photoShelterGetToken(true, again);
    EXPECT_FALSE(again->thisOauth->accessToken.isEmpty()) << panel.messageTexts().join(u'|').toStdString();

    // Forgotten with the account.
    prefs->DeleteGallery(again);
    EXPECT_FALSE(Preferences::gallerySecretsHeldForThisRun("PhotoShelter"));
    ASSERT_EQ(::chmod(QFile::encodeName(home.folvaneConfigDir()).constData(), 0700), 0);
    CipherKey::setKeyring(nullptr);
}

TEST_F(GalleryTest, SignInWithoutAnAccountPassedEndsSilently)
{
    client.photoShelterGetToken(false);
    EXPECT_EQ(panel.current->thisOauth->accessToken, gallery.lastToken());
    EXPECT_TRUE(panel.messages.isEmpty());
    EXPECT_TRUE(panel.states.isEmpty());
}

TEST_F(GalleryTest, EverySignInReplyGivesItsMessageAndNoToken)
{
    const SignInCase cases[] = {
        {"empty", Fault::Empty, {}, "We didn't hear back from PhotoShelter, please try again later", ""},
        {"stall", Fault::Stall, {}, "We didn't hear back from PhotoShelter, please try again later", ""},
        {"502 page", Fault::NotJson, {}, "PhotoShelter did not sign you in. PhotoShelter answered with HTTP status 502 (Bad "
                                         "Gateway): the service had an error, try again later.", ""},
        {"429", Fault::TooMany, {}, "PhotoShelter did not sign you in. PhotoShelter answered with HTTP status 429 (Too "
                                    "Many Requests): the service is busy, try again in a minute.", ""},
        {"garbled", Fault::Garbled, {}, "A JSONException has occurred. PhotoShelter's answer (HTTP status 200) was not in "
                                        "the form the service uses, so it could not be read.", ""},
        {"no status", Fault::None, R"({"data":{"token":"t"}})", "Authentication failed with PhotoShelter - no status", ""},
        {"other status", Fault::None, R"({"status":"fail"})", "fail", ""},
        {"no data", Fault::None, R"({"status":"ok"})", "Authentication failed with PhotoShelter - no data", ""},
        {"no token", Fault::None, R"({"status":"ok","data":{"user":"x"}})",
         "Authentication failed with PhotoShelter - no token", ""},
        {"seven-bit message loses its tags", Fault::None,
         R"({"status":"error","error":{"message":"Account <b>locked</b>","class":"LockedErr"}})",
         "PhotoShelterError\n\nAccount locked", "PhotoShelter Error"},
        {"other message keeps its tags", Fault::None,
         "{\"status\":\"error\",\"error\":{\"message\":\"Konto <b>gesperrt</b> \xc3\xa4\",\"class\":\"LockedErr\"}}",
         QString::fromUtf8("PhotoShelterError\n\nKonto <b>gesperrt</b> \xc3\xa4"), "PhotoShelter Error"},
        {"no message shows the error object", Fault::None, R"({"status":"error","error":{"code":7,"class":"OddErr"}})",
         R"(PhotoShelterError

{"class":"OddErr","code":7})", "PhotoShelter Error"},
        {"session required only tells", Fault::SessionRequired, {}, "PhotoShelterError\n\nSession required",
         "PhotoShelter Error"},
        {"a status that is no text tells nothing", Fault::None, R"({"status":5})", "", ""},
    };
    for (const SignInCase& c : cases) {
        SCOPED_TRACE(c.name);
        gallery.setFault(Endpoint::Authenticate, c.fault);
        gallery.setReplyText(Endpoint::Authenticate, c.reply);
        panel.messages.clear();
        panel.current->thisOauth->accessToken = "loggedoff";
        client.photoShelterGetToken(false);
        EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_TRUE(panel.messages.isEmpty());
        } else {
            ASSERT_EQ(panel.messages.size(), 1);
            EXPECT_EQ(panel.messages[0].text, c.message);
            EXPECT_EQ(panel.messages[0].title, c.title);
        }
        EXPECT_EQ(panel.refills, 0);
        EXPECT_TRUE(panel.states.isEmpty());
    }
    EXPECT_TRUE(prefs->getSavedGalleryNames().isEmpty());
}

TEST_F(GalleryTest, RefusedPasswordRemovesTheSavedAccountAndReturnsToTheChoice)
{
    client.photoShelterGetToken(true, panel.current); // signed in and stored
    ASSERT_TRUE(prefs->save());
    panel.messages.clear();
    panel.states.clear();

    panel.current->password = "wrong";
    client.photoShelterGetToken(true, panel.current);
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
    EXPECT_EQ(panel.messageTexts(), QStringList{"PhotoShelterError\n\nYour password is incorrect."});
    EXPECT_FALSE(prefs->getGallery("PhotoShelter"));
    EXPECT_EQ(panel.refills, 1);
    EXPECT_EQ(panel.states, QStringList{"choices/PhotoShelter"});
    EXPECT_EQ(panel.labelUpdates, 1);
    EXPECT_EQ(panel.signInNames, QStringList{panel.current->username}) << "the form shows the account's address";
    // Removed from the file at once, not at the next save.
    Preferences reread;
    EXPECT_FALSE(reread.getGallery("PhotoShelter"));
}

TEST_F(GalleryTest, RenewAndExistingTokens)
{
    // Any token other than "loggedoff" is kept, whatever its expiry.
    panel.current->thisOauth->accessToken = "kept";
    panel.current->thisOauth->expiry = 1;
    client.photoShelterGetToken(false);
    EXPECT_EQ(panel.current->thisOauth->accessToken, "kept");
    EXPECT_EQ(gallery.requestCount(Endpoint::Authenticate), 0);

    panel.current->thisOauth->accessToken = "LOGGEDOFF";
    client.photoShelterGetToken(false);
    EXPECT_EQ(panel.current->thisOauth->accessToken, gallery.lastToken());

    // renew with no account passed: the store forgets the token before the
    // request, and after a failed sign-in it stays forgotten.
    prefs->setValueGallery(panel.current);
    gallery.setFault(Endpoint::Authenticate, Fault::Empty);
    client.photoShelterGetToken(true);
    EXPECT_TRUE(prefs->getGallery("PhotoShelter")->thisOauth->accessToken.isEmpty());

    // renew with the account passed: the store is not touched before.
    panel.current->thisOauth->accessToken = "old";
    prefs->setValueGallery(panel.current);
    client.photoShelterGetToken(true, panel.current);
    EXPECT_EQ(prefs->getGallery("PhotoShelter")->thisOauth->accessToken, "old");
    EXPECT_TRUE(panel.current->thisOauth->accessToken.isEmpty());
}

TEST_F(GalleryTest, LoginCheckRenewsOnlyAfterTheExpiry)
{
    signIn();
    const QString first = panel.current->thisOauth->accessToken;
    now = kNow + 43200; // the last second the token counts
    EXPECT_TRUE(client.IsCurrentGalleryAuthed(true));
    EXPECT_EQ(panel.current->thisOauth->accessToken, first);
    EXPECT_EQ(gallery.requestCount(Endpoint::Authenticate), 1);

    now = kNow + 43201;
    EXPECT_TRUE(client.IsCurrentGalleryAuthed(true));
    EXPECT_NE(panel.current->thisOauth->accessToken, first);
    EXPECT_EQ(panel.current->thisOauth->expiry, kNow + 43201 + 43200);
    EXPECT_EQ(prefs->getGallery("PhotoShelter")->thisOauth->expiry, kNow + 43201 + 43200);
    EXPECT_TRUE(panel.messages.isEmpty());

    now += 43201;
    gallery.setFault(Endpoint::Authenticate, Fault::Empty);
    EXPECT_FALSE(client.IsCurrentGalleryAuthed(true));
    EXPECT_EQ(panel.messageTexts(), QStringList{"We didn't hear back from PhotoShelter, please try again later"})
        << "the renewal said why: no second box";
    EXPECT_EQ(panel.current->thisOauth->expiry, 0);
    panel.messages.clear();
    EXPECT_FALSE(client.IsCurrentGalleryAuthed(false)); // no token: no request, no message
    EXPECT_TRUE(panel.messages.isEmpty());
}

TEST_F(GalleryTest, ResultJudge)
{
    const struct {
        QString reply;
        bool passed;
        QString message;
    } cases[] = {
        // No reply, or one that cannot be read, is told too: a creation
        // that failed never passes in silence.
        {"", false, "We didn't hear back from PhotoShelter, please try again later"},
        {"<html>oops</html>", false, "A JSONException has occurred. PhotoShelter's answer was not in the form the "
                                     "service uses, so it could not be read."},
        {R"({"data":{}})", false, ""},
        {R"({"status":"ok","data":{}})", true, ""},
        {R"({"status":"error","error":{"message":"No <b>room</b>","class":"FullErr"}})", false,
         R"({"class":"FullErr","message":"No <b>room</b>"})"},
        {R"({"status":"fail"})", false, "fail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        panel.messages.clear();
        EXPECT_EQ(client.photoShelterResultPassed(c.reply), c.passed);
        EXPECT_EQ(panel.messageTexts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

// The next start after a run whose password could not be kept: the stored
// account holds no password. Nothing is sent for it (an empty password is
// no password the service refused): the photographer is told that cause and
// signs in again from the choice.
TEST_F(GalleryTest, AStoredAccountWithoutItsPasswordAsksForItAndSendsNothing)
{
    panel.current->password.clear();
    prefs->setValueGallery(panel.current);
    panel.current = prefs->getGallery("PhotoShelter");
    ASSERT_TRUE(panel.current);
    ASSERT_TRUE(panel.current->password.isEmpty());
    client.loadTree();
    EXPECT_EQ(gallery.requestCount(Endpoint::Authenticate), 0) << "no sign-in with an empty password";
    EXPECT_EQ(panel.messageTexts(),
              QStringList{"Folvane holds no password for the PhotoShelter account pat@studio.test (it was not kept in "
                          "your settings), so it did not sign in. Please sign in again."})
        << panel.messageTexts().join(u'|').toStdString();
    EXPECT_EQ(panel.states, QStringList{"choices/PhotoShelter"});
    EXPECT_FALSE(prefs->getGallery("PhotoShelter"));
}
