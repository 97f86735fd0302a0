#include "support/Patience.h"
#include "UsedImagesExportFixture.h"

#include "editor/strip/UsedImagesExport.h"
#include "editor/strip/UsedImagesExportRun.h"
#include "editor/strip/UsedImagesExportWindow.h"
#include "editor/strip/UsedImagesRecord.h"
#include "app/PhotoFault.h"
#include "support/FullDisk.h"
#include "support/PipeInPlace.h"
#include "support/NoAccessOverride.h"
#include "support/HeldUsedImagesExport.h"
#include "widgets/ZSButtonPicture.h"
#include "widgets/ZSLabelStandard.h"
#include "widgets/controls/DesktopOpen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <atomic>
#include <cerrno>
#include <iostream>
#include <thread>
#include <unistd.h>

TEST_F(UsedImagesExportTest, CopiesTheDesignsFilesBesideTheProjectAndOpensTheFolder)
{
    const QString a = makeJpeg("a.jpg"), b = makeJpeg("b.jpg"), bg = makeJpeg("bg.jpg");
    makeJpeg("unused.jpg");
    placeOnSpread({a, Layer::kColorLayerMarker + "color", b});
    placeOnSpread({a, dir.filePath("deleted.jpg"), dir.filePath("pipe.jpg")});
    album->Spreads.first()->BGimage = Layer::create();
    album->Spreads.first()->BGimage->ImagePath = bg;
    EXPECT_EQ(UsedImagesExport::usedFiles(*album),
              (QStringList{a, b, bg, a, dir.filePath("deleted.jpg"), dir.filePath("pipe.jpg")}));
    // Told in the words the album's opening and a drop use.
    PipeInPlace pipe(dir.filePath("pipe.jpg"));
    ASSERT_TRUE(pipe.ok());

    exportUsed();
    EXPECT_FALSE(pipe.released()) << "the pipe was opened";
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg", "bg.jpg"}));
    EXPECT_EQ(answers.askedTexts().last(), exportedOf(3, 5)
                                               + "\n\nThese images were left out:\ndeleted.jpg: not found\npipe.jpg: "
                                               + PhotoFaults::cause(PhotoFault::NotAFile));
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(exportFolder)});
}

// Photos of one name from many folders: one is copied, and the box names
// the first ten left out and counts the rest, however many there are.
TEST_F(UsedImagesExportTest, ManyPhotosOfOneNameLeftOutAreCountedPastTheFirstTen)
{
    QStringList photos;
    for (int i = 0; i < 14; ++i)
        photos << makeJpeg("IMG_0001.jpg", Qt::darkCyan, dir.filePath(QStringLiteral("card %1").arg(i)));
    placeOnSpread(photos);
    exportUsed();
    EXPECT_EQ(exported(), QStringList{"IMG_0001.jpg"});
    QStringList named;
    for (int i = 1; i <= 10; ++i)
        named << photos.at(i) + ": another file of that name was already copied";
    EXPECT_EQ(answers.askedTexts().last(), done() + "\n\nThese images were left out:\n"
                                               + named.join('\n') + "\nand 3 more")
        << answers.askedTexts().last().toStdString();
}

// A photo whose folder is gone (a card not mounted, a background still
// pointing at the folder a photo was relinked from) is left out and named
// with that folder; the photos after it are copied all the same, the
// folder opens, and the walk being whole, an earlier copy the design no
// longer uses goes while the gone photo's copy stays.
TEST_F(UsedImagesExportTest, APhotoWhoseFolderIsGoneIsNamedAndTheRestAreExported)
{
    const QString card = dir.filePath("card");
    const QString early = makeJpeg("early.jpg", Qt::darkCyan, card);
    const QString old = makeJpeg("old.jpg");
    const LayerList items = placeOnSpread({early, old});
    exportUsed();
    ASSERT_EQ(exported(), (QStringList{"early.jpg", "old.jpg"}));

    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(1));
    const QString after = makeJpeg("after.jpg"), last = makeJpeg("last.jpg");
    placeOnSpread({after});
    album->Spreads.first()->BGimage = Layer::create();
    album->Spreads.first()->BGimage->ImagePath = card + "/background.jpg";
    placeOnSpread({last});
    ASSERT_TRUE(QDir(card).removeRecursively());
    opened.clear();
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"after.jpg", "early.jpg", "last.jpg"}));
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(2, 4) + "\n\nThese images were left out:\nearly.jpg: its folder " + card
                  + " could not be found\nbackground.jpg: its folder " + card + " could not be found");
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(exportFolder)});
}

