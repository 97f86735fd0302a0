// File › Download Album Companies against a local HTTPS server: what reaches
// the catalogue file and the store, and what the photographer is told.
#include "support/Patience.h"
#include "support/FakeHttpServer.h"
#include "support/RefusingPort.h"
#include "support/ScriptedAnswers.h"

#include "app/AppContext.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowMainHost.h"
#include "model/UndoEditorLink.h"
#include "prefs/Preferences.h"
#include "update/SoftwareUpdate.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QString kSuccess = QStringLiteral("Success! The album suppliers file has been downloaded.");
const QString kIncomplete = QStringLiteral("The supplier file is incomplete. Please retry downloading.");
const QString kOffline = QStringLiteral(
    "It looks like we couldn't contact our server. Please make sure you are online and restart Folvane.");
const QString kWriteFailed =
    QStringLiteral("We cannot update supplier file due to anti-virus or restricted file permission. ");
const QByteArray kOld = "<PreferenceItem>majorversion\n<PreferenceValue>2\n<PreferenceItem>This is the End\n";
// CR LF line ends, a letter outside ASCII, the marker in other letters and
// text after it: all kept.
const QByteArray kCatalogue = "<PreferenceItem>Caf\xC3\xA9suppliername\r\n<PreferenceValue>Caf\xC3\xA9\r\n"
                              "<PreferenceItem>Caf\xC3\xA9Square 10albumname<PreferenceValue>Square 10\r\n"
                              "<PreferenceItem>Caf\xC3\xA9Square 10width<PreferenceValue>3000\r\n"
                              "<PreferenceItem>Caf\xC3\xA9Square 10height<PreferenceValue>3000\r\n"
                              "<PreferenceItem>Caf\xC3\xA9Square 10dpi<PreferenceValue>300\r\n"
                              "<PreferenceItem>THIS IS THE END\r\ntrailing";
QString notDownloaded(const char* reason)
{
    return QStringLiteral("The supplier file could not be downloaded: ") + QLatin1String(reason)
        + QStringLiteral(". Your album suppliers stay as they were.");
}
QString refused(const char* reason)
{
    return QStringLiteral("The downloaded supplier file was not used: ") + QLatin1String(reason)
        + QStringLiteral(". Your album suppliers stay as they were.");
}

class CaFile {
public:
    CaFile() { qputenv("FOLVANE_SETTING_CAFILE", FakeHttpServer::caFile().toLocal8Bit()); }
    ~CaFile() { qunsetenv("FOLVANE_SETTING_CAFILE"); }
};

class DownloadWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        file = QDir(dir.path()).filePath(QStringLiteral("suppliers.txt"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kOld);
    }

    WindowDownloadAlbumCompanies::Environment environment(const QString& server)
    {
        WindowDownloadAlbumCompanies::Environment env;
        env.isOnline = [this] { return online; };
        env.fetch = CatalogueDownload::fetchKeepingEvents;
        env.serverAddress = server;
        env.fileName = [this] { return fileName; };
        env.store = [this] {
            StartupChecks::CatalogueStore store;
            store.file = file;
            store.reload = [this] { ++reloads; };
            return store;
        };
        env.timeoutSeconds = 5;
        return env;
    }
    QString serverRoot() const
    {
        QString root = server.url(QString());
        while (root.endsWith(u'/'))
            root.chop(1);
        return root;
    }
    QByteArray local() const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Presses OK on a new window and answers whether the window went.
    bool pressOk(const WindowDownloadAlbumCompanies::Environment& env)
    {
        QPointer<WindowDownloadAlbumCompanies> window = new WindowDownloadAlbumCompanies(env);
        window->show();
        QTest::mouseClick(window->ZSButtonPicture1(), Qt::LeftButton);
        return QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs);
    }

    CaFile ca;
    FakeHttpServer server{FakeHttpServer::Scheme::Https};
    ScriptedAnswers answers;
    QTemporaryDir dir;
    QString file;
    QString fileName = QStringLiteral("suppliers_8.txt");
    bool online = true;
    int reloads = 0;
};

