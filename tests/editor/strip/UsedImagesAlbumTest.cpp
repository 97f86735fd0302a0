// Export Used Images knows the album by the identity its file carries: an
// album whose file has none is saved with one first, a moved album finds its
// copies, an earlier version's record of the album's file is the album's,
// and a record that could not be written is told, never "All Done".
#include "UsedImagesExportFixture.h"

#include "support/FullDisk.h"

#include <cerrno>

// An album saved by an earlier version (no identity in its file) is saved
// with one before anything is copied; moved with the file manager and
// opened from there, it still knows its copies: the copy of a retouched
// photo is replaced and nothing is called another album's.
TEST_F(UsedImagesExportTest, AMovedAlbumKnowsItsCopiesByTheIdentityItsFileCarries)
{
    prefs->setValue("useSameFolder", "false");
    QDir().mkpath(dir.filePath("exports"));
    prefs->setValue("defaultFolder", dir.filePath("exports"));
    album->Name = QStringLiteral("Wedding");
    album->identityFromFile(QString());
    QDir().mkpath(dir.filePath("First"));
    album->vqp = dir.filePath("First/Wedding.Folvane");
    exportFolder = prefs->getUsedImagesFolder(QStringLiteral("Wedding"));
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    placeOnSpread({kiss, rings});
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    ASSERT_FALSE(album->identity.isEmpty());
    EXPECT_EQ(FolvaneProject(album->vqp, true).identity, album->identity) << "saved with it first";
    for (const UsedImagesRecord::Made& made : recorded())
        EXPECT_EQ(made.album, album->identity);

    QDir().mkpath(dir.filePath("Moved"));
    const QString moved = dir.filePath("Moved/Wedding.Folvane");
    ASSERT_TRUE(QFile::rename(album->vqp, moved));
    album->vqp = moved;
    makeJpeg("kiss.jpg", Qt::green); // retouched
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(bytesOf(exportFolder + "/kiss.jpg"), bytesOf(kiss));
    EXPECT_EQ(recordedNames(), (QStringList{"kiss.jpg", "rings.jpg"}));
}

// An earlier version recorded the copies under the album's project file:
// those of this album's file are its own, replaced and removed as such, and
// recorded under its identity from then on.
TEST_F(UsedImagesExportTest, AnEarlierVersionsRecordOfTheAlbumsFileIsTheAlbums)
{
    const QString a = makeJpeg("a.jpg", Qt::red), b = makeJpeg("b.jpg", Qt::blue);
    placeOnSpread({a, b});
    exportUsed();
    QList<UsedImagesRecord::Made> asEarlier = recorded();
    ASSERT_EQ(asEarlier.size(), 2);
    for (UsedImagesRecord::Made& made : asEarlier) {
        made.album = UsedImagesRecord::albumKey(album->vqp);
        made.albumFile.clear();
    }
    ASSERT_TRUE(UsedImagesRecord::setMadeIn(UsedImagesRecord::recordFile(), UsedImagesRecord::folderKey(exportFolder),
                                            asEarlier));

    makeJpeg("a.jpg", Qt::green);
    album->Spreads.clear();
    placeOnSpread({a});
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(exported(), QStringList{"a.jpg"});
    EXPECT_EQ(bytesOf(exportFolder + "/a.jpg"), bytesOf(a));
    ASSERT_EQ(recorded().size(), 1);
    EXPECT_EQ(recorded().first().album, album->identity);
}

// The copies are made but their record cannot be written (its file may not
// grow, as on a full disk): the message says so and what it means for the
// next export; it never says "All Done".
TEST_F(UsedImagesExportTest, ARecordThatCouldNotBeWrittenIsToldNeverAllDone)
{
    const QString a = dir.filePath("a.jpg"), b = dir.filePath("b.jpg");
    write(a, QByteArray(100, 'a'));
    write(b, QByteArray(100, 'b'));
    placeOnSpread({a, b});
    {
        FullDisk full(200); // the copies fit, their record does not
        exportUsed();
    }
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(answers.askedTexts().last(),
              "The images were exported to " + exportFolder
                  + ".\n\nFolvane could not write down which copies it made there (" + qt_error_string(EFBIG)
                  + "). A later export cannot tell them from files of your own, so it will keep them as they are "
                    "rather than bring them up to date.");
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(opened.size(), 1) << "the copies are there to see";
}
