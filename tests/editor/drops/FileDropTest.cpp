// Which dropped files reach the spread: JPEGs and the JPEGs of folders, the
// 40-file limit, refused drops.
#include "support/Patience.h"
#include "DropFixture.h"
#include "support/DropsHandled.h"
#include "support/HiddenMarkers.h"

#include "../EditorTestSupport.h"
#include "app/AppContext.h"
#include "app/FileErrors.h"
#include "app/PhotoFault.h"
#include "editor/ImageBrowser.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "model/FolvaneProject.h"
#include "model/GroupHooks.h"
#include "model/PictureSource.h"
#include "render/RenderSetup.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <cerrno>
#include <unistd.h>

namespace {
const QString kAtForty = QStringLiteral(
    "The images have been added to the project below, not to the spread. At 40 images we figure that's fair "
    "enough ;-)");
QString splitting(int files)
{
    return QStringLiteral("Splitting the images into multiple groups will give you more/better design options: drop "
                          "them a few at a time to do so. Add all %1 where you dropped them?")
        .arg(files);
}
} // namespace

TEST_F(DropFixture, OtherFilesAreNamedAndLeftOutTheJpegsGoOn)
{
    QStringList files = images(QStringLiteral("j"), 3);
    files.insert(1, image(QStringLiteral("one.png")));
    files.append(image(QStringLiteral("two.png")));
    const auto data = filesDrag(files);
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts(),
              (QStringList{QStringLiteral("You can only design with JPEGs... so one.png was not imported"),
                           QStringLiteral("You can only design with JPEGs... so two.png was not imported")}));
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), (QStringList{"j0.jpg", "j1.jpg", "j2.jpg"}));
}

TEST_F(DropFixture, OnlyOtherFilesChangeNothing)
{
    const auto data = filesDrag({image(QStringLiteral("only.png"))});
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts().size(), 1);
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, AFolderGivesItsJpegsByName)
{
    const QString photos = folder(QStringLiteral("shoot"));
    image(QStringLiteral("shoot/b.JPG"));
    image(QStringLiteral("shoot/a.jpeg"));
    image(QStringLiteral("shoot/c.png"));
    image(QStringLiteral("shoot/deeper/d.jpg"));
    const auto data = filesDrag({photos});
    dragAndDrop({1800, 500}, *data);
    EXPECT_TRUE(answers.askedTexts().isEmpty());
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), (QStringList{"a.jpeg", "b.JPG"}));
    // Sized to the square page, the group takes the design nearest its shape.
    EXPECT_EQ(spread->ZeelGroups.first()->LayoutCode, QStringLiteral("2|0"));
}

TEST_F(DropFixture, FortyFilesFromOutsideGoOnTheSpreadFortyOneStayInTheStrip)
{
    const auto forty = filesDrag(images(QStringLiteral("f"), 40));
    dragAndDrop({100, 500}, *forty);
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->baseLayer->sublayers.size(), 40);

    const auto fortyOne = filesDrag(images(QStringLiteral("g"), 41));
    dragAndDrop({100, 500}, *fortyOne);
    EXPECT_EQ(answers.askedTexts(), QStringList{kAtForty});
    EXPECT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(undoLabels().size(), 1);
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, FortyOneFromTheStripAskFirst)
{
    const QStringList files = images(QStringLiteral("s"), 41);
    const auto data = filesDrag(files, true);
    answers.pushNo();
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(answers.askedTexts(), QStringList{splitting(41)});
    // Each button says what it does.
    EXPECT_EQ(answers.asked().first().buttons, (QStringList{QStringLiteral("Add All 41"), QStringLiteral("Cancel")}));
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());

    answers.pushYes();
    dragAndDrop({100, 500}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    EXPECT_EQ(spread->ZeelGroups.first()->baseLayer->sublayers.size(), 41);
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("Add item to spread")});
}

