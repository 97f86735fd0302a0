#include "StripFixture.h"

#include "editor/strip/UsedImagesExport.h"
#include "support/FullDisk.h"
#include "widgets/controls/DesktopOpen.h"

#include <QFile>

#include <cerrno>

class UsedImagesExportTest : public StripFixture {
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url;
            return true;
        });
        prefs->setValue("useSameFolder", "true");
        album->Name = QStringLiteral("Anna/Tom: Wedding");
        album->vqp = dir.filePath("album.Folvane");
        exportFolder = dir.filePath("Anna-Tom- Wedding Used Images");
    }
    void TearDown() override
    {
        DesktopOpen::setOpener({});
        StripFixture::TearDown();
    }
    QStringList exported() const { return QDir(exportFolder).entryList(QDir::Files, QDir::Name); }

    QList<QUrl> opened;
    QString exportFolder;
};

TEST_F(UsedImagesExportTest, CopiesTheDesignsFilesBesideTheProjectAndOpensTheFolder)
{
    const QString a = makeJpeg("a.jpg"), b = makeJpeg("b.jpg"), bg = makeJpeg("bg.jpg");
    makeJpeg("unused.jpg");
    placeOnSpread({a, Layer::kColorLayerMarker + "color", b});
    placeOnSpread({a, dir.filePath("deleted.jpg")});
    album->Spreads.first()->BGimage = Layer::create();
    album->Spreads.first()->BGimage->ImagePath = bg;
    EXPECT_EQ(UsedImagesExport::usedFiles(*album), (QStringList{a, b, bg, a, dir.filePath("deleted.jpg")}));

    panel->ActionExportUsed();
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg", "bg.jpg"}));
    EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("All Done. Exported to ") + exportFolder
                                               + "\n\nThese images were left out:\ndeleted.jpg: the file is missing");
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(exportFolder)});
}

TEST_F(UsedImagesExportTest, AnUnsavedAlbumIsRefused)
{
    album->vqp.clear();
    placeOnSpread({makeJpeg("a.jpg")});
    panel->ActionExportUsed();
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please save this album first."});
    EXPECT_FALSE(QFileInfo::exists(exportFolder));
}

TEST_F(UsedImagesExportTest, EveryExportEmptiesTheFoldersFilesFirst)
{
    const QString a = makeJpeg("a.jpg");
    placeOnSpread({a});
    QDir().mkpath(exportFolder + "/kept");
    QFile old(exportFolder + "/old.jpg");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    panel->ActionExportUsed();
    EXPECT_EQ(exported(), QStringList{"a.jpg"});
    EXPECT_TRUE(QFileInfo(exportFolder + "/kept").isDir()); // subfolders stay
    EXPECT_EQ(answers.askedTexts(), QStringList{QStringLiteral("All Done. Exported to ") + exportFolder});
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(UsedImagesExportTest, AFileWhereTheFolderGoesIsReportedNotExportedInto)
{
    placeOnSpread({makeJpeg("a.jpg")});
    QFile blocker(exportFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    panel->ActionExportUsed();
    EXPECT_EQ(answers.askedTexts().last(),
              QStringLiteral("An error has occured. Please check that the source file/s or destination folders are valid."));
    EXPECT_TRUE(opened.isEmpty());
}

// A copy that fails on the way (the disk fills) is left out with the
// system's reason, and leaves no part of itself in the folder.
TEST_F(UsedImagesExportTest, ACopyThatFailsIsNamedWithItsReasonAndLeavesNothing)
{
    const QString small = makeJpeg("small.jpg");
    const QString large = dir.filePath("large.jpg");
    QFile big(large);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(256 * 1024, 'x'));
    big.close();
    ASSERT_LT(QFileInfo(small).size(), 64 * 1024);
    placeOnSpread({small, large});
    {
        FullDisk full(64 * 1024);
        panel->ActionExportUsed();
    }
    EXPECT_EQ(exported(), QStringList{"small.jpg"});
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{"small.jpg"});
    EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("All Done. Exported to ") + exportFolder
                                               + "\n\nThese images were left out:\nlarge.jpg: the copy failed ("
                                               + qt_error_string(EFBIG) + ")");
}