TEST_F(UsedImagesExportTest, AnUnsavedAlbumIsRefused)
{
    album->vqp.clear();
    placeOnSpread({makeJpeg("a.jpg")});
    panel->ActionExportUsed();
    EXPECT_FALSE(panel->exportingUsedImages());
    EXPECT_EQ(answers.askedTexts(), QStringList{"Please save this album first."});
    EXPECT_FALSE(QFileInfo::exists(exportFolder));
}

// A second export removes the copies of the first that the design no longer
// uses, and nothing else: what a person put into the folder stays.
TEST_F(UsedImagesExportTest, AnEarlierCopyTheDesignNoLongerUsesGoesAndAPersonsFilesStay)
{
    const QString a = makeJpeg("a.jpg"), b = makeJpeg("b.jpg"), c = makeJpeg("c.jpg");
    const LayerList items = placeOnSpread({a, b, c});
    exportUsed();
    ASSERT_EQ(exported(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));

    QDir().mkpath(exportFolder + "/kept");
    write(exportFolder + "/notes.txt", "the client wants b.jpg larger");
    write(exportFolder + "/old.jpg", "a person's photo");
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(1));
    // A photo gone since keeps its copy: it may be all that is left of it.
    QFile::remove(c);
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "c.jpg", "notes.txt", "old.jpg"}));
    EXPECT_TRUE(QFileInfo(exportFolder + "/kept").isDir());
    EXPECT_EQ(bytesOf(exportFolder + "/notes.txt"), "the client wants b.jpg larger");
    EXPECT_EQ(answers.askedTexts().last(), exportedOf(1, 2) + "\n\nThese images were left out:\nc.jpg: not found");
    EXPECT_EQ(opened.size(), 2);
}

// The album's photos may live in the folder itself (an album relinked to
// its earlier export): the next export keeps every one of them.
TEST_F(UsedImagesExportTest, AnAlbumRelinkedIntoItsEarlierExportKeepsEveryPhoto)
{
    const QString a = makeJpeg("a.jpg", Qt::red), b = makeJpeg("b.jpg", Qt::blue);
    const LayerList items = placeOnSpread({a, b});
    album->Images = QStringList{a, b};
    exportUsed();
    const QByteArray aBytes = bytesOf(a), bBytes = bytesOf(b);
    // The originals are gone; the album is relinked to its export.
    QFile::remove(a);
    QFile::remove(b);
    items.at(0)->ImagePath = exportFolder + "/a.jpg";
    items.at(1)->ImagePath = exportFolder + "/b.jpg";
    album->Images = QStringList{items.at(0)->ImagePath, items.at(1)->ImagePath};
    write(exportFolder + "/notes.txt", "print on matte");

    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg", "notes.txt"}));
    EXPECT_EQ(bytesOf(exportFolder + "/a.jpg"), aBytes);
    EXPECT_EQ(bytesOf(exportFolder + "/b.jpg"), bBytes);
    EXPECT_EQ(answers.askedTexts().last(), done());

    // Its own photos now, they stay even once the design lets one go.
    items.at(1)->ImagePath = makeJpeg("c.jpg");
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg", "c.jpg", "notes.txt"}));
}

