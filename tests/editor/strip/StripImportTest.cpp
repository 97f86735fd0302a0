#include "support/Patience.h"
#include "StripFixture.h"

#include "app/HandOff.h"
#include "app/MemoryShort.h"
#include "app/TaskMemory.h"
#include "editor/strip/StripFiles.h"
#include "editor/strip/StripImport.h"
#include "editor/strip/StripThumbnail.h"
#include "model/AlphaReads.h"
#include "model/Layer.h"

#include <QApplication>
#include <QDropEvent>
#include "imaging/pipeline/JpegDecoder.h"
#include "imaging/pipeline/JpegEncoder.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>
#include <optional>
#include <unistd.h>

TEST_F(StripFixture, ImportAddsCellsInOrderWithProgressAndAddsToTheAlbum)
{
    openPanel();
    const QString a = makeJpeg("b-first.jpg"), b = makeJpeg("a-second.jpg"), c = makeJpeg("c-third.JPG");
    const QString broken = dir.filePath("broken.jpg");
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a jpeg at all");
    file.close();

    QSignalSpy progress(strip(), &ImageBrowser::ImageAddedProgress);
    QSignalSpy added(strip(), &ImageBrowser::ImageAdded);
    QSignalSpy done(strip(), &ImageBrowser::ImageAddedProgressDone);
    strip()->AddImages({a, b, a, broken, c}, true);
    EXPECT_TRUE(strip()->importing());
    strip()->waitForImports();

    ASSERT_EQ(strip()->cells.size(), 3);
    EXPECT_EQ(strip()->cells.at(0)->filePath, a);
    EXPECT_EQ(strip()->cells.at(1)->filePath, b);
    EXPECT_EQ(strip()->cells.at(2)->filePath, c);
    EXPECT_EQ(strip()->cells.at(1)->fileName, QStringLiteral("a-second.jpg"));
    EXPECT_FALSE(strip()->cells.at(0)->thumbnail().isNull());
    EXPECT_TRUE(strip()->cells.at(0)->dateCreated.has_value());
    // The repeated path is passed over; the broken file counts but adds
    // nothing. The progress comes with the files handed over together, the
    // last time with every file in.
    ASSERT_GE(progress.size(), 1);
    EXPECT_LE(progress.size(), 4);
    EXPECT_GE(progress.first().at(0).toLongLong(), 1);
    EXPECT_EQ(progress.last(), (QVariantList{qint64(4), qint64(4)}));
    EXPECT_EQ(added.size(), 3);
    EXPECT_EQ(done.size(), 1);
    EXPECT_EQ(album->Images, (QStringList{a, b, c}));
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("broken.jpg cannot be read. It may be damaged or not a JPEG file.")});
    EXPECT_FALSE(panel->ZSButtonIconDrop()->isVisible());
    EXPECT_FALSE(panel->ZSProgressBar1()->isVisible());

    // Files already held add nothing, and the album's list is left alone
    // when the import does not add to the album.
    const QString d = makeJpeg("d.jpg");
    importFiles({a, d}, false);
    EXPECT_EQ(strip()->cells.size(), 4);
    EXPECT_EQ(album->Images.size(), 3);
    EXPECT_EQ(done.size(), 2);
}

