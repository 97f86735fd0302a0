#include "UpdateFixture.h"

using SoftwareUpdate::state;

TEST_F(UpdateTest, ScanForACompleteInstaller)
{
    struct Case {
        const char* name;
        QStringList files;
        const char* status;
        bool found;
        QString version;
        QStringList left; // what the folder holds afterwards (of the files)
    };
    const Case cases[] = {
        {"complete", {"VQV2update_253.zip"}, "", true, "253", {"VQV2update_253.zip"}},
        {"while downloading", {"VQV2update_253.zip"}, "started", false, "", {"VQV2update_253.zip"}},
        {"partial kept while downloading", {"dlVQV2update_260.zip"}, "started", false, "", {"dlVQV2update_260.zip"}},
        {"partial left by a quit", {"dlVQV2update_260.zip", "VQV2update_259.zip"}, "", false, "",
         {"VQV2update_259.zip"}},
        {"partial after a finished download", {"dlVQV2update_260.zip"}, "finished", false, "", {}},
        {"case ignored", {"DLVQV2UPDATE_253.ZIP"}, "", false, "", {}},
        {"the name's beginning counts", {"VQV2update_notes.txt"}, "", true, "notes", {"VQV2update_notes.txt"}},
        {"name order", {"VQV2update_270.zip", "VQV2update_260.zip"}, "", true, "260",
         {"VQV2update_260.zip", "VQV2update_270.zip"}},
        {"signature is no installer", {"VQV2signature_260.sig"}, "", false, "", {"VQV2signature_260.sig"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& name : folderNames())
            QFile::remove(folder + "/" + name);
        for (const QString& name : c.files)
            writeFile(folder + "/" + name, "x");
        state().downloadStatus.set(QString::fromLatin1(c.status));
        state().installerVersion.set("stale");
        EXPECT_EQ(SoftwareUpdate::InstallerDownloaded(), c.found);
        EXPECT_EQ(state().installerVersion.get(), c.version);
        QStringList left = folderNames();
        left.removeAll("settings.conf");
        EXPECT_EQ(left, c.left);
    }
}

TEST_F(UpdateTest, ALockedInstallerIsNotTaken)
{
    const QString archive = SoftwareUpdate::archivePath("260");
    writeFile(archive, "x");
    QFile::setPermissions(archive, QFileDevice::ReadOwner);
    if (QFileInfo(archive).isWritable())
        GTEST_SKIP() << "running as a user who may write anything";
    EXPECT_FALSE(SoftwareUpdate::InstallerDownloaded());
    EXPECT_EQ(state().installerVersion.get(), "");
}

TEST_F(UpdateTest, DeleteInstallerLeavesPartialDownloads)
{
    writeFile(SoftwareUpdate::archivePath("260"), "x");
    writeFile(SoftwareUpdate::signaturePath("260"), "s");
    writeFile(SoftwareUpdate::partialPath("260"), "p");
    ASSERT_TRUE(QDir(folder).mkpath("__MACOSX/deep"));
    writeFile(folder + "/__MACOSX/deep/._x", "m");
    state().installerVersion.set("260");
    state().downloadStatus.set("started");
    SoftwareUpdate::DeleteInstaller();
    EXPECT_EQ(folderNames(), QStringList{"dlVQV2update_260.zip"});
    EXPECT_EQ(state().downloadStatus.get(), "");

    // With no version known only "__MACOSX" goes.
    writeFile(SoftwareUpdate::archivePath("261"), "x");
    ASSERT_TRUE(QDir(folder).mkpath("__MACOSX"));
    state().installerVersion.set("");
    SoftwareUpdate::DeleteInstaller();
    EXPECT_EQ(folderNames(), (QStringList{"VQV2update_261.zip", "dlVQV2update_260.zip"}));
}

TEST_F(UpdateTest, InstallerSizeAndProgress)
{
    struct Case { QByteArray reply; qint64 size; };
    for (const Case& c : {Case{"", 0}, Case{"250.7", 250}, Case{"1234\n", 1234}, Case{"abc", 0}, Case{"-5", 0}}) {
        server.setReply(kSizePath, FakeHttpServer::Reply::text(c.reply));
        SoftwareUpdate::getInstallerSize();
        EXPECT_EQ(state().installerFileSize.load(), c.size) << c.reply.constData();
    }
    state().currentOnlineVersion.set("260");
    EXPECT_EQ(SoftwareUpdate::getInstallerDownloadProgress(), 0);
    writeFile(SoftwareUpdate::partialPath("260"), QByteArray(57, 'x'));
    EXPECT_EQ(SoftwareUpdate::getInstallerDownloadProgress(), 57);
    state().currentOnlineVersion.set("261"); // a later check changed the version
    EXPECT_EQ(SoftwareUpdate::getInstallerDownloadProgress(), 0);
}
