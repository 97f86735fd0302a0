#include "support/Patience.h"
#include "ShellFixture.h"

#include "app/AutosaveCopy.h"
#include "app/Exceptions.h"
#include "model/FolvaneProject.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "net/HttpCURLSMBS.h"
#include "shell/QuitWait.h"
#include "support/FakeHttpServer.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <optional>

namespace {
const char* const kRelayPath = "/crm_scripts/common/emailthebizness.php";

struct RelaySettings {
    explicit RelaySettings(const QString& server)
    {
        qputenv("FOLVANE_SETTING_SERVERADDRESS", server.toUtf8());
        qputenv("FOLVANE_SETTING_CRASHREPORTTOEMAIL", "support@maker.test");
        qputenv("FOLVANE_SETTING_CRASHREPORTFROMEMAIL", "crash@maker.test");
        qputenv("FOLVANE_SETTING_RELAYACCESSVALUE", "abcdefghij");
    }
    ~RelaySettings()
    {
        for (const char* v : {"FOLVANE_SETTING_SERVERADDRESS", "FOLVANE_SETTING_CRASHREPORTTOEMAIL",
                              "FOLVANE_SETTING_CRASHREPORTFROMEMAIL", "FOLVANE_SETTING_RELAYACCESSVALUE"})
            qunsetenv(v);
    }
};
} // namespace

TEST_F(ShellTest, CrashReportIsPostedWithItsFieldsInOrderAndSecretsEmptied)
{
    FakeHttpServer relay;
    relay.setReply(kRelayPath, FakeHttpServer::Reply::text("sent"));
    RelaySettings settings(relay.url(""));

    app.Event_Open();
    app.prefs->setValue("galvoAdminPassword", QString("enciphered-admin"));
    app.prefs->setValue("GalvoClientPassword", QString("client-pw"));
    app.prefs->setValue("galleryZen Mainpassword", QString("zen-pw"));
    app.prefs->setValue("galleryZen Mainat", QString("zen-token"));
    app.prefs->save();
    openMainWindow();
    ASSERT_TRUE(app.wm);

    app.Event_UnhandledException(UnhandledError::from(std::make_exception_ptr(NilObjectException("wm was nil"))));
    EXPECT_TRUE(app.skipUpdateCheck);
    app.waitForCrashReport(10000);
    // The start-up may have asked the same server for the catalogue's version.
    const auto relayPost = [&relay]() -> std::optional<FakeHttpServer::Request> {
        for (const FakeHttpServer::Request& r : relay.requests())
            if (r.path == kRelayPath)
                return r;
        return std::nullopt;
    };
    QElapsedTimer waited;
    waited.start();
    while (!relayPost() && waited.elapsed() < 10000)
        QThread::msleep(10);
    ASSERT_TRUE(relayPost());

    const FakeHttpServer::Request request = *relayPost();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, kRelayPath);
    EXPECT_EQ(request.fieldNames(), (QList<QByteArray>{"to_email", "testing", "subject", "body", "from_email", "attach"}));
    EXPECT_EQ(request.field("to_email"), "support@maker.test");
    EXPECT_EQ(request.field("testing"), "abcdefghij");
    EXPECT_EQ(request.field("subject"), "VQ Crashlog Version: 2.14");
    const QByteArray body = request.field("body");
    EXPECT_TRUE(body.startsWith("VQ Crashlog Version: 2.14\nDate: ")) << body.constData();
    EXPECT_TRUE(body.contains("\nError NilObjectException occured.\nwm was nil\n\nSystem Information:\n"));
    EXPECT_TRUE(body.contains("\nRerod Version 2.1.4\nBuild Date "));
    EXPECT_TRUE(body.contains("\nCall Stack:\n"));
    EXPECT_EQ(request.field("from_email"), "crash@maker.test");

    QByteArray attached = request.field("attach");
    attached.replace('\n', QByteArray());
    const QByteArray prefsFile = QByteArray::fromBase64(attached);
    EXPECT_TRUE(prefsFile.contains("<PreferenceItem>galvoAdminPassword<PreferenceValue>\r"));
    EXPECT_TRUE(prefsFile.contains("<PreferenceItem>GalvoClientPassword<PreferenceValue>\r"));
    EXPECT_TRUE(prefsFile.contains("<PreferenceItem>galleryZen Mainpassword<PreferenceValue>\r"));
    EXPECT_TRUE(prefsFile.contains("<PreferenceItem>galleryZen Mainat<PreferenceValue>\r"));
    EXPECT_TRUE(prefsFile.contains("<PreferenceItem>version<PreferenceValue>214\r"));
    EXPECT_FALSE(prefsFile.contains("client-pw"));
    EXPECT_FALSE(prefsFile.contains("zen-token"));
}

TEST_F(ShellTest, NoReportBeforeTheMainWindowExistsAndNoneOverPlainHttpElsewhere)
{
    FakeHttpServer relay;
    relay.setReply(kRelayPath, FakeHttpServer::Reply::text("sent"));
    RelaySettings settings(relay.url(""));
    app.Event_Open();
    EXPECT_FALSE(app.Event_UnhandledException(UnhandledError::from(std::make_exception_ptr(IOException("early")))));
    EXPECT_TRUE(app.skipUpdateCheck);

    qputenv("FOLVANE_SETTING_SERVERADDRESS", "http://maker.test");
    openMainWindow();
    app.Event_UnhandledException(UnhandledError::from(std::make_exception_ptr(IOException("late"))));
    EXPECT_EQ(app.wm->SocketCrashLog->runningRequests(), 0);
    EXPECT_EQ(relay.requestCount(), 0);
}