TEST_F(DownloadWindow, EachAttemptEndsInOneMessageAndTheWindowCloses)
{
    struct Case {
        const char* name;
        bool online;
        QString fileName;
        FakeHttpServer::Reply reply;
        bool refusing;
        QString told;
        bool replaced;
        int requests;
    };
    using Reply = FakeHttpServer::Reply;
    const Case cases[] = {
        {"complete", true, "suppliers_8.txt", Reply::text(kCatalogue), false, kSuccess, true, 1},
        {"no end line", true, "suppliers_8.txt", Reply::text("<PreferenceItem>suppliername\n"), false, kIncomplete,
         false, 1},
        // Each refusal or outage named as what it is.
        {"error page holding the marker", true, "suppliers_8.txt", Reply::withStatus(404, "This is the End"), false,
         notDownloaded("the server answered with an error (HTTP status 404)"), false, 1},
        {"server error", true, "suppliers_8.txt", Reply::withStatus(500, "<html>Internal Server Error</html>"), false,
         notDownloaded("the server answered with an error (HTTP status 500)"), false, 1},
        {"cut short", true, "suppliers_8.txt", Reply::cutMidBody(kCatalogue), false,
         notDownloaded("the connection broke off before the whole reply came"), false, 1},
        {"garbage", true, "suppliers_8.txt", Reply::garbage(), false, notDownloaded("the server's reply was garbled"),
         false, 1},
        {"offline", false, "suppliers_8.txt", Reply::text(kCatalogue), true, kOffline, false, 0},
        // The online test failed, yet the server answers: with an error.
        // The online test failed, yet the server answers: with an error to
        // its software-update file, so the supplier file is not asked for.
        {"online test answered with an error", false, "suppliers_8.txt", Reply::text(kCatalogue), false,
         "Folvane did not ask our server for the supplier file: the server's software-update file, which Folvane asks "
         "for first, could not be read, as the server answered with an error (HTTP status 500). Your album suppliers "
         "stay as they were; please try again later.",
         false, 1},
        {"server unreachable", true, "suppliers_8.txt", Reply::text(kCatalogue), true,
         notDownloaded("the server could not be reached"), false, 0},
        {"name reaching another folder", true, "../suppliers_8.txt", Reply::text(kCatalogue), false,
         notDownloaded("the file name our server gave is not one Folvane asks for"), false, 0},
        {"no name given", true, "", Reply::text(kCatalogue), false,
         notDownloaded("our server did not say which file holds the suppliers"), false, 0},
        // Complete, but no catalogue: the photographer's stays.
        {"end line alone", true, "suppliers_8.txt", Reply::text("<PreferenceItem>This is the End"), false,
         refused("it names no album supplier"), false, 1},
        {"binary ending with the end line", true, "suppliers_8.txt",
         Reply::text(QByteArray(4096, '\x9c') + "<PreferenceItem>This is the End\n"), false,
         refused("it is not UTF-8 text"), false, 1},
        {"text before the first record", true, "suppliers_8.txt",
         Reply::text("<html>moved</html>" + kCatalogue), false, refused("it does not begin with a record"), false, 1},
        {"a piece that is no record", true, "suppliers_8.txt",
         Reply::text("<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n<PreferenceItem>garbage\n"
                     "<PreferenceItem>This is the End\n"),
         false, refused("record 2 cannot be read"), false, 1},
        {"suppliers without a usable size", true, "suppliers_8.txt",
         Reply::text("<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n"
                     "<PreferenceItem>AcmeA1albumname<PreferenceValue>A1\n"
                     "<PreferenceItem>AcmeA1width<PreferenceValue>0\n<PreferenceItem>This is the End\n"),
         false, refused("it holds no album size with a width, a height and a resolution"), false, 1},
    };
    // Asked only when the online test fails.
    server.setReply("/crm_scripts/folvane/v2/softwareupdate.txt",
                    Reply::withStatus(500, "<html>Internal Server Error</html>"));
    const RefusingPort refusing;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.setReply("/crm_scripts/folvane/v2/suppliers_8.txt", c.reply);
        answers.clear();
        reloads = 0;
        online = c.online;
        fileName = c.fileName;
        QString root = serverRoot();
        if (c.refusing)
            root = refusing.url(QString());
        EXPECT_TRUE(pressOk(environment(root)));
        EXPECT_EQ(answers.askedTexts(), QStringList{c.told});
        EXPECT_TRUE(answers.asked().value(0).alertIcon);
        EXPECT_EQ(local(), c.replaced ? kCatalogue : kOld);
        EXPECT_EQ(reloads, c.replaced ? 1 : 0);
        EXPECT_EQ(server.requestCount(), c.requests);
        if (c.replaced) {
            EXPECT_EQ(server.requests().value(0).method, "GET");
        }
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kOld);
    }
}

