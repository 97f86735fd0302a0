// The File menu's project commands as a photographer meets them: opening
// (with the save question, an autosave copy, a missing or foreign file),
// the recent-projects submenu, importing, Save As, Close Project and how a
// save ends.
#include "support/Patience.h"
#include "MenuFixture.h"

#include "albums/CCBaseCamp.h"
#include "albums/CCNewProject.h"
#include "app/FileTypes.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "model/Comment.h"
#include "model/Layer.h"
#include "model/PictureSource.h"
#include "mainwindow/OpenRecentMenuItem.h"
#include "mainwindow/ProjectOpenRead.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QTest>
#include <QThread>
#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

class ProjectCommands : public MenuFixture {
protected:
    QStringList recentCaptions() const
    {
        QStringList captions;
        for (QAction* a : window->OpenRecent()->actions())
            captions << a->text();
        return captions;
    }
    void waitForImages(int count)
    {
        QElapsedTimer waited;
        waited.start();
        while (window->currentProject->Images.size() < count && waited.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST_F(ProjectCommands, RecentMenuIsNewestFirstEscapedAndKeepsTen)
{
    const QString odd = writeAlbum(QStringLiteral("Rock & Roll"), QStringLiteral("a && b"));
    const QString plain = writeAlbum(QStringLiteral("Plain"));
    prefs->AddRecentProject(odd);
    prefs->AddRecentProject(plain);
    openWindow();
    QString escaped = odd;
    escaped.replace("&", "&&");
    EXPECT_EQ(recentCaptions(), QStringList({plain, escaped}));

    // Choosing the escaped entry opens the file at its real path.
    window->OpenRecent()->actions().at(1)->trigger();
    ASSERT_TRUE(window->currentProject);
    EXPECT_EQ(window->currentProject->Name, "Rock & Roll");
    EXPECT_EQ(recentCaptions().first(), escaped) << "opened: now the newest";
    EXPECT_EQ(OpenRecentMenuItem::pathFrom(OpenRecentMenuItem::captionFor("x&&&y&")), "x&&&y&");

    // Eleven albums leave ten; the first opened is gone.
    QStringList files;
    for (int i = 0; i < 11; ++i)
        files << writeAlbum(QStringLiteral("Album%1").arg(i));
    for (const QString& f : files)
        window->OpenRecentProject(f);
    const QStringList captions = recentCaptions();
    EXPECT_EQ(captions.size(), 10);
    EXPECT_EQ(captions.first(), files.last());
    EXPECT_FALSE(captions.contains(files.first()));

    // A recent entry whose file is gone does nothing and stays.
    QFile::remove(files.last());
    const auto shown = window->currentProject;
    window->OpenRecent()->actions().first()->trigger();
    EXPECT_EQ(window->currentProject, shown);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(recentCaptions().first(), files.last());
}

TEST_F(ProjectCommands, OpeningAsksAboutChangesOffersTheAutosaveCopyAndRefusesForeignFiles)
{
    const QString first = writeAlbum(QStringLiteral("First"));
    const QString second = writeAlbum(QStringLiteral("Second"));
    openWindow();
    window->OpenRecentProject(first);
    edit();

    // Cancel in the save question keeps the album on show.
    answers.pushFile(second);
    answers.pushButton(2);
    window->Open()->trigger();
    EXPECT_EQ(answers.asked().at(0).kind, Question::Kind::OpenFile);
    EXPECT_EQ(answers.asked().at(0).filter, FileTypes1::FolvaneProject().filter());
    EXPECT_EQ(answers.askedTexts().at(1), saveQuestion("First"));
    EXPECT_EQ(window->currentProject->Name, "First");

    // An autosave copy beside the chosen file: Yes opens the copy, which is
    // never recorded among the recent projects. The copy is chosen first,
    // as it is the file to read; the album on show is asked about once it
    // has been read.
    const QString copy = QFileInfo(second).absolutePath() + "/Second autosave.Folvane";
    ASSERT_TRUE(QFile::copy(second, copy));
    answers.clear();
    answers.pushYes();     // open the copy
    answers.pushButton(1); // Don't Save
    window->OpenRecentProject(second);
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.askedTexts().at(0).startsWith("We found an unsaved version of this project."));
    EXPECT_EQ(answers.askedTexts().at(1), saveQuestion("First"));
    EXPECT_TRUE(window->currentProject->openedAsAutoSave);
    EXPECT_FALSE(prefs->getRecentProjects().contains(QFileInfo(copy).absoluteFilePath()));

    // No deletes the copy and opens the file itself.
    answers.clear();
    answers.pushNo();
    window->OpenRecentProject(second);
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(window->currentProject->openedAsAutoSave);

    // A missing file: nothing happens and nothing is said.
    answers.clear();
    const auto shown = window->currentProject;
    window->OpenRecentProject(QFileInfo(second).absolutePath() + "/Gone.Folvane");
    EXPECT_EQ(window->currentProject, shown);
    EXPECT_TRUE(answers.asked().isEmpty());

    // Files that are no album, with the album on show edited: told once, by
    // name, before anything is asked of the album on show, which stays as
    // it is; nothing is recorded.
    edit();
    const QString folder = QFileInfo(second).absolutePath();
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(folder + "/Holiday.png"));
    const struct {
        const char* name;
        QByteArray bytes; // empty: the picture above
    } foreign[] = {
        {"Holiday.png", {}},
        {"Notes.Folvane", "shopping list"},
        {"Empty.Folvane", ""},
        {"Bare.Folvane", "<?xml version=\"1.0\"?><root/>"},
    };
    for (const auto& f : foreign) {
        const QString path = folder + "/" + QString::fromLatin1(f.name);
        if (!QFile::exists(path)) {
            QFile out(path);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.bytes);
        }
        answers.clear();
        window->OpenRecentProject(path);
        EXPECT_EQ(window->currentProject, shown) << f.name;
        EXPECT_EQ(answers.askedTexts(),
                  QStringList{QStringLiteral("\u201C%1\u201D could not be read as a Folvane album, so it was not opened.")
                                  .arg(QString::fromLatin1(f.name))});
        EXPECT_FALSE(prefs->getRecentProjects().contains(QFileInfo(path).absoluteFilePath())) << f.name;
    }
    EXPECT_TRUE(window->hasUnsavedChanges()) << "the album on show keeps its changes";
}