// Under an exported name the folder may hold something the program did not
// make: it is never removed, replaced or written through, and the report
// names it; the same photo already there counts as exported.
TEST_F(UsedImagesExportTest, WhatLiesUnderAnExportedNameIsKeptUnlessItIsTheProgramsOwnCopy)
{
    const QString elsewhere = dir.filePath("elsewhere.jpg");
    struct Case {
        const char* what;
        std::function<void(const QString& target, const QString& source)> make;
        QString reportLine; // empty: exported
        bool replaced;      // the folder's file now holds the source's bytes
    };
    const QList<Case> cases{
        {"a person's file", [](const QString& t, const QString&) { write(t, "someone else's picture"); },
         ": a different file of that name, which Folvane has no record of putting there, is in the folder and "
         "was kept", false},
        {"the same photo, put there by a person",
         [](const QString& t, const QString& s) { QFile::copy(s, t); }, QString(), true},
        {"a link to another file",
         [&](const QString& t, const QString&) {
             write(elsewhere, "the link's target");
             QFile::link(elsewhere, t);
         },
         ": a link of that name is in the folder, so nothing was written through it", false},
        {"a folder", [](const QString& t, const QString&) { QDir().mkpath(t); },
         ": something of that name that is not a file is in the folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        album->Spreads.clear();
        QDir(exportFolder).removeRecursively();
        QDir().mkpath(exportFolder);
        const QString source = makeJpeg("photo.jpg", Qt::darkGreen);
        placeOnSpread({source});
        const QString target = exportFolder + "/photo.jpg";
        c.make(target, source);
        const QByteArray before = QFileInfo(target).isFile() ? bytesOf(target) : QByteArray();

        exportUsed();
        EXPECT_EQ(answers.askedTexts().last(),
                  c.reportLine.isEmpty() ? done()
                                         : exportedOf(0, 1) + "\n\nThese images were left out:\nphoto.jpg" + c.reportLine);
        if (c.replaced)
            EXPECT_EQ(bytesOf(target), bytesOf(source));
        else if (!before.isEmpty())
            EXPECT_EQ(bytesOf(target), before);
        if (QFileInfo(elsewhere).exists())
            EXPECT_EQ(bytesOf(elsewhere), "the link's target");
        // A second export takes none of it for an earlier copy of its own.
        album->Spreads.clear();
        placeOnSpread({makeJpeg("other.jpg")});
        exportUsed();
        EXPECT_TRUE(QFileInfo(target).exists() || QFileInfo(target).isSymLink());
        QFile::remove(elsewhere);
    }

    // An earlier copy a person changed since is theirs.
    album->Spreads.clear();
    QDir(exportFolder).removeRecursively();
    placeOnSpread({makeJpeg("edited.jpg")});
    exportUsed();
    write(exportFolder + "/edited.jpg", "retouched by hand");
    album->Spreads.clear();
    placeOnSpread({makeJpeg("next.jpg")});
    exportUsed();
    EXPECT_EQ(bytesOf(exportFolder + "/edited.jpg"), "retouched by hand");
}

// A copy that fails on the way (the disk fills) stops the run with the
// system's reason, leaves no part of itself in the folder, and leaves the
// earlier export's copy as it was.
TEST_F(UsedImagesExportTest, ACopyThatFailsIsNamedWithItsReasonAndLeavesTheEarlierCopy)
{
    const QString small = makeJpeg("small.jpg");
    const QString large = dir.filePath("large.jpg");
    write(large, QByteArray(16 * 1024, 'o'));
    ASSERT_LT(QFileInfo(small).size(), 64 * 1024);
    placeOnSpread({small, large});
    exportUsed();
    ASSERT_EQ(bytesOf(exportFolder + "/large.jpg"), QByteArray(16 * 1024, 'o'));

    // Every copy after the first that does not fit would fail the same way:
    // the run stops there, in one sentence, and the earlier copy the design
    // no longer uses stays (the walk is not whole).
    write(large, QByteArray(256 * 1024, 'n'));
    QStringList more;
    for (const char* name : {"larger.jpg", "largest.jpg"}) {
        more << dir.filePath(name);
        write(more.last(), QByteArray(128 * 1024, 'l'));
    }
    album->Spreads.clear();
    placeOnSpread(QStringList{large} + more);
    {
        FullDisk full(64 * 1024);
        exportUsed();
    }
    EXPECT_EQ(QDir(exportFolder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
              (QStringList{"large.jpg", "small.jpg"}));
    EXPECT_EQ(bytesOf(exportFolder + "/large.jpg"), QByteArray(16 * 1024, 'o')) << "the earlier copy stays whole";
    EXPECT_EQ(answers.askedTexts().last(), "large.jpg could not be copied (" + qt_error_string(EFBIG)
                                               + "), so the export stopped there. " + exportedOf(0, 3)
                                               + " Please make room on the disk and export again.");
}

// A run that made nothing says so and opens no folder; every run ends in
// one message, which also says when the folder did not open.
TEST_F(UsedImagesExportTest, OneMessageTellsWhatWasMadeAndAnEmptyRunOpensNothing)
{
    const QString large = dir.filePath("large.jpg");
    write(large, QByteArray(256 * 1024, 'n'));
    placeOnSpread({large});
    {
        FullDisk full(64 * 1024);
        exportUsed();
    }
    EXPECT_EQ(answers.askedTexts(), QStringList{"large.jpg could not be copied (" + qt_error_string(EFBIG)
                                                + "), so the export stopped there. " + exportedOf(0, 1)
                                                + " Please make room on the disk and export again."});
    EXPECT_TRUE(opened.isEmpty()) << "nothing of the run's to see";

    // A desktop without a file manager: the same one message says so.
    answers.clear();
    DesktopOpen::setOpener([](const QUrl&) { return false; });
    exportUsed();
    EXPECT_EQ(answers.askedTexts(),
              QStringList{done() + "\n\n" + DesktopOpen::notOpenedText(QUrl::fromLocalFile(exportFolder))});
}

// The copying runs beside the window: the command returns at once, its
// window counts the images, and Cancel ends the run before the next file
// (the folder is then not opened and no earlier copy is removed).
TEST_F(UsedImagesExportTest, TheCopyingRunsBesideTheWindowAndCancelStopsIt)
{
    const QString a = makeJpeg("a.jpg"), b = makeJpeg("b.jpg"), c = makeJpeg("c.jpg");
    const LayerList items = placeOnSpread({a, b});
    exportUsed();
    items.at(0)->ImagePath = c; // a.jpg is an earlier copy the design no longer uses
    placeOnSpread({makeJpeg("d.jpg")});

    HeldUsedImagesExport hold(1);
    const Qt::HANDLE gui = QThread::currentThreadId();
    panel->ActionExportUsed();
    EXPECT_TRUE(panel->exportingUsedImages()) << "the command returned while the copying goes on";
    // The window comes once the earlier copies have been looked at, beside
    // the window too.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->usedImagesExportWindow(); }, Patience::kMs));
    UsedImagesExportWindow* window = panel->usedImagesExportWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.held(); }, Patience::kMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->status()->text() == "1 of 3 images copied"; }, Patience::kMs));
    EXPECT_EQ(QThread::currentThreadId(), gui);

    emit window->cancelButton()->Action();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->exportingUsedImages(); }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts().last(),
              "Export Used Images was cancelled: 1 of the 3 images was brought up to date in " + exportFolder
                  + ". The others were not reached: what the folder holds under their names is as it was before.");
    EXPECT_EQ(opened.size(), 1) << "only the first export opened the folder";
    EXPECT_TRUE(QFileInfo::exists(exportFolder + "/a.jpg")) << "no earlier copy goes after a cancel";
    EXPECT_FALSE(panel->usedImagesExportWindow());
}

