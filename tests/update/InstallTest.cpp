#include "UpdateFixture.h"

#include "update/LaunchInstaller.h"
#include "update/LinuxInstaller.h"
#include "widgets/controls/DesktopOpen.h"

#include <QUrl>

#include <optional>

using SoftwareUpdate::state;
using Entry = UpdatePackageKit::Entry;

class InstallTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        SoftwareUpdate::setInstaller(std::make_unique<LinuxInstaller>());
        DesktopOpen::setOpener([this](const QUrl& url) { opened << url; return true; });
    }
    void TearDown() override
    {
        DesktopOpen::setOpener({});
        SoftwareUpdate::setInstaller(nullptr);
        UpdateTest::TearDown();
    }
    // A waiting archive of version 2.6.0, found by the scan.
    void waitingArchive(const QByteArray& zip)
    {
        placeArchive("260", zip);
        ASSERT_TRUE(SoftwareUpdate::InstallerDownloaded());
    }
    QList<QUrl> opened;
};

TEST_F(InstallTest, AGoodPackageIsHandedToTheSoftwareInstaller)
{
    const QByteArray package("the package's bytes");
    waitingArchive(UpdatePackageKit::makeZip({{"notes/", {}, Entry::Kind::Folder},
                                              {"notes/readme.txt", "hello"},
                                              {"folvane_2.6.0-1_amd64.deb", package}}));
    SoftwareUpdate::LaunchInstaller();

    const QString deb = folder + "/update-260/folvane-260.deb";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(deb));
    EXPECT_EQ(readFile(deb), package);
    EXPECT_FALSE(QDir(folder + "/update-260/notes").exists()) << "only the package is unpacked";
    ASSERT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(answers.askedTexts()[0].startsWith("The Folvane update 2.6.0 is checked and ready: " + deb));
    EXPECT_TRUE(answers.askedTexts()[0].contains("sudo apt install '" + deb + "'"));
    EXPECT_TRUE(skipped);
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::signaturePath("260")));
    EXPECT_EQ(state().downloadStatus.get(), "");
}

TEST_F(InstallTest, WithoutASoftwareInstallerOneMessageSaysSoAndHowToInstall)
{
    DesktopOpen::setOpener([](const QUrl&) { return false; });
    waitingArchive(UpdatePackageKit::makeZip({{"folvane_2.6.0-1_amd64.deb", "deb"}}));
    SoftwareUpdate::LaunchInstaller();

    const QString deb = folder + "/update-260/folvane-260.deb";
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join("\n--\n").toStdString();
    const QString text = answers.askedTexts()[0];
    EXPECT_TRUE(text.startsWith("The Folvane update 2.6.0 is checked and ready: " + deb));
    EXPECT_TRUE(text.contains("No software installer was found on this computer to open it"));
    EXPECT_FALSE(text.contains("Your software installer opens it")) << "it does not say what did not happen";
    EXPECT_TRUE(text.contains("sudo apt install '" + deb + "'"));
}

