// Every caller of the online test through the real test and the program's
// request, against a local maker's server in three states: no address set,
// a server that answers, and one that fails. Each caller gets its answer
// (and shows its message) as before; only when the question costs changes:
// no address answers at once without a request, the album open never waits,
// and a failure is remembered until a forced test renews it.
#include "support/Patience.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"
#include "net/NetTestHelpers.h"

#include "app/AppContext.h"
#include "app/OnlineTest.h"
#include "editor/ccZeel.h"
#include "app/ServerAddress.h"
#include "mainwindow/StartupChecks.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/UndoEditorLink.h"
#include "mainwindow/CatalogueDownload.h"
#include "net/OnlineRequest.h"
#include "prefs/Preferences.h"
#include "proofing/GalvoAccount.h"
#include "proofing/ProofingSetup.h"
#include "widgets/ZSButtonPicture.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QByteArray kVersionText = "/crm_scripts/folvane/v2/softwareupdate.txt";
const QByteArray kSupplierVersion = "/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt";
const QByteArray kCatalogue = "/crm_scripts/folvane/v2/suppliers_7.txt";
// A catalogue a download may take: one supplier with one album size.
const QByteArray kComplete = "<PreferenceItem>majorversion\n<PreferenceValue>3\n"
                             "<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n"
                             "<PreferenceItem>AcmeA1albumname<PreferenceValue>A1\n"
                             "<PreferenceItem>AcmeA1width<PreferenceValue>3000\n"
                             "<PreferenceItem>AcmeA1height<PreferenceValue>2000\n"
                             "<PreferenceItem>AcmeA1dpi<PreferenceValue>300\n"
                             "<PreferenceItem>This is the End\n";

const QString kStartupOffline = QStringLiteral("It looks like we couldn't contact our server to download the latest "
                                               "album suppliers file. Please make sure you are online and restart "
                                               "Folvane.");
const QString kDownloadOffline = QStringLiteral(
    "It looks like we couldn't contact our server. Please make sure you are online and restart Folvane.");
// A server that closes the connection without a byte was reached: the
// catalogue's messages say what it did.
const QString kStartupFails = QStringLiteral("Folvane did not ask our server for the supplier file: the server's "
                                             "software-update file, which Folvane asks for first, could not be read, "
                                             "as the server closed the connection without answering. Your album "
                                             "suppliers stay as they were; please try again later.");
const QString kDownloadFails = kStartupFails;
const QString kSignInOffline =
    QStringLiteral("The computer appears to be offline or Folvane doesn't have access to the internet.");
const QString kWrongPassword = QStringLiteral("Sorry the admin email and password do not match");
const QString kSyncOffline =
    QStringLiteral("Folvane doesn't appear to be connected to the internet so the album was NOT synced to Galvo.");
// With no address the proofing names that, not the connection.
const QString kNoAddress = QStringLiteral("No server address is set: \"serverAddress\" in settings.conf.");
const QString kSyncNoAddress = QStringLiteral("The album was NOT synced to Galvo. ") + kNoAddress;

enum class Server { NoAddress, Answers, Fails };

// The main window's host: the window asks the same test the proofing does.
class TestHost : public WindowMainHost {
public:
    explicit TestHost(OnlineTest& test) : m_test(test) {}
    bool isOpeningHandedOverProject() const override { return false; }
    void deleteAutoSave(bool) override {}
    void mainWindowOpened(WindowMain*) override {}
    bool isOnline(bool force) override { return m_test.IsOnline(force); }
    void askOnline(bool force, QObject* context, std::function<void(bool)> then) override
    {
        m_test.ask(force, context, std::move(then));
    }

private:
    OnlineTest& m_test;
};

