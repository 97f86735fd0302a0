#include "ShellFixture.h"

#include "app/CipherKey.h"
#include "app/PasswordCipher.h"
#include "app/SecretFolder.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "prefs/Preferences.h"
#include "proofing/ProofingLogin.h"

#include <QDateTime>
#include <QDir>
#include <sys/stat.h>

namespace {
int modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(path.toLocal8Bit().constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void writeWithMode(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(path.toLocal8Bit().constData(), mode), 0);
}

// Every mode under `folder` (itself included), by path relative to it.
std::map<QString, int> modesUnder(const QString& folder)
{
    std::map<QString, int> modes{{QStringLiteral("."), modeOf(folder)}};
    QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        modes[entry.fileName()] = modeOf(entry.filePath());
        if (entry.isDir() && !entry.isSymLink())
            for (const auto& [name, mode] : modesUnder(entry.filePath()))
                if (name != QLatin1String("."))
                    modes[entry.fileName() + "/" + name] = mode;
    }
    return modes;
}
} // namespace

// A folder the program makes is private from its making, and so is every
// file it creates there: nothing needs its mode changed afterwards.
TEST_F(ShellTest, TheProgramsFolderAndEveryFileItCreatesThereArePrivate)
{
    const mode_t umaskBefore = ::umask(022); // the usual desktop umask
    CipherKey::setKeyring(nullptr);
    const QString folder = home.folvaneConfigDir();
    app.Event_Open(); // preferences, catalogue, debug log
    app.supplierPrefs->save();
    app.ZSSaveDebugLog("a line");
    Globals::PWencryption("pa55", "encrypt"); // the cipher key file
    app.prefs->getImageEdgeFolder();
    const QString project = home.path() + "/Trip.Folvane";
    writeFile(project, "<?xml version=\"1.0\"?><root><album><spread order=\"0\"/></album></root>");
    FolvaneProject(project, true).saveSpreadXML();

    EXPECT_EQ(modeOf(folder), 0700);
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const char* expected : {"preferences.txt", "suppliers.txt", "debuglogfile.txt", "cipher.key",
                                 "LastAlbum.xml", "Image Edges"})
        EXPECT_TRUE(names.contains(expected)) << expected;
    for (const QString& name : names) {
        const QString path = folder + "/" + name;
        EXPECT_EQ(modeOf(path), QFileInfo(path).isDir() ? 0700 : 0600) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(SecretFolder::privateFolderPath())) << "nothing kept apart";
    ::umask(umaskBefore);
}

// The configuration folder is a link to a team's shared folder (setgid,
// open to the group, with a team file and a team subfolder) that an
// earlier start kept the passwords in, or a folder the user made 0755:
// every mode there stays as it was set, the passwords and the cipher key
// go to a private folder of the program's own (copied, never moved), the
// photographer is told so once, and the passwords read back from there at
// every later start; the files the program creates there are private.
TEST_F(ShellTest, AProgramFolderOpenToOthersKeepsItsModesAndTheSecretsGoElsewhere)
{
    const mode_t umaskBefore = ::umask(002); // a team's umask
    for (const bool linked : {true, false}) {
        SCOPED_TRACE(linked ? "a link to a shared team folder" : "a folder the user made 0755");
        TempHome install;
        const QString config = install.folvaneConfigDir();
        const QString shared = linked ? install.path() + "/team" : config;
        const QString privateFolder = SecretFolder::privateFolderPath();
        ASSERT_FALSE(privateFolder.isEmpty());

        // An earlier start, with the folder still private: a password kept
        // under a key file beside it.
        CipherKey::setKeyring(nullptr);
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(shared.toLocal8Bit().constData(), 0700), 0);
        if (linked)
            ASSERT_TRUE(QFile::link(shared, config));
        app.Event_Open();
        app.prefs->setValue("galvoAdminPassword", Globals::PWencryption("pa55", "encrypt"));
        app.prefs->setValue("clientPIN", "4321");
        ASSERT_TRUE(app.prefs->save());
        TearDown();
        const QByteArray keyBefore = readFile(shared + "/cipher.key");
        ASSERT_FALSE(keyBefore.isEmpty());
        ASSERT_TRUE(readFile(shared + "/preferences.txt").contains("galvoAdminPassword"));

        // Then opened to others: the team's modes, the team's own files.
        const mode_t folderMode = linked ? 02775 : 0755;
        ASSERT_EQ(::chmod(shared.toLocal8Bit().constData(), folderMode), 0);
        if (linked) {
            writeWithMode(shared + "/team.txt", "the team's", 0664);
            ASSERT_TRUE(QDir().mkdir(shared + "/team"));
            ASSERT_EQ(::chmod((shared + "/team").toLocal8Bit().constData(), 02775), 0);
        }
        writeWithMode(shared + "/suppliers.txt", "", 0664);
        const std::map<QString, int> modesBefore = modesUnder(shared);

        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(start);
            CipherKey::setKeyring(nullptr);
            ScriptedAnswers answers;
            app.Event_Open();
            ASSERT_TRUE(openMainWindow());
            for (int i = 0; i < 200 && answers.askedTexts().isEmpty(); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QStringList told;
            for (const QString& text : answers.askedTexts())
                if (text.contains("passwords"))
                    told << text;
            if (start == 1) {
                ASSERT_EQ(told.size(), 1) << answers.askedTexts().join(" | ").toStdString();
                EXPECT_TRUE(told[0].contains(QDir::toNativeSeparators(privateFolder))
                            && told[0].contains("open to other users"))
                    << told[0].toStdString();
            } else {
                EXPECT_TRUE(told.isEmpty()) << "told again: " << told.join(" | ").toStdString();
            }
            EXPECT_EQ(Globals::PWencryption(app.prefs->getValue("galvoAdminPassword").toString(), "decrypt"), "pa55");
            EXPECT_EQ(app.prefs->getValue("clientPIN").toString(), "4321");
            app.supplierPrefs->save();
            app.ZSSaveDebugLog("a line");
            app.prefs->getImageEdgeFolder();
            ASSERT_TRUE(app.prefs->save());
            TearDown();

            // Nothing of the shared folder's changed its mode; what the
            // program created there is private.
            for (const auto& [name, mode] : modesUnder(shared)) {
                const auto before = modesBefore.find(name);
                if (before != modesBefore.end())
                    EXPECT_EQ(mode, before->second) << name.toStdString();
                else
                    EXPECT_EQ(mode & 0777, QFileInfo(shared + "/" + name).isDir() ? 0700 : 0600) << name.toStdString();
            }
            EXPECT_EQ(readFile(shared + "/cipher.key"), keyBefore) << "the key file left is only read";
            const QByteArray prefsText = readFile(shared + "/preferences.txt");
            EXPECT_FALSE(prefsText.contains("galvoAdminPassword") || prefsText.contains("clientPIN"));
            EXPECT_EQ(modeOf(privateFolder), 0700);
            EXPECT_EQ(modeOf(privateFolder + "/secrets.txt"), 0600);
            EXPECT_EQ(modeOf(privateFolder + "/cipher.key"), 0600);
            EXPECT_TRUE(readFile(privateFolder + "/secrets.txt").contains("galvoAdminPassword"));
        }
        EXPECT_TRUE(QFileInfo(config).isSymLink() == linked);
    }
    ::umask(umaskBefore);
}