TEST_F(InstallTest, UnsafeArchivesAreRefusedWhole)
{
    const QByteArray deb("deb");
    struct Case { const char* name; QList<Entry> entries; };
    const Case cases[] = {
        {"escaping entry", {{"folvane_2.6.0_amd64.deb", deb}, {"../../evil.sh", "x"}}},
        {"absolute entry", {{"folvane_2.6.0_amd64.deb", deb}, {QFile::encodeName(QDir::temp().filePath("evil.sh")), "x"}}},
        {"link entry", {{"folvane_2.6.0_amd64.deb", deb}, {"escape", "/etc/passwd", Entry::Kind::Link}}},
        {"package as a link", {{"folvane_2.6.0_amd64.deb", "/etc/passwd", Entry::Kind::Link}}},
        {"two packages", {{"folvane_2.6.0_amd64.deb", deb}, {"more/folvane_2.6.0_i386.deb", deb}}},
        {"no package", {{"readme.txt", "x"}}},
        {"another version", {{"folvane_2.7.0_amd64.deb", deb}}},
        {"not a zip", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        opened.clear();
        skipped = false;
        const QByteArray zip = c.entries.isEmpty() ? QByteArray("this is no zip") : UpdatePackageKit::makeZip(c.entries);
        waitingArchive(zip);
        SoftwareUpdate::LaunchInstaller();
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(skipped);
        EXPECT_EQ(answers.askedTexts().size(), 1);
        EXPECT_EQ(folderNames(), QStringList{}) << folderNames().join(", ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(QDir::temp().filePath("evil.sh")));
    }
}

TEST_F(InstallTest, AnArchiveChangedAfterItsDownloadIsNotInstalled)
{
    const QByteArray zip = UpdatePackageKit::packageZip("2.6.0");
    waitingArchive(zip);
    QByteArray changed = zip;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x20);
    writeFile(SoftwareUpdate::archivePath("260"), changed);
    SoftwareUpdate::LaunchInstaller();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(skipped);
    EXPECT_EQ(answers.askedTexts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
}

TEST_F(InstallTest, NothingWaitingInstallsNothing)
{
    SoftwareUpdate::LaunchInstaller();
    state().installerVersion.set("260"); // named, but the archive is gone
    SoftwareUpdate::LaunchInstaller();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_FALSE(skipped);
}

// Without a downloaded update nothing can be installed at the quit: the
// version file is not asked for, so a server that answers late (or never)
// does not hold the program's end.
TEST_F(InstallTest, AtQuitWithoutADownloadedUpdateNothingIsAsked)
{
    serveVersion(versionText(2, 6, 0));
    server.clearRequests();
    SoftwareUpdate::installAtQuit();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
}

// With a downloaded update, on a platform that installs at a quit, the
// quit asks the version file, once, and installs the update only when the
// answer still stands for it; a server that gives no answer does not keep
// it from being installed.
TEST_F(InstallTest, AtQuitWithADownloadedUpdateTheVersionFileDecides)
{
    QList<QPair<QString, bool>> handed;
    SoftwareUpdate::setInstaller(std::make_unique<QuitInstaller>(handed));
    struct Case {
        const char* name;
        std::optional<QByteArray> online; // none: the server answers with an error
        bool installed;
    };
    const Case cases[] = {
        {"the archive is the newest", versionText(2, 6, 0), true},
        {"a newer version came out since", versionText(2, 7, 0), false},
        {"only a paid upgrade", versionText(3, 0, 0), false},
        {"no version file", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        waitingArchive(UpdatePackageKit::packageZip("2.6.0"));
        // What this run heard before the quit plays no part.
        state().currentOnlineVersion.set(QStringLiteral("260"));
        state().paidUpgrade = false;
        state().openAfterUpdate = true;
        if (c.online)
            serveVersion(*c.online);
        else
            server.setReply(kVersionPath, FakeHttpServer::Reply::withStatus(500, "down"));
        server.clearRequests();
        handed.clear();
        SoftwareUpdate::installAtQuit();
        EXPECT_EQ(server.requestCount(), 1);
        EXPECT_EQ(!state().openAfterUpdate.load(), c.installed);
        using Handed = QList<QPair<QString, bool>>;
        const Handed expected = c.installed ? Handed{{"260", false}} : Handed{};
        EXPECT_EQ(handed, expected);
        EXPECT_EQ(window.downloads.load(), 0) << "the quit started a download";
        EXPECT_EQ(downloaderRequests, 0);
        SoftwareUpdate::DeleteInstaller();
    }
}

// On Linux nothing is installed at a quit: the update waits for Help >
// Software Update, and the quit asks the server nothing.
TEST_F(InstallTest, AtQuitOnLinuxNothingIsAskedAndTheUpdateWaits)
{
    serveVersion(versionText(2, 6, 0));
    waitingArchive(UpdatePackageKit::packageZip("2.6.0"));
    server.clearRequests();
    EXPECT_FALSE(SoftwareUpdate::quitInstalls());
    SoftwareUpdate::installAtQuit();
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_TRUE(state().openAfterUpdate.load());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
}

// The photographer stopped waiting for the answer: nothing is installed.
TEST_F(InstallTest, AtQuitAnUpdateWhoseCheckWasStoppedIsNotInstalled)
{
    QList<QPair<QString, bool>> handed;
    SoftwareUpdate::setInstaller(std::make_unique<QuitInstaller>(handed));
    serveVersion(versionText(2, 6, 0));
    waitingArchive(UpdatePackageKit::packageZip("2.6.0"));
    SoftwareUpdate::installAtQuit({}, [] { return false; });
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_TRUE(state().openAfterUpdate.load());
    EXPECT_TRUE(QFileInfo::exists(SoftwareUpdate::archivePath("260")));
}