class OnlineCallers : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override
    {
        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        UndoEditorLink::install(std::make_shared<UndoEditor>());
        if (GetParam() == Server::NoAddress) {
            qputenv("FOLVANE_SETTING_SERVERADDRESS", "");
        } else {
            qputenv("FOLVANE_SETTING_SERVERADDRESS", root().toUtf8());
            answering(GetParam() == Server::Answers);
        }
        server.setReply(kSupplierVersion, FakeHttpServer::Reply::text("majorversion=2<newItem>minorversion=5<newItem>"
                                                                      "file=suppliers_7.txt"));
        server.setReply(kCatalogue, FakeHttpServer::Reply::text(kComplete));
        ProofingHost proofing;
        proofing.isOnline = [this] { return test.IsOnline(false); };
        Proofing::install(proofing);
        GalvoAccount::instance().signOut();
    }
    void TearDown() override
    {
        window.reset();
        GalvoAccount::instance().signOut();
        Proofing::uninstall();
        UndoEditorLink::install(nullptr);
        appContext().prefs = m_savedPrefs;
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
    }

    void answering(bool answers)
    {
        server.setReply(kVersionText, answers ? FakeHttpServer::Reply::text("majorversion=2<newItem>minorversion=1")
                                              : FakeHttpServer::Reply::drop());
    }
    // The same answer, sent slowly (about a second, well within the test's
    // own time-out): an opening that waited for it would take that long.
    void answeringSlowly(bool answers)
    {
        // A failing server: a reply without a version, which says offline.
        FakeHttpServer::Reply reply = FakeHttpServer::Reply::text(answers ? "majorversion=2<newItem>minorversion=1"
                                                                          : "no version here, nothing to read");
        reply.pieceSize = 4;
        reply.pieceDelayMs = 100;
        server.setReply(kVersionText, reply);
    }
    QString root() const
    {
        QString address = server.url(QString());
        while (address.endsWith(u'/'))
            address.chop(1);
        return address;
    }
    bool online() const { return GetParam() == Server::Answers; }
    int versionRequests() const { return requestsTo([](const QByteArray& path) { return path == kVersionText; }); }
    // The proofing service's scripts live on the same server.
    int proofingRequests() const
    {
        return requestsTo([](const QByteArray& path) {
            return path != kVersionText && path != kSupplierVersion && path != kCatalogue;
        });
    }
    int requestsTo(const std::function<bool(const QByteArray&)>& which) const
    {
        int n = 0;
        for (const FakeHttpServer::Request& r : server.requests())
            n += which(r.path) ? 1 : 0;
        return n;
    }
    // The message a caller showed, if any.
    QString told()
    {
        const QStringList texts = answers.askedTexts();
        answers.clear();
        return texts.join(QStringLiteral(" | "));
    }

    QString writeAlbum()
    {
        FolvaneProject album;
        album.Name = QStringLiteral("Wedding");
        album.setWidth(96);
        album.setHeight(32);
        album.DPI = 300;
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        album.Spreads << spread;
        album.vqp = dir.filePath(QStringLiteral("Wedding.Folvane"));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    }
    void openWindow()
    {
        window = std::make_unique<WindowMain>(&host);
        window->setScreenArea([] { return QRect(0, 25, 1920, 1055); });
        window->show();
        ASSERT_TRUE(waitUntil([this] { return window->startupDone(); }));
    }

    // The start-up's catalogue check, with a local catalogue cut short so
    // that it asks.
    QString startupCheck()
    {
        StartupChecks::CatalogueStore store;
        store.file = dir.filePath(QStringLiteral("suppliers.txt"));
        store.majorVersion = 2;
        store.minorVersion = 4;
        QFile out(store.file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("<PreferenceItem>majorversion\n<PreferenceValue>2\n");
        out.close();
        StartupNetwork net = StartupNetwork::standard([this] { return test.IsOnline(false); });
        net.versionTimeoutSeconds = 2;
        net.catalogueTimeoutSeconds = 2;
        StartupChecks::refreshCatalogue(store, net);
        return told();
    }
    // The supplier catalogue window's download button (a forced test).
    QString catalogueDownload()
    {
        WindowDownloadAlbumCompanies::Environment env;
        env.isOnline = [this] { return test.IsOnline(true); };
        env.fetch = CatalogueDownload::fetchKeepingEvents;
        env.serverAddress = ServerAddress::value(); // as the menu command's window has it
        env.fileName = [] { return QStringLiteral("suppliers_7.txt"); };
        env.store = [this] {
            StartupChecks::CatalogueStore store;
            store.file = dir.filePath(QStringLiteral("downloaded.txt"));
            return store;
        };
        env.timeoutSeconds = 2;
        QPointer<WindowDownloadAlbumCompanies> download = new WindowDownloadAlbumCompanies(env);
        download->show();
        QTest::mouseClick(download->ZSButtonPicture1(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, Patience::kMs));
        const QString text = told();
        return text.contains(kDownloadOffline) ? kDownloadOffline : text.contains(kDownloadFails) ? kDownloadFails : QString();
    }

    FakeHttpServer server;
    QObject owner;
    // The test's clock stands still unless a test moves it: a failure stands
    // through a test however slowly it runs.
    qint64 now = 0;
    OnlineTest test{OnlineRequest::fetchFor(&owner), [this] { return now; }};
    TestHost host{test};
    ScriptedAnswers answers;
    QTemporaryDir dir;
    Preferences prefs;
    std::unique_ptr<WindowMain> window;
    Preferences* m_savedPrefs = nullptr;
};