// While a drop asks its question (or a quit's box is up) the pointer leaves
// the canvas, and another program's drag may pass over it and be let go
// there. The drop lands in the zone where it came, as it does uninterrupted:
// the pointer leaving took the spread's zone away, and the drop made a group
// across the spread; the second drag's drop is refused (its source keeps its
// files) and nothing of it comes, neither then nor once the first has ended.
TEST_F(DropFixture, ADropInterruptedMeanwhileLandsWhereItCameAndRefusesASecondDrop)
{
    const QStringList photos = images(QStringLiteral("s"), 41);
    const auto fromTheStrip = filesDrag(photos, true);
    const auto fromOutside = filesDrag(images(QStringLiteral("o"), 3));
    bool secondTaken = true;
    bool asked = false;
    answers.onAsked = [&](const Question&) {
        if (std::exchange(asked, true))
            return;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(canvas(), &leave);
        const QPoint right(1800, 500);
        QDragEnterEvent enter(right, Qt::CopyAction, fromOutside.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &enter);
        QDragMoveEvent move(right, Qt::CopyAction, fromOutside.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &move);
        EXPECT_FALSE(move.isAccepted()) << "the drag over the canvas is refused";
        QDropEvent drop(QPointF(right), Qt::CopyAction, fromOutside.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &drop);
        secondTaken = drop.isAccepted();
        QDragLeaveEvent gone;
        QApplication::sendEvent(canvas(), &gone);
    };
    answers.pushYes();
    dragAndDrop({100, 500}, *fromTheStrip);
    EXPECT_FALSE(secondTaken) << "the second drop was taken";
    ASSERT_TRUE(waitForDropsHandled());
    EXPECT_EQ(answers.askedTexts(), QStringList{splitting(41)});
    ASSERT_EQ(spread->ZeelGroups.size(), 1);
    const ZeelGroup& group = *spread->ZeelGroups.first();
    ASSERT_EQ(pathsOf(group).size(), photos.size());
    EXPECT_EQ(pathsOf(group).first(), QFileInfo(photos.first()).fileName()) << "the first drop's photos";
    EXPECT_GE(group.left, -1);
    EXPECT_LE(group.left + group.width(), W / 2 + 1) << "on the left page, where it was dropped";
    EXPECT_TRUE(group.persistMaxPage);
    EXPECT_EQ(undoLabels(), QStringList{QStringLiteral("Add item to spread")});
}

TEST_F(DropFixture, RefusedDropsChangeNothing)
{
    const auto data = filesDrag(images(QStringLiteral("r"), 2));
    QSignalSpy beeps(panel.get(), &ccZeel::beep);

    host.importing = true;
    dragAndDrop({100, 500}, *data);
    EXPECT_EQ(beeps.count(), 1);
    host.importing = false;

    // While the album is zeeled the drag is refused (its source keeps its
    // files, told the drop was not made), and marks no zone.
    host.rendering = true;
    EXPECT_FALSE(dragMove({100, 500}, *data));
    EXPECT_TRUE(spread->dropZone.isEmpty());
    dragAndDrop({100, 500}, *data);
    host.rendering = false;

    panel->gettingLayouts = true;
    dragAndDrop({100, 500}, *data);
    panel->gettingLayouts = false;

    EXPECT_TRUE(spread->ZeelGroups.isEmpty());
    EXPECT_TRUE(undoLabels().isEmpty());
    EXPECT_FALSE(panel->inMouseDrop);

    panel->currentSpread.reset();
    drop({100, 500}, *data);
    EXPECT_FALSE(panel->inMouseDrop);
}

