#include "ShellFixture.h"

#include "app/CipherKey.h"
#include "app/PasswordCipher.h"
#include "model/FolvaneProject.h"

#include <QDir>
#include <sys/stat.h>

namespace {
int modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Files as an earlier version left them: readable by everyone.
void leaveOpen(const QString& folder)
{
    QDir().mkpath(folder);
    for (const char* name : {"suppliers.txt", "debuglogfile.txt", "settings.conf"}) {
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    ASSERT_EQ(::chmod(folder.toLocal8Bit().constData(), 0755), 0);
}
} // namespace

TEST_F(ShellTest, TheProgramsFolderAndEveryFileItWritesThereArePrivate)
{
    const mode_t umaskBefore = ::umask(022); // the usual desktop umask
    for (const bool earlierVersion : {false, true}) {
        SCOPED_TRACE(earlierVersion ? "folder left open by an earlier version" : "fresh installation");
        TempHome install;
        CipherKey::setKeyring(nullptr);
        const QString folder = install.folvaneConfigDir();
        if (earlierVersion)
            leaveOpen(folder);

        app.Event_Open(); // preferences, catalogue, debug log
        app.supplierPrefs->save();
        app.ZSSaveDebugLog("a line");
        Globals::PWencryption("pa55", "encrypt"); // the cipher key file
        app.prefs->getImageEdgeFolder();
        const QString project = install.path() + "/Trip.Folvane";
        writeFile(project, "<?xml version=\"1.0\"?><root><album><spread order=\"0\"/></album></root>");
        FolvaneProject(project, true).saveSpreadXML();

        EXPECT_EQ(modeOf(folder), 0700);
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const char* expected : {"preferences.txt", "suppliers.txt", "debuglogfile.txt", "cipher.key",
                                     "LastAlbum.xml", "Image Edges"})
            EXPECT_TRUE(names.contains(expected)) << expected;
        for (const QString& name : names) {
            const QString path = folder + "/" + name;
            EXPECT_EQ(modeOf(path), QFileInfo(path).isDir() ? 0700 : 0600) << name.toStdString();
        }
        TearDown();
    }
    ::umask(umaskBefore);
}