// A folder found where the secrets would go is judged by what it is, not by
// who made it: left empty by a start killed as it made it, or restored from
// a backup (new inodes, the user's own, private), it keeps the secrets and
// their key, and the stored password is read; one
// open to others is not written in, its files stay, the photographer is
// told why, and a sign-in then goes on for the run, told that its password
// is not kept, and ends nothing.
TEST_F(ShellTest, AFolderFoundWhereTheSecretsWouldGoIsUsedWhenItIsTheUsersOwnAndPrivate)
{
    CipherKey::setKeyring(nullptr);
    const QString config = home.folvaneConfigDir();
    ASSERT_TRUE(QDir().mkpath(config));
    ASSERT_EQ(::chmod(config.toLocal8Bit().constData(), 0755), 0);
    // As an earlier start left it when it was killed right after making it
    // (or the disk was full): there, private, and empty.
    const QString found = SecretFolder::privateFolderPath();
    ASSERT_TRUE(QDir().mkpath(found));
    ASSERT_EQ(::chmod(found.toLocal8Bit().constData(), 0700), 0);

    ScriptedAnswers answers;
    app.Event_Open();
    ASSERT_TRUE(openMainWindow());
    app.prefs->setValue("galvoAdminEmail", "anna@studio.test");
    app.prefs->setValue("galvoAdminPassword", Globals::PWencryption("typed", "encrypt"));
    ASSERT_TRUE(app.prefs->save());
    ASSERT_TRUE(QFileInfo::exists(found + "/cipher.key"));
    ASSERT_TRUE(readFile(found + "/secrets.txt").contains("galvoAdminPassword"));

    // Restored as a copy: the same bytes under new inodes, in a folder the
    // user made.
    const QString backup = home.path() + "/backup";
    ASSERT_TRUE(QDir().rename(found, backup));
    ASSERT_TRUE(QDir().mkpath(found));
    ASSERT_EQ(::chmod(found.toLocal8Bit().constData(), 0700), 0);
    for (const QString& name : QDir(backup).entryList(QDir::Files | QDir::Hidden))
        writeWithMode(found + "/" + name, readFile(backup + "/" + name), 0600);
    // And a save of the secrets killed before its rename left its file.
    const QString left = found + "/.secrets.txt.folvane-save-K1ll3d";
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-600), QFileDevice::FileModificationTime));
    }
    CipherKey::setKeyring(nullptr); // the key is looked for anew, as at a start
    answers.clear();
    {
        Preferences restarted;
        EXPECT_EQ(Globals::PWencryption(restarted.getValue("galvoAdminPassword").toString(), "decrypt"), "typed");
        EXPECT_EQ(restarted.secretsFile(), found + "/secrets.txt");
    }
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();

    // Open to others: not the place for secrets.
    ASSERT_EQ(::chmod(found.toLocal8Bit().constData(), 0755), 0);
    CipherKey::setKeyring(nullptr);
    const QByteArray secretsBefore = readFile(found + "/secrets.txt");
    {
        Preferences restarted;
        EXPECT_TRUE(restarted.secretsFile().isEmpty());
        const QString notice = restarted.takeSecretsNotice();
        EXPECT_TRUE(notice.contains(found + " is open to other users") && notice.contains("only until Folvane quits"))
            << notice.toStdString();
        Preferences* const before = appContext().prefs;
        appContext().prefs = &restarted;
        QString problem;
        EXPECT_FALSE(ProofingLogin::store("anna@studio.test", "typed again", &problem));
        EXPECT_TRUE(problem.contains("cipher key can be kept neither") && problem.contains("open to other users"))
            << problem.toStdString();
        EXPECT_EQ(ProofingLogin::stored().password, "typed again") << "the sign-in goes on for the run";
        EXPECT_EQ(ProofingLogin::stored().email, "anna@studio.test");
        appContext().prefs = before;
    }
    EXPECT_EQ(readFile(found + "/secrets.txt"), secretsBefore) << "not written in";
    EXPECT_EQ(modeOf(found), 0755);
    EXPECT_EQ(modeOf(config), 0755);
}