TEST_F(DropFixture, ATextGroupIsPassedOver)
{
    ZeelGroupPtr text = ZeelGroup::create();
    text->baseLayer = Layer::create();
    LayerPtr item = Layer::create();
    item->ImagePath = QStringLiteral("THISISATEXTLAYER=1");
    item->Width = 300;
    item->Height = 100;
    text->baseLayer->sublayers.append(item);
    text->setRunTimeLeft(900);
    text->setRunTimeTop(450);
    text->setRunTimeWidth(300);
    text->setRunTimeHeight(100);
    spread->ZeelGroups.append(text);

    const auto data = filesDrag(images(QStringLiteral("t"), 2));
    dragAndDrop({1000, 500}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 2);
    EXPECT_EQ(text->baseLayer->sublayers.size(), 1);
    EXPECT_TRUE(spread->ZeelGroups.at(1)->persistMaxSpread) << "no zone over a group: across the spread";
    EXPECT_FALSE(text->dragHoverAddImage);
}

// No count bounds a group: a drop joins a group of hundreds of images, takes
// the place of one of them, and makes a new group of as many as it brings,
// each as the group had only a few. (260 photos on a page 1,000 pixels
// square with the default gaps of 50 between them are drawn under a pixel
// whatever the layout: the drop says so.)
TEST_F(DropFixture, ADropGrowsAGroupOfHundredsOfImagesAndMakesOneOfAsManyAsItBrings)
{
    const QString photo = image(QStringLiteral("in.jpg"));
    const struct {
        const char* what;
        qsizetype inGroup; // 0: dropped beside every group
        int files;
        bool upperHalf;
        bool fromStrip;
        qsizetype after;
        bool unseen; // the drop tells of photos no layout of the page shows
    } cases[] = {
        {"one joins a group of 260", 260, 1, false, false, 261, false},
        {"forty join it", 260, 40, false, false, 300, false},
        {"two take the place of one image of it", 260, 2, true, false, 261, false},
        {"a new group of 260 from the strip", 0, 260, false, true, 260, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spread->ZeelGroups.clear();
        answers.clear();
        QPoint at(100, 500);
        ZeelGroupPtr group;
        if (c.inGroup > 0) {
            group = addGroup(QStringList(c.inGroup, photo), 100, 100, 800);
            // So many images are tiny on this spread: the first is given a
            // frame the drop point can tell the halves of.
            Layer& first = *group->baseLayer->sublayers.first();
            first.left = first.top = 0;
            first.Width = first.Height = 400;
            group->setRunTimeWidth(400 * kCanvasScale);
            group->setRunTimeHeight(400 * kCanvasScale);
            at = onImage(*group, 0, c.upperHalf);
        }
        const auto data = filesDrag(images(QStringLiteral("d"), c.files), c.fromStrip);
        const QStringList labelsBefore = undoLabels();
        if (c.files > 40)
            answers.pushYes(); // more than 40 from the strip
        dragAndDrop(at, *data);
        QStringList asked = answers.askedTexts();
        if (c.unseen && !asked.isEmpty()) {
            EXPECT_TRUE(asked.last().contains(QStringLiteral("too small to be seen"))) << asked.last().toStdString();
            asked.removeLast();
        }
        EXPECT_EQ(asked, c.files > 40 ? QStringList{splitting(c.files)} : QStringList());
        EXPECT_EQ(undoLabels().size(), labelsBefore.size() + 1);
        ASSERT_EQ(spread->ZeelGroups.size(), 1);
        EXPECT_EQ(spread->ZeelGroups.first()->itemCount(), c.after);
        if (group) {
            EXPECT_EQ(spread->ZeelGroups.first(), group);
            EXPECT_FALSE(group->dragHoverAddImage);
        }
        EXPECT_FALSE(panel->inMouseDrop);
    }
}

TEST_F(DropFixture, ADropSharedByTwoPagesGivesEachPageItsShare)
{
    // 250 files in the upper middle of the spread go to two groups.
    const QStringList files = images(QStringLiteral("n"), 250);
    const auto data = filesDrag(files, true);
    spread->spreadRTWidth = 1800;
    answers.pushYes(); // more than 40 from the strip
    dragMove({1000, 100}, *data);
    ASSERT_EQ(spread->dropZone, QStringLiteral("north prairies"));
    drop({1000, 100}, *data);
    ASSERT_EQ(spread->ZeelGroups.size(), 2);
    EXPECT_EQ(spread->ZeelGroups.at(0)->itemCount() + spread->ZeelGroups.at(1)->itemCount(), 250);
    EXPECT_EQ(std::min(spread->ZeelGroups.at(0)->itemCount(), spread->ZeelGroups.at(1)->itemCount()), 82);
}

// The marks of a drag of more than 40 photos out of the strip over a group
// go when the drop ends, whichever the answer, also when the drag moved on
// over the group while the question was up.
TEST_F(DropFixture, AGroupsMarksGoWhenALargeDropEnds)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("in"), 2), 100, 100, 800);
    const auto data = filesDrag(images(QStringLiteral("m"), 41), true);
    const QPoint lower = onImage(*group, 0, false);
    answers.onAsked = [&](const Question&) { dragMove(onImage(*group, 1, false), *data); };
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        dragMove(lower, *data);
        ASSERT_TRUE(group->dragHoverAddImage);
        yes ? answers.pushYes() : answers.pushNo();
        drop(lower, *data);
        EXPECT_FALSE(group->dragHoverAddImage);
        EXPECT_EQ(group->itemCount(), yes ? 43 : 2);
        EXPECT_FALSE(panel->inMouseDrop);
    }
}

