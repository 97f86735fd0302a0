// The pictures of a layer: the cropped picture and its cache, the lazy load,
// releasing the full picture, and the image file's size.
#include "TestPictures.h"
#include "support/GuiThreadLoads.h"
#include "support/PipeInPlace.h"

#include "app/Answers.h"
#include "app/ImageFileSizes.h"
#include "app/SharedPictures.h"
#include "model/Layer.h"
#include "model/PictureSource.h"
#include "model/PrintCrop.h"

#include <QFile>
#include <sys/resource.h>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

namespace {
// Replaces the picture loader for one test and records what it was asked.
class FakeLoader {
public:
    explicit FakeLoader(QSize pictureSize, QSize fileSize)
    {
        PictureSource::install(
            [this, pictureSize](const QString& path, const QString& size, bool, const QString& profile, const PictureSource::PrintLoad&)
                -> std::optional<LoadedPicture> {
                calls << path + QLatin1Char(' ') + size + QLatin1Char(' ') + profile;
                return LoadedPicture{TestPictures::patterned(pictureSize.width(), pictureSize.height()), {}};
            },
            [fileSize](const QString&) { return ImageFrame{fileSize, false}; });
    }
    ~FakeLoader() { PictureSource::restoreDefaults(); }
    QStringList calls;
};
} // namespace

TEST(LayerPictures, BaseLayerGivesItsPictureWhateverItsCrop)
{
    Layer base;
    base.sublayers = {Layer::create()};
    const QImage rendered = TestPictures::patterned(300, 200);
    base.setP(rendered);
    base.pictureCropWidth = 5;
    base.hasChanged = true;
    EXPECT_EQ(base.p().cacheKey(), rendered.cacheKey());
}

TEST(LayerPictures, AFreshPictureIsShownWholeAsTheSameObject)
{
    Layer layer;
    const QImage picture = TestPictures::patterned(1600, 1000);
    layer.setP(picture);
    EXPECT_EQ(layer.pictureCropLeft, 0);
    EXPECT_EQ(layer.pictureCropTop, 0);
    EXPECT_EQ(layer.pictureCropWidth, 1600);
    EXPECT_EQ(layer.pictureCropHeight, 1000);
    EXPECT_EQ(layer.p().cacheKey(), picture.cacheKey());
}

TEST(LayerPictures, CroppedPictureCopiesTheRoundedRectanglePixelForPixel)
{
    Layer layer;
    layer.setP(TestPictures::patterned(1600, 1000));
    layer.pictureCropLeft = 10.5;
    layer.pictureCropTop = 20.49;
    layer.pictureCropWidth = 100.5;
    layer.pictureCropHeight = 50.4;
    layer.hasChanged = true;
    const QImage cropped = layer.p();
    ASSERT_EQ(cropped.size(), QSize(101, 50));
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 49), QPoint(37, 21)})
        EXPECT_EQ(cropped.pixel(at), TestPictures::patternAt(11 + at.x(), 20 + at.y())) << at.x();
    EXPECT_FALSE(layer.hasChanged);
}

TEST(LayerPictures, CroppedPictureIsWhatDrawingTheCropOntoAClearedPictureGives)
{
    // Opaque and translucent sources, crops on the picture and reaching off it.
    QImage translucent(300, 200, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, 90, (x * 7 + y) % 256)));
    const QImage sources[] = {TestPictures::patterned(300, 200), translucent,
                              TestPictures::patterned(300, 200).convertToFormat(QImage::Format_ARGB32)};
    const QRect crops[] = {{0, 0, 300, 200}, {13, 7, 120, 90}, {250, 150, 50, 50}, {250, 150, 80, 80}};
    for (const QImage& source : sources) {
        for (const QRect& crop : crops) {
            SCOPED_TRACE(testing::Message() << "format " << source.format() << " crop " << crop.x() << "," << crop.y()
                                            << " " << crop.width() << "x" << crop.height());
            Layer layer;
            layer.setP(source);
            layer.pictureCropLeft = crop.x();
            layer.pictureCropTop = crop.y();
            layer.pictureCropWidth = crop.width();
            layer.pictureCropHeight = crop.height();
            layer.lockCrop = true;
            layer.hasChanged = true;
            QImage expected(crop.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            {
                QPainter painter(&expected);
                painter.drawImage(QPoint(0, 0), source, crop.intersected(source.rect()));
            }
            const QImage cropped = layer.p();
            EXPECT_EQ(cropped.format(), QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(cropped.size(), expected.size());
            EXPECT_TRUE(cropped == expected);
        }
    }
}

TEST(LayerPictures, AnInvalidCropIsRefittedBeforeBuilding)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double left, top, width, height;
    };
    const Case cases[] = {{10, 10, 0, 50}, {0, 0, 2000, 500}, {0, nan, 800, 500}, {0, 0, 800, 0.5}};
    for (const Case& c : cases) {
        Layer layer;
        layer.setP(TestPictures::patterned(1600, 1000));
        layer.Width = 160;
        layer.Height = 100;
        layer.pictureCropLeft = c.left;
        layer.pictureCropTop = c.top;
        layer.pictureCropWidth = c.width;
        layer.pictureCropHeight = c.height;
        layer.hasChanged = true;
        EXPECT_EQ(layer.p().size(), QSize(1600, 1000)) << c.width;
        EXPECT_EQ(layer.cropOnPicture().width(), 1600);
        EXPECT_EQ(layer.pictureCropWidth, c.width) << "shown refitted, the crop of record kept";
    }
}

