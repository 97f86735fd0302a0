#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"
#include "app/FirstRunTips.h"
#include "support/HeldWrites.h"

#include <QFileInfo>

#include <functional>

namespace {
QString slot(const Preferences& prefs, const QString& prefix, int n)
{
    return prefs.getValue(prefix + QString::number(n)).toString();
}

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}
} // namespace

TEST_F(PreferencesTest, RecentProjectsKeepTenNewestLast)
{
    Preferences prefs;
    for (int i = 1; i <= 11; ++i)
        prefs.AddRecentProject(QString("/albums/p%1.folvane").arg(i));
    const QStringList projects = prefs.getRecentProjects();
    ASSERT_EQ(projects.size(), 10);
    EXPECT_EQ(projects.first(), "/albums/p2.folvane");
    EXPECT_EQ(slot(prefs, "recentProject", 10), "/albums/p11.folvane");
    // Saved at once.
    EXPECT_EQ(Preferences().getRecentProjects(), projects);

    // Used again, in other letters: moves to the newest slot, list does not grow.
    prefs.AddRecentProject("/ALBUMS/P5.folvane");
    const QStringList moved = prefs.getRecentProjects();
    ASSERT_EQ(moved.size(), 10);
    EXPECT_EQ(moved.last(), "/ALBUMS/P5.folvane");
    EXPECT_EQ(moved.count("/albums/p5.folvane"), 0);
}

TEST_F(PreferencesTest, AutosaveProjectIsRefusedWithoutSaving)
{
    Preferences prefs;
    prefs.setValue("unsaved", "x");
    prefs.AddRecentProject("/albums/Smith AUTOSAVE.FOLVANE");
    EXPECT_EQ(slot(prefs, "recentProject", 1), "");
    EXPECT_EQ(readPrefsFile(), QByteArray());
}

TEST_F(PreferencesTest, RecentProjectGapsCloseAndColonsCollapse)
{
    Preferences prefs;
    prefs.setValue("recentProject1", "Mac HD:a.folvane");
    prefs.setValue("recentProject3", "Mac HD:::b.folvane");
    EXPECT_EQ(prefs.getRecentProjects(), QStringList({"Mac HD:a.folvane", "Mac HD:b.folvane"}));
    prefs.AddRecentProject("/c.folvane");
    EXPECT_EQ(slot(prefs, "recentProject", 1), "Mac HD:a.folvane");
    EXPECT_EQ(slot(prefs, "recentProject", 2), "Mac HD:::b.folvane"); // the repair is not written back
    EXPECT_EQ(slot(prefs, "recentProject", 3), "/c.folvane");
    for (int n = 4; n <= 10; ++n) {
        EXPECT_TRUE(prefs.preferenceItemNamesList().contains(QString("recentProject%1").arg(n)));
        EXPECT_EQ(slot(prefs, "recentProject", n), "");
    }
}

TEST_F(PreferencesTest, RecentProjectsEndWithDesktopAutosaveFiles)
{
    Preferences prefs;
    EXPECT_TRUE(prefs.getRecentProjects().isEmpty());
    const QString desktop = home.desktopDir();
    touch(desktop + "/My New Album autosave.Folvane");
    touch(desktop + "/Other.folvane");
    QDir().mkpath(desktop + "/Folder autosave.folvane");
    QFile::link(desktop + "/My New Album autosave.Folvane", desktop + "/Link autosave.folvane");
    prefs.AddRecentProject("/albums/a.folvane");
    EXPECT_EQ(prefs.getRecentProjects(),
              QStringList({"/albums/a.folvane", desktop + "/My New Album autosave.Folvane"}));
}

TEST_F(PreferencesTest, RecentAlbumSizesNewestFirst)
{
    Preferences prefs;
    prefs.AddRecentAlbumSize(3000, 2000, "Inches", 300, "Custom", "");
    EXPECT_EQ(prefs.getRecentAlbumSizes(), QStringList{"3000,2000,Inches,300"});
    prefs.AddRecentAlbumSize(6000, 3000, "Inches", 300, "Maker", "10x10");
    prefs.AddRecentAlbumSize(6000, 3000, "Inches", 300, "", "10x10");
    EXPECT_EQ(prefs.getRecentAlbumSizes(),
              QStringList({"6000,3000,Inches,300", "6000,3000,Inches,300,Maker,10x10", "3000,2000,Inches,300"}));

    prefs.AddRecentAlbumSize(3000, 2000, "INCHES", 300, "", ""); // same record, other letters
    EXPECT_EQ(prefs.getRecentAlbumSizes().size(), 3);
    EXPECT_EQ(slot(prefs, "recentAlbumSize", 1), "3000,2000,INCHES,300");

    for (int i = 0; i < 10; ++i)
        prefs.AddRecentAlbumSize(100 + i, 100, "mm", 254, "", "");
    const QStringList sizes = Preferences().getRecentAlbumSizes();
    ASSERT_EQ(sizes.size(), 10);
    EXPECT_EQ(sizes.first(), "109,100,mm,254");
    EXPECT_EQ(sizes.last(), "100,100,mm,254");
}

// What the program records as the photographer works (an album opened, the
// size an album took, a tip shown) is written beside the window: the call
// returns while the disk holds the write back, and the file gets it once
// the disk answers.
TEST_F(PreferencesTest, RecordsKeptAsThePhotographerWorksDoNotWaitForTheDisk)
{
    const struct {
        const char* what;
        std::function<void(Preferences&)> record;
        const char* key;
        const char* value;
    } cases[] = {
        {"an album opened", [](Preferences& p) { p.AddRecentProject("/albums/Wedding.folvane"); }, "recentProject1",
         "/albums/Wedding.folvane"},
        {"the size an album took", [](Preferences& p) { p.AddRecentAlbumSize(3000, 2000, "Inches", 300, "", ""); },
         "recentAlbumSize1", "3000,2000,Inches,300"},
        {"a tip shown",
         [](Preferences& p) { EXPECT_TRUE(Globals::recordFirstRunTip(p, Globals::FirstRunTip::SpreadNavigator)); },
         "firstruntips", "128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Preferences prefs;
        prefs.setValue("before", "1");
        ASSERT_TRUE(prefs.save());
        {
            HeldWrites held(prefsPath());
            c.record(prefs);
            ASSERT_TRUE(held.waitForOne()) << "no write held after the call: it was made on the calling thread";
            EXPECT_EQ(held.waiting(), 1);
            EXPECT_FALSE(readPrefsFile().contains(c.value));
            held.release();
            Preferences::waitForWritesBeside();
        }
        EXPECT_EQ(Preferences().getValue(c.key).toString(), QString::fromLatin1(c.value));
        prefs.restoreDefaults();
    }
}