// A PNG named .jpg is left out and a JPEG cut off is taken in grey where its
// data ends: one message at the end of the import names both; opening an
// album that holds the cut file says nothing more.
TEST_F(StripFixture, AnImportNamesFilesLeftOutAndFilesCutOffInOneMessage)
{
    openPanel();
    QImage picture(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    const QString whole = dir.filePath("whole.jpg");
    JpegEncoder::writeFile(picture, whole, JpegEncoder::Settings{});
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    const QString cut = dir.filePath("IMG_0101.jpg");
    QFile cutFile(cut);
    ASSERT_TRUE(cutFile.open(QIODevice::WriteOnly));
    cutFile.write(bytes.left(bytes.size() * 6 / 10));
    cutFile.close();
    const QString png = dir.filePath("IMG_0102.jpg");
    ASSERT_TRUE(picture.save(png, "PNG"));
    const QString good = makeJpeg("IMG_0103.jpg");
    // A photo followed by more than a photo file can hold (a sparse file).
    const QString huge = makeJpeg("IMG_0104.jpg");
    ASSERT_EQ(::truncate(QFile::encodeName(huge).constData(), off_t(JpegDecoder::kLargestFile + 1)), 0);

    importFiles({cut, png, good, huge});
    ASSERT_EQ(strip()->cells.size(), 2);
    EXPECT_EQ(strip()->cells.at(0)->filePath, cut);
    EXPECT_EQ(strip()->cells.at(1)->filePath, good);
    EXPECT_EQ(answers.askedTexts(),
              QStringList{QStringLiteral("IMG_0101.jpg is damaged: part of the picture is missing.\n"
                                         "IMG_0102.jpg cannot be read. It may be damaged or not a JPEG file.\n"
                                         "IMG_0104.jpg is too large to open (512.0 MB; a photo file can have at "
                                         "most 512 MB).")});

    answers.clear();
    album->Images = QStringList{cut, good};
    panel->loadFolvaneProjectImages(album.get());
    strip()->waitForImports();
    EXPECT_EQ(strip()->cells.size(), 2);
    EXPECT_TRUE(answers.askedTexts().isEmpty()) << answers.askedTexts().join(" | ").toStdString();
}

TEST_F(StripFixture, AnImportThatAddsNothingShowsTheImportButtonAgain)
{
    openPanel();
    QSignalSpy done(strip(), &ImageBrowser::ImageAddedProgressDone);
    const QString notJpeg = dir.filePath("notes.jpg");
    QFile file(notJpeg);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    importFiles({notJpeg});
    EXPECT_EQ(done.size(), 1);
    EXPECT_TRUE(strip()->cells.isEmpty());
    EXPECT_TRUE(panel->ZSButtonIconDrop()->isVisible());
}

TEST_F(StripFixture, FilesAndFoldersDroppedOnTheStripAreImported)
{
    openPanel();
    const QString loose = makeJpeg("loose.jpg");
    const QString folder = dir.filePath("shoot");
    const QString second = makeJpeg("IMG_10.jpg", Qt::red, folder);
    const QString first = makeJpeg("IMG_02.jpeg", Qt::red, folder);
    QFile png(folder + "/notes.png");
    ASSERT_TRUE(png.open(QIODevice::WriteOnly));
    png.close();
    QDir().mkpath(folder + "/inner");
    makeJpeg("nested.jpg", Qt::red, folder + "/inner");

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(loose), QUrl::fromLocalFile(folder), QUrl::fromLocalFile(png.fileName())});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    strip()->waitForImports();

    ASSERT_EQ(strip()->cells.size(), 3);
    EXPECT_EQ(strip()->cells.at(0)->filePath, loose);
    EXPECT_EQ(strip()->cells.at(1)->filePath, first);
    EXPECT_EQ(strip()->cells.at(2)->filePath, second);
    EXPECT_EQ(album->Images.size(), 3);

    // The strip's own drag out is not taken back in.
    std::unique_ptr<QMimeData> own(StripFiles::makeDragData({strip()->cells.at(0)}));
    ASSERT_TRUE(own);
    EXPECT_EQ(own->urls(), (QList<QUrl>{QUrl::fromLocalFile(loose)}));
    EXPECT_TRUE(own->hasImage());
    QDragEnterEvent ownEnter(QPoint(10, 10), Qt::CopyAction, own.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip(), &ownEnter);
    EXPECT_FALSE(ownEnter.isAccepted());
}

