// What photographers and their tools do to an album file between two
// gallery Uploads and two Export Used Images, through the main window, with
// the fake PhotoShelter: a first run leaves its record (the gallery's
// answer to spread 1 lost, spread 2 not sent; every photo exported), the
// file is treated as the row says, a photo is retouched and the second
// spread's group deleted, and the second run's questions are answered as
// the row says. Each row ends with the spreads PhotoShelter holds (none
// twice, none left out unasked), the export folder's copies (none another
// file's removed, this album's brought up to date once it is proven or said
// to be this album's), and every question and report as shown.
#include "AlbumTestParts.h"
#include "GalleryPanelParts.h"
#include "ProgramReset.h"

#include "app/TextHelpers.h"
#include "editor/ccZeel.h"
#include "editor/strip/UsedImagesRecord.h"
#include "gallery/GalleryUnansweredSpreads.h"
#include "gallery/PhotoShelterSignIn.h"
#include "gallery/ui/CCGallery.h"
#include "gallery/ui/CCGalleryChoices.h"
#include "gallery/ui/GalleryTreeList.h"
#include "gallery/ui/PlainMessageBox.h"
#include "gallery/ui/WindowGallery.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/ProjectFileIdentity.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "NewAlbum.h"
#include "prefs/Preferences.h"
#include "prefs/UnansweredRecords.h"
#include "shell/App.h"
#include "suppliers/SupplierPreferences.h"
#include "support/FakeGalleryServer.h"
#include "support/ScriptedAnswers.h"
#include "support/TempHome.h"
#include "widgets/ZSPopup.h"
#include "widgets/controls/CCTextField.h"
#include "widgets/controls/DesktopOpen.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>

namespace {

using AlbumTestParts::fileBytes;
using AlbumTestParts::waitFor;
using AlbumTestParts::waitForEditorAtRest;


// Bytes written to a new file renamed over `file`, as a program's save does.
void renameOver(const QString& file, const QByteArray& bytes)
{
    const QString beside = file + QStringLiteral(".saving");
    QFile out(beside);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
    out.close();
    ASSERT_EQ(::rename(QFile::encodeName(beside).constData(), QFile::encodeName(file).constData()), 0);
}

// An earlier version's save of the album as first written: only its version
// changed.
void saveByAnEarlierVersion(const QString& file, const QByteArray& original)
{
    QByteArray earlier = original;
    earlier.replace("appVersion=\"500\"", "appVersion=\"420\"");
    renameOver(file, earlier);
}

class AlbumFilesBetweenRuns : public ::testing::Test {
protected:
    AlbumFilesBetweenRuns() : app(*App::instance()) {}

    void SetUp() override
    {
        gallery.pointProgramHere();
        gallery.addPhotoShelterAccount("pat@studio.test", "s3cret");
        gallery.addGallery("", "Album Proofs");
        DesktopOpen::setOpener([](const QUrl&) { return true; });
        PlainMessageBox::setPresenter([this](QWidget*, const QString& text, const QString&) { boxes << text; });
        start();
    }
    void TearDown() override
    {
        ProjectFileIdentity::setOnDiskForTests({});
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
        UnansweredRecords::clear();
        QFile::remove(UsedImagesRecord::recordFile());
        PlainMessageBox::setPresenter({});
        DesktopOpen::setOpener({});
        resetProgram(app);
    }

    // The program as it starts; every album's images export into one folder.
    void start()
    {
        app.Event_Open();
        app.prefs->setValue("firstruntips", "0");
        app.prefs->setValue("useSameFolder", "false");
        QDir().mkpath(home.path() + QStringLiteral("/exports"));
        app.prefs->setValue("defaultFolder", home.path() + QStringLiteral("/exports"));
        app.createMainWindow();
        ASSERT_TRUE(waitFor([this] { return app.wm && app.wm->startupDone(); }));
    }
    // A kill, then a start: the window goes without a word.
    void restart()
    {
        resetProgram(app);
        start();
    }

    QString exportFolder() const { return home.path() + QStringLiteral("/exports/Wedding Used Images"); }
    QString shoot() const { return home.path() + QStringLiteral("/Shoot"); }