// Cuts of one shared decode at its top left corner, read where they lie,
// begin where the decode does: each is still its own picture to whatever
// keeps what is made from pictures by their pixels, and every view of the
// whole decode still one.
TEST(LayerPictures, ACutAtTheTopLeftOfASharedDecodeIsAnotherPictureThanTheDecode)
{
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const std::shared_ptr<const QImage> decode =
            SharedPictures::decodeOf(TestPictures::patterned(400, 300).convertToFormat(format));
        const QImage whole = SharedPictures::viewOf(decode);
        EXPECT_EQ(SharedPictures::identityOf(whole), SharedPictures::identityOf(SharedPictures::viewOf(decode)));
        QList<qint64> seen{SharedPictures::identityOf(whole)};
        for (const QSize part : {QSize(200, 150), QSize(100, 150), QSize(400, 150)}) {
            Layer layer;
            layer.setP(SharedPictures::viewOf(decode));
            layer.pictureCropLeft = 0;
            layer.pictureCropTop = 0;
            layer.pictureCropWidth = part.width();
            layer.pictureCropHeight = part.height();
            layer.hasChanged = true;
            const QImage cut = layer.p();
            ASSERT_EQ(cut.size(), part);
            EXPECT_EQ(cut.pixel(part.width() - 1, part.height() - 1),
                      TestPictures::patternAt(part.width() - 1, part.height() - 1));
            const qint64 identity = SharedPictures::identityOf(cut);
            EXPECT_FALSE(seen.contains(identity)) << format << " " << part.width() << "x" << part.height();
            seen.append(identity);
        }
    }
}

TEST(LayerPictures, CachedUntilSomethingChanges)
{
    Layer layer;
    layer.setP(TestPictures::patterned(1600, 1000));
    layer.pictureCropWidth = 800;
    layer.pictureCropHeight = 500;
    layer.hasChanged = true;
    const qint64 first = layer.p().cacheKey();
    EXPECT_EQ(layer.p().cacheKey(), first);
    layer.setZoom(40);
    const QImage rebuilt = layer.p();
    EXPECT_NE(rebuilt.cacheKey(), first);
    EXPECT_EQ(rebuilt.size(), QSize(640, 400));
}

TEST(LayerPictures, AChangedLayerIsCutAgainOnlyWhenItsPictureOrCropChanged)
{
    struct Case {
        const char* change;
        std::function<void(Layer&)> apply;
        bool sameCut; // else the cut is made again from the picture
    };
    const Case cases[] = {
        {"nothing but the flag (a move to another frame)", [](Layer&) {}, true},
        {"the crop", [](Layer& l) { l.pictureCropWidth -= 3; }, false},
        {"the picture, same crop", [](Layer& l) { l.setPwithoutshanking(TestPictures::patterned(1600, 1000)); },
         false},
        {"the cut drawn into", [](Layer& l) { l.bufferedCroppedPicture.setPixel(0, 0, qRgb(1, 2, 3)); }, false},
    };
    for (const Case& c : cases) {
        for (const QRect crop : {QRect(10, 20, 800, 500), QRect(0, 0, 1600, 1000)}) {
            SCOPED_TRACE(testing::Message() << c.change << " crop width " << crop.width());
            Layer layer;
            layer.setP(TestPictures::patterned(1600, 1000).convertToFormat(QImage::Format_ARGB32_Premultiplied));
            layer.pictureCropLeft = crop.x();
            layer.pictureCropTop = crop.y();
            layer.pictureCropWidth = crop.width();
            layer.pictureCropHeight = crop.height();
            layer.hasChanged = true;
            const QImage first = layer.p();
            c.apply(layer);
            const qint64 held = layer.bufferedCroppedPicture.cacheKey();
            layer.hasChanged = true;
            const QImage again = layer.p();
            EXPECT_EQ(again.cacheKey() == held, c.sameCut);
            EXPECT_FALSE(layer.hasChanged);
            for (const QPoint at : {QPoint(0, 0), QPoint(5, 5)})
                EXPECT_EQ(again.pixel(at), TestPictures::patternAt(int(layer.pictureCropLeft) + at.x(),
                                                                   int(layer.pictureCropTop) + at.y()));
        }
    }
}

