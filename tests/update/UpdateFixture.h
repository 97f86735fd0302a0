#pragma once
// A private home, the maker's server faked over HTTPS, a test-only signing
// key in the settings, and a recording main window for the update's tests.
#include "app/ProgramFolder.h"
#include "support/FakeHttpServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "support/UpdatePackageKit.h"
#include "update/SoftwareUpdate.h"
#include "update/UpdateContext.h"
#include "update/UpdateDownloadThread.h"
#include "update/UpdateInstaller.h"
#include "update/UpdateWindowHost.h"
#include "widgets/controls/DesktopOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QUrl>
#include <gtest/gtest.h>

#include <thread>

inline const QByteArray kVersionPath = "/crm_scripts/folvane/v2/softwareupdate.txt";
inline const QByteArray kSizePath = "/downloadfiles/folvane/installerFileSize.php";
inline const QByteArray kArchivePath = "/downloadfiles/folvane/Folvane2.zip";
inline const QByteArray kSignaturePath = "/downloadfiles/folvane/Folvane2.zip.sig";

// The main window as the update sees it; its download thread only counts.
class RecordingWindow : public UpdateWindowHost {
public:
    RecordingWindow() : thread([this](const std::atomic<bool>&) { ++downloads; }) {}
    UpdateDownloadThread* ThreadDownloadUpdate() override { return &thread; }
    bool needsSaveAnswer() const override { return albumOpen && !answered; }
    bool PromptToSave() override { ++questions; return cancelSave; }
    void markSaveAnswered() override { answered = true; }
    void startTimerUpdate() override { ++timerStarts; }

    UpdateDownloadThread thread;
    std::atomic<int> downloads{0};
    bool albumOpen = false;
    bool answered = false;
    bool cancelSave = false;
    int questions = 0;
    int timerStarts = 0;
};

// The installer of a platform that installs at a quit (the macOS one): it
// takes the versions it is handed, each with whether the new version is to
// start after it.
class QuitInstaller : public UpdateInstaller {
public:
    bool install(const InstallRequest& request) override
    {
        handed << QPair<QString, bool>(request.version, request.openAfterUpdate);
        return true;
    }
    QList<QPair<QString, bool>>& handed;
    explicit QuitInstaller(QList<QPair<QString, bool>>& into) : handed(into) {}
};

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = updateContext();
        QString address = server.url(QString());
        while (address.endsWith(u'/'))
            address.chop(1);
        qputenv("FOLVANE_SETTING_SERVERADDRESS", address.toUtf8());
        qputenv("FOLVANE_SETTING_WEBSITEADDRESS", "https://maker.test");
        qputenv("FOLVANE_SETTING_CAFILE", FakeHttpServer::caFile().toUtf8());
        qputenv("FOLVANE_SETTING_UPDATEPUBLICKEY", key.publicPemOneLine().toUtf8());
        SoftwareUpdate::resetState();
        UpdateContext& c = updateContext();
        c.majorVersion = 2;
        c.minorVersion = 5;
        c.bugVersion = 3;
        c.markOnline = [this] { online = true; };
        c.requestDownloaderAtOpen = [this] { ++downloaderRequests; };
        c.skipUpdateCheck = [this] { skipped = true; };
        c.mainWindow = [this]() -> UpdateWindowHost* { return windowPresent ? &window : nullptr; };
        folder = ProgramFolder::ensure();
        ASSERT_FALSE(folder.isEmpty());
    }

    void TearDown() override
    {
        window.thread.waitUntilDone(5000);
        updateContext() = saved;
        for (const char* name : {"FOLVANE_SETTING_SERVERADDRESS", "FOLVANE_SETTING_WEBSITEADDRESS", "FOLVANE_SETTING_CAFILE",
                                 "FOLVANE_SETTING_UPDATEPUBLICKEY", "FOLVANE_SETTING_UPDATESTALLSECONDS"})
            qunsetenv(name);
        SoftwareUpdate::resetState();
    }

    static QByteArray versionText(int major, int minor, int bug, const QByteArray& suffix = "")
    {
        return "majorversion" + suffix + "=" + QByteArray::number(major) + "<newItem>minorversion" + suffix + "="
            + QByteArray::number(minor) + "<newItem>bugversion" + suffix + "=" + QByteArray::number(bug);
    }
    void serveVersion(const QByteArray& text) { server.setReply(kVersionPath, FakeHttpServer::Reply::text(text)); }

    // A signed package of the version served as the installer.
    void servePackage(const QString& dotted, const QByteArray& archive = QByteArray())
    {
        const QByteArray zip = archive.isEmpty() ? UpdatePackageKit::packageZip(dotted) : archive;
        FakeHttpServer::Reply reply = FakeHttpServer::Reply::text(zip);
        reply.pieceSize = 512;
        server.setReply(kArchivePath, reply);
        server.setReply(kSignaturePath, FakeHttpServer::Reply::text(key.sign(zip)));
        server.setReply(kSizePath, FakeHttpServer::Reply::text(QByteArray::number(zip.size())));
    }

    // A complete, signed archive of a version text as the download leaves it.
    void placeArchive(const QString& version, const QByteArray& zip)
    {
        writeFile(SoftwareUpdate::archivePath(version), zip);
        writeFile(SoftwareUpdate::signaturePath(version), key.sign(zip));
    }

    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList folderNames() const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }

    TempHome home;
    FakeHttpServer server{FakeHttpServer::Scheme::Https};
    UpdatePackageKit::KeyPair key;
    ScriptedAnswers answers;
    RecordingWindow window;
    bool windowPresent = true;
    bool online = false;
    bool skipped = false;
    int downloaderRequests = 0;
    QString folder;
    UpdateContext saved;
};

// An update test that keeps what the program hands the desktop to open.
class UpdateOpeningTest : public UpdateTest {
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        DesktopOpen::setOpener([this](const QUrl& url) { opened << url; return true; });
    }
    void TearDown() override
    {
        DesktopOpen::setOpener({});
        UpdateTest::TearDown();
    }
    QList<QUrl> opened;
};
