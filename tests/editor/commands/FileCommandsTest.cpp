// The editor's file commands on the real panel with files made for the test:
// relinking an image, handing it to an external editor (a script that
// records its arguments) and offering the reload, re-encoding images whose
// orientation cannot be read, and the export of the used images.
#include "support/Patience.h"
#include "strip/StripFixture.h"
#include "support/AlbumInItsPlace.h"
#include "support/HiddenMarkers.h"

#include "app/AppContext.h"
#include "app/Exceptions.h"
#include "app/HandOff.h"
#include "editor/commands/ExternalEditor.h"
#include "support/HeldMount.h"
#include "app/LooksBeside.h"
#include "editor/commands/OrientationFix.h"
#include "editor/pictures/DecodingThreads.h"
#include "app/FileErrors.h"
#include "editor/strip/UsedImagesExport.h"
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "imaging/pipeline/ResourceProfiles.h"
#include "model/ModuleUndoRedo.h"
#include "model/Spread.h"
#include "widgets/ProgressWheel.h"
#include "widgets/controls/DesktopOpen.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The marker segments of a JPEG file up to the image data: marker and body.
QList<QPair<int, QByteArray>> segments(const QString& path)
{
    const QByteArray b = readAll(path);
    QList<QPair<int, QByteArray>> out;
    qsizetype i = 2;
    while (i + 4 <= b.size() && uchar(b[i]) == 0xFF && uchar(b[i + 1]) != 0xDA) {
        const int length = (uchar(b[i + 2]) << 8) | uchar(b[i + 3]);
        out.append({uchar(b[i + 1]), b.mid(i + 4, length - 2)});
        i += 2 + length;
    }
    return out;
}

QList<QByteArray> segmentsOf(const QString& path, int marker)
{
    QList<QByteArray> out;
    for (const auto& [m, body] : segments(path))
        if (m == marker)
            out << body;
    return out;
}

// An EXIF block the metadata reader takes apart: one directory holding the
// orientation tag.
QByteArray goodExif()
{
    QByteArray b("Exif\0\0", 6);
    b += QByteArray("II\x2A\x00\x08\x00\x00\x00", 8);
    b += QByteArray("\x01\x00", 2);                                  // one entry
    b += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00", 12); // orientation 6
    b += QByteArray("\x00\x00\x00\x00", 4);                          // no next directory
    return b;
}

// EXIF blocks that are themselves damaged, so that no copy of them can be
// read either: a TIFF header that is none, and one whose first directory's
// place lies past the block's end.
QByteArray brokenExif()
{
    QByteArray b("Exif\0\0", 6);
    static const char kNoHeader[] = "XX\x00\x2A garbage that is no TIFF header at all";
    b += QByteArray(kNoHeader, sizeof kNoHeader - 1);
    return b;
}

QByteArray brokenFirstDirectoryExif()
{
    QByteArray b = goodExif();
    b.replace(10, 4, QByteArray("\x00\x10\x00\x00", 4));
    return b;
}