TEST_F(DownloadWindow, AFolderInThePlaceOfTheFileIsToldWithItsReason)
{
    server.setReply("/crm_scripts/folvane/v2/suppliers_8.txt", FakeHttpServer::Reply::text(kCatalogue));
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_TRUE(pressOk(environment(serverRoot())));
    // Not anti-virus nor permissions: what the system said.
    EXPECT_EQ(answers.askedTexts(), QStringList{"The supplier file could not be written: " + qt_error_string(EISDIR)
                                                + ". Your album suppliers stay as they were."});
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(QFileInfo(file).isDir());
}

// While an attempt waits a second OK starts nothing; Close (as Escape, the
// window manager's close and a quit) stops it: nothing is told, nothing
// written, and the window goes.
TEST_F(DownloadWindow, ASecondOkWhileAnAttemptWaitsIsIgnoredAndCloseStopsIt)
{
    // The reply trickles in, so the attempt waits with the event loop running.
    server.setReply("/crm_scripts/folvane/v2/suppliers_8.txt", FakeHttpServer::Reply::drip(kCatalogue, 5));
    const QByteArray before = local();
    QPointer<WindowDownloadAlbumCompanies> window = new WindowDownloadAlbumCompanies(environment(serverRoot()));
    window->show();
    bool pressedDuringWait = false;
    QTimer::singleShot(100, window.data(), [&] {
        pressedDuringWait = window && window->attemptRunning();
        QTest::mouseClick(window->ZSButtonPicture1(), Qt::LeftButton);
        QTest::mouseClick(window->ZSButtonPicture2(), Qt::LeftButton);
    });
    QTest::mouseClick(window->ZSButtonPicture1(), Qt::LeftButton);
    EXPECT_TRUE(pressedDuringWait);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    EXPECT_EQ(local(), before);
}

TEST_F(DownloadWindow, ReturnIsOkAndEscapeIsClose)
{
    server.setReply("/crm_scripts/folvane/v2/suppliers_8.txt", FakeHttpServer::Reply::text(kCatalogue));
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        const bool ok = key == Qt::Key_Return;
        SCOPED_TRACE(ok ? "Return" : "Escape");
        answers.clear();
        server.clearRequests();
        QPointer<WindowDownloadAlbumCompanies> window = new WindowDownloadAlbumCompanies(environment(serverRoot()));
        window->show();
        QTest::keyClick(window, key);
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs));
        EXPECT_EQ(answers.askedTexts(), ok ? QStringList{kSuccess} : QStringList{});
        EXPECT_EQ(local(), ok ? kCatalogue : kOld);
    }
}

TEST_F(DownloadWindow, CloseButtonClosesWithoutAsking)
{
    QPointer<WindowDownloadAlbumCompanies> window = new WindowDownloadAlbumCompanies(environment(serverRoot()));
    window->show();
    EXPECT_EQ(window->size(), QSize(600, 215));
    EXPECT_EQ(window->windowTitle(), "Download Album Companies");
    EXPECT_TRUE(window->Label1()->text().endsWith(QStringLiteral("Click OK to download.") + QChar(QChar::LineSeparator)))
        << "the closing vertical tab shown as the line break it stands for, not as a box";
    QTest::mouseClick(window->ZSButtonPicture2(), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, Patience::kMs));
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(answers.asked().isEmpty());
}

// However the program was started (by itself, or with an album the desktop
// handed over, which skips the start-up's catalogue check), the menu
// command's window finds the online catalogue and downloads it.
enum class Start { Plain, WithAlbumFile };

class StartHost : public WindowMainHost {
public:
    StartHost(Start start, QString file) : m_start(start), m_file(std::move(file)) {}
    bool isOpeningHandedOverProject() const override { return m_start == Start::WithAlbumFile; }
    void deleteAutoSave(bool) override {}
    void mainWindowOpened(WindowMain*) override {}
    bool isOnline(bool) override { return true; }
    StartupChecks::CatalogueStore supplierCatalogueStore() override
    {
        StartupChecks::CatalogueStore store;
        store.file = m_file;
        store.majorVersion = 2;
        store.minorVersion = 4;
        store.reload = [this] { ++reloads; };
        return store;
    }
    int reloads = 0;

private:
    Start m_start;
    QString m_file;
};