// What an album has been told once (a photo refused by its size, say) it
// is not told again because an opening read another file and then left the
// album on show: a file that is no album, or Cancel in the save question.
// The album opened instead hears it afresh.
TEST_F(ProjectCommands, AnAlbumThatStaysOnShowAfterAnOpeningIsNotToldAgainWhatItWasTold)
{
    const QString first = writeAlbum(QStringLiteral("First"));
    const QString second = writeAlbum(QStringLiteral("Second"));
    openWindow();
    window->OpenRecentProject(first);
    const QString refusal = QStringLiteral("huge.jpg is too large to open (65500 × 65500 pixels).");
    const auto toldNow = [&] {
        answers.clear();
        MessageSink::showOnce(refusal);
        return answers.askedTexts().contains(refusal);
    };
    ASSERT_TRUE(toldNow());

    const QString foreign = QFileInfo(first).absolutePath() + "/Notes.Folvane";
    {
        QFile out(foreign);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("shopping list");
    }
    window->OpenRecentProject(foreign);
    EXPECT_FALSE(toldNow()) << "after a file that is no album";

    edit();
    answers.clear();
    answers.pushButton(2); // Cancel
    window->OpenRecentProject(second);
    ASSERT_EQ(window->currentProject->Name, "First");
    EXPECT_FALSE(toldNow()) << "after Cancel in the save question";

    answers.clear();
    answers.pushButton(1); // Don't Save
    window->OpenRecentProject(second);
    ASSERT_EQ(window->currentProject->Name, "Second");
    EXPECT_TRUE(toldNow()) << "the album opened instead";
}

// An album opened with photos gone (a drive not plugged in, a folder
// renamed) says so once, as soon as it shows: which photos, how many, and
// how to bring them back. An album whose photos are all there says nothing.
TEST_F(ProjectCommands, OpeningAnAlbumWithPhotosGoneSaysWhichOnceAndWhereToRelink)
{
    // As the application checks: gone, not a file, or empty.
    PictureSource::installGoneCheck([](const QString& path) {
        const QFileInfo file(path);
        return !file.isFile() || file.size() == 0;
    });
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const auto albumOf = [&](const QString& name, int photos, const QString& background) {
        const QString shoot = home.path() + QStringLiteral("/") + name;
        QDir().mkpath(shoot);
        FolvaneProject album(writeAlbum(name), true);
        for (int i = 0; i < photos; ++i) {
            album.Images << shoot + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
            EXPECT_TRUE(picture.save(album.Images.last()));
        }
        // A background the strip does not list, as another program may write.
        album.Spreads[1]->BGimage = Layer::create();
        album.Spreads[1]->BGimage->ImagePath = shoot + QStringLiteral("/") + background;
        EXPECT_TRUE(picture.save(album.Spreads[1]->BGimage->ImagePath));
        EXPECT_TRUE(album.save(false, QString()));
        return album.vqp;
    };
    const QString whole = albumOf(QStringLiteral("Whole"), 2, QStringLiteral("back.jpg"));
    const QString one = albumOf(QStringLiteral("One"), 1, QStringLiteral("p00.jpg"));
    const QString many = albumOf(QStringLiteral("Many"), 12, QStringLiteral("back.jpg"));
    const QString oneShoot = home.path() + QStringLiteral("/One");
    ASSERT_TRUE(QFile::remove(oneShoot + QStringLiteral("/p00.jpg")));
    const QString manyShoot = home.path() + QStringLiteral("/Many");
    ASSERT_TRUE(QDir().rename(manyShoot, manyShoot + QStringLiteral(" renamed")));

    openWindow();
    window->OpenRecentProject(whole);
    window->OpenRecentProject(one);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.asked().isEmpty(); }, Patience::kMs)) << "nothing said";
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("File not found: ") + oneShoot
                          + QStringLiteral("/p00.jpg\nIt shows as missing until it is relinked: right-click it in the "
                                           "image strip or on the spread and choose Relink Image, or put the file "
                                           "back and open the album again.\nRelink Image does not reach a spread's "
                                           "background image: put its file back and open the album again.")})
        << "the photo used twice is named once, with the way that reaches its use as a background; the album "
           "whose photos are there says nothing";

    answers.clear();
    window->OpenRecentProject(many);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.asked().isEmpty(); }, Patience::kMs)) << "nothing said";
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join(" | ").toStdString();
    const QStringList lines = answers.askedTexts().first().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 14) << lines.join(" | ").toStdString();
    EXPECT_EQ(lines.first(), QStringLiteral("13 photos not found:"));
    EXPECT_EQ(lines.at(1), manyShoot + QStringLiteral("/p00.jpg"));
    EXPECT_EQ(lines.at(10), manyShoot + QStringLiteral("/p09.jpg"));
    EXPECT_EQ(lines.at(11), QStringLiteral("and 3 more"));
    EXPECT_TRUE(lines.at(12).contains(QStringLiteral("right-click each in the image strip or on the spread and choose "
                                                     "Relink Image")))
        << lines.at(12).toStdString();
    // The background the strip does not list is not reached by Relink Image.
    EXPECT_EQ(lines.last(), QStringLiteral("Relink Image does not reach a spread's background image: put its file "
                                           "back and open the album again."));

    // Said once: the redraws and the window coming to the front say no more.
    answers.clear();
    window->CCZeel1()->DrawPreview(true, -1);
    QApplication::processEvents();
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
}

