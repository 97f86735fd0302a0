#include "app/SettingsSource.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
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

    QDir().mkpath(home.folvaneConfigDir());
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