TEST_P(OnlineCallers, EachCallerActsOnTheAnswerItIsGiven)
{
    // The window's start-up may ask first (the home screen's sign-in
    // check); the software update reads the same version text of its own.
    openWindow();
    ASSERT_TRUE(waitUntil([this] { return !test.testRunning(); }, Patience::kMs));
    EXPECT_EQ(test.IsOnline(false), online());
    const int base = versionRequests();
    const int askedBefore = proofingRequests();

    // The album open asks while a forced test runs: it goes on at once, the
    // spread shown, and takes the answer when it comes.
    // The album is read beside the window, whose events go on meanwhile: the
    // answer is sent slowly, so an opening that waited for it is seen.
    answeringSlowly(online());
    test.ask(true, nullptr, {});
    window->OpenRecentProject(writeAlbum());
    ASSERT_TRUE(window->currentProject);
    EXPECT_TRUE(window->CCZeel1()->currentSpread) << "the spread is shown while the server is asked";
    EXPECT_EQ(test.testRunning(), GetParam() != Server::NoAddress) << "the open waited for the answer";
    ASSERT_TRUE(waitUntil([this] { return !test.testRunning(); }, Patience::kMs));
    EXPECT_EQ(test.onlineAmI(), online());
    answering(online());

    // The start-up's catalogue check, the local catalogue cut short: without
    // a server, or with one that fails, the photographer hears that the
    // catalogue could not be fetched.
    EXPECT_EQ(startupCheck(), online() ? QString() : GetParam() == Server::Fails ? kStartupFails : kStartupOffline);
    // The catalogue's message asked the server once more why it failed.
    const int probes = GetParam() == Server::Fails ? 1 : 0;

    // Proofing sign-in, old and new: offline, or on to the account's verdict.
    GalvoAccount& account = GalvoAccount::instance();
    account.GalvoAdminId = 7;
    account.galvoAuthed = false;
    const QString signInOffline = GetParam() == Server::NoAddress ? kNoAddress : kSignInOffline;
    EXPECT_FALSE(account.AuthenticateGalvo(QString(), true));
    EXPECT_EQ(told(), online() ? kWrongPassword : signInOffline);
    EXPECT_FALSE(account.AuthenticateGalvoOld(QString(), true));
    EXPECT_EQ(told(), online() ? kWrongPassword : signInOffline);

    // The account id by e-mail is asked of the proofing service only online.
    account.signOut();
    prefs.setValue(QStringLiteral("galvoAdminEmail"), QStringLiteral("anna@studio.test"));
    // Counted before the question goes: its request may be in by the time
    // the count is read.
    const int requestsBefore = server.requestCount();
    account.GetAdminIdWithoutPW();
    if (online()) {
        EXPECT_TRUE(waitUntil([&] { return server.requestCount() > requestsBefore; }, Patience::kMs));
    }
    drainEvents();
    EXPECT_EQ(proofingRequests() - askedBefore, online() ? 1 : 0);

    // The proofing sync after a save: a linked album, no sign-in.
    FolvaneProject linked;
    linked.GalvoAlbID = 1;
    SpreadPtr spread = Spread::create();
    spread->vqp = &linked;
    linked.Spreads << spread;
    linked.SmartGalvoSynch();
    EXPECT_EQ(told(), online() ? QString() : GetParam() == Server::NoAddress ? kSyncNoAddress : kSyncOffline);
    EXPECT_EQ(linked.needsGalvoSynch, !online());

    // The unforced questions shared the forced test's answer.
    EXPECT_EQ(versionRequests() - base - probes, GetParam() == Server::NoAddress ? 0 : 1);

    // The catalogue window tests afresh.
    EXPECT_EQ(catalogueDownload(), online() ? QString() : GetParam() == Server::Fails ? kDownloadFails : kDownloadOffline);
    EXPECT_EQ(versionRequests() - base - 2 * probes, GetParam() == Server::NoAddress ? 0 : 2);
}