    // Two spreads of two photos each, as an earlier version of Folvane or
    // another tool wrote them (no identity in the file).
    QByteArray albumBytes()
    {
        QString error;
        photos = NewAlbum::writeSamplePhotos(shoot(), 4, error, 96);
        EXPECT_EQ(photos.size(), 4) << error.toStdString();
        return AlbumTestParts::twoSpreadsOfTwoPhotos(photos).toUtf8();
    }
    QStringList photoNames() const
    {
        QStringList names;
        for (const QString& photo : photos)
            names << QFileInfo(photo).fileName();
        return names;
    }

    // The gallery window, PhotoShelter signed in, Album Proofs chosen.
    CCGallery* galleryPanel() { return GalleryPanelParts::albumProofs(*app.wm, boxes); }

    // Upload to Album Proofs, Cancel while PhotoShelter holds spread 1's
    // answer: spread 1 may be there, spread 2 did not go.
    void loseSpreadOne()
    {
        PhotoShelterSignIn::waits().uploadStall = 60;
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::Slow);
        CCGallery* panel = galleryPanel();
        ASSERT_TRUE(panel);
        QPointer<WindowGallery> window = WindowGallery::existing();
        const qsizetype before = gallery.uploads().size();
        panel->ZSButtonPictureUpload_Action();
        ASSERT_TRUE(waitFor([&] { return gallery.uploads().size() == before + 1; }));
        panel->ZSButtonPictureCancel_Action();
        ASSERT_TRUE(waitFor([&] { return window.isNull(); }));
        gallery.setFault(FakeGalleryServer::Endpoint::Upload, FakeGalleryServer::Fault::None);
        PhotoShelterSignIn::waits() = PhotoShelterSignIn::Waits{};
    }

    // The Upload with its questions answered in turn; it ends once it has
    // asked what it asks and sent what it sends.
    void upload(const QList<int>& buttons)
    {
        for (int b : buttons)
            answers.pushButton(b);
        CCGallery* panel = galleryPanel();
        ASSERT_TRUE(panel);
        QPointer<WindowGallery> window = WindowGallery::existing();
        const qsizetype before = answers.asked().size();
        panel->ZSButtonPictureUpload_Action();
        // Ended: the window closed after its report, or a question answered
        // Cancel with the look-ups and the run over.
        ASSERT_TRUE(waitFor([&] {
            if (window.isNull())
                return true;
            const bool idle = !panel->lookingUp() && !panel->uploadRun()->running();
            return idle && answers.asked().size() > before && answers.asked().size() >= before + buttons.size();
        }, Patience::kMs));
        if (WindowGallery* w = WindowGallery::existing())
            delete w;
    }

    // Export Used Images from the strip's menu, to its report.
    void exportUsed(const QList<int>& buttons)
    {
        for (int b : buttons)
            answers.pushButton(b);
        ccZeel* editor = app.wm->CCZeel1();
        const qsizetype before = answers.asked().size();
        editor->ImageBrowser1_ContextualMenuAction(editor->ImageBrowser1(), QStringLiteral("Export Used Images"));
        ASSERT_TRUE(waitFor([&] {
            if (editor->exportingUsedImages())
                return false;
            for (qsizetype i = before; i < answers.asked().size(); ++i)
                if (answers.asked()[i].kind == Question::Kind::Notice)
                    return true;
            return false;
        }));
    }

    QStringList copies() const { return QDir(exportFolder()).entryList(QDir::Files, QDir::Name); }

    // A question or report as shown: %1, the album file as first uploaded
    // and exported from; %2, the file opened for the second runs; %3, when
    // the gallery's record was made; %4, when the copies were made (`made`);
    // %5, the export folder; %6, the file a change copied or saved it to.
    QString shown(QString text, const QString& first, const QString& opened, const QString& made = QString()) const
    {
        return text.replace("%1", QDir::toNativeSeparators(first))
            .replace("%2", QDir::toNativeSeparators(opened))
            .replace("%3", recordMade)
            .replace("%4", made)
            .replace("%5", exportFolder())
            .replace("%6", QDir::toNativeSeparators(home.path() + QStringLiteral("/Other/Wedding.Folvane")));
    }

