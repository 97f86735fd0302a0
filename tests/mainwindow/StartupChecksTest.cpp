// The start-up's catalogue check against a local server that answers,
// refuses or never answers, and the window's placement on the main screen.
#include "support/FakeHttpServer.h"
#include "support/RefusingPort.h"
#include "support/NoAccessOverride.h"
#include "support/ScriptedAnswers.h"

#include "mainwindow/StartupChecks.h"
#include "app/StoreFileRead.h"
#include "mainwindow/CatalogueDownload.h"
#include "mainwindow/WindowMain.h"
#include "mainwindow/WindowPlacement.h"

#include <QElapsedTimer>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

const QByteArray kVersionPath = "/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt";
const QByteArray kCataloguePath = "/crm_scripts/folvane/v2/suppliers_7.txt";
const QByteArray kComplete = "<PreferenceItem>majorversion\n<PreferenceValue>3\n"
                             "<PreferenceItem>Acmesuppliername<PreferenceValue>Acme\n"
                             "<PreferenceItem>AcmeA1albumname<PreferenceValue>A1\n"
                             "<PreferenceItem>AcmeA1width<PreferenceValue>3000\n"
                             "<PreferenceItem>AcmeA1height<PreferenceValue>2000\n"
                             "<PreferenceItem>AcmeA1dpi<PreferenceValue>300\n"
                             "<PreferenceItem>This is the End\n";
const QString kOfflineText = QStringLiteral("It looks like we couldn't contact our server to download the latest album "
                                            "suppliers file. Please make sure you are online and restart Folvane.");
const QString kIncompleteText = QStringLiteral("The supplier file is incomplete. Please restart Folvane to retry downloading.");

QByteArray versionText(int major, int minor, const QByteArray& file = "suppliers_7.txt")
{
    return "majorversion=" + QByteArray::number(major) + "<newItem>minorversion=" + QByteArray::number(minor)
        + "<newItem>file=" + file;
}

class CatalogueCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        store.file = dir.filePath(QStringLiteral("suppliers.txt"));
        store.majorVersion = 2;
        store.minorVersion = 4;
        store.reload = [this] { ++reloads; };
        writeLocal("<PreferenceItem>majorversion\n<PreferenceValue>2\n<PreferenceItem>This is the End\n");
        net.fetch = StartupChecks::fetchHoldingUserInput;
        net.fetchBytes = StartupChecks::fetchBytesHoldingUserInput;
        net.isOnline = [this] { return online; };
        net.serverAddress = server.url(QString());
        while (net.serverAddress.endsWith(u'/'))
            net.serverAddress.chop(1);
        net.versionTimeoutSeconds = 1;
        net.catalogueTimeoutSeconds = 1;
    }

    void writeLocal(const QByteArray& text)
    {
        QFile out(store.file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    QByteArray local() const
    {
        QFile in(store.file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    FakeHttpServer server;
    StartupChecks::CatalogueStore store;
    StartupNetwork net;
    ScriptedAnswers answers;
    bool online = true;
    int reloads = 0;
};

TEST_F(CatalogueCheck, ANewerCatalogueIsDownloadedReplacesTheFileAndIsReadAgain)
{
    server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(2, 5)));
    server.setReply(kCataloguePath, FakeHttpServer::Reply::text(kComplete));
    EXPECT_TRUE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_EQ(local(), kComplete);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
}

TEST_F(CatalogueCheck, OnlyANewerOrMissingCatalogueIsFetched)
{
    struct Case {
        int major, minor;
        bool localComplete;
        bool fetched;
    };
    const Case cases[] = {
        {2, 4, true, false}, // same version, complete file
        {1, 9, true, false}, // older online
        {2, 3, true, false},
        {3, 0, true, true},  // newer major
        {2, 4, false, true}, // same version but the local file lacks its end
    };
    server.setReply(kCataloguePath, FakeHttpServer::Reply::text(kComplete));
    for (const Case& c : cases) {
        writeLocal(c.localComplete ? QByteArray("x\n<PreferenceItem>This is the End\n") : QByteArray("x\n"));
        server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(c.major, c.minor)));
        server.clearRequests();
        reloads = 0;
        EXPECT_EQ(StartupChecks::refreshCatalogue(store, net), c.fetched) << c.major << "." << c.minor;
        bool askedForCatalogue = false;
        for (const auto& r : server.requests())
            askedForCatalogue |= r.path == kCataloguePath;
        EXPECT_EQ(askedForCatalogue, c.fetched) << c.major << "." << c.minor;
        EXPECT_EQ(reloads, c.fetched ? 1 : 0);
    }
    EXPECT_TRUE(answers.asked().isEmpty());
}

