// The publisher window against the maker's server and mail server faked on
// 127.0.0.1: the recorded posts, the replies that count as "Done", the
// mail's outcome and the way back.
#include "support/Patience.h"
#include "MakerFixture.h"
#include "albums/CCPresetAlbum.h"
#include "support/FakeHttpServer.h"
#include "support/FakeSmtpServer.h"
#include "support/TestCertificates.h"
#include "maker/PublicationMail.h"
#include "maker/WindowAlbumCompany.h"
#include "maker/WindowPublish.h"
#include "widgets/WidgetEnvironment.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QUrlQuery>

namespace {
const QByteArray kVersion = "/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt";
const QByteArray kFirst = "/crm_scripts/folvane/v1/supplierVQPrevision.php";
const QByteArray kSecond = "/crm_scripts/folvane/v2/supplierVQPrevision.php";

QByteArray decodedField(const FakeHttpServer::Request& r, const char* name)
{
    return QByteArray::fromBase64(r.field(name));
}
} // namespace

class PublisherWindowTest : public MakerTest {
protected:
    void SetUp() override
    {
        MakerTest::SetUp();
        resetMakerServices(); // the real socket, against the fake server
        makerServices().postTimeoutSeconds = 5;
        makerServices().completionDelayMs = 10;
        QString address = web.url(QString());
        while (address.endsWith('/'))
            address.chop(1);
        for (const auto& [key, value] : std::initializer_list<std::pair<QByteArray, QByteArray>>{
                 {"SERVERADDRESS", address.toUtf8()},
                 {"CAFILE", FakeHttpServer::caFile().toUtf8()},
                 {"CATALOGPUBLISHTOKEN", "tok-123"},
                 {"MAKERMAILSERVER", "127.0.0.1"},
                 {"MAKERMAILPORT", QByteArray::number(mail.port())},
                 {"MAKERMAILUSER", "maker"},
                 {"MAKERMAILPASSWORD", "pw"},
                 {"MAKERMAILFROM", "dev1@maker.test"},
                 {"MAKERMAILTO", "tracker@maker.test"},
                 {"MAKERMAILCC1", "dev2@maker.test"},
                 {"MAKERMAILCC2", "dev3@maker.test"}}) {
            qputenv("FOLVANE_SETTING_" + key, value);
            keys << key;
        }
        web.setReply(kVersion, FakeHttpServer::Reply::text("majorversion=2<newItem>minorversion=4<newItem>"));
        web.setReply(kFirst, FakeHttpServer::Reply::text("ignored"));
        // The server refuses posts without the token.
        web.setHandler(kSecond, [this](const FakeHttpServer::Request& r) {
            if (r.header("Authorization") != "Bearer tok-123")
                return FakeHttpServer::Reply::withStatus(401, "token missing");
            return FakeHttpServer::Reply::text(secondReply);
        });
        setLocalVersion(2, 5);
        addStored("Acme", {size("8x8", 2400, 2400, 3, 300)});
        QFile code(desktop("All Suppliers Marn code.txt"));
        ASSERT_TRUE(code.open(QIODevice::WriteOnly));
        code.write("\nme.MajorVersion = 2\n");
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WindowAlbumCompany*>(w) || qobject_cast<WindowPublish*>(w))
                delete w;
        for (const QByteArray& key : keys)
            qunsetenv("FOLVANE_SETTING_" + key);
        MakerTest::TearDown();
    }
    QList<FakeHttpServer::Request> posts() const
    {
        QList<FakeHttpServer::Request> found;
        for (const auto& r : web.requests())
            if (r.method == "POST")
                found << r;
        return found;
    }
    bool waitClosed(const QPointer<WindowPublish>& w)
    {
        return QTest::qWaitFor([&] { return w.isNull() || !w->isVisible(); }, Patience::kMs);
    }

    FakeHttpServer web{FakeHttpServer::Scheme::Https};
    FakeSmtpServer mail;
    QByteArray secondReply = "Done";
    QList<QByteArray> keys;
};