// A picture whose halves differ, so that a turn would show.
QImage halves()
{
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 48; ++y)
        for (int x = 32; x < 64; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

class EditorSettingsHost : public FakeEditorHost {
public:
    bool showSettingsToChooseEditor(const QString& imageFile) override
    {
        settingsOpenedFor << imageFile;
        return true;
    }
    QStringList settingsOpenedFor;
};

class FileCommands : public StripFixture {
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        DesktopOpen::setOpener([this](const QUrl& url) {
            opened << url.toLocalFile();
            openedOn = QThread::currentThreadId();
            return true;
        });
        panel->show();
        QApplication::processEvents();
        panel->Event_Open(&settingsHost);
    }
    void TearDown() override
    {
        DesktopOpen::setOpener({});
        StripFixture::TearDown();
    }

    // A readable EXIF block the metadata reader does not reach: a fill byte
    // before its marker, which the JPEG decoder skips and the reader stops
    // at. A re-encoded copy is read whole.
    QString jpegWithHiddenExif(const QString& name, const QString& folder = QString())
    {
        const QString path = jpegWithExif(name, goodExif(), folder);
        hideMarkersFromTheMetadataReader(path);
        return path;
    }

    QString jpegWithExif(const QString& name, const QByteArray& exif, const QString& folder = QString())
    {
        const QString base = folder.isEmpty() ? dir.path() : folder;
        QDir().mkpath(base);
        const QString path = QDir(base).absoluteFilePath(name);
        JpegEncoder::Settings settings;
        settings.exif = exif;
        settings.iccProfile = ResourceProfiles::sRGB();
        JpegEncoder::writeFile(halves(), path, settings);
        return path;
    }

    // A shell script that appends each argument it is given on a line of its
    // own to `log`.
    QString recordingEditor(const QString& log)
    {
        const QString path = dir.filePath("editor.sh");
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.toUtf8() + "'; done\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    EditorSettingsHost settingsHost;
    // The thread the desktop was last asked to open something on.
    std::atomic<Qt::HANDLE> openedOn{nullptr};
    QStringList opened;
};

// --- relink ---

TEST_F(FileCommands, RelinkAsksForAFileAndPointsEveryUseAtIt)
{
    const QString old = makeJpeg("a.jpg", Qt::blue, dir.filePath("shoot"));
    const QString gone = dir.filePath("moved/b.jpg");
    const QString found = makeJpeg("found.jpg", Qt::red, dir.filePath("new"));
    importFiles({old});
    struct Case {
        const char* name;
        QString stored;
        Answer answer;
        QString explanation; // the first notice
        bool relinked;
    };
    const Case cases[] = {
        {"cancelled", gone, Answer{},
         "This file is missing.\nIt was imported from " + gone + "\nPlease locate the file again in the next window.",
         false},
        {"a folder chosen", old, Answer{true, 0, dir.filePath("new")},
         "The original file is " + old + ".\nSelect a file to replace it in the next window.", false},
        {"a file chosen", old, Answer{true, 0, found},
         "The original file is " + old + ".\nSelect a file to replace it in the next window.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        const LayerList first = placeOnSpread({c.stored});
        const LayerList second = placeOnSpread({c.stored, makeJpeg("other.jpg")});
        answers.push(c.answer);
        panel->ActionLinkToOriginal(first.at(0));
        if (c.relinked) {
            // The paths follow at once; the photo is decoded off the GUI
            // thread while the strip's wheel turns.
            EXPECT_TRUE(panel->decodingFiles());
            ASSERT_TRUE(panel->fileWheel());
            EXPECT_TRUE(panel->fileWheel()->isVisible());
            EXPECT_EQ(first.at(0)->ImagePath, found);
            EXPECT_TRUE(first.at(0)->origPicture().isNull()) << "no picture before the decode's result";
            EXPECT_GE(strip()->indexOfPath(old), 0) << "the strip's cell waits for its thumbnail";
        }
        finishDecodes();

        const QString name = QFileInfo(c.stored).fileName();
        ASSERT_GE(answers.asked().size(), 2);
        EXPECT_EQ(answers.asked().at(0).text, c.explanation);
        EXPECT_EQ(answers.asked().at(1).kind, Question::Kind::OpenFile);
        EXPECT_EQ(answers.asked().at(1).text, "locate " + name);
        EXPECT_EQ(answers.asked().at(1).explanation, name);
        EXPECT_EQ(answers.asked().at(1).initialPath, QFileInfo(c.stored).absolutePath() + "/" + name);
        const QString now = c.relinked ? found : c.stored;
        EXPECT_EQ(first.at(0)->ImagePath, now);
        EXPECT_EQ(second.at(0)->ImagePath, now);
        EXPECT_EQ(second.at(1)->ImagePath, dir.filePath("other.jpg"));
        if (c.relinked) {
            EXPECT_EQ(answers.asked().size(), 2);
            EXPECT_FALSE(panel->decodingFiles());
            EXPECT_FALSE(panel->fileWheel()->isVisible());
            ASSERT_FALSE(first.at(0)->origPicture().isNull());
            EXPECT_GT(first.at(0)->origPicture().pixelColor(2, 2).red(), 200) << "the chosen file's picture";
            EXPECT_EQ(second.at(0)->origPicture().cacheKey(), first.at(0)->origPicture().cacheKey())
                << "one decode for every use";
            EXPECT_TRUE(first.at(0)->hasChanged);
            EXPECT_GE(strip()->indexOfPath(found), 0);
            EXPECT_LT(strip()->indexOfPath(old), 0);
            EXPECT_TRUE(album->Images.contains(found));
            EXPECT_FALSE(album->Images.contains(old));
        } else {
            EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("Sorry, that file was not valid"));
        }
    }
    panel->ActionLinkToOriginal(nullptr); // nothing to relink: nothing asked
    EXPECT_EQ(answers.asked().size(), 2);

    // A layer's own path handed in as the old path: the walk rewrites that
    // string, yet every use still follows.
    const QString b = makeJpeg("b.jpg");
    const LayerList twice = placeOnSpread({b, b});
    panel->replaceImageAlbumAndImageBrowser(twice.at(0)->ImagePath, old);
    EXPECT_EQ(twice.at(1)->ImagePath, old);

    // Pointed at another file before the first decode came: the images keep
    // the later file's picture.
    const QString green = makeJpeg("green.jpg", Qt::green);
    panel->replaceImageAlbumAndImageBrowser(old, found);
    panel->replaceImageAlbumAndImageBrowser(found, green);
    finishDecodes();
    EXPECT_EQ(twice.at(0)->ImagePath, green);
    EXPECT_GT(twice.at(0)->origPicture().pixelColor(2, 2).green(), 200);
    EXPECT_LT(twice.at(0)->origPicture().pixelColor(2, 2).red(), 60);
}

// A relink is no step of its own, yet the steps recorded before it keep it:
// a move taken back or done again after the relink shows the chosen file.
TEST_F(FileCommands, TheStepsToTakeBackKeepARelink)
{
    const QString gone = dir.filePath("moved/b.jpg");
    const QString found = makeJpeg("found.jpg", Qt::red, dir.filePath("new"));
    placeOnSpread({gone, makeJpeg("other.jpg")});
    Spread& spread = *album->Spreads.last();
    ModuleUndoRedo::AddState(&spread, ModuleUndoRedo::kBeginningState);
    spread.ZeelGroups.first()->left = 300;
    ModuleUndoRedo::AddState(&spread, QStringLiteral("Dragging item"));

    panel->replaceImageAlbumAndImageBrowser(gone, found);
    finishDecodes();
    ASSERT_EQ(spread.History.size(), 2);
    for (qsizetype i = 0; i < spread.History.size(); ++i) {
        const LayerList& items = spread.History.at(i)->spreadState->ZeelGroups.first()->baseLayer->sublayers;
        EXPECT_EQ(items.at(0)->ImagePath, found) << "recorded design " << i;
        EXPECT_FALSE(items.at(0)->photoMissing()) << "recorded design " << i;
        EXPECT_EQ(items.at(1)->ImagePath, dir.filePath("other.jpg")) << "recorded design " << i;
    }
}

// Relinked again before the first relink's decode came back: whichever
// decode comes back first, the strip keeps one cell, the latest file's, and
// the images show the latest file.
TEST_F(FileCommands, ARelinkAgainBeforeTheFirstDecodeCameBackKeepsOneCell)
{
    const QString start = makeJpeg("start.jpg", Qt::blue);
    importFiles({start});
    const LayerList placed = placeOnSpread({start});
    const qsizetype cellsBefore = strip()->cells.size();
    // The first file decodes slowly and the second at once, so the later
    // relink's decode is the one that comes back first as a rule.
    QImage large(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < large.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(large.scanLine(y));
        for (int x = 0; x < large.width(); ++x)
            row[x] = qRgb((x * 7 + y * 13) & 255, (x * y) & 255, (x ^ y) & 255);
    }
    const QString slow = dir.filePath("slow.jpg");
    JpegEncoder::writeFile(large, slow, JpegEncoder::Settings{});
    const QString quick = makeJpeg("quick.jpg", Qt::green);

    panel->replaceImageAlbumAndImageBrowser(start, slow);
    panel->replaceImageAlbumAndImageBrowser(slow, quick);
    finishDecodes();
    EXPECT_EQ(strip()->cells.size(), cellsBefore);
    EXPECT_GE(strip()->indexOfPath(quick), 0);
    EXPECT_LT(strip()->indexOfPath(slow), 0);
    EXPECT_LT(strip()->indexOfPath(start), 0);
    EXPECT_EQ(placed.at(0)->ImagePath, quick);
    ASSERT_FALSE(placed.at(0)->origPicture().isNull());
    EXPECT_GT(placed.at(0)->origPicture().pixelColor(2, 2).green(), 200);
    EXPECT_FALSE(panel->decodingFiles());
}

// --- the external editor ---

TEST_F(FileCommands, TheEditorIsLaunchedWithTheFileAsOneArgument)
{
    const QString log = dir.filePath("argv.log");
    const QString editor = recordingEditor(log);
    const QString image = makeJpeg("it's a \"wedding\" photo.jpg");
    prefs->setValue("imageEditor", editor);
    prefs->setValue("firstruntips", "0");
    panel->openInEditorFile = image;
    panel->ActionOpenInEditor(image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return readAll(log).endsWith('\n'); }, Patience::kMs));
    EXPECT_EQ(QString::fromUtf8(readAll(log)), image + "\n");
    EXPECT_TRUE(answers.asked().isEmpty()); // an editor is chosen: no question
    EXPECT_EQ(prefs->getValue("firstruntips").toString(), QStringLiteral("0"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 1);
}