TEST(LayerPictures, ColourBoxOfNoSizeIsDrawnAtOneHundred)
{
    Layer layer;
    layer.ImagePath = QStringLiteral("THISISACOLORLAYER=color");
    layer.colorpic = std::make_shared<ColorPicture>();
    layer.colorpic->bgCol = Color::rgb(200, 10, 20);
    layer.pictureCropWidth = 100;
    layer.pictureCropHeight = 100;
    const QImage picture = layer.p();
    ASSERT_EQ(picture.size(), QSize(100, 100));
    EXPECT_EQ(picture.pixel(50, 50), qRgb(200, 10, 20));
}

TEST(LayerPictures, PictureGetterNeverGivesAnEmptyPicture)
{
    Layer noPicture; // no path, no crop
    const QImage picture = noPicture.p();
    EXPECT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(1, 1));
    EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);

    Layer base;
    base.sublayers = {Layer::create()};
    EXPECT_FALSE(base.p().isNull());

    // No picture to draw from: a transparent picture of the crop's size.
    Layer unresolved;
    unresolved.ImagePath = QStringLiteral("relative/path.jpg");
    unresolved.pictureCropWidth = 30.4;
    unresolved.pictureCropHeight = 20.5;
    EXPECT_EQ(unresolved.p().size(), QSize(30, 21));
}

TEST(LayerPictures, FreeMPmemoryOnlyReleasesAFullPictureWithACroppedOne)
{
    Layer noCropped;
    noCropped.setP(TestPictures::patterned(100, 100));
    noCropped.freeMPmemory();
    EXPECT_FALSE(noCropped.mpRestore);
    EXPECT_EQ(noCropped.origPicture().width(), 100);

    Layer colour;
    colour.ImagePath = QStringLiteral("THISISACOLORLAYER=color");
    colour.colorpic = std::make_shared<ColorPicture>();
    colour.p();
    colour.freeMPmemory();
    EXPECT_FALSE(colour.mpRestore);

    Layer nothing;
    nothing.bufferedCroppedPicture = QImage(5, 5, QImage::Format_ARGB32);
    nothing.freeMPmemory();
    EXPECT_FALSE(nothing.mpRestore);
    EXPECT_TRUE(nothing.origPicture().isNull());
}

TEST(LayerPictures, NeedsOpaquenessDrawnOnlyForAnUnlockedPartialCrop)
{
    Layer layer;
    layer.setP(TestPictures::patterned(200, 100));
    EXPECT_FALSE(layer.needsOpaquenessDrawn()); // locked
    layer.lockCrop = false;
    EXPECT_FALSE(layer.needsOpaquenessDrawn()); // whole picture
    layer.pictureCropWidth = 150;
    EXPECT_TRUE(layer.needsOpaquenessDrawn());
    layer.ImagePath = QStringLiteral("THISISATEXTLAYER=x");
    EXPECT_FALSE(layer.needsOpaquenessDrawn());
}

TEST(LayerPictures, ImageFileSizeIsReadOnceAndRetriedWhileUnknown)
{
    QTemporaryDir dir;
    Layer stored;
    stored.ImagePath = dir.filePath(QStringLiteral("absent.png"));
    stored.setImagefilewidth(4000);
    EXPECT_EQ(stored.imagefilewidth(), 4000);

    Layer layer;
    layer.ImagePath = dir.filePath(QStringLiteral("later.png"));
    EXPECT_EQ(layer.imagefilewidth(), 0);
    TestPictures::writeImageFile(dir.path(), QStringLiteral("later.png"), 64, 48);
    EXPECT_EQ(layer.imagefilewidth(), 64);
    EXPECT_EQ(layer.imagefileheight(), 48);

    Layer pseudo;
    pseudo.ImagePath = QStringLiteral("THISISACOLORLAYER=color");
    EXPECT_EQ(pseudo.imagefilewidth(), 0);
}