TEST_F(PublisherWindowTest, OpensWithTheFormForALastCheckAndItsAlbumPartsHidden)
{
    auto* publisher = new WindowPublish;
    publisher->show();
    EXPECT_EQ(publisher->windowTitle(), "Upload Album Supplier");
    EXPECT_EQ(publisher->size(), QSize(440, 504));
    const QColor light = widgetEnvironment().theme.dayModeBackgroundLight;
    EXPECT_EQ(publisher->palette().color(QPalette::Window), light);
    const CCPresetAlbum* form = publisher->CCPresetAlbum1();
    const auto visible = [form](const char* name) {
        return form->findChild<QWidget*>(name)->isVisibleTo(const_cast<CCPresetAlbum*>(form));
    };
    EXPECT_FALSE(visible("Label2"));
    EXPECT_FALSE(visible("TextFieldName"));
    EXPECT_FALSE(visible("ZSButtonPicture1"));
    EXPECT_TRUE(visible("Label10"));
    EXPECT_TRUE(visible("ZSPopupSpreadCount"));
    EXPECT_EQ(form->findChild<QWidget*>("Rectangle1")->palette().color(QPalette::Window), light);
    EXPECT_FALSE(publisher->Timer1()->isActive());
    EXPECT_TRUE(publisher->PushButton2()->isDefault());
}

TEST_F(PublisherWindowTest, PublishPostsTheCatalogueTwiceThenMailsAndEnds)
{
    QFile old(desktop("suppliersv1.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older copy");
    old.close();

    QPointer<WindowPublish> publisher = new WindowPublish;
    publisher->show();
    EXPECT_FALSE(publisher->PushButton1_MouseDown(1, 1));
    EXPECT_EQ(answers.askedTexts(), QStringList{"Done. Just sending an email to the geeks."});
    ASSERT_FALSE(publisher.isNull());
    EXPECT_TRUE(publisher->PushButton1()->isEnabled());
    EXPECT_TRUE(publisher->PushButton2()->isEnabled());

    const QByteArray storeFile = readAll(store->preferencesFile());
    EXPECT_EQ(readAll(desktop("suppliersv1.txt")), storeFile);
    const auto sent = posts();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].path, kFirst);
    EXPECT_EQ(sent[1].path, kSecond);
    for (const auto& r : sent) {
        EXPECT_EQ(r.header("Content-Type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(r.header("Authorization"), "Bearer tok-123");
        EXPECT_EQ(r.field("majorVersionOnline"), "2");
        EXPECT_EQ(r.field("minorVersionOnline"), "04");
        EXPECT_EQ(decodedField(r, "supplier"), storeFile);
        EXPECT_EQ(decodedField(r, "version"),
                  "majorversion=2<newItem>minorversion=05<newItem>file=suppliersv1.txt<newItem>");
        for (const QByteArray& line : r.field("supplier").split('\n'))
            EXPECT_LE(line.size(), 77); // 76 characters and the CR
    }

    // The mail is accepted: one closing message, then the window goes.
    EXPECT_TRUE(waitClosed(publisher));
    EXPECT_EQ(answers.askedTexts().last(), "All done. You're good to go!");
    const auto sessions = mail.sessions(1);
    ASSERT_EQ(sessions.size(), 1);
    EXPECT_TRUE(sessions[0].data.contains("Subject: Suppliers Dev Code v2.05"));
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* w) {
        return w->isVisible() && (qobject_cast<WindowAlbumCompany*>(w) || qobject_cast<WindowPublish*>(w));
    }));
}

TEST_F(PublisherWindowTest, OnlyDoneInAnyCaseCountsAndEveryOtherReplyEndsWithServerError)
{
    const struct {
        QByteArray reply;
        bool done;
    } replies[] = {{"done", true}, {"DONE", true}, {"Done\n", false}, {"Not today", false}};
    for (const auto& c : replies) {
        SCOPED_TRACE(c.reply.constData());
        secondReply = c.reply;
        answers.clear();
        QPointer<WindowPublish> publisher = new WindowPublish;
        publisher->show();
        publisher->PushButton1_MouseDown(1, 1);
        if (c.done) {
            EXPECT_EQ(answers.askedTexts().value(0), "Done. Just sending an email to the geeks.");
            EXPECT_TRUE(waitClosed(publisher));
        } else {
            EXPECT_EQ(answers.askedTexts(), QStringList{"Server Error\n" + QString::fromUtf8(c.reply)});
            EXPECT_TRUE(waitClosed(publisher));
        }
    }
}

TEST_F(PublisherWindowTest, SilenceAndAMissingTokenAreServerErrorsAndNoMailGoesOut)
{
    makerServices().postTimeoutSeconds = 1;
    web.setReply(kSecond, FakeHttpServer::Reply::neverAnswer());
    QPointer<WindowPublish> silent = new WindowPublish;
    silent->show();
    silent->PushButton1_MouseDown(1, 1);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Server Error\n"});
    EXPECT_TRUE(waitClosed(silent));

    qunsetenv("FOLVANE_SETTING_CATALOGPUBLISHTOKEN");
    web.setHandler(kSecond, [](const FakeHttpServer::Request& r) {
        return r.header("Authorization").isEmpty() ? FakeHttpServer::Reply::withStatus(401, "token missing")
                                                   : FakeHttpServer::Reply::text("Done");
    });
    answers.clear();
    web.clearRequests();
    QPointer<WindowPublish> untokened = new WindowPublish;
    untokened->PushButton1_MouseDown(1, 1);
    EXPECT_EQ(answers.askedTexts(), QStringList{"Server Error\ntoken missing"});
    for (const auto& r : posts())
        EXPECT_TRUE(r.header("Authorization").isEmpty());
    EXPECT_TRUE(mail.sessions().isEmpty());
}