TEST_F(FileCommands, OnlyExecutablesAndDesktopEntriesCanBeTheEditor)
{
    const QString script = recordingEditor(dir.filePath("unused.log"));
    const QString entry = dir.filePath("gimp.desktop");
    const QString plain = dir.filePath("notes.txt");
    for (const QString& path : {entry, plain}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString image = dir.filePath("a b.jpg");
    const auto launch = [&](const QString& editor) { return ExternalEditor::launchFor(editor, image); };
    ASSERT_TRUE(launch(script));
    EXPECT_EQ(launch(script)->program, script);
    EXPECT_EQ(launch(script)->arguments, QStringList{image});
    ASSERT_TRUE(launch(entry));
    EXPECT_EQ(launch(entry)->program, QStringLiteral("gio"));
    EXPECT_EQ(launch(entry)->arguments, (QStringList{"launch", entry, image}));
    for (const QString& none : {plain, dir.path(), dir.filePath("missing"), QString()})
        EXPECT_FALSE(launch(none).has_value()) << none.toStdString();

    // A setting that names neither opens nothing, yet the offer still comes.
    prefs->setValue("imageEditor", plain);
    prefs->setValue("firstruntips", "4096");
    panel->ActionOpenInEditor(makeJpeg("x.jpg"));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 1);
}