// An album opened again in the same run, its photos gone since: a photo's
// size is known from the first opening, so until its decode it stands in a
// neutral cell of that shape, which a redraw looks at. The photos are named
// once, by the opening, whenever their decodes come.
TEST_F(ProjectCommands, AnAlbumReopenedWithPhotosGoneSinceNamesThemOnce)
{
    PictureSource::installGoneCheck([](const QString& path) {
        const QFileInfo file(path);
        return !file.isFile() || file.size() == 0;
    });
    const auto restore = qScopeGuard([] { PictureSource::restoreDefaults(); });
    const QString shoot = home.path() + QStringLiteral("/Shoot");
    QDir().mkpath(shoot);
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    FolvaneProject album(writeAlbum(QStringLiteral("Again")), true);
    QStringList photos;
    for (int s = 0; s < 2; ++s) {
        photos << shoot + QStringLiteral("/back%1.jpg").arg(s);
        ASSERT_TRUE(picture.save(photos.last()));
        album.Spreads[s]->BGimage = Layer::create();
        album.Spreads[s]->BGimage->ImagePath = photos.last();
    }
    ASSERT_TRUE(album.save(false, QString()));
    const QString other = writeAlbum(QStringLiteral("Other"));

    openWindow();
    window->OpenRecentProject(album.vqp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CCZeel1()->picturesSettled(); }, Patience::kMs));
    window->OpenRecentProject(other);
    for (const QString& photo : photos)
        ASSERT_TRUE(QFile::remove(photo));
    answers.clear();
    // The decodes wait meanwhile (as during a gesture): the photo of the
    // spread shown stands in its neutral cell while the spread is drawn.
    window->CCZeel1()->inMouseDown = true;
    window->OpenRecentProject(album.vqp);
    window->CCZeel1()->DrawPreview(true, -1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.asked().isEmpty(); }, Patience::kMs)) << "nothing said";
    window->CCZeel1()->inMouseDown = false;
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->CCZeel1()->picturesSettled(); }, Patience::kMs));
    window->CCZeel1()->DrawPreview(true, -1);
    QApplication::processEvents();
    ASSERT_EQ(answers.asked().size(), 1) << answers.askedTexts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(answers.askedTexts().first().startsWith(QStringLiteral("2 photos not found:\n") + photos[0]));
    EXPECT_TRUE(window->currentProject->Spreads[0]->BGimage->photoMissing());
}