// A failure stands only for a burst of questions: once the server is back,
// the next unforced question finds it, and the save's proofing sync goes
// ahead without waiting for the main window's periodic test.
TEST_P(OnlineCallers, AFailureStandsAMomentThenAServerThatIsBackIsFound)
{
    openWindow();
    ASSERT_TRUE(waitUntil([this] { return !test.testRunning(); }, Patience::kMs));
    EXPECT_EQ(test.IsOnline(false), online());
    const int base = versionRequests();
    answering(true); // the network comes back
    EXPECT_EQ(test.IsOnline(false), online()) << "a burst shares the answer";
    EXPECT_EQ(versionRequests(), base);

    now += OnlineTest::kFailureStandsMs;
    FolvaneProject linked;
    linked.GalvoAlbID = 1;
    SpreadPtr spread = Spread::create();
    spread->vqp = &linked;
    linked.Spreads << spread;
    linked.SmartGalvoSynch();
    const bool found = GetParam() != Server::NoAddress;
    EXPECT_EQ(told(), found ? QString() : kSyncNoAddress);
    EXPECT_EQ(test.onlineAmI(), found);
    EXPECT_EQ(versionRequests() - base, online() || !found ? 0 : 1);

    window->TimerOnlineChecker_Action();
    EXPECT_TRUE(waitUntil([this] { return !test.testRunning(); }, Patience::kMs));
    EXPECT_EQ(test.IsOnline(false), found);
    EXPECT_EQ(versionRequests() - base, GetParam() == Server::NoAddress ? 0 : online() ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(, OnlineCallers, ::testing::Values(Server::NoAddress, Server::Answers, Server::Fails),
                         [](const ::testing::TestParamInfo<Server>& info) {
                             switch (info.param) {
                             case Server::NoAddress: return std::string("NoServerAddress");
                             case Server::Answers: return std::string("ServerAnswers");
                             case Server::Fails: return std::string("ServerFails");
                             }
                             return std::string();
                         });

} // namespace

// The online test keeps why it found no version text, by the one rule that
// names every exchange's cause, and whether the server answered at all: a
// server in trouble is not a computer offline.
TEST(OnlineTestCause, TheTestNamesWhyItFoundNoVersionText)
{
    FakeHttpServer server;
    QObject owner;
    OnlineTest test(OnlineRequest::fetchFor(&owner));
    qputenv("FOLVANE_SETTING_SERVERADDRESS", server.url(QString()).toUtf8());
    const struct {
        const char* name;
        FakeHttpServer::Reply reply;
        QString cause;
        bool serverAnswered;
    } cases[] = {
        {"an error page", FakeHttpServer::Reply::withStatus(500, "<html><h1>Internal Server Error</h1></html>"),
         "the server answered with an error (HTTP status 500)", true},
        {"a web page", FakeHttpServer::Reply::text("<!DOCTYPE html><html><body>Parked</body></html>"),
         "the server answered with a web page instead of its reply", true},
        {"no version text", FakeHttpServer::Reply::text("hello"), "the server's reply could not be read", true},
        {"busy", FakeHttpServer::Reply::withStatus(429, "slow down"), "the server is busy (HTTP status 429)", true},
        {"cut", FakeHttpServer::Reply::cutMidBody("majorversion=9<newItem>minorversion=0"),
         "the connection broke off before the whole reply came", false},
        {"the version text", FakeHttpServer::Reply::text("majorversion=9<newItem>minorversion=0"), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setReply(kVersionText, c.reply);
        EXPECT_EQ(test.IsOnline(true), c.cause.isEmpty());
        EXPECT_EQ(test.lastFailure().cause, c.cause);
        EXPECT_EQ(test.lastFailure().serverAnswered, c.serverAnswered);
    }
    server.stop();
    EXPECT_FALSE(test.IsOnline(true));
    EXPECT_EQ(test.lastFailure().cause, "the server could not be reached");
    EXPECT_FALSE(test.lastFailure().serverAnswered);
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
}
