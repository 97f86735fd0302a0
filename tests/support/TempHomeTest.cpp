// The folders a test program works in are its own: no two tests running
// side by side share a settings, runtime or temporary folder.
#include "support/TempHome.h"

#include <QDir>
#include <QStandardPaths>
#include <gtest/gtest.h>

TEST(TempHome, EveryFolderATestWorksInLiesInItsOwnHome)
{
    const QString before = QDir::tempPath();
    {
        TempHome home;
        const QString root = home.path() + QLatin1Char('/');
        EXPECT_TRUE(QDir::homePath().startsWith(home.path()));
        EXPECT_TRUE(home.folvaneConfigDir().startsWith(root));
        EXPECT_TRUE(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation).startsWith(root));
        EXPECT_TRUE(QDir::tempPath().startsWith(root)) << QDir::tempPath().toStdString();
        EXPECT_TRUE(QDir(QDir::tempPath()).exists());
    }
    EXPECT_EQ(QDir::tempPath(), before);
}