    // When the gallery's record and the export's copies were made, as the
    // questions tell it.
    static QString galleryRecordMade()
    {
        QFile records(UnansweredRecords::file());
        if (!records.open(QIODevice::ReadOnly))
            return QString();
        const QJsonArray kept = QJsonDocument::fromJson(records.readAll()).object().value("gallery").toArray();
        return kept.isEmpty() ? QString()
                              : Globals::whenText(QDateTime::fromString(kept[0].toObject().value("made").toString(),
                                                                        Qt::ISODate));
    }
    QString copiesMade() const
    {
        qint64 made = 0;
        for (const UsedImagesRecord::Made& copy :
             UsedImagesRecord::madeIn(UsedImagesRecord::recordFile(), UsedImagesRecord::folderKey(exportFolder())))
            if (copy.file)
                made = std::max(made, copy.file->changedSeconds);
        return Globals::whenText(QDateTime::fromSecsSinceEpoch(made, Qt::UTC));
    }

    TempHome home;
    App& app;
    FakeGalleryServer gallery;
    ScriptedAnswers answers;
    QStringList boxes;
    QStringList photos;
    // When the first runs' gallery record was made, as the questions tell it.
    QString recordMade;
};

// What a file on disk is to the system, for a disk that hands a freed
// number to the next file made.
std::optional<ProjectFileIdentity::OnDisk> onDiskOf(int fd) { return ProjectFileIdentity::systemOnDisk(fd); }
std::optional<ProjectFileIdentity::OnDisk> onDiskOf(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::optional<ProjectFileIdentity::OnDisk> file = onDiskOf(fd);
    ::close(fd);
    return file;
}

// What the second Upload and export ask and tell, with the places and
// times AlbumFilesBetweenRuns::shown fills in.
const QString kSpreadOneMayBeThere =
    "Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never said whether "
    "it took it. At the last upload to this gallery, spread 2 did not go up. Upload only spread 2, or every spread "
    "again?";
const QString kChangedHere =
    "An earlier upload to this gallery was sent from this file, %1 %3: spread 1 may have gone up: PhotoShelter never "
    "said whether it took it. The file has changed since without this version of Folvane saving it (an earlier "
    "version or another program saved it, or another file was put in its place), so Folvane cannot tell it is still "
    "the album that upload was of. Is it that album?";
const QString kBothThere =
    "An earlier upload to this gallery was sent from %1 %3: spread 1 may have gone up: PhotoShelter never said "
    "whether it took it. This file, %2, is the file it was sent from, moved here, and %1 holds this album too now (a "
    "copy put there since), so Folvane cannot tell which of the two files that upload is. Is it this file's?";
const QString kCopyOfAFileGone =
    "Spread 1 may be in this gallery already: an earlier upload of this album from %1, which is not there now (this "
    "file may be a copy of it), began sending spread 1, and PhotoShelter never said whether it took it. From that file, "
    "spread 2 did not go up. Upload every spread again? Spread 1 may then be there more than once.";
const QString kPutInPlace =
    "The folder %5 holds 4 files that Folvane exported there %4 from this album's file, %1, but the file there now is "
    "not the one they were exported from, nor one Folvane saved in its place here (a backup put back, another copy "
    "of this album moved or copied there, or a save of Folvane under another configuration folder), so Folvane "
    "cannot tell they are this file's.";
const QString kDone = "All Done. Exported to %5";
const QString kSpreadTwoUpSinceChanged =
    "Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never said whether "
    "it took it. At the last uploads to this gallery, spread 2 went up. Since then the album's spreads have changed "
    "(spread 2 no longer makes the picture sent then), so Folvane cannot tell which of them are there now. Upload "
    "every spread again? The spreads already there may then be there more than once.";
const QString kCopyBesideIt =
    "Spread 1 may be in this gallery already: an earlier upload of this album from %1, which holds this album too "
    "(this file is another copy of it), began sending spread 1, and PhotoShelter never said whether it took it. From "
    "that file, spread 2 did not go up. Upload every spread again? Spread 1 may then be there more than once.";
const QString kKeptForTheOtherCopy =
    "1 of the 2 images was exported to %5.\n\nThe folder also holds 4 files under the names of images that Folvane "
    "exported there from %1, another copy of this album, which holds it still: they are that file's, so they were "
    "kept.\n\nThese images were left out:\nSample 01.jpg: a different file of that name, which Folvane exported for "
    "%1, is in the folder and was kept";
