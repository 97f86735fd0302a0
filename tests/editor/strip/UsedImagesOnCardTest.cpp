// Export Used Images onto a memory card's own file system (FAT32 through
// FUSE, as a desktop mounts a card), with the album and its photos on the
// card too: FAT keeps its times only to two seconds and in local time, and
// gives its files other numbers at every mount, so the export's copies are
// its own while the card stays mounted, and only then; and FAT keeps no
// owners, so a record kept on a card proves nothing.
#include "UsedImagesExportFixture.h"

#include "editor/strip/UsedImagesExport.h"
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

// While the card stays mounted, the copy of a photo edited since is the
// program's and is replaced. Mounted again (under another time zone, after
// travel or the change to summer time, every time on it moved by whole
// hours) its files are other files to the system: the copies can no longer
// be proven the ones made, so the copy of a photo edited again is kept and
// named, the copy of a photo unchanged still counts as exported, and the
// record keeps both.
TEST_F(UsedImagesOnCardTest, ACardMountedAgainKeepsTheCopiesItCanNoLongerProve)
{
    const QString one = makeJpeg("IMG_0001.jpg", Qt::red, photos);
    placeOnSpread({one, makeJpeg("IMG_0002.jpg", Qt::blue, photos)});
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    const QString copy = exportFolder + "/IMG_0001.jpg";
    makeJpeg("IMG_0001.jpg", Qt::yellow, photos); // edited
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    ASSERT_EQ(bytesOf(copy), bytesOf(one));
    const qint64 before = QFileInfo(copy).lastModified().toSecsSinceEpoch();

    ASSERT_TRUE(card->unmount());
    ASSERT_TRUE(card->mount("CET-1")); // an hour east of where it was written
    const qint64 moved = QFileInfo(copy).lastModified().toSecsSinceEpoch() - before;
    ASSERT_NE(moved, 0) << "the card's times did not move";
    ASSERT_EQ(moved % 3600, 0);

    const QByteArray earlier = bytesOf(copy);
    makeJpeg("IMG_0001.jpg", Qt::green, photos); // edited again
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(1, 2) + "\n\nThese images were left out:\nIMG_0001.jpg: a file of that name with the bytes "
                                 "of an earlier export's copy is in the folder, but Folvane cannot tell it is the "
                                 "file it wrote there, untouched since, so it was kept");
    EXPECT_EQ(bytesOf(copy), earlier);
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
// it is out keep its entries, so once it is back its copies are still told
// as the export's (kept, as the card's files are other files now), never as
// files Folvane did not put there.
TEST_F(UsedImagesOnCardTest, ACardTakenOutWhileAnotherAlbumIsExportedKeepsItsEntries)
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
    EXPECT_EQ(recordedNames(), QStringList{"IMG_0001.jpg"});
    makeJpeg("IMG_0001.jpg", Qt::green, photos); // edited
    album->Spreads.clear();
    album->Name = QStringLiteral("Wedding");
    album->vqp = wedding;
    placeOnSpread({one});
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(0, 1) + "\n\nThese images were left out:\nIMG_0001.jpg: a file of that name with the bytes "
                                 "of an earlier export's copy is in the folder, but Folvane cannot tell it is the "
                                 "file it wrote there, untouched since, so it was kept");
    EXPECT_EQ(recordedNames(), QStringList{"IMG_0001.jpg"});
}

// Two albums saved by an earlier version (no identity in their files) on a
// card, written in one stroke of its two-second clock. The card numbers its
// files anew at every mount, in the order they are looked at, so after a
// mount the second album can stand where the first stood: it is never known
// as the first, whose copies on the computer it would remove, as an album
// whose file holds no identity is known by its bytes, not by the numbers the
// card gives; saved after its export, it holds what its copies know.
TEST_F(UsedImagesOnCardTest, TwoAlbumsOnACardAreNeverTakenForOneAnotherAfterAMount)
{
    exportIntoOneFolder();
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    QDir().mkpath(card->path() + "/First");
    QDir().mkpath(card->path() + "/Second");
    const QString first = card->path() + "/First/Wedding.Folvane", second = card->path() + "/Second/Wedding.Folvane";
    album->identityFromFile(QString());
    album->vqp = first;
    placeOnSpread({kiss, rings});
    ASSERT_TRUE(album->save(false, QString()));
    asAnEarlierVersionSavedIt(first);
    album->vqp = second;
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast(); // the rings
    ASSERT_TRUE(album->save(false, QString()));
    asAnEarlierVersionSavedIt(second);
    const struct timespec stroke[2] = {{1780315200, 0}, {1780315200, 0}};
    for (const QString& file : {first, second})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file).constData(), stroke, 0), 0);
    const auto mountAgain = [&] {
        ASSERT_TRUE(card->unmount());
        ASSERT_TRUE(card->mount("UTC"));
    };

    mountAgain();
    reopen(first);
    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    mountAgain();
    reopen(second);
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"kiss.jpg", "rings.jpg"})) << "the second album removed the first's rings";
    EXPECT_EQ(answers.askedTexts().last(),
              done() + "\n\nThe folder also holds 2 files under the names of images that Folvane exported there "
                       "for another album of this name, " + first + "; they were kept.")
        << answers.askedTexts().join(" | ").toStdString();

    // The first album exported and saved: after a mount it knows its copies.
    QDir(exportFolder).removeRecursively();
    QFile::remove(UsedImagesRecord::recordFile());
    reopen(first);
    exportUsed();
    ASSERT_TRUE(album->save(false, QString()));
    mountAgain();
    reopen(first);
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(exported(), QStringList{"kiss.jpg"});
}

// Folvane's folder on a card: FAT keeps no owners, so a record there may be
// anyone's. A forged one naming a person's file in the export folder with
// its true size, SHA-256 and even the stamp it has now removes nothing;
// the report says why, once.
TEST_F(UsedImagesOnCardTest, ARecordOnADiskThatKeepsNoOwnersRemovesNothing)
{
    const QString notes = exportFolder + "/notes.txt";
    QDir().mkpath(exportFolder);
    write(notes, "the couple's song list");
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(notes).constData(), &st), 0);
    UsedImagesRecord::Made forged{"notes.txt", album->identity, UsedImagesRecord::albumKey(album->vqp),
                                  qint64(st.st_size), sha256Of(notes), HeldFolder::Stamp::of(st)};
    const QString record = card->path() + "/Folvane/used-images-exports.json";
    QDir().mkpath(QFileInfo(record).absolutePath());
    ASSERT_TRUE(UsedImagesRecord::setMadeIn(record, UsedImagesRecord::folderKey(exportFolder), {forged}));

    placeOnSpread({makeJpeg("IMG_0001.jpg", Qt::red, photos)});
    std::optional<UsedImagesExport::Plan> plan = UsedImagesExport::prepare(album.get(), prefs.get());
    ASSERT_TRUE(plan);
    plan->recordFile = record;
    const UsedImagesExport::Outcome outcome = UsedImagesExport::copyInto(*plan);
    EXPECT_EQ(bytesOf(notes), "the couple's song list");
    EXPECT_EQ(UsedImagesExport::reportText(*plan, outcome),
              done() + "\n\nFolvane's record of the copies earlier exports made is kept in "
                  + QFileInfo(record).absolutePath()
                  + ", on a disk that keeps no owners of its files: anyone who can write to that disk could have "
                    "written it, so no file in the folder was replaced or removed on its word.");
}