// What the program records of each copy is the content it wrote and the
// album it wrote it for: a file of that name with other content is not its.
TEST_F(UsedImagesExportTest, TheRecordKnowsEachCopyByTheContentItWrote)
{
    const QString a = makeJpeg("a.jpg");
    placeOnSpread({a});
    exportUsed();
    const QList<UsedImagesRecord::Made> made = recorded();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first().name, "a.jpg");
    EXPECT_EQ(made.first().album, album->identity);
    EXPECT_EQ(made.first().albumFile, UsedImagesRecord::albumKey(album->vqp));
    EXPECT_EQ(made.first().size, QFileInfo(exportFolder + "/a.jpg").size());
    EXPECT_EQ(made.first().digest, sha256Of(a));

    // The same name, another file: the person's.
    QFile::remove(exportFolder + "/a.jpg");
    write(exportFolder + "/a.jpg", "a person's a.jpg");
    album->Spreads.clear();
    placeOnSpread({makeJpeg("b.jpg")});
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"a.jpg", "b.jpg"}));
    EXPECT_EQ(recordedNames(), QStringList{"b.jpg"}) << "only b.jpg is the program's";
}

// Only the very file an export made, untouched since, is its copy: the
// same bytes in a file touched since (its time set, a link to it made
// elsewhere, as a backup does), the photo itself hard-linked in the copy's
// place, or the photos' folder mounted over the export folder (where a
// removal would take the photographer's original) are not. Neither the copy
// of a photo retaken since is replaced, nor the copy the design no longer
// uses removed; the report says why, and the record keeps them.
TEST_F(UsedImagesExportTest, AFileWithACopysBytesThatIsNotTheFileMadeIsKept)
{
    const QString photos = dir.filePath("photos");
    const QString kept = dir.filePath("kept");
    enum class Touch { TimeSet, LinkedElsewhere, PhotoLinkedInItsPlace, PhotosMountedOver };
    struct Case {
        const char* what;
        Touch touch;
    };
    for (const Case& c : {Case{"its time set an hour on", Touch::TimeSet},
                          Case{"a link to it made elsewhere", Touch::LinkedElsewhere},
                          Case{"the photo hard-linked in its place", Touch::PhotoLinkedInItsPlace},
                          Case{"the photos' folder mounted over the export folder", Touch::PhotosMountedOver}}) {
        SCOPED_TRACE(c.what);
        answers.clear();
        album->Spreads.clear();
        QDir(exportFolder).removeRecursively();
        QDir(photos).removeRecursively();
        QDir(kept).removeRecursively();
        QDir().mkpath(kept);
        QFile::remove(UsedImagesRecord::recordFile());
        const QString a = makeJpeg("a.jpg", Qt::red, photos), b = makeJpeg("b.jpg", Qt::blue, photos);
        const LayerList items = placeOnSpread({a, b});
        exportUsed();
        ASSERT_EQ(answers.askedTexts().last(), done());
        bool mounted = false;
        for (const QString name : {"a.jpg", "b.jpg"}) {
            const QByteArray copy = QFile::encodeName(exportFolder + "/" + name);
            switch (c.touch) {
            case Touch::TimeSet: {
                QFile file(exportFolder + "/" + name);
                ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                ASSERT_TRUE(file.setFileTime(QFileInfo(file).lastModified().addSecs(3600),
                                             QFileDevice::FileModificationTime));
                break;
            }
            case Touch::LinkedElsewhere:
                ASSERT_EQ(::link(copy.constData(), QFile::encodeName(kept + "/" + name).constData()), 0);
                break;
            case Touch::PhotoLinkedInItsPlace:
                ASSERT_TRUE(QFile::remove(exportFolder + "/" + name));
                ASSERT_EQ(::link(QFile::encodeName(photos + "/" + name).constData(), copy.constData()), 0);
                break;
            case Touch::PhotosMountedOver:
                break;
            }
        }
        if (c.touch == Touch::PhotosMountedOver) {
            if (::geteuid() != 0 || QProcess::execute("mount", {"--bind", photos, exportFolder}) != 0) {
                std::cout << "[  SKIPPED ] " << c.what << ": a folder cannot be mounted here\n";
                continue;
            }
            mounted = true;
        }
        const QByteArray photoA = bytesOf(a), photoB = bytesOf(b);

        // a.jpg retaken elsewhere; b.jpg no longer in the album.
        const QString retaken = makeJpeg("a.jpg", Qt::green, dir.filePath("retaken"));
        items.at(0)->ImagePath = retaken;
        album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(1));
        exportUsed();
        const QString report = answers.askedTexts().last();
        const QByteArray nowA = bytesOf(exportFolder + "/a.jpg"), nowB = bytesOf(exportFolder + "/b.jpg");
        const QStringList names = recordedNames();
        if (mounted)
            EXPECT_EQ(QProcess::execute("umount", {exportFolder}), 0);
        EXPECT_EQ(nowA, photoA);
        EXPECT_EQ(nowB, photoB);
        EXPECT_EQ(bytesOf(photos + "/b.jpg"), photoB) << "the original is where it was";
        EXPECT_EQ(report, exportedOf(0, 1)
                              + "\n\nThe folder also holds 1 file under names of copies an earlier export made there, "
                                "which the design no longer uses: b.jpg. It holds the bytes of that copy, but Folvane "
                                "cannot tell it is the file it wrote there, untouched since, so it was kept."
                                "\n\nThese images were left out:\na.jpg: a file of that name with the bytes of an "
                                "earlier export's copy is in the folder, but Folvane cannot tell it is the file it "
                                "wrote there, untouched since, so it was kept");
        EXPECT_EQ(names, (QStringList{"a.jpg", "b.jpg"}));
    }
}

