#include "prefs/Preferences.h"
#include "PreferencesTestUtil.h"

#include "app/Exceptions.h"

#include <QFileInfo>

TEST_F(PreferencesTest, OutputFoldersFallBackToDesktop)
{
    Preferences prefs;
    const QString desktop = home.desktopDir();
    const QString zeeled = prefs.getZeelFolder("Smith Wedding");
    EXPECT_EQ(zeeled, desktop + "/Smith Wedding Zeeled!");
    EXPECT_TRUE(QFileInfo(zeeled).isDir());
    QFile inside(zeeled + "/keep.jpg");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    EXPECT_EQ(prefs.getZeelFolder("Smith Wedding"), zeeled);
    EXPECT_TRUE(QFileInfo::exists(zeeled + "/keep.jpg"));
    EXPECT_EQ(prefs.getUsedImagesFolder(""), desktop + "/ Used Images");

    // A moved folder or a file: the Desktop again, the setting untouched.
    for (const QString& stale : {home.path() + "/gone", desktop + "/Smith Wedding Zeeled!/keep.jpg"}) {
        prefs.setValue("defaultFolder", stale);
        EXPECT_EQ(prefs.getZeelFolder("A"), desktop + "/A Zeeled!");
        EXPECT_EQ(prefs.getValue("defaultFolder").toString(), stale);
    }

    const QString output = home.path() + "/out";
    QDir().mkpath(output);
    prefs.setValue("defaultFolder", output);
    EXPECT_EQ(prefs.getUsedImagesFolder("B"), output + "/B Used Images");
    EXPECT_THROW(prefs.getZeelFolder("../escape"), NilObjectException);
}

TEST_F(PreferencesTest, UsedImagesFolderNamedByAFileIsAnsweredAsIs)
{
    Preferences prefs;
    const QString path = home.desktopDir() + "/Smith Wedding Used Images";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(prefs.getUsedImagesFolder("Smith Wedding"), path);
    EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST_F(PreferencesTest, ImageEdgeFolderBesidePreferences)
{
    Preferences prefs;
    EXPECT_EQ(prefs.getImageEdgeFolder(), home.folvaneConfigDir() + "/Image Edges");
    EXPECT_TRUE(QFileInfo(home.folvaneConfigDir() + "/Image Edges").isDir());
}

TEST_F(PreferencesTest, ImageTypeFromSetting)
{
    struct Case {
        const char* setting;
        const char* ext;
        int type;
    };
    const Case cases[] = {{"", ".jpg", 151}, {"JPEG", ".jpg", 151}, {"png", ".png", 150},
                          {"TIFF", ".tif", 403}, {"Bmp", ".bmp", 350}, {"GIF", ".jpg", 151}};
    Preferences prefs;
    for (const Case& c : cases) {
        prefs.setValue("defaultFileType", c.setting);
        EXPECT_EQ(prefs.getImageExt(), c.ext) << c.setting;
        EXPECT_EQ(prefs.getImageType(), c.type) << c.setting;
    }
}
