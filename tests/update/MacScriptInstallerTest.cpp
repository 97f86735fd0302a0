#include "update/MacScriptInstaller.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    file.close();
    if (permissions)
        file.setPermissions(permissions);
}

QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Two bundles at awkward paths, and stubs for the commands the scripts call.
class MacScript : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString base = dir.path() + "/Apps; rm -rf x 'q' \"d\" $HOME \\ é";
        installed = base + "/Folvane 2.app";
        ASSERT_TRUE(QDir().mkpath(installed + "/Contents/MacOS"));
        write(installed + "/Contents/marker", "old");
        downloads = dir.path() + "/dl 'f'; x";
        ASSERT_TRUE(QDir().mkpath(downloads + "/Folvane2.app/Contents"));
        write(downloads + "/Folvane2.app/Contents/marker", "new");
        applications = dir.path() + "/Applications";
        ASSERT_TRUE(QDir().mkpath(applications));
        stubs = dir.path() + "/stubs";
        ASSERT_TRUE(QDir().mkpath(stubs));
        const auto executable = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        write(stubs + "/sleep", "#!/bin/bash\nexit 0\n", executable);
        write(stubs + "/open", "#!/bin/bash\nprintf '%s|' \"$#\" \"$@\" > \"$STUB_LOG/open.txt\"\n", executable);
        write(stubs + "/osascript", "#!/bin/bash\nprintf '%s' \"$#\" > \"$STUB_LOG/osascript-count.txt\"\n"
                                    "printf '%s' \"$2\" > \"$STUB_LOG/osascript.txt\"\n", executable);
    }

    MacScriptInstaller installer(const QString& applicationsFolder) const
    {
        return MacScriptInstaller({installed + "/Contents/MacOS/Folvane", applicationsFolder, downloads});
    }

    int run(const QString& command, const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("PATH", stubs + ":" + env.value("PATH"));
        env.insert("STUB_LOG", dir.path());
        process.setProcessEnvironment(env);
        process.start(command, arguments);
        process.waitForFinished(20000);
        return process.exitCode();
    }

    void expectReplaced() const
    {
        EXPECT_EQ(read(installed + "/Contents/marker"), "new");
        EXPECT_FALSE(QFileInfo::exists(downloads + "/Folvane2.app"));
        EXPECT_FALSE(QFileInfo::exists(installed + ".previous"));
    }

    QTemporaryDir dir;
    QString installed, downloads, applications, stubs;
};

} // namespace

TEST_F(MacScript, PlainScriptActsOnExactlyThosePaths)
{
    const QString script = installer(applications).createOSXUpdateScript(true);
    ASSERT_EQ(script, downloads + "/updateScript.sh");
    EXPECT_FALSE(QFileInfo::exists(applications + "/.tester"));
    EXPECT_FALSE(QFileInfo::exists(downloads + "/launcher.sh"));
    EXPECT_TRUE(QFileInfo(script).permissions() & QFileDevice::ExeOwner);
    const QStringList lines = QString::fromUtf8(read(script)).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.first(), "#!/bin/bash");
    EXPECT_TRUE(lines.contains("sleep 2;"));
    EXPECT_TRUE(lines.last().startsWith("open "));

    EXPECT_EQ(run("/bin/bash", {script}), 0);
    expectReplaced();
    EXPECT_EQ(read(dir.path() + "/open.txt"), ("1|" + installed + "|").toUtf8());
    EXPECT_TRUE(QDir(dir.path()).exists()) << "nothing outside the bundles was touched";
}

// The probe of the Applications folder never takes the place of a file
// there: a ".tester" a person keeps stays as it was.
TEST_F(MacScript, TheWriteProbeLeavesAFileOfItsNameAlone)
{
    write(applications + "/.tester", "a person's");
    EXPECT_EQ(installer(applications).createOSXUpdateScript(true), downloads + "/updateScript.sh");
    EXPECT_EQ(read(applications + "/.tester"), "a person's");
    EXPECT_EQ(QDir(applications).entryList(QDir::Files | QDir::Hidden), QStringList{".tester"});
}

TEST_F(MacScript, AtQuitTheNewVersionIsNotStarted)
{
    const QString script = installer(applications).createOSXUpdateScript(false);
    EXPECT_FALSE(QString::fromUtf8(read(script)).contains("open "));
    EXPECT_EQ(run("/bin/bash", {script}), 0);
    expectReplaced();
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/open.txt"));
}

TEST_F(MacScript, AFailedMoveInPutsTheOldBundleBack)
{
    const QString script = installer(applications).createOSXUpdateScript(false);
    QDir(downloads + "/Folvane2.app").removeRecursively(); // gone before the script runs
    EXPECT_NE(run("/bin/bash", {script}), 0);
    EXPECT_EQ(read(installed + "/Contents/marker"), "old");
    EXPECT_FALSE(QFileInfo::exists(installed + ".previous"));
}

TEST_F(MacScript, WithoutWriteAccessALauncherRunsItAsAdministrator)
{
    const QString launcher = installer(dir.path() + "/no such folder").createOSXUpdateScript(true);
    ASSERT_EQ(launcher, downloads + "/launcher.sh");
    const QStringList lines = QString::fromUtf8(read(launcher)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "sleep 2;");
    const QString script = downloads + "/updateScript.sh";
    EXPECT_FALSE(QString::fromUtf8(read(script)).contains("sleep 2;"));

    // osascript gets the statement as one argument...
    EXPECT_EQ(run("/bin/bash", {launcher}), 0);
    EXPECT_EQ(read(dir.path() + "/osascript-count.txt"), "2");
    const QString statement = QString::fromUtf8(read(dir.path() + "/osascript.txt"));
    const QString head = "do shell script \"";
    const QString tail = "\" with administrator privileges";
    ASSERT_TRUE(statement.startsWith(head) && statement.endsWith(tail)) << statement.toStdString();
    // ...and AppleScript's string hands the shell exactly the quoted path.
    QString command = statement.mid(head.size(), statement.size() - head.size() - tail.size());
    command.replace("\\\"", "\"").replace("\\\\", "\\");
    EXPECT_EQ(run("/bin/bash", {"-c", command}), 0);
    expectReplaced();
}

TEST_F(MacScript, MissingBundlesWriteNothing)
{
    QDir(downloads + "/Folvane2.app").removeRecursively();
    EXPECT_EQ(installer(applications).createOSXUpdateScript(true), "");
    EXPECT_FALSE(QFileInfo::exists(downloads + "/updateScript.sh"));
    EXPECT_FALSE(QFileInfo::exists(applications + "/.tester"));

    // An executable outside an ".app" bundle names no bundle.
    EXPECT_EQ(MacScriptInstaller({dir.path() + "/bin/folvane", applications, downloads}).installedBundle(), "");
}