TEST(LayerPictures, ImageFileSizeLearnedByALoadNeedsNoHeaderReadUntilTheFileChanges)
{
    // Once a load has read a file's header, asking for its size (as saving
    // a project does for every image) reads no header while the file is as
    // it was read; a file written again since is read anew, never answered
    // as it was, and a file gone since answers as it was read.
    QTemporaryDir dir;
    const QString file = TestPictures::writeImageFile(dir.path(), QStringLiteral("d.png"), 300, 200);
    GuiThreadLoads reads;
    ASSERT_TRUE(PictureSource::loadJPEG(file, QStringLiteral("Small"), false, QStringLiteral("sRGB")));
    EXPECT_EQ(PictureSource::imageFileFrame(file).stored, QSize(300, 200));
    Layer fresh;
    fresh.ImagePath = file;
    EXPECT_EQ(fresh.imagefilewidth(), 300);
    EXPECT_EQ(fresh.imagefileheight(), 200);
    EXPECT_TRUE(reads.headerReads().isEmpty());

    // Written again under the same name (another file in its place).
    const QString other = TestPictures::writeImageFile(dir.path(), QStringLiteral("e.png"), 30, 20);
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(other, file));
    EXPECT_EQ(PictureSource::imageFileFrame(file).stored, QSize(30, 20));
    Layer later;
    later.ImagePath = file;
    EXPECT_EQ(later.imagefilewidth(), 30);
    EXPECT_EQ(reads.headerReads(), QStringList{file});
    // Gone since, it keeps the frame it had.
    ASSERT_TRUE(QFile::remove(file));
    EXPECT_EQ(PictureSource::imageFileFrame(file).stored, QSize(30, 20));
}