// Through File › Open as read alone: a file whose bytes hide what its tree
// would hold, or whose save would write more than a file can hold, is
// refused before it is read, by its cause and once; the album stays.
TEST_F(ProjectCommands, AFileBeyondWhatAProjectCanBeIsRefusedThroughFileOpenAndTheAlbumStays)
{
    const QString first = writeAlbum(QStringLiteral("First"));
    openWindow();
    window->OpenRecentProject(first);
    const auto shown = window->currentProject;
    const QByteArray album = "<root><album><spread>&e;</spread></album></root>";
    QByteArray utf16 = "\xFF\xFE";
    for (const char c : QByteArray("<root><album><spread/></album></root>"))
        utf16 += QByteArray(1, c) + QByteArray(1, '\0');
    QByteArray attributes = "<root><album><spread";
    for (int i = 0; i < 65; ++i)
        attributes += " a" + QByteArray::number(i) + "='1'";
    attributes += "/></album></root>";
    const struct {
        const char* what;
        QByteArray bytes;
        QString refusal;
    } cases[] = {
        {"entities behind an instruction",
         "<!DOCTYPE root [ <?x ]> ?> <!ENTITY e \"<zeelgroup><layer/></zeelgroup>\"> ]>" + album,
         QStringLiteral("This project file has a document type declaration (<!DOCTYPE …>), which a project file "
                        "cannot have, so it was not opened.")},
        {"UTF-16", utf16,
         QStringLiteral("This project file is in UTF-16LE (as its byte-order mark says), not in the UTF-8 of a "
                        "project file, so it was not opened.")},
        {"attributes", attributes,
         QStringLiteral("This project file has an element of 65 attributes (line 1, column 14), more than the 64 an "
                        "element of a project file can have, so it was not opened.")},
        {"text boxes a save would write whole",
         "<root><album><spread>" + QByteArray("<textPicture/>").repeated(130000) + "</spread></album></root>",
         QStringLiteral("This project file would have up to 2,600,034 parts (each element counting 5, each "
                        "attribute or text one) once saved, more than the 2,500,000 a project file can have, so it "
                        "was not opened.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = QFileInfo(first).absolutePath() + "/Hostile.Folvane";
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        answers.clear();
        answers.pushFile(path);
        window->Open()->trigger();
        EXPECT_EQ(window->currentProject, shown);
        QStringList notices;
        for (const Question& q : answers.asked())
            if (q.kind == Question::Kind::Notice)
                notices << q.text;
        EXPECT_EQ(notices, QStringList{c.refusal}) << notices.join(" | ").toStdString();
        EXPECT_FALSE(prefs->getRecentProjects().contains(QFileInfo(path).absoluteFilePath()));
    }
}

TEST_F(ProjectCommands, ImportTakesTheReadableFilesAndNamesEachUnreadableOne)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Import")));
    const QString shoot = home.path() + "/shoot";
    QDir().mkpath(shoot);
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(shoot + "/a.jpg"));
    ASSERT_TRUE(photo.save(shoot + "/b.jpg"));
    // Tests may run as root, who reads everything: a link to nothing is
    // what cannot be read here.
    ASSERT_TRUE(QFile::link(shoot + "/nowhere.jpg", shoot + "/c.jpg"));
    prefs->setValue("lastImportedParentPath", home.path() + "/deleted-since");

    answers.pushFiles({shoot + "/a.jpg", shoot + "/c.jpg", shoot + "/b.jpg"});
    window->FileImport()->trigger();
    const Question& dialog = answers.asked().at(0);
    EXPECT_EQ(dialog.kind, Question::Kind::OpenFiles);
    EXPECT_EQ(dialog.title, "Select images to import");
    EXPECT_EQ(dialog.text, "Grab some files to get your Zeel on with");
    EXPECT_EQ(dialog.acceptCaption, "Select");
    EXPECT_EQ(dialog.filter, FileTypes1::Jpeg().filter());
    EXPECT_EQ(dialog.initialPath, QDir::homePath()) << "a stored folder that is gone, and no Documents: home";
    EXPECT_EQ(answers.askedTexts().mid(1), QStringList{"Folvane does not have read permissions for c.jpg"});
    waitForImages(2);
    EXPECT_EQ(window->currentProject->Images.size(), 2);
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);

    // Cancelled: nothing added, still counted as unsaved; the stored folder
    // (now the shoot's) is where the dialog starts.
    window->currentProject->changes.wasSavedNSynched = true;
    answers.clear();
    window->MenuActionImport();
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(QFileInfo(answers.asked().at(0).initialPath).canonicalFilePath(), QFileInfo(shoot).canonicalFilePath())
        << answers.asked().at(0).initialPath.toStdString() << " / " << prefs->getValue("lastImportedParentPath").toString().toStdString();
    EXPECT_EQ(window->currentProject->Images.size(), 2);
    EXPECT_FALSE(window->currentProject->changes.wasSavedNSynched);
}

// Memory that runs out in the steps after Save As has written the copy
// (the autosave copy's removal, the recent list) leaves the album the copy
// it now is: nothing the service said of the original stays on it, and the
// title names the copy.
TEST_F(ProjectCommands, SaveAsShortOfMemoryAfterTheWriteLeavesTheAlbumTheCopy)
{
    const QString file = writeAlbum(QStringLiteral("Wedding"), QStringLiteral("shoots"));
    openWindow();
    window->OpenRecentProject(file);
    window->currentProject->Spreads[0]->comments << std::make_shared<comment>();
    host.onDeleteAutoSave = [] { throw std::bad_alloc(); };
    const QString copy = QFileInfo(file).absolutePath() + "/Wedding_copy.Folvane";
    answers.pushFile(copy);
    EXPECT_THROW(window->_SaveAsProject_Action(), std::bad_alloc);
    host.onDeleteAutoSave = {};
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(window->currentProject->vqp, QFileInfo(copy).absoluteFilePath());
    EXPECT_TRUE(window->currentProject->Spreads[0]->comments.isEmpty());
    EXPECT_FALSE(window->currentProject->approval);
    EXPECT_EQ(window->windowTitle(), "Folvane 3.21 - Wedding_copy");
}