TEST_F(FileCommands, TheFirstOpeningWithoutAnEditorOffersTheSettingsOnce)
{
    const QString question = QStringLiteral("No image editor set, would you like to do that now?");
    struct Case {
        const char* name;
        const char* tips;
        const char* editor;
        bool yes;
        bool asked;
        const char* tipsAfter;
        bool openedNow; // with the default application
        bool settings;
    };
    const Case cases[] = {
        {"question pending, No", "4", "", false, true, "4100", true, false},
        {"question pending, Yes", "", "", true, true, "4096", false, true},
        {"asked before", "4100", "", true, false, "4100", true, false},
        {"an editor chosen", "4", "/no/such/editor", true, false, "4", false, false},
    };
    const QString image = makeJpeg("a.jpg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        opened.clear();
        settingsHost.settingsOpenedFor.clear();
        prefs->setValue("firstruntips", c.tips);
        prefs->setValue("imageEditor", c.editor);
        prefs->saves = 0;
        int savesWhenAsked = -1;
        Answers::setTestHook([&](const Question& q) {
            savesWhenAsked = prefs->saves;
            EXPECT_EQ(q.text, question);
            return Answer{c.yes, 0, {}};
        });
        panel->TimerDelayRefresh()->setMode(0);
        panel->ActionOpenInEditor(image);
        Answers::setTestHook({});
        EXPECT_EQ(savesWhenAsked, c.asked ? 1 : -1); // marked and saved before asking
        EXPECT_EQ(prefs->getValue("firstruntips").toString(), QString::fromLatin1(c.tipsAfter));
        EXPECT_EQ(opened, c.openedNow ? QStringList{image} : QStringList{});
        EXPECT_EQ(settingsHost.settingsOpenedFor, c.settings ? QStringList{image} : QStringList{});
        EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 1);
    }
    // The settings closed: the command runs again with the kept file and
    // opens it without a question.
    opened.clear();
    prefs->setValue("firstruntips", "4096");
    prefs->setValue("imageEditor", "");
    panel->ActionOpenInEditor(image);
    EXPECT_EQ(opened, QStringList{image});
}

// A photo on a disk that stopped answering (a share whose server sleeps):
// Open in Editor looks at its folder beside the window, which never waits
// there, and hands the photo on once the disk answers.
TEST_F(FileCommands, OpenInEditorOfAPhotoOnADiskThatDoesNotAnswerHandsItOnOnceItAnswers)
{
    if (const QString why = HeldMount::whyNot(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    prefs->setValue("firstruntips", "4096");
    HeldMount disk(dir.filePath("share"));
    ASSERT_TRUE(disk.mounted());
    const QString photo = makeJpeg("asleep.jpg", Qt::blue, disk.path());
    importFiles({photo});
    selectOnly({photo});
    // The strip's thumbnail and what its arrival does are over first.
    finishDecodes();
    disk.hold();
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Open in Editor");
    EXPECT_TRUE(disk.waitForALook()) << (disk.windowWaited() ? "the window waited for the disk"
                                                             : "nothing looked at the disk");
    EXPECT_TRUE(opened.isEmpty()) << "handed on before the disk answered";
    disk.release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return opened == QStringList{photo}; }, Patience::kMs));
    EXPECT_FALSE(disk.windowWaited()) << "the window waited for the disk";
    LooksBeside::waitForDone();
}

TEST_F(FileCommands, TheStripOpensItsLastSelectedImageAndTheOfferReloadsIt)
{
    prefs->setValue("firstruntips", "4096");
    const QString a = makeJpeg("a.jpg", Qt::blue), b = makeJpeg("b.jpg", Qt::blue), c = makeJpeg("c.jpg", Qt::blue);
    importFiles({a, b, c});
    const LayerList layers = placeOnSpread({b, a});
    const LayerList more = placeOnSpread({b});

    selectOnly({});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Open in Editor");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 0); // nothing selected: no offer

    panel->TimerDelayRefresh()->setPeriod(50);
    selectOnly({a, b});
    panel->ImageBrowser1_ContextualMenuAction(strip(), "Open in Editor");
    // Whether its folder is there is looked at beside the window first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, Patience::kMs));
    EXPECT_EQ(opened, QStringList{b});
    EXPECT_EQ(panel->openInEditorFile, b);

    makeJpeg("b.jpg", Qt::red); // edited outside
    answers.pushYes();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return answers.askedTexts().contains(QStringLiteral("Would you like to refresh these file(s)?")); },Patience::kMs));
    finishDecodes();
    for (const LayerPtr& layer : {layers.at(0), more.at(0)}) {
        EXPECT_TRUE(layer->hasChanged);
        EXPECT_GT(qRed(layer->origPicture().pixel(5, 5)), 200);
    }
    EXPECT_FALSE(layers.at(1)->hasChanged);
    EXPECT_GT(qRed(cellOf(b)->thumbnail().pixel(5, 5)), 200);
    EXPECT_EQ(panel->TimerDelayRefresh()->Mode(), 0);
}