// What a header read gave, its failure included, is read once for each
// state of the file: a photo asked about again and again (its shape, as the
// designs grid and every drawing ask) reads no header again, and a file that
// changes is read anew.
TEST(LayerPictures, AHeaderOrItsFailureIsReadOnceForEachStateOfTheFile)
{
    QTemporaryDir dir;
    GuiThreadLoads reads;
    struct Case {
        const char* name;
        std::function<QString()> make;
        FrameFailure failure;
        QSize stored;
        int headerReads;
    };
    std::unique_ptr<PipeInPlace> pipe;
    const Case cases[] = {
        {"a photo", [&] { return TestPictures::writeImageFile(dir.path(), QStringLiteral("photo.png"), 64, 48); },
         FrameFailure::None, QSize(64, 48), 1},
        {"no picture in it",
         [&] {
             const QString path = dir.filePath(QStringLiteral("text.jpg"));
             QFile f(path);
             EXPECT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("no picture at all, only words");
             return path;
         },
         FrameFailure::NoFrame, QSize(), 1},
        {"a pipe in its place",
         [&] {
             const QString path = dir.filePath(QStringLiteral("pipe.jpg"));
             pipe = std::make_unique<PipeInPlace>(path);
             EXPECT_TRUE(pipe->ok());
             return path;
         },
         FrameFailure::Unreadable, QSize(), 1},
        {"nothing there", [&] { return dir.filePath(QStringLiteral("gone.jpg")); }, FrameFailure::Missing, QSize(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reads.clear();
        const QString path = c.make();
        Layer asked;
        asked.ImagePath = path;
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(asked.uprightFileSize(), c.stored);
            Layer fresh;
            fresh.ImagePath = path;
            EXPECT_EQ(fresh.imagefilewidth(), std::max(0, c.stored.width()));
        }
        EXPECT_EQ(reads.headerReads().size(), c.headerReads) << reads.headerReads().join(", ").toStdString();
        EXPECT_EQ(PictureSource::imageFileRead(path).failure, c.failure);
    }

    // The right file comes where none gave a picture: it is read at once.
    reads.clear();
    const QString replaced = dir.filePath(QStringLiteral("text.jpg"));
    ASSERT_TRUE(QFile::remove(replaced));
    TestPictures::writeImageFile(dir.path(), QStringLiteral("text.jpg"), 40, 30);
    Layer back;
    back.ImagePath = replaced;
    EXPECT_EQ(back.uprightFileSize(), QSize(40, 30));
    EXPECT_EQ(reads.headerReads(), QStringList{replaced});
}

// A step looks at each file once, but a read made later in the step names
// the cause the file has as the read found it: a photo moved away after the
// step's look is gone, not unreadable, and one put back without a picture in
// it is no picture, not gone. The next step sees the file as it is.
TEST(LayerPictures, AReadLaterInAStepNamesTheCauseTheFileHasThen)
{
    QTemporaryDir dir;
    GuiThreadLoads reads;
    struct Case {
        const char* name;
        bool thereAtTheLook;
        std::function<void(const QString&)> meanwhile;
        FrameFailure failure;
    };
    const auto words = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no picture at all, only words");
    };
    const Case cases[] = {
        {"moved away", true, [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, FrameFailure::Missing},
        {"put back without a picture", false, words, FrameFailure::NoFrame},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("step%1.jpg").arg(++n);
        const QString path = c.thereAtTheLook ? TestPictures::writeImageFile(dir.path(), name, 64, 48)
                                              : dir.filePath(name);
        {
            const ImageFileSizes::OneLookAFile step;
            EXPECT_EQ(ImageFileSizes::stateThisStep(path).present, c.thereAtTheLook);
            c.meanwhile(path);
            EXPECT_EQ(PictureSource::imageFileRead(path).failure, c.failure);
        }
        EXPECT_EQ(PictureSource::imageFileRead(path).failure, c.failure);
    }
}

TEST(LayerPictureCache, LoadFreeAndReloadKeepTheCrop)
{
    QTemporaryDir dir;
    const QString file = TestPictures::writeImageFile(dir.path(), QStringLiteral("a.png"), 64, 40);
    FakeLoader loader(QSize(1280, 800), QSize(6400, 4000));

    // As read from a project file: crop on the basis, no picture.
    Layer layer;
    layer.ImagePath = file;
    layer.pictureCropLeft = 320;
    layer.pictureCropTop = 200;
    layer.pictureCropWidth = 640;
    layer.pictureCropHeight = 400;

    // First read loads "Medium" in sRGB and keeps the crop on the image.
    QImage cropped = layer.p();
    ASSERT_EQ(loader.calls.size(), 1);
    EXPECT_EQ(loader.calls.first(), file + QStringLiteral(" Medium sRGB"));
    EXPECT_EQ(cropped.size(), QSize(640, 400));
    EXPECT_EQ(cropped.pixel(0, 0), TestPictures::patternAt(320, 200));

    // Output: the full picture, its cropped part, then the full one released.
    layer.hasChanged = true;
    layer.setPwithoutshanking(TestPictures::patterned(3200, 2000));
    cropped = layer.p();
    EXPECT_EQ(cropped.size(), QSize(1600, 1000));
    EXPECT_EQ(cropped.pixel(0, 0), TestPictures::patternAt(800, 500));
    layer.freeMPmemory();
    EXPECT_TRUE(layer.mpRestore);
    EXPECT_EQ(layer.p().cacheKey(), cropped.cacheKey()); // still valid

    // Back to the editor's picture: the crop is where it was.
    layer.setPwithoutshanking(TestPictures::patterned(1280, 800));
    layer.hasChanged = true;
    EXPECT_EQ(layer.pictureCropLeft, 320);
    EXPECT_EQ(layer.pictureCropWidth, 640);
    EXPECT_EQ(layer.p().size(), QSize(640, 400));

    // A copy without pictures loads again on demand, with the crop kept.
    Layer copy(&layer);
    EXPECT_TRUE(copy.origPicture().isNull());
    EXPECT_EQ(copy.p().size(), QSize(640, 400));
    EXPECT_EQ(loader.calls.size(), 2);
}

// Thousands of items naming one photo hold one picture of it, decoded once
// for one state of its file; once none holds it, it is decoded anew, and so
// is a file written over meanwhile.
TEST(LayerPictureCache, ItemsNamingOnePhotoShareOneDecodeOfItWhileAnyHoldsIt)
{
    QTemporaryDir dir;
    const QString file = TestPictures::writeImageFile(dir.path(), QStringLiteral("one.png"), 64, 40);
    FakeLoader loader(QSize(1280, 800), QSize(6400, 4000));
    std::vector<std::unique_ptr<Layer>> items;
    for (int i = 0; i < 2000; ++i) {
        items.push_back(std::make_unique<Layer>());
        items.back()->ImagePath = file;
        ASSERT_EQ(items.back()->p().size(), QSize(1280, 800));
    }
    EXPECT_EQ(loader.calls.size(), 1);
    for (const auto& item : items)
        EXPECT_EQ(item->origPicture().constBits(), items.front()->origPicture().constBits()) << "one picture";

    items.resize(1); // all but one let go
    {
        Layer another;
        another.ImagePath = file;
        EXPECT_EQ(another.p().constBits(), items.front()->origPicture().constBits()) << "held by one: still shared";
    }
    EXPECT_EQ(loader.calls.size(), 1);

    items.clear(); // none holds it
    Layer fresh;
    fresh.ImagePath = file;
    fresh.p();
    EXPECT_EQ(loader.calls.size(), 2) << "decoded anew once no item held it";

    // Written over: another state of the file is another picture.
    TestPictures::writeImageFile(dir.path(), QStringLiteral("one.png"), 80, 40);
    Layer afterWrite;
    afterWrite.ImagePath = file;
    afterWrite.p();
    EXPECT_EQ(loader.calls.size(), 3);
    EXPECT_NE(afterWrite.origPicture().constBits(), fresh.origPicture().constBits());
}

// The cut of a photo's crop that finds no memory is told, once, naming the
// photo; the item still draws (a transparent pixel). Memory is held short
// by the process's address-space limit while the cut is made.
TEST(LayerPictures, ACutThatFindsNoMemoryIsTold)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's own mappings take no address-space limit";
#else
    const auto virtualBytes = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return qint64(0);
    };
    Layer layer;
    layer.ImagePath = QStringLiteral("/shoot/IMG_0007.jpg");
    layer.setP(TestPictures::patterned(6000, 6000));
    layer.pictureCropLeft = 10;
    layer.pictureCropTop = 10;
    layer.pictureCropWidth = 5000;
    layer.pictureCropHeight = 5000;
    layer.lockCrop = true;
    layer.hasChanged = true;
    MessageSink::WarningCollector told;
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &before), 0);
    rlimit tight = before;
    tight.rlim_cur = rlim_t(virtualBytes() + (qint64(32) << 20));
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const QImage cut = layer.p();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &before), 0);
    EXPECT_EQ(cut.size(), QSize(1, 1));
    EXPECT_EQ(told.warnings(),
              QStringList{QStringLiteral("IMG_0007.jpg could not be drawn: there was not enough memory for its "
                                         "picture. Try closing any running programs.")});
