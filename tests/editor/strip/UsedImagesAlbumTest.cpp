// Export Used Images knows the album by its identity and the file each copy
// was made from, and writes nothing of the album: an album whose file has no
// identity is known by its bytes (another album copied over it is another
// album), a moved album finds its copies, a
// file-manager copy of an album keeps to its own, two exports into one
// folder at once each keep their record, an earlier version's record of
// the album's file is the album's, and a record that could not be written
// is told, never "All Done".
#include "UsedImagesExportFixture.h"

#include "editor/strip/UsedImagesExport.h"
#include "app/TextHelpers.h"
#include "model/ProjectFileIdentity.h"
#include "support/FullDisk.h"

#include <QProcess>

#include <cerrno>
#include <functional>
#include <thread>

// An album saved by an earlier version (no identity in its file), opened,
// even read-only and with a change not saved: the export writes nothing of
// it, and the change stays to be saved. Opened again, moved with the file
// manager and opened from there, and after the photographer's Save, it
// knows its copies (the copy of a retouched photo is replaced); a copy of
// the file made with the file manager is another copy of the album, which
// keeps the original's copies as the original's.
TEST_F(UsedImagesExportTest, AnAlbumWhoseFileHoldsNoIdentityIsKnownByItsBytesAndNeverWritten)
{
    exportIntoOneFolder();
    QDir().mkpath(dir.filePath("First"));
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    album->identityFromFile(QString());
    album->vqp = dir.filePath("First/Wedding.Folvane");
    placeOnSpread({kiss, rings});
    placeOnSpread({kiss});
    ASSERT_TRUE(album->save(false, QString()));
    asAnEarlierVersionSavedIt(album->vqp);
    ASSERT_FALSE(bytesOf(album->vqp).contains("albumIdentity"));
    reopen(dir.filePath("First/Wedding.Folvane"));
    ASSERT_TRUE(QFile(album->vqp).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    album->Spreads.removeLast(); // not saved
    album->markChanged();
    const QByteArray asSaved = bytesOf(album->vqp);

    exportUsed();
    ASSERT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(bytesOf(album->vqp), asSaved) << "the export wrote the album's file";
    EXPECT_FALSE(album->fileHoldsIdentity());
    EXPECT_TRUE(album->hasUnsavedChanges()) << "the change not saved is still to be saved";
    const QString identity = album->identity;
    for (const UsedImagesRecord::Made& made : recorded()) {
        EXPECT_EQ(made.album, identity);
        EXPECT_EQ(made.albumFile, UsedImagesRecord::albumKey(album->vqp));
    }
    ASSERT_TRUE(QFile(album->vqp).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));

    // Opened again, then moved: the same file, the same album.
    reopen(dir.filePath("First/Wedding.Folvane"));
    QDir().mkpath(dir.filePath("Moved"));
    const QString moved = dir.filePath("Moved/Wedding.Folvane");
    ASSERT_TRUE(QFile::rename(album->vqp, moved));
    reopen(moved);
    makeJpeg("kiss.jpg", Qt::green); // retouched
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(album->identity, identity);
    EXPECT_EQ(bytesOf(exportFolder + "/kiss.jpg"), bytesOf(kiss));
    EXPECT_EQ(recordedNames(), (QStringList{"kiss.jpg", "rings.jpg"}));

    // A file-manager copy elsewhere, without the rings: the same album in
    // another file, which leaves the original's copies the original's.
    QDir().mkpath(dir.filePath("Copy"));
    const QString copy = dir.filePath("Copy/Wedding.Folvane");
    ASSERT_TRUE(QFile::copy(moved, copy));
    reopen(copy);
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
    exportUsed();
    EXPECT_EQ(album->identity, identity);
    EXPECT_EQ(exported(), (QStringList{"kiss.jpg", "rings.jpg"})) << "the original's rings stay";
    EXPECT_EQ(answers.askedTexts().last(),
              done() + "\n\nThe folder also holds 2 files under the names of images that Folvane exported there "
                       "from " + UsedImagesRecord::albumKey(moved) + ", another copy of this album, which holds it "
                       "still: they are that file's, so they were kept.");

    // The photographer's Save writes the identity the copies know.
    reopen(moved);
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
    album->markChanged();
    ASSERT_TRUE(album->save(false, QString()));
    EXPECT_TRUE(bytesOf(moved).contains("albumIdentity=\"" + identity.toUtf8() + "\""));
    reopen(moved);
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(exported(), QStringList{"kiss.jpg"}) << "its rings, no longer used, went";
}