TEST_F(DropFixture, TheDragsMarksGoBeforeTheNoticeOfADropLeftInTheStrip)
{
    const ZeelGroupPtr group = addGroup(images(QStringLiteral("in"), 2), 100, 100, 800);
    const auto data = filesDrag(images(QStringLiteral("n"), 41));
    const QPoint on = onImage(*group, 0, false);
    bool markedAtTheNotice = true;
    int drawnBeforeTheNotice = -1;
    int drawnAtTheStart = 0;
    answers.onAsked = [&](const Question&) {
        markedAtTheNotice = group->dragHoverAddImage || !spread->dropZone.isEmpty();
        drawnBeforeTheNotice = panel->drawPreviewCount() - drawnAtTheStart;
    };
    dragMove(on, *data);
    ASSERT_TRUE(group->dragHoverAddImage);
    drawnAtTheStart = panel->drawPreviewCount();
    drop(on, *data);
    EXPECT_EQ(answers.askedTexts(), QStringList{kAtForty});
    EXPECT_FALSE(markedAtTheNotice);
    EXPECT_GT(drawnBeforeTheNotice, 0);
    EXPECT_EQ(group->itemCount(), 2);
}

// A drop from the file manager of photos that give no picture (one cut short,
// a PNG under a .jpg name) ends in one box, naming each photo once with its
// cause, also where the strip's import met them first. A drop left in the
// strip tells the import's words in its one box.
TEST_F(DropFixture, ABadDropIsToldInOneBoxNamingEveryPhoto)
{
    // As the application wires it: loads carry why a file gives no picture.
    RenderSetup::installImagePipeline();
    const auto restore = qScopeGuard([] {
        PictureSource::restoreDefaults();
        GroupHooks::installSharpener({});
    });
    const QString good = image(QStringLiteral("good.jpg"));
    QFile in(good);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray whole = in.readAll();
    const QString cut = dir.filePath("cut.jpg");
    const QString pngNamedJpeg = dir.filePath("named.jpg");
    ASSERT_TRUE(QFile::copy(image(QStringLiteral("real.png")), pngNamedJpeg));
    {
        QFile file(cut);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(whole.left(whole.size() / 2));
    }
    const auto data = filesDrag({cut, pngNamedJpeg});
    dragAndDrop({100, 500}, *data);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.askedTexts().isEmpty() && !panel->inMouseDrop; }, Patience::kMs));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("2 of the 2 photos dropped were not added:\n") + QDir::toNativeSeparators(cut)
                          + QStringLiteral(" (no picture in the file)\n") + QDir::toNativeSeparators(pngNamedJpeg)
                          + QStringLiteral(" (not a JPEG file)")});
    EXPECT_TRUE(spread->ZeelGroups.isEmpty());

    // Forty-one photos, one of them cut short: they stay in the strip, and
    // the one box says so and names the photo.
    answers.clear();
    QStringList many = images(QStringLiteral("m"), 40);
    const QString cutToo = dir.filePath("cut-too.jpg");
    ASSERT_TRUE(QFile::copy(cut, cutToo));
    many << cutToo;
    const auto more = filesDrag(many);
    dragAndDrop({100, 500}, *more);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !answers.askedTexts().isEmpty() && !panel->inMouseDrop; }, Patience::kMs));
    ASSERT_EQ(answers.askedTexts().size(), 1) << answers.askedTexts().join(" | ").toStdString();
    EXPECT_TRUE(answers.askedTexts().first().startsWith(QStringLiteral("The images have been added to the project below")));
    EXPECT_TRUE(answers.askedTexts().first().contains(QStringLiteral("cut-too.jpg")));
}

