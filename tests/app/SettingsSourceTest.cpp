#include "app/SettingsSource.h"
#include "app/StoreFileRead.h"
#include "support/NoAccessOverride.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(SettingsSourceTest, EnvironmentOverridesUserFileOverridesDefaults)
{
    TempHome home;
    QTemporaryDir dir;
    QFile defaults(dir.path() + "/defaults.conf");
    ASSERT_TRUE(defaults.open(QIODevice::WriteOnly));
    defaults.write("# comment\nserverAddress=https://default.example\ncipherKey=abc=def\n");
    defaults.close();
    auto& source = SettingsSource::instance();
    source.setDefaultsPath(defaults.fileName());

    EXPECT_EQ(source.value("serveraddress"), "https://default.example");
    EXPECT_EQ(source.value("cipherKey"), "abc=def"); // only the first '=' splits
    EXPECT_EQ(source.value("missing", "fallback"), "fallback");

    home.makeFolvaneConfigDir();
    QFile user(SettingsSource::userSettingsPath());
    ASSERT_TRUE(user.open(QIODevice::WriteOnly));
    user.write("ServerAddress = https://user.example\n");
    user.close();
    source.reload();
    EXPECT_EQ(source.value("serverAddress"), "https://user.example");

    qputenv("FOLVANE_SETTING_SERVERADDRESS", "http://127.0.0.1:1234");
    EXPECT_EQ(source.value("serverAddress"), "http://127.0.0.1:1234");
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");

    source.setDefaultsPath(":/settings/defaults.conf");
}

// What stands in the place of the user's file and is no settings file is not
// read: a folder is left where it is, a file larger than any settings file
// goes aside; the shipped settings hold, and the start is told why, once.
TEST(SettingsSourceTest, AUserFileThatIsNoSettingsFileIsNotReadAndTheReasonIsToldOnce)
{
    TempHome home;
    auto& source = SettingsSource::instance();
    const QString path = SettingsSource::userSettingsPath();
    QDir().mkpath(path);
    source.reload();
    EXPECT_EQ(source.takeNotice(), "Folvane could not read its settings file " + path
                                       + " (it is not a regular file) and runs on its shipped settings.");
    EXPECT_TRUE(source.takeNotice().isEmpty()) << "told once";
    EXPECT_TRUE(QFileInfo(path).isDir());

    QDir(path).removeRecursively();
    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.write("serverAddress=https://user.example\n") > 0
                && huge.resize(StoreFileRead::kLargestStore + 1));
    huge.close();
    source.reload();
    EXPECT_NE(source.value("serverAddress"), "https://user.example") << "the shipped settings";
    EXPECT_EQ(source.takeNotice(), "Folvane could not read its settings file " + path
                                       + " (it has 8.0 MB, more than the 8 MB a settings file can have). It was kept "
                                         "as " + home.folvaneConfigDir() + "/settings-unreadable.conf and Folvane "
                                         "runs on its shipped settings.");
    EXPECT_FALSE(QFileInfo::exists(path));
}

// A user's file whose reading fails for a reason that may pass (a fault of
// the disk) is told with that reason and left where it is.
TEST(SettingsSourceTest, AUserFileWhoseReadingFailsIsToldAndLeftWhereItIs)
{
    TempHome home;
    auto& source = SettingsSource::instance();
    const QString path = SettingsSource::userSettingsPath();
    home.makeFolvaneConfigDir();
    ASSERT_TRUE(QFile::link(failingReadTarget(), path));
    source.reload();
    EXPECT_EQ(source.takeNotice(), "Folvane could not read its settings file " + path
                                       + " (Input/output error) and runs on its shipped settings.");
    EXPECT_TRUE(QFileInfo(path).isSymLink()) << "left where it is";
    EXPECT_EQ(QDir(home.folvaneConfigDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList{"settings.conf"});
    QFile::remove(path);
    source.reload();
}
