#include "UpdateFixture.h"

using SoftwareUpdate::state;

namespace {
QByteArray zipOf(const char* dotted) { return UpdatePackageKit::packageZip(QString::fromLatin1(dotted)); }
} // namespace

TEST_F(UpdateTest, AutomaticCheck)
{
    struct Case {
        const char* name;
        QByteArray answer;
        const char* archive;   // version text of a complete archive present, or ""
        bool windowPresent;
        bool result;
        bool paid;
        int downloads;          // runs of the main window's thread
        int requests;           // asks for the download at the window's opening
        bool archiveKept;
    };
    const Case cases[] = {
        {"no answer", "", "", true, false, false, 0, 0, true},
        {"same version", versionText(2, 5, 3), "", true, false, false, 0, 0, true},
        {"free update", versionText(2, 6, 0), "", true, false, false, 1, 0, true},
        {"free update at opening", versionText(2, 6, 0), "", false, false, false, 0, 1, true},
        {"archive ready", versionText(2, 6, 0), "260", true, true, false, 0, 0, true},
        {"newer archive ready", versionText(2, 6, 0), "261", true, true, false, 0, 0, true},
        {"outdated archive", versionText(2, 6, 0), "259", true, false, false, 1, 0, false},
        {"archive not newer", versionText(2, 5, 3), "253", true, false, false, 0, 0, false},
        {"ready without server", "", "260", true, true, false, 0, 0, true},
        {"paid upgrade", versionText(3, 0, 0), "", true, true, true, 0, 0, true},
        {"2.10.0 sorts before 2.9.0", versionText(2, 10, 0), "", true, false, false, 0, 0, true},
        // Each plain key is found inside its "forreal" twin.
        {"only the forreal keys", versionText(2, 6, 0, "forreal"), "", true, false, false, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareUpdate::resetState();
        window.downloads = 0;
        downloaderRequests = 0;
        windowPresent = c.windowPresent;
        serveVersion(c.answer);
        const QString archive = SoftwareUpdate::archivePath(QString::fromLatin1(c.archive));
        if (*c.archive)
            placeArchive(c.archive, zipOf("2.6.0"));
        EXPECT_EQ(SoftwareUpdate::UpdateIsAvailable(false), c.result);
        window.thread.waitUntilDone(5000);
        EXPECT_EQ(state().paidUpgrade.load(), c.paid);
        EXPECT_EQ(window.downloads.load(), c.downloads);
        EXPECT_EQ(downloaderRequests, c.requests);
        if (*c.archive) {
            EXPECT_EQ(QFileInfo::exists(archive), c.archiveKept);
        }
        QFile::remove(archive);
        QFile::remove(SoftwareUpdate::signaturePath(QString::fromLatin1(c.archive)));
    }
    EXPECT_TRUE(online);
}

TEST_F(UpdateTest, AutomaticCheckLeavesARunningDownloadAlone)
{
    std::atomic<bool> release{false};
    UpdateDownloadThread busy([&](const std::atomic<bool>&) { while (!release) std::this_thread::yield(); });
    struct Busy : RecordingWindow {
        UpdateDownloadThread* other = nullptr;
        UpdateDownloadThread* ThreadDownloadUpdate() override { return other; }
    } busyWindow;
    busyWindow.other = &busy;
    updateContext().mainWindow = [&]() -> UpdateWindowHost* { return &busyWindow; };
    busy.run();
    serveVersion(versionText(2, 6, 0));
    EXPECT_FALSE(SoftwareUpdate::UpdateIsAvailable(false));
    EXPECT_TRUE(busy.isRunning());
    release = true;
    EXPECT_TRUE(busy.waitUntilDone(5000));
}

TEST_F(UpdateTest, ManualCheck)
{
    const QString noVersion = "We couldn't check for updates: the server's answer did not hold the version numbers. "
                              "Please try again later.";
    const QString paid = "Folvane has an awesome new upgrade, check out the link for more details including pricing.";
    const QString upToDate = "You're all up to date. Good times.";
    const QString free = "Looks like you're running behind! You have a free update available for Folvane.";
    struct Case {
        const char* name;
        QByteArray answer;
        const char* archive;
        bool windowPresent;
        bool result;
        QString message;
        QString link;
        int downloads;
        int requests;
        bool archiveKept;
        QString online;
    };
    const Case cases[] = {
        {"empty answer", "", "", true, false, noVersion, "", 0, 0, true, ""},
        {"plain keys only", versionText(2, 6, 0), "", true, false, noVersion, "", 0, 0, true, ""},
        {"paid upgrade keeps an archive", versionText(3, 0, 0, "forreal"), "260", true, true, paid,
         "https://maker.test/download/", 0, 0, true, "300"},
        {"up to date", versionText(2, 5, 3, "forreal"), "", true, false, upToDate, "", 0, 0, true, "253"},
        {"older online", versionText(2, 4, 9, "forreal"), "", true, false, upToDate, "", 0, 0, true, "249"},
        {"archive of that version", versionText(2, 6, 0, "forreal"), "260", true, true, free, "", 0, 0, true, "260"},
        {"archive of another version", versionText(2, 6, 0, "forreal"), "261", true, true, free, "", 1, 0, false, "260"},
        {"older archive", versionText(2, 6, 0, "forreal"), "259", true, true, free, "", 1, 0, false, "260"},
        {"no main window", versionText(2, 6, 0, "forreal"), "", false, true, free, "", 0, 1, true, "260"},
        {"text order", versionText(2, 9, 0, "forreal"), "", true, true, free, "", 1, 0, true, "290"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareUpdate::resetState();
        updateContext().minorVersion = QByteArray(c.name) == "text order" ? 10 : 5;
        updateContext().bugVersion = QByteArray(c.name) == "text order" ? 0 : 3;
        window.downloads = 0;
        downloaderRequests = 0;
        windowPresent = c.windowPresent;
        serveVersion(c.answer);
        const QString archive = SoftwareUpdate::archivePath(QString::fromLatin1(c.archive));
        if (*c.archive)
            placeArchive(c.archive, zipOf("2.6.0"));
        EXPECT_EQ(SoftwareUpdate::UpdateIsAvailableManual(), c.result);
        window.thread.waitUntilDone(5000);
        EXPECT_EQ(state().message.get(), c.message);
        EXPECT_EQ(state().link.get(), c.link);
        EXPECT_EQ(state().currentOnlineVersion.get(), c.online);
        EXPECT_EQ(window.downloads.load(), c.downloads);
        EXPECT_EQ(downloaderRequests, c.requests);
        if (*c.archive) {
            EXPECT_EQ(QFileInfo::exists(archive), c.archiveKept);
        }
        QFile::remove(archive);
        QFile::remove(SoftwareUpdate::signaturePath(QString::fromLatin1(c.archive)));
    }
}

// A server that answered is never "couldn't reach": its error, its busy
// answer, a page of its own or bytes that are no HTTP are told as such; only
// a server that is not there is out of reach.
TEST_F(UpdateTest, ManualCheckNamesWhatTheServerAnswered)
{
    using Reply = FakeHttpServer::Reply;
    const QString lead = "We couldn't check for updates: ";
    const QString later = ". Please try again later.";
    struct Case { const char* name; Reply reply; bool down; QString message; };
    const Case cases[] = {
        {"error page", Reply::withStatus(500, "<html><body>Internal Server Error</body></html>"), false,
         lead + "the server answered with an error (HTTP status 500)" + later},
        {"busy", Reply::withStatus(429, "Too Many Requests"), false, lead + "the server is busy (HTTP status 429)" + later},
        {"a page at 200", Reply::text("<html><body>Welcome to our new site</body></html>"), false,
         lead + "the server's answer did not hold the version numbers" + later},
        {"garbage", Reply::garbage(), false, lead + "the server's reply was garbled" + later},
        {"cut mid-body", Reply::cutMidBody(versionText(3, 0, 0, "forreal")), false,
         lead + "the connection broke off before the whole reply came" + later},
        {"server gone", Reply::text(versionText(3, 0, 0, "forreal")), true,
         "We couldn't reach the server, please try again later."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoftwareUpdate::resetState();
        server.setReply(kVersionPath, c.reply);
        if (c.down)
            server.goDown();
        EXPECT_FALSE(SoftwareUpdate::UpdateIsAvailableManual());
        EXPECT_EQ(state().message.get(), c.message);
        EXPECT_EQ(state().link.get(), QString());
        EXPECT_FALSE(state().paidUpgrade.load());
        EXPECT_FALSE(online);
        if (c.down)
            ASSERT_TRUE(server.comeBack());
    }
}

// A build without a server address asks nothing, and says so rather than
// blaming a server it never tried.
TEST_F(UpdateTest, ManualCheckWithoutAServerAddressSaysNoneIsSet)
{
    qputenv("FOLVANE_SETTING_SERVERADDRESS", "");
    EXPECT_FALSE(SoftwareUpdate::UpdateIsAvailableManual());
    EXPECT_EQ(state().message.get(), QStringLiteral("We couldn't check for updates: no server address is set "
                                                    "(\"serverAddress\" in settings.conf)."));
    EXPECT_EQ(state().link.get(), QString());
}

TEST_F(UpdateTest, CatalogueCheck)
{
    const QByteArray path = "/crm_scripts/folvane/v2/softwareupdatesupplierv1.txt";
    struct Case { QByteArray answer; int localMajor; int localMinor; bool newer; QString file; };
    const Case cases[] = {
        {"majorversion=2<newItem>minorversion=54<newItem>file=s.txt", 2, 53, true, "s.txt"},
        {"majorversion=3<newItem>minorversion=0", 2, 53, true, ""},
        {"majorversion=2<newItem>minorversion=53", 2, 53, false, ""},
        {"majorversion=2<newItem>minorversion=6", 2, 53, false, ""},
        {"majorversion=1<newItem>minorversion=99", 2, 53, false, ""},
        {"", 0, 0, false, ""},
        {"file=only.txt\n", 2, 53, false, "only.txt\n"},
    };
    for (const Case& c : cases) {
        server.setReply(path, FakeHttpServer::Reply::text(c.answer));
        EXPECT_EQ(SoftwareUpdate::SupplierUpdateIsAvailable(c.localMajor, c.localMinor), c.newer) << c.answer.constData();
        EXPECT_EQ(state().supplierFileName.get(), c.file) << c.answer.constData();
    }
    // A run without an answer empties the name of the run before.
    server.setReply(path, FakeHttpServer::Reply::text("file=first.txt"));
    SoftwareUpdate::SupplierUpdateIsAvailable(2, 53);
    server.setReply(path, FakeHttpServer::Reply::withStatus(404));
    SoftwareUpdate::SupplierUpdateIsAvailable(2, 53);
    EXPECT_EQ(state().supplierFileName.get(), "");
}

TEST(CatalogueFileUrl, NamesBecomeOneSegment)
{
    const QString server = "https://maker.test";
    EXPECT_EQ(SoftwareUpdate::catalogueFileUrl(server, " suppliers_254.txt\n"),
              "https://maker.test/crm_scripts/folvane/v2/suppliers_254.txt");
    EXPECT_EQ(SoftwareUpdate::catalogueFileUrl(server, "a b?c#d%.txt"),
              "https://maker.test/crm_scripts/folvane/v2/a%20b%3Fc%23d%25.txt");
    for (const char* refused : {"", "  ", "..", ".", "../secret.txt", "a/b.txt", "a\\b.txt"})
        EXPECT_EQ(SoftwareUpdate::catalogueFileUrl(server, refused), "") << refused;
}