TEST_F(StripFixture, OpeningAnAlbumDropsTheImportOfTheOneBefore)
{
    openPanel();
    const QString old1 = makeJpeg("old1.jpg"), old2 = makeJpeg("old2.jpg"), mine = makeJpeg("mine.jpg");
    QSignalSpy done(strip(), &ImageBrowser::ImageAddedProgressDone);
    strip()->AddImages({old1, old2}, true);
    strip()->AddImages({makeJpeg("old3.jpg")}, true);
    album->Images = QStringList{mine};
    panel->loadFolvaneProjectImages(album.get());
    strip()->waitForImports();
    ASSERT_EQ(strip()->cells.size(), 1);
    EXPECT_EQ(strip()->cells.at(0)->filePath, mine);
    EXPECT_EQ(album->Images, QStringList{mine});
    EXPECT_EQ(done.size(), 2);
}

// A quit that comes while the strip hands over its cells (a handler of a
// cell that runs events, as a box does) cancels the import and waits for it
// from inside its delivery: the wait returns, the import ends once the
// delivery resumes, and no cell comes after the quit.
TEST_F(StripFixture, AQuitDuringTheImportsDeliveryEndsTheImportWithoutWaitingForEver)
{
    openPanel();
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files << makeJpeg(QStringLiteral("p%1.jpg").arg(i));
    QSignalSpy done(strip(), &ImageBrowser::ImageAddedProgressDone);
    bool quitAnswered = false;
    QObject::connect(strip(), &ImageBrowser::ImageAdded, strip(), [this, &quitAnswered] {
        if (quitAnswered)
            return;
        // As the close guard does.
        strip()->cancelImports();
        strip()->waitForImports();
        quitAnswered = true;
    });
    strip()->AddImages(files, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return quitAnswered; }, Patience::kMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.size() == 1; }, Patience::kMs));
    EXPECT_FALSE(strip()->importing());
    EXPECT_EQ(strip()->cells.size(), 1);
}

// The cells of an album that goes (a long album's are many, each with its
// thumbnails) are freed on a worker: Close Project and the next album's
// opening do not wait for them.
TEST_F(StripFixture, TheCellsOfAnAlbumThatGoesAreFreedOffTheGuiThread)
{
    openPanel();
    struct Recording : WQCell {
        std::shared_ptr<std::atomic<int>> where;
        ~Recording() override { *where = QThread::currentThread() == QCoreApplication::instance()->thread() ? 1 : 2; }
    };
    auto where = std::make_shared<std::atomic<int>>(0);
    {
        auto cell = std::make_shared<Recording>();
        cell->where = where;
        strip()->cells << cell;
    }
    panel->loadFolvaneProjectImages(nullptr);
    EXPECT_TRUE(strip()->cells.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return where->load() != 0; }, Patience::kMs));
    EXPECT_EQ(where->load(), 2) << "freed on the GUI thread";
}

namespace {
WQCellRef cellFor(const QString& path)
{
    WQCellRef cell = WQCell::create();
    cell->filePath = path;
    cell->fileName = path.section(QLatin1Char('/'), -1);
    return cell;
}
} // namespace