TEST_F(ProjectCommands, SaveAsWritesACopyBesideTheFileUnlinksItAndEmptiesTheComments)
{
    const QString file = writeAlbum(QStringLiteral("Wedding"), QStringLiteral("shoots"));
    const QByteArray before = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    openWindow();
    window->OpenRecentProject(file);
    window->currentProject->Spreads[0]->comments << std::make_shared<comment>();
    // The records of work sent for the album know it by its identity.
    const QString original = window->currentProject->giveIdentity();

    // A linked album asks first; No changes nothing.
    window->currentProject->GalvoAlbID = 77;
    answers.pushNo();
    EXPECT_FALSE(window->_SaveAsProject_Action());
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_EQ(window->currentProject->GalvoAlbID, 77);

    // Yes, then the suggested name in the file's folder.
    answers.clear();
    answers.pushYes();
    const QString copy = QFileInfo(file).absolutePath() + "/Wedding_copy.Folvane";
    answers.pushFile(copy);
    window->SaveAsProject()->trigger();
    const Question& dialog = answers.asked().at(1);
    EXPECT_EQ(dialog.kind, Question::Kind::SaveFile);
    EXPECT_EQ(dialog.text, "Save project as...");
    EXPECT_EQ(dialog.title, "Save project as...");
    EXPECT_EQ(dialog.initialPath, copy);
    ASSERT_TRUE(QFile::exists(copy));
    EXPECT_EQ(window->currentProject->Name, "Wedding_copy");
    EXPECT_EQ(window->currentProject->vqp, QFileInfo(copy).absoluteFilePath());
    EXPECT_EQ(window->currentProject->GalvoAlbID, -1);
    // The copy is another album, known by an identity of its own.
    EXPECT_FALSE(window->currentProject->identity.isEmpty());
    EXPECT_NE(window->currentProject->identity, original);
    EXPECT_EQ(FolvaneProject(copy, true).identity, window->currentProject->identity);
    EXPECT_TRUE(window->currentProject->Spreads[0]->comments.isEmpty());
    EXPECT_EQ(window->windowTitle(), "Folvane 3.21 - Wedding_copy");
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), before) << "the old file is untouched";

    // The same name in another folder keeps the link: it is still that
    // album, by the same identity.
    window->currentProject->GalvoAlbID = 78;
    const QString copysIdentity = window->currentProject->identity;
    const QString elsewhere = home.path() + "/elsewhere";
    QDir().mkpath(elsewhere);
    answers.clear();
    answers.pushYes();
    answers.pushFile(elsewhere + "/Wedding_copy.Folvane");
    window->SaveAsProject()->trigger();
    EXPECT_EQ(window->currentProject->GalvoAlbID, 78);
    EXPECT_EQ(window->currentProject->identity, copysIdentity);
    EXPECT_EQ(FolvaneProject(elsewhere + "/Wedding_copy.Folvane", true).GalvoAlbID, 78);
    EXPECT_EQ(FolvaneProject(copy, true).GalvoAlbID, -1) << "the file it was made from is untouched";

    // Galvo's answer to a stopped upload links the album while the dialog
    // shows: a copy under another name asks again, and No writes nothing.
    window->currentProject->GalvoAlbID = -1;
    const QString linkedFile = window->currentProject->vqp;
    answers.clear();
    answers.onAsked = [&](const Question& q) {
        if (q.kind == Question::Kind::SaveFile)
            window->currentProject->GalvoAlbID = 79;
    };
    answers.pushFile(elsewhere + "/Wedding Parents.Folvane");
    answers.pushNo();
    EXPECT_FALSE(window->_SaveAsProject_Action());
    answers.onAsked = {};
    ASSERT_EQ(answers.askedTexts().size(), 2);
    EXPECT_EQ(answers.askedTexts()[1],
              "Galvo made the album of the upload you stopped while the Save As dialog was open, and this album is "
              "linked to it now. Save as creates a new album which will no longer be linked to Galvorin; the album "
              "file "
                  + linkedFile + " goes on into the album Galvo made at its next Upload. Do you want to continue?");
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Wedding Parents.Folvane"));
    EXPECT_EQ(window->currentProject->GalvoAlbID, 79);
    EXPECT_EQ(window->currentProject->vqp, linkedFile);
    window->currentProject->GalvoAlbID = -1;

    // A name typed without the extension gets it.
    answers.clear();
    answers.pushFile(elsewhere + "/Wedding plain");
    window->SaveAsProject()->trigger();
    EXPECT_EQ(window->currentProject->vqp, elsewhere + "/Wedding plain.Folvane");
    EXPECT_TRUE(QFileInfo(elsewhere + "/Wedding plain.Folvane").isFile());
    EXPECT_FALSE(QFileInfo::exists(elsewhere + "/Wedding plain"));

    // A never-saved album starts in the folder of the album saved last; the
    // dialog cancelled writes nothing.
    auto fresh = std::make_shared<FolvaneProject>();
    fresh->Name = QStringLiteral("Fresh");
    window->currentProject = fresh;
    answers.clear();
    EXPECT_TRUE(window->_SaveAsProject_Action());
    EXPECT_EQ(answers.asked().at(0).initialPath, elsewhere + "/Fresh_copy.Folvane");
    EXPECT_TRUE(fresh->vqp.isEmpty());
}