// A person's edit of a copy that kept its length and its time, a link put
// in a copy's place (leading to a file with the copy's very content): none
// of it is the program's, whether the design still uses the photo (retaken
// since) or not. It is never replaced, removed or written through, and a
// copy kept for the photo is named with its reason.
TEST_F(UsedImagesExportTest, AnEditThatKeptLengthAndTimeAndALinkInACopysPlaceAreNotTheProgramsOwn)
{
    struct Case {
        const char* what;
        bool edit; // else a link to a file holding the copy's bytes
        bool stillUsed;
        QString reportLine;
    };
    const Case cases[] = {
        {"an edit, the photo retaken", true, true,
         ": the copy of it an earlier export put in the folder has been changed since, and was kept"},
        {"an edit, the photo no longer used", true, false, QString()},
        {"a link, the photo retaken", false, true,
         ": a link of that name is in the folder, so nothing was written through it"},
        {"a link, the photo no longer used", false, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answers.clear();
        album->Spreads.clear();
        QDir(exportFolder).removeRecursively();
        const QString photo = makeJpeg("photo.jpg", Qt::darkGreen);
        const QString other = makeJpeg("other.jpg", Qt::darkRed);
        const LayerList items = placeOnSpread({photo, other});
        exportUsed();
        const QString copy = exportFolder + "/photo.jpg";
        const QString aside = dir.filePath("aside.jpg");
        if (c.edit) {
            editKeepingTime(copy);
        } else {
            QFile::remove(aside);
            ASSERT_TRUE(QFile::rename(copy, aside));
            ASSERT_TRUE(QFile::link(aside, copy));
        }
        const QByteArray before = bytesOf(copy);
        ASSERT_EQ(recorded().size(), 2);

        if (c.stillUsed)
            items.at(0)->ImagePath = makeJpeg("photo.jpg", Qt::yellow, dir.filePath("retaken"));
        else
            album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(0));
        exportUsed();
        EXPECT_EQ(QFileInfo(copy).isSymLink(), !c.edit);
        EXPECT_EQ(bytesOf(copy), before);
        if (!c.edit)
            EXPECT_EQ(QFileInfo(aside).size(), before.size()) << "the link's file is as it was";
        EXPECT_EQ(answers.askedTexts().last(),
                  c.stillUsed ? exportedOf(1, 2) + "\n\nThese images were left out:\nphoto.jpg" + c.reportLine : done());
        EXPECT_EQ(recordedNames(), QStringList{"other.jpg"}) << "what is not its copy is forgotten";
    }
}