const QString kKeptAsTheyWere =
    "1 of the 2 images was exported to %5.\n\nThe folder also holds 4 files under the names of images that Folvane "
    "exported there from this album's file, %1, when it held an album Folvane cannot tell is this one (another file "
    "may have been put in its place since); they were kept.\n\nThese images were left out:\nSample 01.jpg: a "
    "different file of that name, which Folvane exported for %1, is in the folder and was kept";
const QString kSentSinceFromACopy =
    "Spread 1 may be in this gallery already: an earlier upload began sending it, and PhotoShelter never said whether "
    "it took it. At the last upload of this file to this gallery, spread 2 did not go up. Since then an upload of "
    "this album from %6 has sent spreads to this gallery, so Folvane cannot tell which of them are there now. Upload "
    "every spread again? The spreads already there may then be there more than once.";
const QString kSpreadTwoUp = "All good, 1 spread uploaded to PhotoShelter";
const QString kKeptForAFileGone =
    "1 of the 2 images was exported to %5.\n\nThe folder also holds 4 files under the names of images that Folvane "
    "exported there from %1, a file of this album that is not there now: Folvane cannot tell this file is that one, "
    "so they were kept.\n\nThese images were left out:\nSample 01.jpg: a different file of that name, which Folvane "
    "exported for %1, is in the folder and was kept";

enum Button { First = 0, Second = 1, Cancel = -1 };

} // namespace