TEST_F(ProjectCommands, QuittingDuringAnImportStopsItAndAsksAboutThePhotosTakenIn)
{
    openWindow();
    window->OpenRecentProject(writeAlbum(QStringLiteral("Quitting")));
    const QString shoot = home.path() + "/shoot";
    QDir().mkpath(shoot);
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(shoot + "/photo.jpg"));
    // Enough photos that no pass of the import's delivery (a few
    // milliseconds each) can hand them all over, even when a busy machine
    // lets every decode finish before the first delivery: the quit then
    // always comes while the import is under way.
    QStringList files;
    for (int i = 0; i < 3000; ++i) {
        files << shoot + QStringLiteral("/p%1.jpg").arg(i);
        ASSERT_TRUE(QFile::copy(shoot + "/photo.jpg", files.last()));
    }
    window->currentProject->changes.wasSavedNSynched = true;
    answers.pushFiles(files);
    ccZeel* editor = window->CCZeel1();
    // The quit comes as the desktop's command would, among the events the
    // import lets through once its first photo is in (the whole import may
    // run inside one of them, so a loop outside would only see its end).
    bool quitAsked = false;
    bool importingAtQuit = false;
    std::optional<bool> closed;
    QObject::connect(editor->ImageBrowser1(), &ImageBrowser::ImageAddedProgress, window.get(), [&](qint64 done, qint64) {
        if (quitAsked || done < 1)
            return;
        quitAsked = true;
        QTimer::singleShot(0, window.get(), [&] {
            importingAtQuit = editor->importingImages;
            answers.clear();
            answers.pushButton(1); // Don't Save
            closed = window->close();
        });
    });
    window->MenuActionImport();
    QElapsedTimer waited;
    waited.start();
    while (!closed && waited.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_TRUE(closed.has_value()) << "the quit never came";
    EXPECT_TRUE(importingAtQuit) << "the quit came after the import";
    EXPECT_TRUE(*closed) << "the quit goes on";
    EXPECT_FALSE(editor->ImageBrowser1()->importing());
    EXPECT_FALSE(editor->importingImages);
    const int taken = int(window->currentProject->Images.size());
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, files.size()) << "stopped, not waited for to its end";
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("Quitting")}) << "the photos taken in are a change";
}