// --- fix orientation ---

const QString kFixQuestion = QStringLiteral(
    "You have image/s without the correct orientation. To fix this, we will create new image/s files with "
    "'-Fixed' added to their filenames. Would you like to continue?");

TEST_F(FileCommands, AnUnreadableOrientationIsFixedByAReencodedCopy)
{
    const QString source = jpegWithHiddenExif("IMG_0412.JPG");
    const QString readable = jpegWithExif("good.jpg", goodExif());
    const QString damaged = jpegWithExif("damaged.jpg", brokenExif());
    ASSERT_FALSE(OrientationFix::orientationReachable(source));
    ASSERT_TRUE(OrientationFix::orientationReachable(readable));
    // The import itself offers the fix for the file whose EXIF block it
    // could not read.
    importFiles({damaged, readable});
    QApplication::processEvents();
    EXPECT_EQ(answers.askedTexts(), QStringList{kFixQuestion});
    EXPECT_EQ(panel->noOrientation, QStringList{damaged});
    answers.clear();
    const LayerList layers = placeOnSpread({source, readable});
    const LayerList more = placeOnSpread({source});
    const QByteArray sourceBytes = readAll(source);

    panel->noOrientation = QStringList{source, readable};
    answers.pushNo();
    panel->ActionFixOrientation();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("IMG_0412-Fixed.JPG")));
    EXPECT_EQ(panel->noOrientation.size(), 2); // kept for the next time

    answers.clear();
    answers.pushYes();
    panel->ActionFixOrientation();
    // The copy is decoded and written off the GUI thread: the wheel turns,
    // and nothing is told or relinked before the run comes back.
    EXPECT_TRUE(panel->decodingFiles());
    EXPECT_TRUE(panel->fileWheel()->isVisible());
    EXPECT_EQ(answers.askedTexts(), QStringList{kFixQuestion});
    EXPECT_EQ(layers.at(0)->ImagePath, source);
    // Photos brought in meanwhile (a second drop, an import) ask for a run
    // while this one is under way: not asked now, but once this one has
    // ended and told what it made, about those photos alone.
    const QString meanwhile = jpegWithHiddenExif("IMG_0413.JPG");
    const LayerList later = placeOnSpread({meanwhile});
    panel->noOrientation << meanwhile;
    panel->ActionFixOrientation();
    EXPECT_EQ(answers.askedTexts(), QStringList{kFixQuestion});
    answers.pushYes();
    // The first run's end starts the run for the photos brought in: both
    // have ended once no run is under way.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        finishDecodes();
        return !panel->decodingFiles();
    }, Patience::kMs));
    const QString copy = dir.filePath("IMG_0412-Fixed.JPG");
    ASSERT_TRUE(QFileInfo::exists(copy));
    const QString fixedBox = QStringLiteral("The image/s have been fixed. Please check your spreads.");
    EXPECT_EQ(answers.askedTexts(), (QStringList{kFixQuestion, fixedBox, kFixQuestion, fixedBox}));
    EXPECT_EQ(later.at(0)->ImagePath, dir.filePath("IMG_0413-Fixed.JPG"));
    EXPECT_TRUE(panel->noOrientation.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("good-Fixed.jpg"))); // readable now: left alone
    EXPECT_EQ(readAll(source), sourceBytes);

    // Every use follows the copy.
    EXPECT_EQ(layers.at(0)->ImagePath, copy);
    EXPECT_EQ(more.at(0)->ImagePath, copy);
    EXPECT_EQ(layers.at(1)->ImagePath, readable);
    EXPECT_GE(strip()->indexOfPath(copy), 0);
    EXPECT_LT(strip()->indexOfPath(source), 0);
    EXPECT_TRUE(album->Images.contains(copy));

    // The copy: the source's EXIF block byte for byte, where its orientation
    // is read now, its profile, its pixels as stored, quality 97.
    EXPECT_TRUE(OrientationFix::orientationReachable(copy));
    const QList<QByteArray> app1 = segmentsOf(copy, 0xE1);
    ASSERT_EQ(app1.size(), 1);
    EXPECT_EQ(app1.first(), goodExif());
    JpegDecoder::Request request;
    const JpegDecoder::Result decoded = JpegDecoder::decodeFile(copy, request);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.iccProfile, ResourceProfiles::sRGB());
    EXPECT_EQ(decoded.picture.size(), QSize(64, 48));
    EXPECT_GT(qRed(decoded.picture.pixel(4, 24)), 200);
    EXPECT_GT(qBlue(decoded.picture.pixel(60, 24)), 200);
    const QString at97 = dir.filePath("reference97.jpg"), at92 = dir.filePath("reference92.jpg");
    JpegEncoder::Settings settings;
    settings.quality = 97;
    JpegEncoder::writeFile(halves(), at97, settings);
    settings.quality = 92;
    JpegEncoder::writeFile(halves(), at92, settings);
    EXPECT_EQ(segmentsOf(copy, 0xDB), segmentsOf(at97, 0xDB));
    EXPECT_NE(segmentsOf(copy, 0xDB), segmentsOf(at92, 0xDB));

    // The names of copies: a copy's copy, a name with two dots, none.
    EXPECT_EQ(OrientationFix::copyPathFor(copy), dir.filePath("IMG_0412-Fixed-Fixed.JPG"));
    EXPECT_EQ(OrientationFix::copyPathFor(dir.filePath("a.b.jpg")), dir.filePath("a.b-Fixed.jpg"));
    EXPECT_EQ(OrientationFix::copyPathFor(dir.filePath("noext")), dir.filePath("noext-Fixed"));
}