// Two files known by one identity: a copy of an album made with the file
// manager, or a Save As under the album's name into another folder of an
// album whose file holds none (the copy takes the identity made from the
// original). The copy, edited and exported into the same folder, keeps the
// original's copies (one it no longer uses included) and says whose they
// are; the original's own export then finds every copy its own. Once the
// original is moved, its copies are the moved file's.
TEST_F(UsedImagesExportTest, AnAlbumsCopyUnderItsNameKeepsToItsOwnCopies)
{
    exportIntoOneFolder();
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As under its name" : "a file-manager copy");
        QDir(dir.filePath("First")).removeRecursively();
        QDir(dir.filePath("Second")).removeRecursively();
        QDir(dir.filePath("Moved")).removeRecursively();
        QDir(exportFolder).removeRecursively();
        QFile::remove(UsedImagesRecord::recordFile());
        for (const char* folder : {"First", "Second", "Moved"})
            QDir().mkpath(dir.filePath(folder));
        const QString original = dir.filePath("First/Wedding.Folvane"), copy = dir.filePath("Second/Wedding.Folvane");
        album = std::make_unique<FolvaneProject>();
        album->vqp = original;
        placeOnSpread({kiss, rings});
        if (!saveAs)
            album->giveIdentity();
        ASSERT_TRUE(album->save(false, QString()));
        reopen(original);
        exportUsed();
        ASSERT_EQ(answers.askedTexts().last(), done());
        if (saveAs)
            ASSERT_TRUE(album->saveAsNewAlbum(copy, original));
        else
            ASSERT_TRUE(QFile::copy(original, copy));

        reopen(copy);
        album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast(); // the rings
        exportUsed();
        EXPECT_EQ(exported(), (QStringList{"kiss.jpg", "rings.jpg"})) << "the copy removed what the original uses";
        EXPECT_EQ(answers.askedTexts().last(),
                  done() + "\n\nThe folder also holds 2 files under the names of images that Folvane exported there "
                           "from " + UsedImagesRecord::albumKey(original) + ", another copy of this album, which "
                           "holds it still: they are that file's, so they were kept.");

        reopen(original);
        exportUsed();
        EXPECT_EQ(answers.askedTexts().last(), done());

        const QString moved = dir.filePath("Moved/Wedding.Folvane");
        ASSERT_TRUE(QFile::rename(original, moved));
        reopen(moved);
        album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
        exportUsed();
        EXPECT_EQ(answers.askedTexts().last(), done());
        EXPECT_EQ(exported(), QStringList{"kiss.jpg"});
        ASSERT_EQ(recorded().size(), 1);
        EXPECT_EQ(recorded().first().albumFile, UsedImagesRecord::albumKey(moved)) << "recorded from where it is now";
    }
}

