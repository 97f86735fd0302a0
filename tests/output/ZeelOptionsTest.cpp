#include "support/TempHome.h"

#include "output/ZeelJob.h"
#include "output/ZeelOptions.h"
#include "prefs/Preferences.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ZeelOptions;

TEST(ZeelOptions, MarksFollowTheStoredSettings)
{
    TempHome home;
    Preferences prefs;
    Marks m = marks(prefs, true); // nothing stored
    EXPECT_TRUE(m.entireAlbum);
    EXPECT_TRUE(m.spreads);
    EXPECT_FALSE(m.pages);
    EXPECT_FALSE(m.startRight);

    prefs.setValue("zeelas", "mixedpages");
    EXPECT_TRUE(marks(prefs, false).spreads);
    EXPECT_TRUE(marks(prefs, false).thisSpreadOnly);
    prefs.setValue("zeelas", "MIXED");
    EXPECT_TRUE(marks(prefs, true).startRight);
    prefs.setValue("zeelas", "Pages");
    EXPECT_TRUE(markFor(marks(prefs, true), "zeel as pages"));
    EXPECT_EQ(captions().size(), 7);
}

TEST(ZeelOptions, ChoicesChangeTheEditorAndTheSettings)
{
    TempHome home;
    Preferences prefs;
    EditorChoice editor{true, "spreads"};

    EXPECT_EQ(apply("Zeel as pages", false, editor, prefs), "pages");
    EXPECT_EQ(prefs.getValue("zeelas").toString(), "pages");
    EXPECT_TRUE(editor.zeelEntireAlbum);

    apply("Zeel this spread only", false, editor, prefs);
    EXPECT_FALSE(editor.zeelEntireAlbum);
    EXPECT_EQ(prefs.getValue("zeelas").toString(), "pages");

    apply("Start on right page, end on left", false, editor, prefs);
    EXPECT_EQ(prefs.getValue("startrightendleft").toString(), "true");
    EXPECT_EQ(editor.zeelAs, "pages");

    editor.zeelAs = "mixedpages"; // a run that stopped early
    apply("Start on right page, end on left", true, editor, prefs);
    EXPECT_EQ(prefs.getValue("startrightendleft").toString(), "false");
    EXPECT_EQ(editor.zeelAs, "pages");
    EXPECT_EQ(prefs.getValue("zeelas").toString(), "pages");
}

TEST(ZeelJob, ReadsTheOutputSettingsAndMakesTheDefaultFolder)
{
    TempHome home;
    Preferences prefs;
    prefs.setValue("zeelas", "pages");
    prefs.setValue("startrightendleft", "true");
    prefs.setValue("zeelasFormat", "PDF");
    prefs.setValue("defaultFolder", home.path());
    ZeelJob job = ZeelJob::fromPreferences(prefs);
    job.setAlbum("Beach/Lake: June", "", 300.0, 7200, 3600, prefs);
    EXPECT_EQ(job.storedMode, "pages");
    EXPECT_TRUE(job.startRightEndLeft);
    EXPECT_TRUE(job.pdf);
    EXPECT_EQ(job.safeName, "Beach-Lake- June");
    EXPECT_EQ(job.zeelFolder, QDir(home.path()).filePath("Beach-Lake- June Zeeled!"));
    EXPECT_TRUE(QFileInfo(job.zeelFolder).isDir());
    EXPECT_TRUE(job.desktopZeelFolder.endsWith("/Beach-Lake- June Zeeled!"));
}