// Work begun on an album ends after it was closed and another opened in the
// very memory it took (as the allocator gives it): the other album holds
// the same photo, in its design, its list and its strip, and keeps it.
TEST_F(FileCommands, WorkBegunOnAClosedAlbumNeverLandsInTheOneOpenedInItsPlace)
{
    const QString hidden = jpegWithHiddenExif("IMG_0412.JPG");
    const QString start = makeJpeg("a.jpg", Qt::blue, dir.filePath("shoot"));
    const QString found = makeJpeg("found.jpg", Qt::red, dir.filePath("new"));
    struct Case {
        const char* name;
        QString photo;
        std::function<void()> begin;
        QString madeFile; // the file the work would point the photo at
        QStringList asked; // all that is told
        bool inStrip;      // its import would ask about its orientation
    };
    const Case cases[] = {
        {"the orientation fixed", hidden,
         [&] {
             panel->noOrientation = QStringList{hidden};
             answers.pushYes();
             panel->ActionFixOrientation();
         },
         dir.filePath("IMG_0412-Fixed.JPG"), QStringList{kFixQuestion}, false},
        {"a relink", start, [&] { panel->replaceImageAlbumAndImageBrowser(start, found); }, found, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        if (c.inStrip)
            importFiles({c.photo}, false);
        placeOnSpread({c.photo});
        // The work's decode waits behind the threads held here until the
        // next album is there, its strip too, whenever the import of that
        // lets the window answer.
        QSemaphore go;
        const int threads = DecodingThreads::pool().maxThreadCount();
        for (int i = 0; i < threads; ++i)
            HandOff::start(DecodingThreads::pool(), [&go] { go.acquire(); });
        // Let go however the case ends, a failed assertion too.
        auto held = qScopeGuard([&] { go.release(threads); });
        c.begin();
        ASSERT_TRUE(panel->decodingFiles());

        // Closed, and the next album made where it lay, as the window does.
        panel->clearForNewProject();
        FolvaneProject& next = anotherAlbumInItsPlace(*album);
        next.setWidth(2000);
        next.setHeight(1000);
        next.Images << c.photo;
        if (c.inStrip)
            importFiles({c.photo}, false);
        const LayerList inNext = placeOnSpread({c.photo});

        held.dismiss();
        go.release(threads);
        finishDecodes();
        EXPECT_FALSE(panel->decodingFiles());
        EXPECT_EQ(inNext.at(0)->ImagePath, c.photo);
        EXPECT_EQ(next.Images, QStringList{c.photo});
        EXPECT_EQ(strip()->indexOfPath(c.photo) >= 0, c.inStrip);
        EXPECT_LT(strip()->indexOfPath(c.madeFile), 0);
        EXPECT_EQ(answers.askedTexts(), c.asked);

        panel->clearForNewProject();
        anotherAlbumInItsPlace(*album);
        album->setWidth(2000);
        album->setHeight(1000);
    }
}

TEST_F(FileCommands, EntriesThatCannotBeFixedAreNamedAndNotRelinked)
{
    const QString locked = dir.filePath("locked");
    const QString source = jpegWithHiddenExif("a.jpg", locked);
    const LayerList layers = placeOnSpread({source});
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    if (geteuid() == 0) // root writes anywhere: a folder takes the copy's place instead
        QDir().mkpath(locked + "/a-Fixed.jpg");
    // Handled last to first: c, then the missing b, the two whose EXIF
    // block is what cannot be read (no copy of it would stand otherwise),
    // then a.
    const QString missing = dir.filePath("b.jpg");
    const QString c = jpegWithHiddenExif("c.jpg");
    const QString noHeader = jpegWithExif("e.jpg", brokenExif());
    const QString noDirectory = jpegWithExif("f.jpg", brokenFirstDirectoryExif());
    const LayerList damaged = placeOnSpread({noHeader, noDirectory});
    panel->noOrientation = QStringList{source, noHeader, noDirectory, missing, c};
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // What was made is counted, and each failure has the system's reason.
    const QString notWritten = QStringLiteral("a.jpg: the copy could not be written in its folder (")
                               + FileErrors::reason(geteuid() == 0 ? EISDIR : EACCES) + QLatin1Char(')');
    const auto sameBlock = [](const char* damage) {
        return QStringLiteral(": its orientation cannot be read: its EXIF block is damaged (") + damage
               + QStringLiteral("), and a copy would carry the same block; it still shows as it is stored\n");
    };
    EXPECT_EQ(answers.askedTexts().last(),
              QStringLiteral("1 of the 5 images has been fixed. Please check your spreads.\n\n"
                             "These images could not be fixed:\n"
                             "b.jpg: not found\n")
                  + "f.jpg" + sameBlock("the first image directory lies past the end of the data") + "e.jpg"
                  + sameBlock("no TIFF header") + notWritten);
    EXPECT_EQ(layers.at(0)->ImagePath, source);
    EXPECT_EQ(damaged.at(0)->ImagePath, noHeader);
    EXPECT_EQ(damaged.at(1)->ImagePath, noDirectory);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("e-Fixed.jpg")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("f-Fixed.jpg")));
    EXPECT_TRUE(QFileInfo(dir.filePath("c-Fixed.jpg")).isFile());
    EXPECT_TRUE(panel->noOrientation.isEmpty());

    // Nothing fixed: the box never says that anything was.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
    panel->noOrientation = QStringList{source};
    answers.clear();
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(answers.askedTexts().last(), QStringLiteral("The image could not be fixed:\n") + notWritten);
    EXPECT_EQ(layers.at(0)->ImagePath, source);

    // A folder that is gone stops the run with one message; the work done
    // before stays and the list is kept.
    const QString d = jpegWithHiddenExif("d.jpg");
    panel->noOrientation = QStringList{dir.filePath("gone/e.jpg"), d};
    answers.clear();
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    EXPECT_TRUE(QFileInfo(dir.filePath("d-Fixed.jpg")).isFile());
    ASSERT_EQ(answers.asked().size(), 2);
    EXPECT_TRUE(answers.askedTexts().last().startsWith(QStringLiteral("An error has occured.")));
    EXPECT_EQ(panel->noOrientation.size(), 2);
}