// A cell is found by its path, any case alike, whatever was done to the
// cells since the last lookup: appended one by one, removed, sorted,
// replaced, all taken away, one removed and another appended.
TEST(StripLookup, ACellIsFoundByItsPathAfterEveryChangeToTheCells)
{
    ImageBrowser strip;
    const QString a = QStringLiteral("/shoot/c.jpg"), b = QStringLiteral("/shoot/a.jpg"),
                  c = QStringLiteral("/shoot/b.jpg"), d = QStringLiteral("/shoot/d.jpg");
    struct Step {
        const char* name;
        std::function<void()> change;
        QStringList order; // the paths of the cells, in order, once changed
    };
    const QList<Step> steps{
        {"appended", [&] { strip.cells << cellFor(a) << cellFor(b); }, {a, b}},
        {"appended again", [&] { strip.cells << cellFor(c); }, {a, b, c}},
        {"sorted by name", [&] { strip.sortFileName(true); }, {b, c, a}},
        {"the first removed", [&] { strip.cells.removeFirst(); }, {c, a}},
        {"one removed and another appended", [&] { strip.cells.removeLast(); strip.cells << cellFor(d); }, {c, d}},
        {"replaced by another file",
         [&] { strip.replaceImage(c, StripThumbnail{.path = a}, true); }, {a, d}},
        {"all taken away", [&] { strip.cells.clear(); }, {}},
        {"appended after", [&] { strip.cells << cellFor(b.toUpper()); }, {b.toUpper()}},
    };
    for (const Step& step : steps) {
        step.change();
        for (const QString& path : {a, b, c, d}) {
            const qint64 expected = std::find_if(step.order.cbegin(), step.order.cend(),
                                                 [&path](const QString& held) {
                                                     return held.compare(path, Qt::CaseInsensitive) == 0;
                                                 })
                                    - step.order.cbegin();
            const qint64 found = expected < step.order.size() ? expected : -1;
            EXPECT_EQ(strip.indexOfPath(path), found) << step.name << ": " << path.toStdString();
            EXPECT_EQ(strip.indexOfPath(path.toUpper()), found) << step.name << ": " << path.toStdString();
        }
    }
}

// A long album's strip is asked for the picture of each photo of each spread
// while its import adds the cells one by one: however many cells, each is
// looked at a few times, not once for every lookup.
TEST(StripLookup, LookupsAmongCellsAddedOneByOneLookAtEachCellOnce)
{
    double lookedAtACell[2] = {};
    int size = 0;
    for (const int count : {250, 2000}) {
        ImageBrowser strip;
        for (int i = 0; i < count; ++i) {
            strip.cells << cellFor(QStringLiteral("/shoot/p%1.jpg").arg(i));
            // The spread of the cell just added, and one not in the strip.
            ASSERT_EQ(strip.indexOfPath(QStringLiteral("/SHOOT/P%1.JPG").arg(i)), i);
            ASSERT_EQ(strip.indexOfPath(QStringLiteral("/shoot/back%1.jpg").arg(i)), -1);
        }
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(strip.indexOfPath(QStringLiteral("/shoot/p%1.jpg").arg(i)), i);
        lookedAtACell[size++] = double(strip.cellsLookedAt()) / count;
    }
    EXPECT_LE(lookedAtACell[0], 2);
    EXPECT_EQ(lookedAtACell[1], lookedAtACell[0]) << "8 times the cells, " << lookedAtACell[1] / lookedAtACell[0]
                                                  << " times the looks at each";
}