class DownloadAfterStart : public ::testing::TestWithParam<Start> {
protected:
    void SetUp() override
    {
        SoftwareUpdate::resetState();
        m_savedPrefs = appContext().prefs;
        appContext().prefs = &prefs;
        UndoEditorLink::install(std::make_shared<UndoEditor>());
        QString root = server.url(QString());
        while (root.endsWith(u'/'))
            root.chop(1);
        qputenv("FOLVANE_SETTING_SERVERADDRESS", root.toUtf8());
        // The local catalogue is whole and as new as the online one: the
        // start-up downloads nothing, it only learns the file's name.
        server.setReply("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt",
                        FakeHttpServer::Reply::text("majorversion=2<newItem>minorversion=4<newItem>file=suppliers_8.txt"));
        server.setReply("/crm_scripts/folvane/v2/suppliers_8.txt", FakeHttpServer::Reply::text(kCatalogue));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(kOld);
    }
    void TearDown() override
    {
        window.reset();
        UndoEditorLink::install(nullptr);
        appContext().prefs = m_savedPrefs;
        qunsetenv("FOLVANE_SETTING_SERVERADDRESS");
        SoftwareUpdate::resetState();
    }
    QByteArray local() const
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    CaFile ca;
    FakeHttpServer server{FakeHttpServer::Scheme::Https};
    ScriptedAnswers answers;
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("suppliers.txt"));
    Preferences prefs;
    StartHost host{GetParam(), file};
    std::unique_ptr<WindowMain> window;
    Preferences* m_savedPrefs = nullptr;
};

TEST_P(DownloadAfterStart, TheMenuCommandDownloadsTheOnlineCatalogue)
{
    window = std::make_unique<WindowMain>(&host);
    window->setScreenArea([] { return QRect(0, 25, 1920, 1055); });
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->startupDone(); }, Patience::kMs));
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(local(), kOld);

    QPointer<WindowDownloadAlbumCompanies> download = WindowDownloadAlbumCompanies::open(&host, window.get());
    QTest::mouseClick(download->ZSButtonPicture1(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{kSuccess});
    EXPECT_EQ(local(), kCatalogue);
    EXPECT_EQ(host.reloads, 1);
}

// The supplier file's name comes from the catalogue's version file: when
// that fails, the message names its failure, not a server that named no
// file, and the supplier file is not asked for.
TEST_P(DownloadAfterStart, AVersionFileThatFailsIsToldAsTheCause)
{
    using Reply = FakeHttpServer::Reply;
    const QByteArray version = "majorversion=2<newItem>minorversion=4<newItem>file=suppliers_8.txt";
    const std::pair<Reply, const char*> cases[] = {
        {Reply::withStatus(404, "Not Found"), "the server answered with an error (HTTP status 404)"},
        {Reply::withStatus(500, "<html>Internal Server Error</html>"), "the server answered with an error (HTTP status 500)"},
        {Reply::cutMidBody(version), "the connection broke off before the whole reply came"},
        {Reply::garbage(), "the server's reply was garbled"},
    };
    for (const auto& [reply, cause] : cases) {
        SCOPED_TRACE(cause);
        SoftwareUpdate::resetState();
        answers.clear();
        server.clearRequests();
        server.setReply("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt", reply);
        QPointer<WindowDownloadAlbumCompanies> download = WindowDownloadAlbumCompanies::open(&host, nullptr);
        QTest::mouseClick(download->ZSButtonPicture1(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, Patience::kMs));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{notDownloaded(
                      (QByteArray("the version file that names it on our server could not be read, as ") + cause)
                          .constData())});
        for (const auto& request : server.requests())
            EXPECT_NE(request.path, "/crm_scripts/folvane/v2/suppliers_8.txt");
        EXPECT_EQ(local(), kOld);
    }
    // A version file that came and names no file says just that.
    SoftwareUpdate::resetState();
    answers.clear();
    server.setReply("/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt",
                    Reply::text("majorversion=2<newItem>minorversion=4"));
    QPointer<WindowDownloadAlbumCompanies> download = WindowDownloadAlbumCompanies::open(&host, nullptr);
    QTest::mouseClick(download->ZSButtonPicture1(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return download.isNull(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(), QStringList{notDownloaded("our server did not say which file holds the suppliers")});
}

INSTANTIATE_TEST_SUITE_P(, DownloadAfterStart, ::testing::Values(Start::Plain, Start::WithAlbumFile),
                         [](const ::testing::TestParamInfo<Start>& info) {
                             return std::string(info.param == Start::Plain ? "StartedPlainly" : "StartedWithAnAlbumFile");
                         });

} // namespace