TEST_F(AlbumFilesBetweenRuns, NoSpreadTwiceNoCopyOfAnotherFileRemovedAndEveryQuestionNamesWhatItKnows)
{
    const QString albums = home.path() + QStringLiteral("/Albums");
    const QString moved = home.path() + QStringLiteral("/Moved/Wedding.Folvane");
    const QString other = home.path() + QStringLiteral("/Other/Wedding.Folvane");
    const struct Row {
        const char* what;
        // Done to the album file between the runs (`original`: its bytes as
        // first written); the file opened for the second runs.
        std::function<QString(const QString& file, const QByteArray& original)> between;
        QList<int> uploadAnswers;
        QList<int> exportAnswers;
        QStringList asked;
        // PhotoShelter's uploads of spreads 1 and 2 at the end.
        int spreadOneHeld, spreadTwoHeld;
        // The copies in the export folder at the end, and whether the
        // retouched photo's copy is its new picture.
        QStringList copiesAfter;
        bool retouchedCopied;
    } rows[] = {
        {"the program killed and started again",
         [&](const QString& file, const QByteArray&) {
             restart();
             return file;
         },
         {First}, {}, {kSpreadOneMayBeThere, kSpreadTwoUp, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"a backup put back",
         [&](const QString& file, const QByteArray& original) {
             EXPECT_TRUE(QFile::remove(file));
             EXPECT_TRUE(AlbumTestParts::writeTextFile(file, QString::fromUtf8(original)));
             return file;
         },
         {First}, {First}, {kSpreadOneMayBeThere, kSpreadTwoUp, kPutInPlace, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"moved into another folder",
         [&](const QString& file, const QByteArray&) {
             QDir().mkpath(QFileInfo(moved).absolutePath());
             EXPECT_TRUE(QFile::rename(file, moved));
             return moved;
         },
         {First}, {}, {kSpreadOneMayBeThere, kSpreadTwoUp, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"moved into another folder and a backup put back at its place: both there",
         [&](const QString& file, const QByteArray& original) {
             QDir().mkpath(QFileInfo(moved).absolutePath());
             EXPECT_TRUE(QFile::rename(file, moved));
             EXPECT_TRUE(AlbumTestParts::writeTextFile(file, QString::fromUtf8(original)));
             return moved;
         },
         {First, First}, {}, {kBothThere, kSpreadOneMayBeThere, kSpreadTwoUp, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"opened and saved under another configuration folder, no edit",
         [&](const QString& file, const QByteArray&) {
             const QStringList records{UnansweredRecords::file(), UsedImagesRecord::recordFile()};
             for (const QString& record : records)
                 EXPECT_TRUE(QFile::rename(record, record + ".elsewhere"));
             EXPECT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
             app.wm->SaveProjectShared();
             EXPECT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
             for (const QString& record : records) {
                 QFile::remove(record);
                 EXPECT_TRUE(QFile::rename(record + ".elsewhere", record));
             }
             return file;
         },
         {First}, {First}, {kSpreadOneMayBeThere, kSpreadTwoUp, kPutInPlace, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"saved by an earlier version (only its version changed)",
         [&](const QString& file, const QByteArray& original) {
             saveByAnEarlierVersion(file, original);
             return file;
         },
         {First, First}, {}, {kChangedHere, kSpreadOneMayBeThere, kSpreadTwoUp, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"},
         true},
        {"saved by another tool that added one line end",
         [&](const QString& file, const QByteArray& original) {
             renameOver(file, original + "\n");
             return file;
         },
         {First, First}, {}, {kChangedHere, kSpreadOneMayBeThere, kSpreadTwoUp, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"},
         true},
        {"deleted, and a copy of the same template made elsewhere on its freed number",
         [&](const QString& file, const QByteArray& original) {
             const std::optional<ProjectFileIdentity::OnDisk> was = onDiskOf(file);
             EXPECT_TRUE(was);
             EXPECT_TRUE(QFile::remove(file));
             EXPECT_TRUE(AlbumTestParts::writeTextFile(other, QString::fromUtf8(original)));
             const std::optional<ProjectFileIdentity::OnDisk> copy = onDiskOf(other);
             EXPECT_TRUE(copy);
             // The disk gave the copy the deleted file's number (ext4 often
             // does): only its time of making tells them apart.
             ProjectFileIdentity::setOnDiskForTests([was = *was, copy = *copy](int fd) {
                 std::optional<ProjectFileIdentity::OnDisk> now = onDiskOf(fd);
                 if (now && now->device == copy.device && now->inode == copy.inode) {
                     now->device = was.device;
                     now->inode = was.inode;
                 }
                 return now;
             });
             return other;
         },
         {Cancel}, {}, {kCopyOfAFileGone, kKeptForAFileGone}, 1, 0, {"Sample 01.jpg", "Sample 02.jpg", "Sample 03.jpg",
         "Sample 04.jpg"}, false},
        {"told it is that album at an Upload that sent spread 2, then closed unsaved and opened again",
         [&](const QString& file, const QByteArray& original) {
             saveByAnEarlierVersion(file, original);
             EXPECT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
             const qsizetype before = answers.asked().size();
             upload({First, First}); // It Is That Album; Upload Spread 2
             EXPECT_EQ(answers.askedTexts().mid(before),
                       (QStringList{shown(kChangedHere, file, file), kSpreadOneMayBeThere, kSpreadTwoUp}));
             EXPECT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
             return file;
         },
         {Cancel}, {}, {kSpreadTwoUpSinceChanged, kDone}, 1, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"copied into another folder, both there",
         [&](const QString& file, const QByteArray&) {
             EXPECT_TRUE(AlbumTestParts::writeTextFile(other, QString::fromUtf8(fileBytes(file))));
             return other;
         },
         {Cancel}, {}, {kCopyBesideIt, kKeptForTheOtherCopy}, 1, 0, {"Sample 01.jpg", "Sample 02.jpg", "Sample 03.jpg",
         "Sample 04.jpg"}, false},
        {"saved as under its name in another folder and every spread uploaded from there, then the file itself",
         [&](const QString& file, const QByteArray&) {
             EXPECT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
             QDir().mkpath(QFileInfo(other).absolutePath());
             answers.pushFile(other);
             app.wm->_SaveAsProject_Action();
             const qsizetype before = answers.asked().size();
             upload({Second}); // Yes, every spread
             EXPECT_EQ(answers.askedTexts().mid(before),
                       (QStringList{shown(kCopyBesideIt, file, other), "All good, 2 spreads uploaded to PhotoShelter"}));
             EXPECT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
             return file;
         },
         {Cancel}, {}, {kSentSinceFromACopy, kDone}, 2, 1, {"Sample 01.jpg", "Sample 02.jpg"}, true},
        {"its copies kept as they are at an export after an earlier version's save, then saved",
         [&](const QString& file, const QByteArray& original) {
             saveByAnEarlierVersion(file, original);
             EXPECT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
             exportUsed({Second}); // Keep Them As They Are
             app.wm->SaveProjectShared();
             EXPECT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
             return file;
         },
         {Cancel}, {}, {kChangedHere, kKeptAsTheyWere}, 1, 0, {"Sample 01.jpg", "Sample 02.jpg", "Sample 03.jpg", "Sample 04.jpg"}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ProjectFileIdentity::setOnDiskForTests({});
        if (app.wm->currentProject)
            ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        for (const QString& folder : {albums, QFileInfo(moved).absolutePath(), QFileInfo(other).absolutePath(),
                                      exportFolder(), shoot()})
            QDir(folder).removeRecursively();
        UnansweredRecords::clear();
        QFile::remove(UsedImagesRecord::recordFile());
        const qsizetype uploadsBefore = gallery.uploads().size();

        // The first runs: every photo exported, spread 1's answer lost.
        const QString file = albums + QStringLiteral("/Wedding.Folvane");
        const QByteArray original = albumBytes();
        ASSERT_TRUE(AlbumTestParts::writeTextFile(file, QString::fromUtf8(original)));
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, file));
        answers.clear();
        ASSERT_NO_FATAL_FAILURE(exportUsed({}));
        ASSERT_EQ(answers.askedTexts(), QStringList{QString(kDone).replace("%5", exportFolder())});
        ASSERT_EQ(copies(), photoNames());
        ASSERT_NO_FATAL_FAILURE(loseSpreadOne());
        recordMade = galleryRecordMade();
        const QString copiesWhen = copiesMade();
        ASSERT_TRUE(AlbumTestParts::closeAlbum(*app.wm));
        const QByteArray firstCopy = fileBytes(exportFolder() + QStringLiteral("/Sample 01.jpg"));

        const QString opened = row.between(file, original);
        // The second spread's group deleted, and after the upload the first
        // photo retouched: the spread that may be in the gallery still makes
        // the picture sent then, so the upload's question is of the file
        // alone, and the export finds a photo to bring up to date.
        ASSERT_TRUE(AlbumTestParts::openAlbum(*app.wm, opened));
        ccZeel* editor = app.wm->CCZeel1();
        editor->loadFolvaneProjectCurrentSpread(1, true);
        ASSERT_TRUE(waitForEditorAtRest(editor));
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            group->selected = true;
        editor->ActionDeleteZGs();
        ASSERT_TRUE(waitForEditorAtRest(editor));

        answers.clear();
        ASSERT_NO_FATAL_FAILURE(upload(row.uploadAnswers));
        {
            QFile retouched(photos[0]);
            ASSERT_TRUE(retouched.open(QIODevice::WriteOnly | QIODevice::Truncate));
            retouched.write(fileBytes(photos[2]));
        }
        ASSERT_NO_FATAL_FAILURE(exportUsed(row.exportAnswers));
        QStringList asked;
        for (const QString& text : row.asked)
            asked << shown(text, file, opened, copiesWhen);
        EXPECT_EQ(answers.askedTexts(), asked) << answers.askedTexts().join("\n--\n").toStdString();

        int one = 0, two = 0;
        const QList<FakeGalleryServer::Upload> all = gallery.uploads();
        for (qsizetype i = uploadsBefore; i < all.size(); ++i) {
            one += all[i].fileName.contains("01") ? 1 : 0;
            two += all[i].fileName.contains("02") ? 1 : 0;
        }
        EXPECT_EQ(one, row.spreadOneHeld) << "spread 1 on PhotoShelter";
        EXPECT_EQ(two, row.spreadTwoHeld) << "spread 2 on PhotoShelter";
        EXPECT_EQ(copies(), row.copiesAfter);
        EXPECT_EQ(fileBytes(exportFolder() + QStringLiteral("/Sample 01.jpg")),
                  row.retouchedCopied ? fileBytes(photos[0]) : firstCopy);
        ProjectFileIdentity::setOnDiskForTests({});
        // The deletion is not saved.
        answers.clear();
        answers.pushButton(1); // Don't Save
        app.wm->CloseProject()->trigger();
        ASSERT_FALSE(app.wm->currentProject);
    }
}