// --- a folder dropped again after Fix Orientation ---

namespace {

// A JPEG of `name` in `folder` whose EXIF block holds a first directory
// with no entries (the strip finds its orientation unreadable); `fixable`,
// its markers hidden from the metadata reader, so that only a re-encoded
// copy is read whole; else a block whose directory's place lies past its
// end, which no copy mends.
QString photoWithExif(const QString& folder, const QString& name, bool fixable)
{
    QByteArray exif("Exif\0\0", 6);
    exif += QByteArray("II\x2A\x00\x08\x00\x00\x00", 8);
    exif += QByteArray("\x00\x00\x00\x00\x00\x00", 6); // no entries, no next directory
    if (!fixable)
        exif.replace(10, 4, QByteArray("\x00\x10\x00\x00", 4));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(fixable ? Qt::red : Qt::blue);
    JpegEncoder::Settings settings;
    settings.exif = exif;
    const QString path = QDir(folder).absoluteFilePath(name);
    JpegEncoder::writeFile(picture, path, settings);
    if (fixable)
        hideMarkersFromTheMetadataReader(path);
    return path;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each run of the fix over a folder dropped again adds each photo once (a
// copy made before is used: neither the photo nor a second copy joins
// beside it), never writes over a file of a copy's name it did not make,
// and names every photo it could not fix with its cause.
TEST_F(DropFixture, AFolderDroppedAgainAfterItsFixAddsEachPhotoOnceAndNamesWhatCannotBeFixed)
{
    // The album the relinks rewrite, open for the whole test.
    struct Opened {
        explicit Opened(const SpreadPtr& spread) : spread(spread)
        {
            album.setWidth(W);
            album.setHeight(H);
            spread->vqp = &album;
            album.Spreads << spread;
            appContext().currentProject = [this] { return &album; };
        }
        ~Opened()
        {
            spread->ZeelGroups.clear();
            spread->vqp = nullptr;
            appContext().currentProject = saved;
        }
        SpreadPtr spread;
        FolvaneProject album;
        std::function<FolvaneProject*()> saved = appContext().currentProject;
    } opened(spread);
    FolvaneProject& album = opened.album;
    const QString noOrientation = PhotoFaults::cause(PhotoFault::NoOrientation)
                                  + QStringLiteral(": its EXIF block is damaged (the first image directory lies "
                                                   "past the end of the data), and a copy would carry the same "
                                                   "block; it still shows as it is stored");
    const QString fixed = QStringLiteral("The image/s have been fixed. Please check your spreads.");
    const struct {
        const char* name;
        bool damaged;     // a photo no copy mends, beside the one that can be fixed
        bool othersCopy;  // a file of the copy's name the fix did not make
        bool readOnly;    // a folder nothing may be written into
        QStringList group; // what each drop adds, run after run
        QString told;      // the box that ends each run
    } cases[] = {
        {"a photo and a damaged photo", true, false, false, {"damaged.jpg", "photo-Fixed.jpg"},
         "1 of the 2 images has been fixed. Please check your spreads.\n\nThese images could not be fixed:\n"
         "damaged.jpg: "
             + noOrientation},
        {"a copy's name that is not ours", false, true, false, {"photo-Fixed 2.jpg", "photo-Fixed.jpg"}, fixed},
        {"a read-only folder", false, false, true, {"photo.jpg"},
         "The image could not be fixed:\nphoto.jpg: the copy could not be written in its folder ("
             + FileErrors::reason(geteuid() == 0 ? EISDIR : EACCES) + ")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shoot = folder(QString::fromLatin1(c.name));
        photoWithExif(shoot, QStringLiteral("photo.jpg"), true);
        if (c.damaged)
            photoWithExif(shoot, QStringLiteral("damaged.jpg"), false);
        const QString others = QDir(shoot).filePath(QStringLiteral("photo-Fixed.jpg"));
        if (c.othersCopy)
            image(QString::fromLatin1(c.name) + QStringLiteral("/photo-Fixed.jpg"));
        const QByteArray othersBytes = bytesOf(others);
        if (c.readOnly) {
            if (geteuid() == 0) // root writes anywhere: a folder takes the copy's place instead
                QDir().mkpath(others);
            QFile::setPermissions(shoot, QFile::ReadOwner | QFile::ExeOwner);
        }
        // The folder dropped on an empty spread, the fix answered Yes.
        const auto dropFolder = [&] {
            spread->ZeelGroups.clear();
            answers.clear();
            answers.pushYes();
            const auto data = filesDrag({shoot});
            dragAndDrop({500, 500}, *data);
            EditorFixture::finishDecodes();
        };
        for (const char* run : {"first run", "second run", "third run"}) {
            SCOPED_TRACE(run);
            dropFolder();
            ASSERT_FALSE(answers.askedTexts().isEmpty());
            EXPECT_EQ(answers.askedTexts().last(), c.told);
            ASSERT_EQ(spread->ZeelGroups.size(), 1);
            QStringList group = pathsOf(*spread->ZeelGroups.first());
            group.sort();
            EXPECT_EQ(group, c.group);
            if (c.othersCopy) {
                EXPECT_EQ(bytesOf(others), othersBytes);
            }
            EXPECT_FALSE(QFileInfo::exists(QDir(shoot).filePath(c.othersCopy ? "photo-Fixed 3.jpg" : "photo-Fixed 2.jpg")));
            // The strip and the album's list name each file once.
            QStringList cells;
            for (const WQCellRef& cell : panel->ImageBrowser1()->cells)
                cells << cell->filePath;
            EXPECT_EQ(QSet<QString>(cells.cbegin(), cells.cend()).size(), cells.size()) << cells.join(", ").toStdString();
            EXPECT_EQ(QSet<QString>(album.Images.cbegin(), album.Images.cend()).size(), album.Images.size())
                << album.Images.join(", ").toStdString();
        }
        if (c.othersCopy) {
            // The person's own file moved away since: the copy made before
            // still stands for the photo, and none is written under the
            // name now free.
            ASSERT_TRUE(QFile::remove(others));
            dropFolder();
            ASSERT_EQ(spread->ZeelGroups.size(), 1);
            EXPECT_EQ(pathsOf(*spread->ZeelGroups.first()), QStringList{"photo-Fixed 2.jpg"});
            EXPECT_FALSE(QFileInfo::exists(others));
            EXPECT_LT(panel->ImageBrowser1()->indexOfPath(QDir(shoot).filePath("photo.jpg")), 0);
        }
        if (c.readOnly)
            QFile::setPermissions(shoot, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
}