// A photo stored turned (tag 6) whose first EXIF directory claims 32767
// entries, in a file large enough for all of them to fit past its EXIF
// segment, the comments there holding what reads as orientation entries
// (tag 3): no copy of it can stand, so none is made, and the box names it
// with the damage instead of calling it fixed. A photo whose orientation
// can be read now needs no copy, and the box says so rather than "fixed".
TEST_F(FileCommands, APhotoWhoseExifDirectoryIsDamagedIsNamedWithTheDamageNeverCalledFixed)
{
    QByteArray exif = goodExif();
    exif.replace(14, 2, QByteArray("\xFF\x7F", 2)); // the first directory's entry count
    const QString damaged = jpegWithExif("IMG_0600.JPG", exif);
    {
        QByteArray bytes = readAll(damaged);
        QByteArray entry("\x12\x01\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00", 12);
        QByteArray comments;
        for (int i = 0; i < 8; ++i) {
            const QByteArray body = QByteArray(4, '\0') + entry.repeated(5400);
            comments += QByteArray("\xFF\xFE", 2) + char((body.size() + 2) >> 8) + char((body.size() + 2) & 0xFF)
                        + body;
        }
        // Right after the EXIF segment.
        qsizetype at = 2;
        while (uchar(bytes[at + 1]) != 0xE1)
            at += 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]));
        bytes.insert(at + 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3])), comments);
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    ASSERT_GT(QFileInfo(damaged).size(), 12 * 0x7FFF + 1000);
    const QString hidden = jpegWithHiddenExif("IMG_0412.JPG");
    const QString readable = jpegWithExif("good.jpg", goodExif());
    const LayerList layers = placeOnSpread({damaged, hidden, readable});

    panel->noOrientation = QStringList{damaged, hidden};
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    EXPECT_EQ(answers.askedTexts().last(),
              QStringLiteral("1 of the 2 images has been fixed. Please check your spreads.\n\n"
                             "These images could not be fixed:\n"
                             "IMG_0600.JPG: its orientation cannot be read: its EXIF block is damaged (the first image "
                             "directory claims 32767 entries where there is room for 1), and a copy would carry the "
                             "same block; it still shows as it is stored"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("IMG_0600-Fixed.JPG")));
    EXPECT_EQ(layers.at(0)->ImagePath, damaged);
    EXPECT_EQ(layers.at(1)->ImagePath, dir.filePath("IMG_0412-Fixed.JPG"));

    panel->noOrientation = QStringList{readable};
    answers.clear();
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    EXPECT_EQ(answers.askedTexts().last(),
              QStringLiteral("No copy was made: the orientation of the image can be read now."));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("good-Fixed.jpg")));
    EXPECT_EQ(layers.at(2)->ImagePath, readable);
}