// Close Project, File > New and File > Open of another album during an
// import of photos stop it as the quit does and go on: the photos taken in
// so far are the change the save question asks about. Cancel keeps the
// album, and the import then takes in the rest.
TEST_F(ProjectCommands, CommandsThatLetTheAlbumGoStopAnImportAndGoOn)
{
    openWindow();
    const QString shoot = home.path() + "/shoot";
    QDir().mkpath(shoot);
    QImage photo(400, 300, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    ASSERT_TRUE(photo.save(shoot + "/photo.jpg"));
    QStringList files;
    for (int i = 0; i < 1000; ++i) {
        files << shoot + QStringLiteral("/p%1.jpg").arg(i);
        ASSERT_TRUE(QFile::copy(shoot + "/photo.jpg", files.last()));
    }
    const QString other = writeAlbum(QStringLiteral("Other"));
    ccZeel* editor = window->CCZeel1();
    struct Case {
        const char* command;
        int button; // of the save question: 1 Don't Save, 2 Cancel
    };
    for (const Case& c : {Case{"Close Project", 1}, Case{"File > New", 1}, Case{"File > Open", 1},
                          Case{"Close Project", 2}}) {
        SCOPED_TRACE(c.command);
        answers.clear();
        if (window->currentProject)
            window->markSaveAnswered(); // the album of the case before goes without a question
        window->OpenRecentProject(writeAlbum(QStringLiteral("Importing")));
        ASSERT_TRUE(window->currentProject);
        window->currentProject->changes.wasSavedNSynched = true;
        answers.pushFiles(files);
        // The command comes among the events of the import, once its first
        // photo is in, as a click on the menu would.
        bool given = false;
        bool handled = false;
        bool importingAtCommand = false;
        // What the case connects goes with it, whatever ends it.
        QObject scope;
        QObject::connect(
            editor->ImageBrowser1(), &ImageBrowser::ImageAddedProgress, &scope, [&](qint64 done, qint64 total) {
                if (given || done < 1 || done == total)
                    return;
                given = true;
                // Posted as a click is, among the import's deliveries.
                QMetaObject::invokeMethod(&scope, [&] {
                    importingAtCommand = editor->importingImages;
                    answers.clear();
                    if (QByteArray(c.command) == "File > Open")
                        answers.pushFile(other);
                    answers.pushButton(c.button);
                    if (QByteArray(c.command) == "Close Project")
                        window->CloseProject()->trigger();
                    else if (QByteArray(c.command) == "File > New")
                        window->FileNew()->trigger();
                    else
                        window->Open()->trigger();
                    handled = true;
                }, Qt::QueuedConnection);
            });
        window->MenuActionImport();
        ASSERT_TRUE(QTest::qWaitFor([&] { return handled; }, Patience::kMs));
        ASSERT_TRUE(importingAtCommand) << "the command came after the import";
        ASSERT_FALSE(answers.askedTexts().isEmpty()) << "refused";
        EXPECT_EQ(answers.askedTexts().last(), saveQuestion("Importing")) << "the photos taken in are a change";
        if (c.button == 2) {
            // Kept: the import goes on and takes in every photo.
            ASSERT_TRUE(window->currentProject);
            EXPECT_EQ(window->currentProject->Name, "Importing");
            EXPECT_TRUE(QTest::qWaitFor([&] { return !editor->ImageBrowser1()->importing(); }, Patience::kMs));
            EXPECT_EQ(window->currentProject->Images.size(), files.size());
            continue;
        }
        if (QByteArray(c.command) == "File > Open") {
            ASSERT_TRUE(window->currentProject);
            EXPECT_EQ(window->currentProject->Name, "Other");
            QApplication::processEvents();
            for (const QString& file : files)
                ASSERT_FALSE(window->currentProject->Images.contains(file)) << "came into the album opened";
            continue;
        }
        EXPECT_FALSE(editor->ImageBrowser1()->importing());
        EXPECT_FALSE(editor->importingImages);
        if (QByteArray(c.command) == "Close Project") {
            EXPECT_FALSE(window->currentProject) << "closed";
            EXPECT_EQ(window->ccState, "ZuvoDivi");
        } else {
            EXPECT_TRUE(window->CCBaseCamp1()->CCNewProject1()->isVisible()) << "the new-album panel came";
        }
    }
}

TEST_F(ProjectCommands, CloseProjectAsksWheneverClosingWouldLoseAChange)
{
    openWindow();
    EXPECT_FALSE(window->_CloseProject_Action(0)) << "no album: not handled";

    const QString file = writeAlbum(QStringLiteral("Closing"));
    window->OpenRecentProject(file);
    EXPECT_TRUE(window->_CloseProject_Action(0));
    EXPECT_FALSE(window->currentProject) << "saved: closed without a question";
    EXPECT_TRUE(answers.asked().isEmpty());
    EXPECT_EQ(window->ccState, "ZuvoDivi");

    // Only out of step with the proofing service: nothing to lose, no
    // question, as at the quit.
    window->OpenRecentProject(file);
    window->currentProject->changes.wasSavedNSynched = false;
    EXPECT_TRUE(window->_CloseProject_Action(0));
    EXPECT_FALSE(window->currentProject);
    EXPECT_TRUE(answers.asked().isEmpty());

    // Changed though no spread holds an edit (the album's photo list; so
    // spreads reordered or removed): asked; Cancel keeps it in the editor.
    window->OpenRecentProject(file);
    window->currentProject->Images << home.path() + "/taken in.jpg";
    window->currentProject->markChanged();
    answers.pushButton(2);
    EXPECT_TRUE(window->_CloseProject_Action(0));
    EXPECT_EQ(answers.askedTexts(), QStringList{saveQuestion("Closing")});
    EXPECT_TRUE(window->currentProject);
    EXPECT_EQ(window->ccState, "Folvane");

    // Changes on both spreads: asked once; Don't Save closes and drops the
    // autosave copy even so.
    edit();
    window->CCZeel1()->loadFolvaneProjectCurrentSpread(1, true);
    edit();
    answers.clear();
    host.autosaveDeletes.clear();
    answers.pushButton(1);
    window->CloseProject()->trigger();
    EXPECT_EQ(answers.asked().size(), 1);
    EXPECT_FALSE(window->currentProject);
    EXPECT_TRUE(host.autosaveDeletes.contains(true));
}

// An album let go (closed, or replaced by the next one opened) is taken
// apart on a worker thread: the window does not wait for a long album's
// objects and pictures to be freed.
TEST_F(ProjectCommands, AnAlbumLetGoIsTakenApartOffTheGuiThread)
{
    struct Sentinel {
        std::atomic<bool> gone{false};
        std::atomic<bool> onGuiThread{false};
    };
    const auto watch = [](FolvaneProject& album, const std::shared_ptr<Sentinel>& sentinel) {
        struct Goes {
            std::shared_ptr<Sentinel> sentinel;
            ~Goes()
            {
                sentinel->onGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
                sentinel->gone = true;
            }
        };
        // Made in place: a temporary moved in would say "gone" on this thread
        // at once.
        const std::shared_ptr<Goes> goes(new Goes{sentinel});
        album.onSaved = [goes] {};
    };
    openWindow();
    const QString file = writeAlbum(QStringLiteral("Letting Go"));
    for (const bool closing : {true, false}) {
        SCOPED_TRACE(closing ? "Close Project" : "another album opened");
        window->OpenRecentProject(file);
        ASSERT_TRUE(window->currentProject);
        auto sentinel = std::make_shared<Sentinel>();
        watch(*window->currentProject, sentinel);
        if (closing)
            window->CloseProject()->trigger();
        else
            window->OpenRecentProject(writeAlbum(QStringLiteral("Next")));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sentinel->gone.load(); }, Patience::kMs));
        EXPECT_FALSE(sentinel->onGuiThread);
    }
}