// A file whose picture finds no memory, and whose note of that finds none
// either, is still handed over as not added for memory: the import ends and
// names every such file, rather than waiting for them for ever (and the quit
// after it with it). So it does when the calls to hand them over find no
// memory either, the last file's of the last import too: nothing later asks
// for its delivery then.
TEST(StripImportMemory, FilesWhoseNoteOfNoMemoryFindsNoneEitherAreStillToldAsNotAdded)
{
    struct Case {
        const char* what;
        bool callsBackShort;
        QList<QStringList> imports;
    };
    const QStringList abc{QStringLiteral("/nowhere/a.jpg"), QStringLiteral("/nowhere/b.jpg"),
                          QStringLiteral("/nowhere/c.jpg")};
    const Case cases[] = {
        {"their calls back have memory", false, {abc}},
        {"their calls back find none either, two imports queued", true, {abc, {QStringLiteral("/nowhere/d.jpg")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList problems;
        qsizetype finished = 0;
        StripImport import(
            {[&](const StripThumbnail& thumb, const QString&, qint64, qint64) { problems += thumb.problems; },
             {},
             [&] { ++finished; }});
        QStringList expected;
        {
            const TaskMemory::ShortForTests shortOfMemory(TaskMemory::ShortForTests::Telling::ShortToo);
            std::optional<HandOff::QueueShortForTests> callsBackShort;
            if (c.callsBackShort)
                callsBackShort.emplace();
            for (const QStringList& paths : c.imports) {
                import.start(paths, {});
                for (const QString& path : paths)
                    expected << MemoryShort::photoNotLoadedText(QFileInfo(path).fileName());
            }
            ASSERT_TRUE(QTest::qWaitFor([&] { return finished == c.imports.size(); }, Patience::kMs))
                << "the import never ended";
        }
        EXPECT_FALSE(import.busy());
        EXPECT_EQ(problems, expected);
    }
}

// An import stopped from inside its delivery (a quit whose question is then
// refused) and resumed with what it left: every file is handed over once,
// none twice, none lost, also those of an import queued behind it.
TEST(StripImportStop, AnImportStoppedAndResumedHandsEveryFileOverOnce)
{
    QStringList first;
    QStringList second;
    for (int i = 0; i < 40; ++i)
        first << QStringLiteral("/nowhere/first%1.jpg").arg(i);
    for (int i = 0; i < 10; ++i)
        second << QStringLiteral("/nowhere/second%1.jpg").arg(i);
    QStringList handed;
    QList<StripImport::Pending> left;
    StripImport* running = nullptr;
    StripImport import({[&](const StripThumbnail&, const QString& name, qint64, qint64) {
                            handed << name;
                            if (handed.size() == 5) {
                                left = running->pending();
                                running->cancel();
                                running->waitForDone();
                            }
                        },
                        {},
                        {}});
    running = &import;
    import.start(first, first);
    import.start(second, second);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.busy(); }, Patience::kMs));
    ASSERT_EQ(handed.size(), 5);
    ASSERT_EQ(left.size(), 2);
    for (const StripImport::Pending& files : std::as_const(left))
        import.start(files.paths, files.names);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !import.busy(); }, Patience::kMs));
    EXPECT_EQ(handed, first + second);
}

// The workers that make the strip's thumbnails read them for full alpha, so
// the window's thread cuts a thumbnail in place (an undo gives thousands of
// photos their thumbnails back) without reading a pixel of it; a thumbnail
// changed since is read again before it is cut in place.
TEST_F(StripFixture, AThumbnailMadeByTheImportIsCutInPlaceWithoutAPixelReadOnTheWindowsThread)
{
    openPanel();
    strip()->AddImages({makeJpeg("one.jpg"), makeJpeg("two.jpg")}, true);
    strip()->waitForImports();
    ASSERT_EQ(strip()->cells.size(), 2);
    const auto cutOf = [](const QImage& picture) {
        Layer layer;
        layer.setP(picture);
        layer.pictureCropLeft = 1;
        layer.pictureCropTop = 1;
        layer.pictureCropWidth = picture.width() - 2;
        layer.pictureCropHeight = picture.height() - 2;
        layer.hasChanged = true;
        return layer.p();
    };
    for (const WQCellRef& cell : strip()->cells) {
        const QImage thumbnail = cell->thumbnail();
        ASSERT_EQ(thumbnail.format(), QImage::Format_RGB32);
        const quint64 rowsBefore = AlphaReads::rowsReadOnThisThread();
        const QImage cut = cutOf(thumbnail);
        EXPECT_EQ(AlphaReads::rowsReadOnThisThread(), rowsBefore);
        ASSERT_EQ(cut.size(), thumbnail.size() - QSize(2, 2));
        EXPECT_GE(cut.constBits(), thumbnail.constBits());
        EXPECT_LT(cut.constBits(), thumbnail.constBits() + thumbnail.sizeInBytes());
        EXPECT_EQ(cut.pixel(0, 0), thumbnail.pixel(1, 1));

        QImage changed = thumbnail;
        changed.setPixel(2, 2, qRgb(10, 20, 30));
        const quint64 rowsBeforeChanged = AlphaReads::rowsReadOnThisThread();
        const QImage changedCut = cutOf(changed);
        EXPECT_GT(AlphaReads::rowsReadOnThisThread(), rowsBeforeChanged);
        EXPECT_EQ(changedCut.pixel(1, 1), qRgb(10, 20, 30));
    }
}