TEST_F(CatalogueCheck, AnIncompleteOrFailedDownloadLeavesTheFileAndSaysSo)
{
    const QByteArray before = local();
    server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(9, 0)));
    // Each says what happened: a file without its end line is incomplete,
    // an error page or a transfer that ended early is told as such.
    const auto notDownloaded = [](const char* why) {
        return QStringLiteral("The supplier file could not be downloaded: ") + QLatin1String(why)
            + QStringLiteral(". Your album suppliers stay as they were. Folvane tries again at its next start.");
    };
    const std::pair<FakeHttpServer::Reply, QString> replies[] = {
        {FakeHttpServer::Reply::text("<PreferenceItem>half a catalogue"), kIncompleteText},
        // An error page is no catalogue, whatever it holds.
        {FakeHttpServer::Reply::withStatus(404, "This is the End"),
         notDownloaded("the server answered with an error (HTTP status 404)")},
        {FakeHttpServer::Reply::withStatus(503, "<html>maintenance</html>"),
         notDownloaded("the server answered with an error (HTTP status 503)")},
        {FakeHttpServer::Reply::cutMidBody(kComplete), notDownloaded("the connection broke off before the whole reply came")},
        {FakeHttpServer::Reply::neverAnswer(), notDownloaded("the server did not answer in time")},
    };
    for (const auto& [reply, told] : replies) {
        answers.clear();
        server.setReply(kCataloguePath, reply);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
        EXPECT_LT(clock.elapsed(), 5000) << "the time-out holds";
        EXPECT_EQ(answers.askedTexts(), QStringList{told});
        EXPECT_EQ(local(), before);
    }
    EXPECT_EQ(reloads, 0);
}

// A reply that holds the end line but no catalogue (the end line alone, or
// bytes that merely end with it) never takes the place of the local one.
TEST_F(CatalogueCheck, ADownloadThatIsNoCatalogueLeavesTheFileAndSaysWhy)
{
    const QByteArray before = local();
    server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(9, 0)));
    const std::pair<QByteArray, QString> replies[] = {
        {"<PreferenceItem>This is the End", "it names no album supplier"},
        {QByteArray(4096, '\xff') + "<PreferenceItem>This is the End\n", "it is not UTF-8 text"},
        // One the next start would set aside unread.
        {QByteArray(StoreFileRead::kLargestStore, 'x') + "<PreferenceItem>This is the End\n",
         "it has 8.0 MB, more than the 8 MB a settings file can have"},
    };
    for (const auto& [body, reason] : replies) {
        answers.clear();
        server.setReply(kCataloguePath, FakeHttpServer::Reply::text(body));
        EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
        EXPECT_EQ(answers.askedTexts(), QStringList{"The downloaded supplier file was not used: " + reason
                                                    + ". Your album suppliers stay as they were."});
        EXPECT_EQ(local(), before);
    }
    EXPECT_EQ(reloads, 0);
}