// A copy never takes the place of a file it did not make: a person's own
// "-Fixed" file and a link of that name stay as they are, the copy takes
// the next free number, and a later fix of the same file uses that copy.
TEST_F(FileCommands, AFixedCopyNeverTakesThePlaceOfAPersonsFile)
{
    const QString source = jpegWithHiddenExif("IMG_0412.JPG");
    const QString linked = jpegWithHiddenExif("IMG_0500.jpg");
    const QString persons = dir.filePath("IMG_0412-Fixed.JPG");
    const QString elsewhere = dir.filePath("elsewhere/portrait.jpg");
    for (const QString& path : {persons, elsewhere}) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("a person's");
    }
    ASSERT_TRUE(QFile::link(elsewhere, dir.filePath("IMG_0500-Fixed.jpg")));
    const LayerList layers = placeOnSpread({source, linked});

    panel->noOrientation = QStringList{source, linked};
    answers.pushYes();
    panel->ActionFixOrientation();
    finishDecodes();
    EXPECT_EQ(readAll(persons), "a person's");
    EXPECT_EQ(readAll(elsewhere), "a person's");
    EXPECT_TRUE(QFileInfo(dir.filePath("IMG_0500-Fixed.jpg")).isSymLink());
    const QString copy = dir.filePath("IMG_0412-Fixed 2.JPG");
    EXPECT_EQ(layers.at(0)->ImagePath, copy);
    EXPECT_EQ(layers.at(1)->ImagePath, dir.filePath("IMG_0500-Fixed 2.jpg"));
    JpegDecoder::Request request;
    EXPECT_TRUE(JpegDecoder::decodeFile(copy, request).ok());

    // The same file fixed again: its copy is there already, byte for byte.
    const QByteArray copied = readAll(copy);
    const OrientationFix::Result again = OrientationFix::fixOne(source);
    EXPECT_EQ(again.outcome, OrientationFix::Outcome::Written);
    EXPECT_EQ(again.copyPath, copy);
    EXPECT_EQ(readAll(copy), copied);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("IMG_0412-Fixed 3.JPG")));
    EXPECT_EQ(readAll(persons), "a person's");

    // The person's file moved away, the copy renamed to a later number of
    // its own: the copy made before is used where it stands, and no second
    // one is written under the name now free.
    ASSERT_TRUE(QFile::remove(persons));
    const QString renamed = dir.filePath("IMG_0412-Fixed 5.JPG");
    ASSERT_TRUE(QFile::rename(copy, renamed));
    const OrientationFix::Result moved = OrientationFix::fixOne(source);
    EXPECT_EQ(moved.outcome, OrientationFix::Outcome::Written);
    EXPECT_EQ(moved.copyPath, renamed);
    EXPECT_FALSE(QFileInfo::exists(persons));
    EXPECT_FALSE(QFileInfo::exists(copy));
}

TEST(JpegEncoderExif, ABlockTooLargeForOneMarkerIsRefusedNotCut)
{
    JpegEncoder::Settings settings;
    settings.exif = QByteArray("Exif\0\0", 6) + QByteArray(JpegEncoder::kMaxMarkerData, 'x');
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EXPECT_THROW(JpegEncoder::write(halves(), buffer, settings), RuntimeException);
    EXPECT_TRUE(buffer.data().isEmpty());
}

// --- export used images ---

TEST_F(FileCommands, ExportNamesWhatItLeftOutAndTouchesNothingItDidNotMake)
{
    prefs->setValue("useSameFolder", "true");
    album->Name = QStringLiteral("Wedding");
    // Saved before: the name follows the file.
    album->vqp = dir.filePath("Wedding.Folvane");
    const QString folder = dir.filePath("Wedding Used Images");
    const QString a = makeJpeg("a.jpg"), otherA = makeJpeg("A.JPG", Qt::red, dir.filePath("second"));
    const QString b = makeJpeg("b.jpg");
    placeOnSpread({a, dir.filePath("gone.jpg"), b});
    placeOnSpread({otherA, a});
    QDir().mkpath(folder + "/kept");
    for (const QString& path : {folder + "/stale.jpg", dir.filePath("beside.txt")}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    panel->ActionExportUsed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel->exportingUsedImages() && !answers.asked().isEmpty(); }, Patience::kMs));
    // A file the program did not put there stays, whatever its name.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name), (QStringList{"a.jpg", "b.jpg", "stale.jpg"}));
    EXPECT_EQ(readAll(folder + "/a.jpg"), readAll(a));
    EXPECT_TRUE(QFileInfo(folder + "/kept").isDir());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("beside.txt")));
    EXPECT_EQ(answers.askedTexts().last(), "2 of the 3 images were exported to " + folder
                                               + ".\n\nThese images were left out:\n"
                                                 "gone.jpg: not found\n"
                                               + otherA + ": another file of that name was already copied");
    EXPECT_EQ(opened, QStringList{folder});
    EXPECT_NE(openedOn.load(), QThread::currentThreadId()) << "the folder was opened on the GUI thread";
}

} // namespace