// The file of an album being opened is read beside the window: its timers
// and paints go on meanwhile, and what the reading tells comes on the GUI
// thread once it is done.
TEST_F(ProjectCommands, AnAlbumIsReadBesideTheWindowWhichGoesOnAnsweringMeanwhile)
{
    openWindow();
    // A slow disk: the reading waits until the test, from a timer that can
    // only run while the window's events go on, lets it go. (A pipe in the
    // file's place is refused at once, so it cannot stand for one.)
    const QString slow = writeAlbum(QStringLiteral("Slow"));
    auto release = std::make_shared<std::atomic<bool>>(false);
    ProjectOpening::installReader([release](FolvaneProject& album, const QString& path) {
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return album.LoadProjectFromFile(path, false);
    });
    bool timerRan = false;
    QTimer::singleShot(0, [&] {
        timerRan = true;
        *release = true;
    });
    const ProjectOpenRead opened = readProjectForOpening(slow);
    ProjectOpening::installReader({});
    EXPECT_TRUE(timerRan) << "the window's timers wait for the reading";
    ASSERT_TRUE(opened.read);
    EXPECT_EQ(opened.project->Spreads.size(), 2);
    EXPECT_EQ(opened.project->Name, "Slow");

    // A file that is no project: what the reader said on its thread is not
    // told there; the one message is the caller's to tell.
    const QString notXml = QDir(home.path()).filePath(QStringLiteral("Not xml.Folvane"));
    {
        QFile out(notXml);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("\x01\x02 not xml <<<");
    }
    answers.clear();
    const ProjectOpenRead refused = readProjectForOpening(notXml);
    EXPECT_FALSE(refused.read);
    EXPECT_TRUE(answers.asked().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_EQ(refused.failure, QStringLiteral("\u201CNot xml.Folvane\u201D could not be read as a Folvane album, so "
                                              "it was not opened."));
    EXPECT_TRUE(refused.told.isEmpty());
}

// A second opening asked for while an album is being read (another copy of
// the program handing a file over, say) is refused; the first goes on.
TEST_F(ProjectCommands, AnOpeningAskedForWhileAnAlbumIsReadIsRefused)
{
    openWindow();
    FolvaneProject long_;
    long_.Name = QStringLiteral("Long");
    long_.setWidth(96);
    long_.setHeight(32);
    long_.DPI = 300;
    for (int i = 0; i < 3000; ++i) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &long_;
        spread->Order = i;
        long_.Spreads << spread;
    }
    long_.vqp = QDir(home.path()).filePath(QStringLiteral("Long.Folvane"));
    ASSERT_TRUE(long_.save(false, QString()));
    const QString other = writeAlbum(QStringLiteral("Other"));
    bool askedDuringTheRead = false;
    QTimer::singleShot(0, window.get(), [&] {
        askedDuringTheRead = window->currentProject == nullptr;
        window->OpenRecentProject(other);
    });
    window->OpenRecentProject(long_.vqp);
    ASSERT_TRUE(window->currentProject);
    EXPECT_TRUE(askedDuringTheRead) << "the timer ran only after the reading";
    EXPECT_EQ(window->currentProject->Name, "Long");
    EXPECT_EQ(window->currentProject->Spreads.size(), 3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->currentProject->Name, "Long");
}

TEST_F(ProjectCommands, ASaveThatFailsOrIsCancelledIsReportedAndKeepsTheAlbum)
{
    const QString file = writeAlbum(QStringLiteral("Blocked"), QStringLiteral("blocked"));
    openWindow();
    window->OpenRecentProject(file);
    edit();
    // A folder where the file goes: no write can succeed, even as root.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    EXPECT_EQ(window->SaveProjectShared(), SaveResult::Failed);
    EXPECT_TRUE(answers.askedTexts().last().startsWith("Save error: "));

    answers.clear();
    answers.pushButton(0); // Save, which fails
    EXPECT_TRUE(window->PromptToSave()) << "the caller must not go on";
    EXPECT_TRUE(window->currentProject);

    // A never-saved album whose file dialog is cancelled.
    auto fresh = std::make_shared<FolvaneProject>();
    fresh->Name = QStringLiteral("Fresh");
    window->currentProject = fresh;
    answers.clear();
    EXPECT_EQ(window->SaveProjectShared(), SaveResult::Cancelled);
    answers.pushButton(0);
    EXPECT_TRUE(window->PromptToSave());

    // Saved: Save answers Saved, the title follows the album.
    answers.clear();
    answers.pushFile(home.path() + "/Fresh.Folvane");
    EXPECT_EQ(window->SaveProjectShared(), SaveResult::Saved);
    EXPECT_EQ(window->windowTitle(), "Folvane 3.21 - Fresh");

    // No album: the one message, nothing saved.
    window->currentProject.reset();
    answers.clear();
    EXPECT_NE(window->SaveProjectShared(), SaveResult::Saved);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{"The current project is empty (that means there is nothing to save)"});
}

TEST(FileTypes, TheEditorPickerShowsEveryFileWhereProgramsHaveNoExtension)
{
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
    EXPECT_EQ(FileTypes1::editorPickerFilter(), FileTypes1::EditorApps().filter());
#else
    EXPECT_EQ(FileTypes1::editorPickerFilter(), "EditorApps (*)");
#endif
}

TEST_F(ProjectCommands, ChangeAlbumSizeWithoutAnAlbumSaysSoOnce)
{
    openWindow();
    window->ccState = QStringLiteral("Folvane");
    window->showhidemenuItems();
    window->FileChangeAlbumSize()->trigger();
    EXPECT_EQ(answers.askedTexts(), QStringList{"There is no Album to redimension"});
}

} // namespace