TEST_F(CatalogueCheck, OfflineOrUnreachableServersAreToldAndChangeNothing)
{
    // The local file lacks its end: a download is due, but the computer is offline.
    writeLocal("x\n");
    online = false;
    server.goDown();
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_EQ(answers.askedTexts(), QStringList{kOfflineText});
    ASSERT_TRUE(server.comeBack());

    // The online test failed but the server answers: with an error, or with
    // a page of its own. That is what is told, not that it is out of reach;
    // the catalogue itself is not asked for.
    const std::pair<FakeHttpServer::Reply, QString> answered[] = {
        {FakeHttpServer::Reply::withStatus(500, "<html>Internal Server Error</html>"),
         "the server answered with an error (HTTP status 500)"},
        {FakeHttpServer::Reply::text("<html>Welcome</html>"), "its answer did not hold the version numbers"},
    };
    for (const auto& [reply, problem] : answered) {
        answers.clear();
        server.clearRequests();
        server.setReply("/crm_scripts/folvane/v2/softwareupdate.txt", reply);
        EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{"Folvane did not ask our server for the supplier file: the server's software-update file, "
                              "which Folvane asks for first, could not be read, as " + problem
                              + ". Your album suppliers stay as they were; please try again later."});
        for (const auto& request : server.requests())
            EXPECT_NE(request.path, kCataloguePath);
    }

    // A complete file and a server that refuses the connection: nothing to do.
    answers.clear();
    online = false;
    writeLocal("x\n<PreferenceItem>This is the End\n");
    const RefusingPort refusing;
    net.serverAddress = refusing.url(QString());
    while (net.serverAddress.endsWith(u'/'))
        net.serverAddress.chop(1);
    online = true;
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_TRUE(answers.asked().isEmpty());

    // No server configured: nothing is asked at all. A complete file says
    // nothing; one cut before its end line is told as the offline case is.
    net.serverAddress.clear();
    const int requests = server.requestCount();
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_TRUE(answers.asked().isEmpty());
    writeLocal("x\n");
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_EQ(answers.askedTexts(), QStringList{kOfflineText});
    EXPECT_EQ(local(), "x\n");
    EXPECT_EQ(server.requestCount(), requests);
}

TEST_F(CatalogueCheck, TheServersFileNameCannotReachAnotherPath)
{
    writeLocal("x\n");
    server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(9, 0, "../../secret.txt")));
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The supplier file could not be downloaded: the file name our server gave is not one Folvane "
                          "asks for. Your album suppliers stay as they were. Folvane tries again at its next start."});
    EXPECT_EQ(server.requestCount(), 1) << "only the version was asked for";
}