#endif
}

TEST(LayerPictureCache, ALayerWithoutCropShowsTheWholeLoadedPicture)
{
    QTemporaryDir dir;
    const QString file = TestPictures::writeImageFile(dir.path(), QStringLiteral("b.png"), 64, 40);
    FakeLoader loader(QSize(1280, 800), QSize(6400, 4000));
    Layer layer;
    layer.ImagePath = file;
    EXPECT_EQ(layer.p().size(), QSize(1280, 800));
    EXPECT_EQ(layer.cropOnPicture().width(), 1280);
    EXPECT_EQ(layer.pictureCropWidth, 0) << "the crop of record as it was";
}

TEST(LayerPictureCache, DefaultLoaderGivesAPlaceholderForAMissingFile)
{
    QTemporaryDir dir;
    const auto loaded = PictureSource::loadJPEG(dir.filePath(QStringLiteral("gone.jpg")),
                                                QStringLiteral("Medium"), false, QStringLiteral("sRGB"));
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->warning, QStringLiteral("FILE MISSING"));
    EXPECT_EQ(loaded->picture.size(), QSize(1280, 1280));

    const QString file = TestPictures::writeImageFile(dir.path(), QStringLiteral("c.png"), 2000, 1000);
    const auto medium = PictureSource::loadJPEG(file, QStringLiteral("Medium"), false, QStringLiteral("sRGB"));
    ASSERT_TRUE(medium.has_value());
    EXPECT_EQ(medium->picture.size(), QSize(1280, 640));
    EXPECT_TRUE(medium->warning.isEmpty());
}

