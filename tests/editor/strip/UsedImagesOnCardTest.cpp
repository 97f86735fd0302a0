// Export Used Images onto a memory card's own file system (FAT32 through
// FUSE, as a desktop mounts a card), with the album and its photos on the
// card too: FAT keeps no inode numbers, its times only to two seconds and in
// local time, so the export's copies must be known by their content.
#include "UsedImagesExportFixture.h"

#include "support/FatCard.h"

#include <optional>

class UsedImagesOnCardTest : public UsedImagesExportTest {
protected:
    void SetUp() override
    {
        UsedImagesExportTest::SetUp();
        if (const QString why = FatCard::whyNot(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        ASSERT_EQ(FatCard::missingTool(), QString()) << "run scripts/install-deps";
        card.emplace(dir.filePath("sd"));
        ASSERT_TRUE(card->made());
        ASSERT_TRUE(card->mount("UTC"));
        album->Name = QStringLiteral("Wedding");
        album->vqp = card->path() + "/Wedding.Folvane";
        exportFolder = card->path() + "/Wedding Used Images";
        photos = card->path() + "/DCIM";
    }
    void TearDown() override
    {
        card.reset();
        UsedImagesExportTest::TearDown();
    }

    std::optional<FatCard> card;
    QString photos;
};

// The card mounted again under another time zone (after travel, or the
// change to summer time) shows every time on it moved by whole hours: the
// earlier export's copies are still the program's, so the copy of a photo
// edited since is replaced and the record keeps both copies.
TEST_F(UsedImagesOnCardTest, ACardMountedUnderAnotherTimeZoneStillHoldsTheProgramsCopies)
{
    const QString one = makeJpeg("IMG_0001.jpg", Qt::red, photos);
    placeOnSpread({one, makeJpeg("IMG_0002.jpg", Qt::blue, photos)});
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    const QString copy = exportFolder + "/IMG_0001.jpg";
    const qint64 before = QFileInfo(copy).lastModified().toSecsSinceEpoch();

    ASSERT_TRUE(card->unmount());
    ASSERT_TRUE(card->mount("CET-1")); // an hour east of where it was written
    const qint64 moved = QFileInfo(copy).lastModified().toSecsSinceEpoch() - before;
    ASSERT_NE(moved, 0) << "the card's times did not move";
    ASSERT_EQ(moved % 3600, 0);

    makeJpeg("IMG_0001.jpg", Qt::green, photos); // edited
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(bytesOf(copy), bytesOf(one));
    EXPECT_EQ(recordedNames(), (QStringList{"IMG_0001.jpg", "IMG_0002.jpg"}));
}

// A person's edit of an exported copy that keeps its length and, as a
// metadata editor's "keep the time" does, its last change: the copy is the
// person's now. It is not replaced when its photo was edited too, nor
// removed once the design no longer uses it.
TEST_F(UsedImagesOnCardTest, AnEditThatKeptTheCopysLengthAndTimeIsThePersons)
{
    const QString one = makeJpeg("IMG_0001.jpg", Qt::red, photos);
    const LayerList items = placeOnSpread({one, makeJpeg("IMG_0002.jpg", Qt::blue, photos)});
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    QHash<QString, QByteArray> edited;
    for (const QString name : {"IMG_0001.jpg", "IMG_0002.jpg"}) {
        editKeepingTime(exportFolder + "/" + name);
        edited[name] = bytesOf(exportFolder + "/" + name);
    }

    makeJpeg("IMG_0001.jpg", Qt::green, photos);
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(1));
    exportUsed();
    for (const QString name : {"IMG_0001.jpg", "IMG_0002.jpg"})
        EXPECT_EQ(bytesOf(exportFolder + "/" + name), edited.value(name)) << name.toStdString();
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(0, 1) + "\n\nThese images were left out:\nIMG_0001.jpg: the copy of it an earlier export put "
                                 "in the folder has been changed since, and was kept");
    EXPECT_EQ(recordedNames(), QStringList());
}

// A card taken out is no proof its copies are gone: exports elsewhere while
// it is out keep its entries, and once it is back the copy of a photo
// edited meanwhile is replaced as the program's own.
TEST_F(UsedImagesOnCardTest, ACardTakenOutWhileAnotherAlbumIsExportedStillHoldsTheProgramsCopies)
{
    const QString one = makeJpeg("IMG_0001.jpg", Qt::red, photos);
    placeOnSpread({one});
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    const QString wedding = album->vqp;
    ASSERT_TRUE(card->unmount());

    album->Spreads.clear();
    album->Name = QStringLiteral("Portraits");
    album->vqp = dir.filePath("Portraits.Folvane");
    placeOnSpread({makeJpeg("portrait.jpg")});
    exportUsed();
    ASSERT_TRUE(QFileInfo::exists(dir.filePath("Portraits Used Images/portrait.jpg")));

    ASSERT_TRUE(card->mount("UTC"));
    makeJpeg("IMG_0001.jpg", Qt::green, photos); // edited
    album->Spreads.clear();
    album->Name = QStringLiteral("Wedding");
    album->vqp = wedding;
    placeOnSpread({one});
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(bytesOf(exportFolder + "/IMG_0001.jpg"), bytesOf(one));
    EXPECT_EQ(recordedNames(), QStringList{"IMG_0001.jpg"});
}