// A copy that cannot be read proves nothing: it is neither replaced nor
// removed, the report names the reason, and it keeps its place in the
// record for the export after. (Run on this thread, which alone is then
// denied root's power to read any file.)
TEST_F(UsedImagesExportTest, ACopyThatCannotBeReadIsKeptWithItsRecord)
{
    const QString a = makeJpeg("a.jpg", Qt::red), b = makeJpeg("b.jpg", Qt::blue);
    const LayerList items = placeOnSpread({a, b});
    exportUsed();
    const QByteArray before = bytesOf(exportFolder + "/a.jpg");
    items.at(0)->ImagePath = makeJpeg("a.jpg", Qt::green, dir.filePath("retaken"));
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeOne(items.at(1));
    for (const QString name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(QFile(exportFolder + "/" + name).setPermissions({}));
    UsedImagesExport::Outcome outcome;
    {
        const std::optional<UsedImagesExport::Plan> plan = UsedImagesExport::prepare(album.get(), prefs.get());
        ASSERT_TRUE(plan);
        const NoAccessOverride asOwnerOnly;
        outcome = UsedImagesExport::copyInto(*plan);
    }
    for (const QString name : {"a.jpg", "b.jpg"})
        ASSERT_TRUE(QFile(exportFolder + "/" + name).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // The permissions given back touched the copies' status: as a read
    // fault that passed, which touches nothing, the record knows them so.
    restampRecorded();
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(outcome.leftOut, QStringList{"a.jpg: the copy of it an earlier export put in the folder could not be read "
                                           "(" + qt_error_string(EACCES) + "), so it was kept"});
    EXPECT_EQ(bytesOf(exportFolder + "/a.jpg"), before);
    EXPECT_TRUE(QFileInfo::exists(exportFolder + "/b.jpg"));
    EXPECT_EQ(recordedNames(), (QStringList{"a.jpg", "b.jpg"}));

    // Readable again, the copies are the program's as before.
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(exported(), QStringList{"a.jpg"});
    EXPECT_EQ(recordedNames(), QStringList{"a.jpg"});
}

// The record keeps the entries of a folder not there now (a card taken
// out) until it grows past some 2 MB; then they make room first. A record
// that cannot be read now is not written over.
TEST_F(UsedImagesExportTest, TheRecordKeepsFoldersNotThereUntilItNeedsRoomAndIsNeverWrittenOverUnread)
{
    const auto entries = [](int count) {
        QJsonArray made;
        for (int i = 0; i < count; ++i)
            made.append(QJsonObject{{"name", QStringLiteral("IMG_%1.jpg").arg(i)},
                                    {"album", "/card/Wedding.Folvane"},
                                    {"size", "1000"},
                                    {"sha256", QString(64, QLatin1Char('a'))}});
        return made;
    };
    const QString file = UsedImagesRecord::recordFile();
    QDir().mkpath(QFileInfo(file).absolutePath());
    for (const int count : {10, 16000}) {
        SCOPED_TRACE(count);
        QDir(exportFolder).removeRecursively();
        {
            QFile record(file);
            ASSERT_TRUE(record.open(QIODevice::WriteOnly | QIODevice::Truncate));
            record.write(QJsonDocument(QJsonObject{{dir.filePath("card/Wedding Used Images"), entries(count)}}).toJson());
        }
        album->Spreads.clear();
        placeOnSpread({makeJpeg("a.jpg")});
        exportUsed();
        EXPECT_EQ(recordedNames(), QStringList{"a.jpg"});
        EXPECT_EQ(UsedImagesRecord::madeIn(file, dir.filePath("card/Wedding Used Images")).size(), count < 1000 ? count : 0);
    }

    const QByteArray kept = bytesOf(file);
    ASSERT_TRUE(QFile(file).setPermissions({}));
    {
        const std::optional<UsedImagesExport::Plan> plan = UsedImagesExport::prepare(album.get(), prefs.get());
        ASSERT_TRUE(plan);
        const NoAccessOverride asOwnerOnly;
        UsedImagesExport::copyInto(*plan);
    }
    ASSERT_TRUE(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(bytesOf(file), kept);
}

// An earlier version recorded its copies by size and time alone, and the
// one before it without the album: such an entry can never be proven the
// exporting album's copy (rings.jpg may be another album's of the same name
// sharing the folder), so its file is neither replaced nor removed, the
// report says so, and the entry stays for as long as its file is there.
TEST_F(UsedImagesExportTest, CopiesAnEarlierVersionRecordedWithoutTheirContentAreKept)
{
    QDir().mkpath(exportFolder);
    const QString inUse = exportFolder + "/kiss.jpg", unused = exportFolder + "/rings.jpg";
    write(inUse, "an earlier export's kiss.jpg");
    write(unused, "an earlier export's rings.jpg");
    // As that version wrote them: the file's size and last change to the
    // nanosecond, which it took for the copy.
    const auto entry = [](const QString& path, const QString& album) {
        struct stat st {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        return QJsonObject{{"name", QFileInfo(path).fileName()},
                           {"album", album},
                           {"device", QString::number(st.st_dev)},
                           {"inode", QString::number(st.st_ino)},
                           {"size", QString::number(st.st_size)},
                           {"changed", QString::number(qint64(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec)}};
    };
    QFile record(UsedImagesRecord::recordFile());
    QDir().mkpath(QFileInfo(record).absolutePath());
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(QJsonDocument(QJsonObject{{UsedImagesRecord::folderKey(exportFolder),
                                            QJsonArray{entry(inUse, UsedImagesRecord::albumKey(album->vqp)),
                                                       entry(unused, QString())}}})
                     .toJson());
    record.close();

    placeOnSpread({makeJpeg("kiss.jpg", Qt::red)});
    exportUsed();
    EXPECT_EQ(bytesOf(inUse), "an earlier export's kiss.jpg");
    EXPECT_EQ(bytesOf(unused), "an earlier export's rings.jpg");
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(0, 1)
                  + "\n\nThe folder also holds 1 file under names an earlier version of Folvane exported there, which "
                    "the design no longer uses: rings.jpg. That version recorded too little to tell its copies from a "
                    "person's files, so it was kept."
                  + "\n\nThese images were left out:\nkiss.jpg: a different file of that name is in the folder and was "
                    "kept: an earlier version of Folvane exported a file of that name there, but recorded too little "
                    "of it to tell whether this is still that copy");
    EXPECT_EQ(recordedNames(), (QStringList{"kiss.jpg", "rings.jpg"}));
    for (const UsedImagesRecord::Made& made : recorded())
        EXPECT_FALSE(made.provable()) << "an entry is never made the album's on a guess";

    // Once the person takes the old file away, the photo is exported.
    QFile::remove(inUse);
    exportUsed();
    EXPECT_EQ(bytesOf(unused), "an earlier export's rings.jpg");
    EXPECT_EQ(recordedNames(), (QStringList{"kiss.jpg", "rings.jpg"}));
    EXPECT_TRUE(answers.askedTexts().last().startsWith(done() + "\n\nThe folder also holds 1 file under names"));
}

TEST_F(UsedImagesExportTest, AFileWhereTheFolderGoesIsReportedNotExportedInto)
{
    placeOnSpread({makeJpeg("a.jpg")});
    QFile blocker(exportFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    panel->ActionExportUsed();
    EXPECT_FALSE(panel->exportingUsedImages());
    EXPECT_EQ(answers.askedTexts().last(),
              QStringLiteral("An error has occured. Please check that the source file/s or destination folders are valid."));
    EXPECT_TRUE(opened.isEmpty());
}

// Two albums of one name saved in different folders export into one folder
// of that name: neither removes or replaces the other's copies, each says
// what of the other's it kept, and a copy changed by hand since is called
// so, not a file the program never put there.
TEST_F(UsedImagesExportTest, AnotherAlbumOfTheSameNamesCopiesStayAndAChangedCopyIsCalledSo)
{
    prefs->setValue("useSameFolder", "false");
    album->Name = QStringLiteral("Wedding");
    exportFolder = prefs->getUsedImagesFolder(QStringLiteral("Wedding"));
    QDir(exportFolder).removeRecursively(); // on the Desktop, which outlives the test
    QDir().mkpath(exportFolder);
    const QString first = dir.filePath("First/Wedding.Folvane"), second = dir.filePath("Second/Wedding.Folvane");
    QDir().mkpath(dir.filePath("First"));
    QDir().mkpath(dir.filePath("Second"));
    // Two files, each with its own identity.
    const auto showAlbum = [&](const QString& file, const QStringList& photos) {
        album->vqp = file;
        album->identityFromFile(file == first ? "0b7f3c2e-1111-4a4a-8c8c-000000000001"
                                              : "0b7f3c2e-2222-4a4a-8c8c-000000000002");
        album->Spreads.clear();
        placeOnSpread(photos);
        ASSERT_TRUE(album->save(false, QString()));
    };
    const QString kiss = makeJpeg("kiss.jpg", Qt::red, dir.filePath("First/photos"));
    const QString rings = makeJpeg("rings.jpg", Qt::blue, dir.filePath("First/photos"));
    showAlbum(first, {kiss, rings});
    exportUsed();
    ASSERT_EQ(exported(), (QStringList{"kiss.jpg", "rings.jpg"}));
    const QByteArray firstRings = bytesOf(exportFolder + "/rings.jpg");

    const QString cake = makeJpeg("cake.jpg", Qt::green, dir.filePath("Second/photos"));
    const QString otherRings = makeJpeg("rings.jpg", Qt::yellow, dir.filePath("Second/photos"));
    showAlbum(second, {cake, otherRings});
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"cake.jpg", "kiss.jpg", "rings.jpg"}));
    EXPECT_EQ(bytesOf(exportFolder + "/kiss.jpg"), bytesOf(kiss));
    EXPECT_EQ(bytesOf(exportFolder + "/rings.jpg"), firstRings);
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(1, 2) + "\n\nThe folder also holds 2 files under the names of images that Folvane exported "
                       "there for another album of this name, " + first + "; they were kept."
                     + "\n\nThese images were left out:\nrings.jpg: a different file of that name, which Folvane "
                       "exported for " + first + ", is in the folder and was kept");

    // The first album again, after its copy of one photo was retouched.
    write(exportFolder + "/kiss.jpg", "retouched by hand");
    showAlbum(first, {kiss});
    exportUsed();
    EXPECT_EQ(exported(), (QStringList{"cake.jpg", "kiss.jpg"})) << "its copy the design lets go goes, the other's stays";
    EXPECT_EQ(bytesOf(exportFolder + "/kiss.jpg"), "retouched by hand");
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(0, 1) + "\n\nThe folder also holds 1 file under the names of images that Folvane exported "
                       "there for another album of this name, " + second + "; it was kept."
                     + "\n\nThese images were left out:\nkiss.jpg: the copy of it an earlier export put in the "
                       "folder has been changed since, and was kept");
}