TEST_F(PublisherWindowTest, AnUnreadableVersionStopsBeforeAnyPostAndFreesTheButtons)
{
    web.setReply(kVersion, FakeHttpServer::Reply::withStatus(404, "<html>no</html>"));
    auto* publisher = new WindowPublish;
    publisher->PushButton1_MouseDown(1, 1);
    ASSERT_EQ(answers.asked().size(), 1);
    EXPECT_TRUE(answers.asked()[0].text.contains("could not be read"));
    EXPECT_TRUE(posts().isEmpty());
    EXPECT_TRUE(publisher->PushButton1()->isEnabled());
    EXPECT_TRUE(publisher->PushButton2()->isEnabled());
}

TEST_F(PublisherWindowTest, MailServerRefusalIsReportedAndThePublisherStaysOpen)
{
    FakeSmtpServer refusing({.dataReply = "554 no thanks"});
    qputenv("FOLVANE_SETTING_MAKERMAILPORT", QByteArray::number(refusing.port()));
    QPointer<WindowPublish> publisher = new WindowPublish;
    publisher->show();
    publisher->PushButton1_MouseDown(1, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answers.asked().size() == 2; }, Patience::kMs));
    const QString text = answers.askedTexts()[1];
    EXPECT_TRUE(text.startsWith("Sorry, we were unable to communicate with the mothership.  Please try again later. \n"));
    EXPECT_TRUE(text.contains("554")) << text.toStdString();
    QTest::qWait(50);
    ASSERT_FALSE(publisher.isNull());
    EXPECT_TRUE(publisher->isVisible());
    EXPECT_FALSE(publisher->Timer1()->isActive());
    EXPECT_TRUE(publisher->PushButton1()->isEnabled());
}

// Published, with no mail server set for its mail: that is what is told,
// not a failure to reach anybody that trying again would mend.
TEST_F(PublisherWindowTest, WithoutAMailServerThePublicationSaysItsMailDidNotGo)
{
    qputenv("FOLVANE_SETTING_MAKERMAILSERVER", "");
    QPointer<WindowPublish> publisher = new WindowPublish;
    publisher->show();
    publisher->PushButton1_MouseDown(1, 1);
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{"Done. Just sending an email to the geeks.",
                           "The catalogue is published, but its mail to the geeks was not sent: no mail server is set "
                           "(\"makerMailServer\" in settings.conf)."}));
    EXPECT_EQ(posts().size(), 2);
    ASSERT_FALSE(publisher.isNull());
    EXPECT_TRUE(publisher->PushButton1()->isEnabled());
    EXPECT_TRUE(mail.sessions().isEmpty());
}

TEST_F(PublisherWindowTest, AnAcceptanceAfterTheWindowClosedIsDropped)
{
    QPointer<WindowPublish> publisher = new WindowPublish;
    publisher->emailSocketSettings()->send(PublicationMail::account(),
                                           PublicationMail::build({2, 5}, desktop("All Suppliers Marn code.txt")));
    delete publisher;
    ASSERT_EQ(mail.sessions(1).size(), 1);
    QTest::qWait(100);
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(PublisherWindowTest, GoingBackShowsANewModalEditorWithPublishEnabled)
{
    QPointer<WindowPublish> publisher = new WindowPublish;
    publisher->show();
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* editor = qobject_cast<WindowAlbumCompany*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        seen = true;
        EXPECT_TRUE(publisher.isNull() || !publisher->isVisible());
        EXPECT_TRUE(editor->PushButtonPublish()->isEnabled());
        EXPECT_EQ(editor->Listbox1()->rowCount(), 0);
        answers.pushYes();
        editor->PushButtonCancel_Action(); // asks, since Publish is enabled
    });
    EXPECT_FALSE(publisher->PushButton2_MouseDown(1, 1));
    EXPECT_TRUE(seen);
    // The new editor found the local catalogue ahead (2.5 against 2.4) and
    // said so before its Close asked.
    EXPECT_EQ(answers.askedTexts(), (QStringList{"You have changes that are pending upload.",
                                                 "You have not uploaded your changes.\n\nDo you want to close?"}));
}