TEST_F(ShellTest, AnExceptionEscapingAnEventHandlerTakesTheCrashPathAndKeepsTheUnsavedWork)
{
    // An album open with work not yet saved.
    app.Event_Open();
    const QString project = home.path() + "/Wedding.Folvane";
    const QByteArray saved = "<?xml version=\"1.0\"?><root><album><spread order=\"0\"/><spread order=\"1\"/></album></root>";
    writeFile(project, saved);
    WindowMain* window = openMainWindow();
    ASSERT_TRUE(window);
    window->OpenRecentProject(project);
    ASSERT_TRUE(window->currentProject);
    window->currentProject->Spreads.append(Spread::create());
    ModuleUndoRedo::AddState(window->currentProject->Spreads.last().get(), "Add item to spread");
    ASSERT_FALSE(window->currentProject->changes.wasSavedNSynched);

    class Thrower : public QObject {
    protected:
        bool event(QEvent* e) override
        {
            if (e->type() == QEvent::User)
                throw OutOfBoundsException("index 7 of 3");
            return QObject::event(e);
        }
    } thrower;
    bool loopEnded = false;
    QTimer::singleShot(0, [&] { QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User)); });
    // Safety, bound to this test: a timer left to fire in a later test would
    // end that test's event loops, and every box and dialog it shows.
    QTimer::singleShot(5000, &thrower, [] { QCoreApplication::exit(0); });
    const int code = QCoreApplication::exec();
    loopEnded = true;
    EXPECT_TRUE(loopEnded);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(app.skipUpdateCheck);

    // The work went to the autosave copy; the project file is as it was.
    const QString copy = home.path() + "/Wedding autosave.Folvane";
    EXPECT_EQ(readFile(project), saved);
    EXPECT_EQ(FolvaneProject(copy, true).Spreads.size(), 3);
    EXPECT_EQ(window->currentProject->vqp, project);
    // The next opening of the album offers it.
    ScriptedAnswers answers;
    answers.pushYes();
    EXPECT_EQ(Globals::CheckForAutoSave(project, true), copy);
    EXPECT_EQ(answers.asked().size(), 1);
}

TEST(UnhandledErrorTest, KindsAndMessagesOfOwnAndForeignExceptions)
{
    const UnhandledError own = UnhandledError::from(std::make_exception_ptr(JSONException("bad reply")));
    EXPECT_EQ(own.kind, "JSONException");
    EXPECT_EQ(own.message, "bad reply");
    EXPECT_FALSE(own.stack.isEmpty());
    const UnhandledError foreign = UnhandledError::from(std::make_exception_ptr(std::out_of_range("at")));
    EXPECT_EQ(foreign.kind, "std::out_of_range");
    EXPECT_EQ(UnhandledError::from(std::make_exception_ptr(std::bad_alloc())).kind, "OutOfMemoryException");
    EXPECT_EQ(UnhandledError::from(std::make_exception_ptr(42)).kind, "UnknownException");
}

TEST_F(ShellTest, OnlineTestReadsTheMakersVersionText)
{
    FakeHttpServer server;
    server.setReply("/crm_scripts/folvane/v2/softwareupdate.txt",
                    FakeHttpServer::Reply::text("majorversion=2<newItem>minorversion=1<newItem>bugversion=4"));
    qputenv("FOLVANE_SETTING_SERVERADDRESS", server.url("").toUtf8());
    EXPECT_TRUE(app.IsOnline(true));
    EXPECT_TRUE(app.onlineAmI());
    EXPECT_TRUE(app.IsOnline(false)); // remembered: no second request
    EXPECT_EQ(server.requestCount(), 1);
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
}

// A relay that takes the report and never answers: the end's wait for it
// says so in the quit's wait window, and its button, or Escape, quits
// without the report, long before the wait's own limit.
TEST_F(ShellTest, AReportTheRelayHoldsIsShownAsTheQuitsWaitAndItsButtonOrEscapeEndsIt)
{
    FakeHttpServer relay;
    relay.setReply(kRelayPath, FakeHttpServer::Reply::neverAnswer());
    RelaySettings settings(relay.url(""));
    app.Event_Open();
    openMainWindow();
    ASSERT_TRUE(app.wm);
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Quit Without Sending");
        app.Event_UnhandledException(UnhandledError::from(std::make_exception_ptr(NilObjectException("held"))));
        bool shown = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            QWidget* window = QuitWait::windowOnShow();
            if (shown || !window || window->objectName() != QLatin1String("CrashReportAtQuit"))
                return;
            shown = true;
            if (escape)
                QTest::keyClick(window, Qt::Key_Escape);
            else
                QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("QuitWithoutSending")), Qt::LeftButton);
        });
        poll.start(5);
        // A limit no test reaches: only the button ends the wait.
        app.waitForCrashReport(3600 * 1000);
        poll.stop();
        EXPECT_TRUE(shown) << "the wait for the report was not shown";
        EXPECT_GT(app.wm->SocketCrashLog->runningRequests(), 0) << "the report ended: nothing was left to wait for";
        EXPECT_FALSE(QuitWait::windowOnShow());
        app.wm->SocketCrashLog->Cancel();
        ASSERT_TRUE(QTest::qWaitFor([this] { return app.wm->SocketCrashLog->runningRequests() == 0; }, Patience::kMs));
    }
}