// An album whose file holds no identity, exported, and then its file is not
// the file on disk it was, or not where it was. The same bytes at its place
// are the same album, whatever wrote them there (another tool's save by a
// new file renamed over it, a backup put back with tar) or however the
// disk shows them (another device number, no time of a file's making, a
// rename and back, read-only), but not the file the copies were exported
// from: the export asks before it replaces or removes any of them, and once
// the photographer says they are this album's, the rings it no longer uses
// go. Another album copied over it in place (the inode kept) is another
// album, asked about too, and kept when the photographer says so; a copy of
// the file elsewhere, with the original gone from its place (moved to
// another disk, renamed away, or its disk unplugged), is a copy of the album
// that cannot be told to be the file the copies were made from: their
// copies are kept, and the message says so. The original moved away is
// still that file, and its copies its own. A named pipe where the original
// was is looked at without waiting for a writer.
TEST_F(UsedImagesExportTest, WhoseTheCopiesAreFollowsTheAlbumFilesBytesNotTheDisksNumbers)
{
    exportIntoOneFolder();
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    const QString cake = makeJpeg("cake.jpg", Qt::green);
    const QString file = dir.filePath("First/Wedding.Folvane"), elsewhere = dir.filePath("Other disk/Wedding.Folvane");
    const QString renamed = dir.filePath("Old/Wedding.Folvane"); // the name, and so the export folder, kept
    const QString anotherAlbum = "\n\nThe folder also holds 2 files under the names of images that Folvane exported "
                                 "there from this album's file, " + file + ", when it held an album Folvane cannot "
                                 "tell is this one (another file may have been put in its place since); they were "
                                 "kept.";
    const QString fromAFileGone = "\n\nThe folder also holds 2 files under the names of images that Folvane exported "
                                  "there from " + file + ", a file of this album that is not there now: Folvane "
                                  "cannot tell this file is that one, so they were kept.";
    const QString fromAPipe = "\n\nThe folder also holds 2 files under the names of images that Folvane exported "
                              "there from " + file + ", a file of this album that cannot be read now: Folvane "
                              "cannot tell this file is that one, so they were kept.";
    const QStringList kept{"kiss.jpg", "rings.jpg"};
    const QStringList ownRingsGone{"kiss.jpg"};
    // What the export asks first (%1: when the copies were made), and the
    // button pressed.
    const QString putInPlace = "The folder " + exportFolder + " holds 2 files that Folvane exported there %1 from "
                               "this album's file, " + file + ", but the file there now is not the one they were "
                               "exported from, nor one Folvane saved in its place here (a backup put back, another "
                               "copy of this album moved or copied there, or a save of Folvane under another "
                               "configuration folder), so Folvane cannot tell they are this file's.";
    const QString changedElsewhere = "The folder " + exportFolder + " holds 2 files that Folvane exported there %1 "
                                     "from this album's file, " + file + ", for an album Folvane cannot tell is this "
                                     "one: the file has changed since without this version of Folvane saving it (an "
                                     "earlier version or another program saved it, or another file was put in its "
                                     "place).";
    enum { TheyAreThisAlbums = 0, KeepThem = 1 };
    const struct {
        const char* what;
        std::function<void()> change;
        QString opened;
        QStringList exportedThen;
        QString told;
        QString asked = QString();
        int answer = -1;
    } cases[] = {
        {"another tool's save, a new file of the same bytes written over it",
         [&] {
             write(file + ".new", bytesOf(file));
             ASSERT_EQ(::rename(QFile::encodeName(file + ".new").constData(), QFile::encodeName(file).constData()), 0);
         },
         file, ownRingsGone, QString(), putInPlace, TheyAreThisAlbums},
        {"a backup put back with tar",
         [&] {
             ASSERT_EQ(QProcess::execute("sh", {"-c", "cd \"$0\" && tar cf backup.tar Wedding.Folvane && "
                                                      "rm Wedding.Folvane && tar xf backup.tar && rm backup.tar",
                                                dir.filePath("First")}),
                       0);
         },
         file, ownRingsGone, QString(), putInPlace, TheyAreThisAlbums},
        {"renamed and back, and made read-only, on a disk of another device number that keeps no time of making",
         [&] {
             ASSERT_TRUE(QFile::rename(file, renamed));
             ASSERT_TRUE(QFile::rename(renamed, file));
             ASSERT_TRUE(QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup));
             ProjectFileIdentity::setOnDiskForTests([](int fd) {
                 struct stat st {};
                 ::fstat(fd, &st);
                 return std::optional<ProjectFileIdentity::OnDisk>(
                     ProjectFileIdentity::OnDisk{999, quint64(st.st_ino), st.st_ctim.tv_sec, 0, false});
             });
         },
         file, ownRingsGone, QString(), putInPlace, TheyAreThisAlbums},
        {"another album copied over it in place",
         [&] {
             // cp B A: A's inode and time of making, B's bytes.
             std::unique_ptr<FolvaneProject> first = std::move(album);
             album = std::make_unique<FolvaneProject>();
             album->vqp = dir.filePath("Other disk/B.Folvane");
             placeOnSpread({cake, kiss});
             ASSERT_TRUE(album->save(false, QString()));
             const QByteArray b = bytesOf(album->vqp);
             album = std::move(first);
             struct stat before {}, after {};
             ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
             QFile inPlace(file);
             ASSERT_TRUE(inPlace.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(inPlace.write(b), b.size());
             inPlace.close();
             ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
             ASSERT_EQ(after.st_ino, before.st_ino);
         },
         file, {"cake.jpg", "kiss.jpg", "rings.jpg"}, anotherAlbum, changedElsewhere, KeepThem},
        {"moved to another disk",
         [&] {
             ASSERT_TRUE(QFile::copy(file, elsewhere));
             ASSERT_TRUE(QFile::remove(file));
         },
         elsewhere, kept, fromAFileGone},
        {"copied to another disk, a named pipe put where the original was",
         [&] {
             ASSERT_TRUE(QFile::copy(file, elsewhere));
             ASSERT_TRUE(QFile::remove(file));
             ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
         },
         elsewhere, kept, fromAPipe},
        {"copied to another disk, the original moved away on its own",
         [&] {
             ASSERT_TRUE(QFile::copy(file, elsewhere));
             ASSERT_TRUE(QFile::rename(file, renamed));
         },
         elsewhere, kept, fromAFileGone},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* folder : {"First", "Other disk", "Old"}) {
            QDir(dir.filePath(folder)).removeRecursively();
            QDir().mkpath(dir.filePath(folder));
        }
        QDir(exportFolder).removeRecursively();
        QFile::remove(UsedImagesRecord::recordFile());
        album = std::make_unique<FolvaneProject>();
        album->vqp = file;
        placeOnSpread({kiss, rings});
        ASSERT_TRUE(album->save(false, QString()));
        asAnEarlierVersionSavedIt(file);
        reopen(file);
        exportUsed();
        ASSERT_EQ(answers.askedTexts().last(), done());
        qint64 made = 0;
        for (const UsedImagesRecord::Made& copy : recorded())
            made = std::max(made, copy.file->changedSeconds);

        c.change();
        reopen(c.opened);
        album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast(); // the rings
        answers.clear();
        answers.pushButton(c.answer);
        exportUsed();
        ProjectFileIdentity::setOnDiskForTests({});
        EXPECT_EQ(exported(), c.exportedThen);
        const QStringList asked = answers.askedTexts();
        if (c.asked.isEmpty()) {
            EXPECT_EQ(asked, QStringList{done() + c.told}) << asked.join(" | ").toStdString();
        } else {
            EXPECT_EQ(asked, (QStringList{c.asked.arg(Globals::whenText(QDateTime::fromSecsSinceEpoch(made, Qt::UTC))),
                                          done() + c.told}))
                << asked.join(" | ").toStdString();
            // Answered once: the same file is not asked again.
            reopen(c.opened);
            answers.clear();
            exportUsed();
            EXPECT_EQ(answers.askedTexts(), QStringList{done() + c.told}) << "asked again";
        }
        QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (QFileInfo::exists(renamed)) {
            // The original, moved away: still the file its copies came from.
            reopen(renamed);
            album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
            exportUsed();
            EXPECT_EQ(exported(), ownRingsGone);
            EXPECT_EQ(answers.askedTexts().last(), done());
        }
    }
}