// Memory that runs out part way stops the export there: the copies it made
// by then are its own all the same, so the next export, with memory back,
// ends All Done, and one whose design no longer uses such a copy removes it.
TEST_F(UsedImagesExportTest, TheCopiesOfARunThatRanOutOfMemoryAreItsOwnAtTheNextExport)
{
    const QString a = makeJpeg("a.jpg"), b = makeJpeg("b.jpg", Qt::red), c = makeJpeg("c.jpg", Qt::blue);
    placeOnSpread({a, b, c});
    UsedImagesExportRun::setBeforeEachFile([](qsizetype done, const std::function<bool()>&) {
        if (done == 1)
            throw std::bad_alloc();
    });
    exportUsed();
    UsedImagesExportRun::setBeforeEachFile({});
    EXPECT_EQ(answers.askedTexts().last(), "Export Used Images stopped: there was not enough memory to go on. Try "
                                           "closing any running programs. "
                                               + exportedOf(1, 3));
    EXPECT_EQ(exported(), QStringList{"a.jpg"});
    EXPECT_EQ(recordedNames(), QStringList{"a.jpg"});

    answers.clear();
    exportUsed();
    EXPECT_EQ(answers.askedTexts(), QStringList{done()});
    album->Spreads.clear();
    placeOnSpread({b, c});
    answers.clear();
    exportUsed();
    EXPECT_EQ(answers.askedTexts(), QStringList{done()});
    EXPECT_EQ(exported(), (QStringList{"b.jpg", "c.jpg"})) << "the stopped run's copy was taken for a person's file";
}