// A catalogue that could not be read, for a reason that may pass or because
// it is no file, is told and never replaced by a download: it stays where
// it is. One that is not there at all is downloaded; one that cannot be
// replaced is told.
TEST_F(CatalogueCheck, AnUnreadableCatalogueIsToldAndNotReplacedAndAnUnwritableOneIsReported)
{
    server.setReply(kVersionPath, FakeHttpServer::Reply::text(versionText(9, 0)));
    server.setReply(kCataloguePath, FakeHttpServer::Reply::text(kComplete));
    const QByteArray kept = "<PreferenceItem>majorversion\n<PreferenceValue>2\n<PreferenceItem>This is the End\n";
    std::optional<NoAccessOverride> asOwnerOnly;
    const struct {
        const char* what;
        std::function<void()> make;
        QString problem;
    } cases[] = {
        // Only a refusal of the system's is told as one of permissions.
        {"permission denied",
         [&] {
             writeLocal(kept);
             QFile(store.file).setPermissions({});
             asOwnerOnly.emplace();
         },
         "We cannot read supplier file due to anti-virus or restricted file permission. Permission denied"},
        {"an input/output error", [&] { QFile::link(failingReadTarget(), store.file); },
         "The supplier file could not be read: Input/output error."},
        {"a folder", [&] { QDir().mkpath(store.file); },
         "The supplier file could not be read: it is not a regular file."},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        store.file = dir.filePath(QStringLiteral("suppliers-%1.txt").arg(++n));
        c.make();
        EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
        asOwnerOnly.reset();
        EXPECT_EQ(answers.askedTexts(), QStringList{c.problem});
        EXPECT_EQ(reloads, 0);
        const QFileInfo left(store.file);
        EXPECT_TRUE(left.exists() || left.isSymLink());
        if (left.isFile() && !left.isSymLink()) {
            QFile(store.file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(local(), kept) << "not written over";
        }
    }
    EXPECT_EQ(server.requestCount(), 0) << "nothing was asked for";

    // Not there at all: the download takes its place, and nothing is said
    // of a read.
    answers.clear();
    store.file = dir.filePath(QStringLiteral("gone.txt"));
    EXPECT_TRUE(StartupChecks::refreshCatalogue(store, net));
    EXPECT_EQ(local(), kComplete);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join('|').toStdString();
    // There and readable, but its folder gone: the download cannot be written.
    answers.clear();
    const int reloadsBefore = reloads;
    store.file = dir.filePath(QStringLiteral("no folder/suppliers.txt"));
    EXPECT_FALSE(StartupChecks::refreshCatalogue(store, net));
    // Not permissions: what the system said.
    EXPECT_EQ(answers.askedTexts(), QStringList{"The supplier file could not be written: " + qt_error_string(ENOENT)
                                                + ". Your album suppliers stay as they were."});
    EXPECT_EQ(reloads, reloadsBefore);
}

// A full disk is told as a full disk, never as anti-virus or permissions;
// only a refusal of the system's is told as one of permissions.
TEST(CatalogueWriteText, TheCauseIsTheSystemsReason)
{
    const QString permissions = "We cannot update supplier file due to anti-virus or restricted file permission. ";
    struct Case { int error; QString told; };
    const Case cases[] = {
        {ENOSPC, "The supplier file could not be written: " + qt_error_string(ENOSPC)
                     + ". Your album suppliers stay as they were."},
        {EFBIG, "The supplier file could not be written: " + qt_error_string(EFBIG)
                    + ". Your album suppliers stay as they were."},
        {EACCES, permissions + qt_error_string(EACCES)},
        {EROFS, permissions + qt_error_string(EROFS)},
    };
    for (const Case& c : cases) {
        CatalogueDownload::Result result;
        result.outcome = CatalogueDownload::Outcome::WriteFailed;
        result.error = c.error;
        result.reason = qt_error_string(c.error);
        EXPECT_EQ(CatalogueDownload::writeFailedMessage(result, permissions), c.told);
    }
}

TEST(StartupChecksText, VersionItemsAndTitle)
{
    EXPECT_EQ(StartupChecks::versionItem("majorversion=3<newItem>file= s_3.txt ", "file"), "s_3.txt");
    EXPECT_EQ(StartupChecks::versionItem("a=b=c<newItem>FILE=x.txt", "file"), "x.txt");
    EXPECT_EQ(StartupChecks::versionItem("", "file"), "");
    EXPECT_EQ(WindowMain::programTitle("2.5.3"), "Folvane 2.53");
    EXPECT_EQ(WindowMain::programTitle("2.1.14"), "Folvane 2.114");
    EXPECT_EQ(WindowMain::programTitle(""), "Folvane");
}

TEST(WindowPlacementTable, StoredSizesOnScreens)
{
    struct Case {
        int width, height;
        QRect available;
        bool maximised;
        QRect frame;
    };
    const QRect mac(0, 25, 1920, 1055);
    const Case cases[] = {
        {0, 0, mac, false, QRect(320, 168, 1280, 768)},            // first run: the minimum, centred, 25 lower
        {1500, 900, mac, false, QRect(210, 102, 1500, 900)},       // 102.5 cut to 102
        {1875, 1010, mac, true, {}},                               // within 45 pixels both ways
        {2500, 1500, mac, true, {}},                               // larger than the screen
        {2500, 800, mac, false, QRect(0, 152, 1920, 800)},         // too wide only: clamped, at the left
        {0, 0, QRect(0, 0, 1325, 813), true, {}},                  // a small screen: maximised
        {0, 0, QRect(0, 0, 1326, 900), false, QRect(23, 91, 1280, 768)},
        {1300, 900, QRect(0, 0, 1400, 880), false, QRect(50, 37, 1300, 855)}, // 880 - 25 = 855 high
        {0, 0, QRect(100, 200, 1920, 1055), false, QRect(320, 425, 1280, 768)}, // above the area: twice its top + 25
        {0, 0, QRect(500, 0, 1920, 1055), false, QRect(500, 168, 1280, 768)},   // left of the area: its left
    };
    for (const Case& c : cases) {
        const WindowPlacement p = placeMainWindow(c.width, c.height, c.available);
        EXPECT_EQ(p.maximised, c.maximised) << c.width << "x" << c.height;
        if (!c.maximised) {
            EXPECT_EQ(p.frame, c.frame) << c.width << "x" << c.height;
        }
    }
}

} // namespace