// After a crash the album is opened from its autosave copy, which stands
// for its project file: the copies exported from that file are its own
// (whether the file holds an identity, or holds none and the copy was
// written after the export, with the identity the export gave, or before
// it, with none), and once its Save has written it back over that file
// (after an export from the copy, or at once), the album found there still
// knows them.
TEST_F(UsedImagesExportTest, AnAlbumReadFromItsAutosaveCopyKnowsTheCopiesOfItsFile)
{
    exportIntoOneFolder();
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    const QString cake = makeJpeg("cake.jpg", Qt::green);
    const QString file = dir.filePath("First/Wedding.Folvane"), copy = dir.filePath("First/Wedding autosave.Folvane");
    const auto writeAutosaveCopy = [&] {
        const QString own = album->vqp;
        album->vqp = copy;
        album->writingCopy = Autosave::CopyRecord{QStringLiteral("Wedding.Folvane"), QStringLiteral("Wedding")};
        ASSERT_TRUE(album->save(false, QString()));
        album->writingCopy.reset();
        album->vqp = own;
    };
    const auto dropLast = [&] { album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast(); };
    const struct {
        const char* what;
        bool identityInFile;
        bool copyBeforeExport;
        bool exportFromCopy;
    } cases[] = {
        {"the file holds an identity", true, false, true},
        {"the copy holds the identity the export gave", false, false, true},
        {"the copy holds none", false, true, true},
        {"the copy holds none, saved at once", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(dir.filePath("First")).removeRecursively();
        QDir().mkpath(dir.filePath("First"));
        QDir(exportFolder).removeRecursively();
        QFile::remove(UsedImagesRecord::recordFile());
        album = std::make_unique<FolvaneProject>();
        album->vqp = file;
        placeOnSpread({kiss, rings, cake});
        if (c.identityInFile)
            album->giveIdentity();
        ASSERT_TRUE(album->save(false, QString()));
        reopen(file);
        if (c.copyBeforeExport)
            writeAutosaveCopy();
        exportUsed();
        ASSERT_EQ(answers.askedTexts().last(), done());
        if (!c.copyBeforeExport)
            writeAutosaveCopy();

        reopen(copy);
        ASSERT_TRUE(album->openedAsAutoSave);
        dropLast(); // the cake
        if (c.exportFromCopy) {
            exportUsed();
            EXPECT_EQ(answers.askedTexts().last(), done());
            EXPECT_EQ(exported(), (QStringList{"kiss.jpg", "rings.jpg"}));
        }
        // Saved as the Save of an album read from its copy saves: over its file.
        album->vqp = file;
        ASSERT_TRUE(album->save(false, copy));
        reopen(file);
        dropLast(); // the rings
        exportUsed();
        EXPECT_EQ(answers.askedTexts().last(), done());
        EXPECT_EQ(exported(), QStringList{"kiss.jpg"});
    }
}

// Two exports into one folder at once (two albums of one name): the one
// that ends last keeps what the other recorded meanwhile, so the copies of
// both are known as each one's own at their next export.
TEST_F(UsedImagesExportTest, TwoExportsIntoOneFolderAtOnceEachKeepTheirRecord)
{
    prefs->setValue("useSameFolder", "false");
    QDir().mkpath(dir.filePath("exports"));
    prefs->setValue("defaultFolder", dir.filePath("exports"));
    album->Name = QStringLiteral("Wedding");
    exportFolder = prefs->getUsedImagesFolder(QStringLiteral("Wedding"));
    const QString kiss = makeJpeg("kiss.jpg", Qt::red), rings = makeJpeg("rings.jpg", Qt::blue);
    const QString cake = makeJpeg("cake.jpg", Qt::green, dir.filePath("Second/photos"));
    placeOnSpread({kiss, rings});
    const std::optional<UsedImagesExport::Plan> outer = UsedImagesExport::prepare(album.get(), prefs.get());
    ASSERT_TRUE(outer);
    UsedImagesExport::Plan inner = *outer;
    inner.album = QStringLiteral("0b7f3c2e-2222-4a4a-8c8c-000000000002");
    inner.albumFile = dir.filePath("Second/Wedding.Folvane");
    inner.sources = inner.albumFiles = QStringList{cake};

    // The inner export runs whole while the outer one waits at its second photo.
    UsedImagesExport::Outcome outerDone;
    std::atomic<bool> innerDone{false};
    std::thread outerRun([&] {
        outerDone = UsedImagesExport::copyInto(*outer, [&](qsizetype done, qsizetype) {
            if (done == 1)
                while (!innerDone)
                    std::this_thread::yield();
            return true;
        });
    });
    const UsedImagesExport::Outcome innerOutcome = UsedImagesExport::copyInto(inner);
    innerDone = true;
    outerRun.join();
    ASSERT_EQ(innerOutcome.done, 1);
    ASSERT_EQ(outerDone.done, 2);
    EXPECT_EQ(recordedNames(), (QStringList{"cake.jpg", "kiss.jpg", "rings.jpg"}));

    // Each again, without one of its photos: that copy is its own, and goes.
    inner.sources = inner.albumFiles = QStringList{};
    const UsedImagesExport::Outcome innerAgain = UsedImagesExport::copyInto(inner);
    EXPECT_TRUE(innerAgain.leftOut.isEmpty()) << innerAgain.leftOut.join('\n').toStdString();
    album->Spreads.first()->ZeelGroups.first()->baseLayer->sublayers.removeLast();
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(), done());
    EXPECT_EQ(exported(), QStringList{"kiss.jpg"});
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
// next export; it never says "All Done". That export keeps the copy of a
// photo retouched since, and does not say Folvane never put it there.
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

    write(a, QByteArray(100, 'A')); // retouched
    exportUsed();
    EXPECT_EQ(answers.askedTexts().last(),
              exportedOf(1, 2) + "\n\nThese images were left out:\na.jpg: a different file of that name, which "
                                 "Folvane has no record of putting there, is in the folder and was kept");
}