TEST(LayerPictures, TextLayerShowsItsTextBoxWhole)
{
    Layer layer;
    layer.ImagePath = QStringLiteral("THISISATEXTLAYER=hello");
    layer.txtpic = std::make_shared<TextPicture>();
    layer.txtpic->textString = QStringLiteral("Hello");
    layer.txtpic->fontSize = 40;
    layer.txtpic->width = 300;
    layer.txtpic->height = 80;
    layer.txtpic->textcol = Color::rgb(255, 0, 0);
    layer.txtpic->justification = QStringLiteral("Left");
    const QImage picture = layer.p();
    EXPECT_EQ(picture.size(), QSize(300, 80));
    EXPECT_EQ(layer.pictureCropWidth, 300);
    // Some red text on a transparent picture.
    bool inked = false;
    for (int y = 0; y < picture.height() && !inked; ++y)
        for (int x = 0; x < picture.width() && !inked; ++x)
            inked = qAlpha(picture.pixel(x, y)) > 200 && qRed(picture.pixel(x, y)) > 200;
    EXPECT_TRUE(inked);
    EXPECT_EQ(qAlpha(picture.pixel(299, 79)), 0);
}

TEST(PrintCrop, ShowsTheCropsPixelsWithoutCopyingThem)
{
    // A crop on the picture: the same pixels p() copies, read from the
    // picture's own memory, and the full picture let go by the layer.
    const QImage photo = TestPictures::patterned(1600, 1000);
    Layer print;
    print.setP(photo);
    print.pictureCropLeft = 10.5;
    print.pictureCropTop = 20.49;
    print.pictureCropWidth = 100.5;
    print.pictureCropHeight = 50.4;
    print.hasChanged = true;
    PrintCrop::cutForPrint(print);
    const QImage view = print.p();
    ASSERT_EQ(view.size(), QSize(101, 50));
    EXPECT_EQ(view.constBits(), photo.constScanLine(20) + 11 * 4);
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 49), QPoint(37, 21)})
        EXPECT_EQ(view.pixel(at), TestPictures::patternAt(11 + at.x(), 20 + at.y())) << at.x();
    EXPECT_TRUE(print.mpRestore);
    EXPECT_EQ(print.mpRestoreWidth, 1600);

    // A crop reaching off the picture is cut as p() cuts it.
    Layer off;
    Layer copied;
    for (Layer* layer : {&off, &copied}) {
        layer->setP(photo);
        layer->pictureCropLeft = 1550;
        layer->pictureCropWidth = 200;
        layer->pictureCropHeight = 100;
        layer->hasChanged = true;
    }
    PrintCrop::cutForPrint(off);
    EXPECT_EQ(off.p(), copied.p());
    EXPECT_EQ(off.p().format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_TRUE(off.mpRestore);
}

// Items that cut one picture at one part (2,000 items naming one photo, the
// grey cells of a group not yet decoded) share one cut: its pixels are copied
// once, not once an item at every first drawing. Another part, or another
// picture, is a cut of its own, and a cut no item holds any more is not kept.
TEST(LayerPictures, ItemsCuttingOnePictureAtOnePartShareOneCut)
{
    const QImage picture = TestPictures::patterned(750, 500);
    const auto cutAt = [](const QImage& from, double left, double width) {
        auto layer = Layer::create();
        layer->setP(from);
        layer->pictureCropLeft = left;
        layer->pictureCropTop = 20;
        layer->pictureCropWidth = width;
        layer->pictureCropHeight = 300;
        layer->hasChanged = true;
        layer->p();
        return layer;
    };
    std::vector<LayerPtr> items;
    for (int i = 0; i < 50; ++i)
        items.push_back(cutAt(picture, 30, 600));
    for (const LayerPtr& item : items) {
        EXPECT_EQ(item->p().cacheKey(), items.front()->p().cacheKey());
        EXPECT_EQ(item->p().pixel(5, 7), TestPictures::patternAt(35, 27));
    }
    const LayerPtr otherPart = cutAt(picture, 31, 600);
    EXPECT_NE(otherPart->p().cacheKey(), items.front()->p().cacheKey());
    const LayerPtr otherPicture = cutAt(TestPictures::patterned(750, 500), 30, 600);
    EXPECT_NE(otherPicture->p().cacheKey(), items.front()->p().cacheKey());

    // Let go by every item: the next cut of that part is made anew.
    const qint64 shared = items.front()->p().cacheKey();
    items.clear();
    EXPECT_NE(cutAt(picture, 30, 600)->p().cacheKey(), shared);
}
