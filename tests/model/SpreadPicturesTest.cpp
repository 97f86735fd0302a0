// A spread's picture levels: back to run time, up to "Medium", the groups'
// caches, and up to "Full" for output with its warnings.
#include "SpreadLoaderFake.h"

#include "app/Answers.h"
#include "model/GroupHooks.h"
#include "model/Spread.h"

#include <QFile>
#include <cmath>
#include <functional>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {
// An image item holding a run-time picture of 320 × 240 with the given crop.
LayerPtr imageItem(const QString& path, QRectF crop = QRectF(0, 0, 320, 240))
{
    LayerPtr item = Layer::create();
    item->ImagePath = path;
    QImage picture(320, 240, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::yellow);
    item->setP(picture);
    // A command's crop on the picture held.
    item->setCropOnPicture(crop);
    return item;
}

LayerPtr textItem()
{
    LayerPtr item = Layer::create();
    item->ImagePath = Layer::kTextLayerMarker + QStringLiteral("hello");
    item->txtpic = std::make_shared<TextPicture>();
    item->shouldSharpen = true;
    item->bufferedCroppedPicture = QImage(5, 5, QImage::Format_ARGB32);
    return item;
}

LayerPtr colourItem()
{
    LayerPtr item = Layer::create();
    item->ImagePath = Layer::kColorLayerMarker + QStringLiteral("color");
    item->colorpic = std::make_shared<ColorPicture>();
    item->shouldSharpen = true;
    return item;
}

// A group of the items on one row, `width` output pixels wide, with no
// border or margin: each item's frame is as wide as its share of the row.
ZeelGroupPtr groupOf(const LayerList& items, double width = 0)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->t = std::make_shared<Template>();
    g->baseLayer = Layer::create();
    g->baseLayer->sublayers = items;
    g->LayoutCode = QString::number(items.size()) + QStringLiteral("/0");
    g->setWidth(width);
    return g;
}

QStringList collectedDuring(const std::function<void()>& work)
{
    MessageSink::WarningCollector collector;
    work();
    return collector.warnings();
}
} // namespace

TEST(SpreadRestore, TakesCachedPicturesFirstAndEmptiesTheCaches)
{
    SpreadLoaderFake loader;
    const LayerPtr cached = imageItem(QStringLiteral("/pics/cached.jpg"));
    const LayerPtr fromFile = imageItem(QStringLiteral("/pics/file.jpg"));
    fromFile->shouldSharpen = true;
    const LayerPtr text = textItem();
    const LayerPtr colour = colourItem();
    const ZeelGroupPtr g = groupOf({cached, fromFile, text, colour});
    QImage medium(1280, 960, QImage::Format_ARGB32_Premultiplied);
    medium.fill(Qt::blue);
    g->runtimePictureCache = {pictureCache{QStringLiteral("/pics/cached.jpg"), medium}};
    g->previewPictureFrame = QImage(10, 10, QImage::Format_ARGB32);

    Spread s;
    s.ZeelGroups = {g};
    s.BGimage = Layer::create();
    s.buffer = QImage(8, 8, QImage::Format_ARGB32);
    s.bufferThumbnail = QImage(8, 8, QImage::Format_ARGB32);

    s.restoreForRuntime(false, false);

    EXPECT_EQ(loader.calls, QStringList{QStringLiteral("/pics/file.jpg Small sRGB loud")});
    EXPECT_EQ(cached->origPicture().width(), 1280);
    EXPECT_EQ(fromFile->origPicture().width(), 320);
    EXPECT_TRUE(cached->hasChanged);
    EXPECT_FALSE(fromFile->shouldSharpen);
    EXPECT_TRUE(g->runtimePictureCache.isEmpty());
    EXPECT_TRUE(g->previewPictureFrame.isNull());
    // Text and colour items are left as they were.
    EXPECT_TRUE(text->shouldSharpen);
    EXPECT_FALSE(text->bufferedCroppedPicture.isNull());
    EXPECT_TRUE(colour->shouldSharpen);
    // Buffers stay unless asked; an empty background path reads nothing.
    EXPECT_FALSE(s.buffer.isNull());

    s.restoreForRuntime(true, true);
    EXPECT_TRUE(s.buffer.isNull());
    EXPECT_TRUE(s.bufferThumbnail.isNull());
}

// A spread the editor leaves but keeps at hand keeps its photos' pictures and
// lets go of everything drawn from them; its thumbnail stays.
TEST(SpreadRestore, ASpreadLeftByTheEditorKeepsItsPicturesAndDropsWhatWasDrawnFromThem)
{
    SpreadLoaderFake loader;
    const LayerPtr item = imageItem(QStringLiteral("/pics/file.jpg"), QRectF(32, 24, 160, 120));
    const QImage held = item->origPicture();
    item->hasChanged = true;
    ASSERT_EQ(item->p().size(), QSize(160, 120));
    const ZeelGroupPtr g = groupOf({item});
    g->previewPictureFrame = QImage(10, 10, QImage::Format_ARGB32);
    Spread s;
    s.ZeelGroups = {g};
    s.buffer = QImage(1600, 800, QImage::Format_ARGB32);
    s.bufferThumbnail = QImage(80, 40, QImage::Format_ARGB32);

    s.leaveScreen();

    EXPECT_TRUE(loader.calls.isEmpty());
    EXPECT_EQ(item->origPicture().cacheKey(), held.cacheKey());
    EXPECT_TRUE(item->bufferedCroppedPicture.isNull());
    EXPECT_TRUE(g->previewPictureFrame.isNull());
    EXPECT_TRUE(s.buffer.isNull());
    EXPECT_EQ(s.bufferThumbnail.size(), QSize(80, 40));
    // Read again, the crop is cut anew, not the whole picture shown.
    EXPECT_EQ(item->p().size(), QSize(160, 120));
}

// A spread the editor no longer keeps at hand goes down to the strip's
// thumbnails, or to its own pictures scaled to "Small", reading no file:
// every crop stays where it was on the photo, to the last digit a save
// writes, and colour boxes are drawn again when read.
TEST(SpreadRestore, ReleasedPicturesGoDownToThumbnailsAndKeepEveryCrop)
{
    SpreadLoaderFake loader;
    loader.setFile(QStringLiteral("/pics/strip.jpg"), QSize(6000, 4000));
    loader.setFile(QStringLiteral("/pics/alone.jpg"), QSize(4000, 6000));
    loader.setFile(QStringLiteral("/pics/bg.jpg"), QSize(6000, 4000));
    loader.setFile(QStringLiteral("/pics/small.jpg"), QSize(300, 200));
    QImage thumbnail(320, 213, QImage::Format_ARGB32_Premultiplied);
    thumbnail.fill(Qt::green);
    GroupHooks::installStripLookup([thumbnail](const QString& path) {
        return path == QLatin1String("/pics/strip.jpg") ? thumbnail : QImage();
    });
    // As a project file gives them: crops on the 1280 basis, then the
    // editor's pictures.
    const auto photo = [](const QString& path, QRectF basisCrop, QSize picture) {
        LayerPtr item = Layer::create();
        item->ImagePath = path;
        item->pictureCropLeft = basisCrop.left();
        item->pictureCropTop = basisCrop.top();
        item->pictureCropWidth = basisCrop.width();
        item->pictureCropHeight = basisCrop.height();
        QImage held(picture, QImage::Format_ARGB32_Premultiplied);
        held.fill(Qt::red);
        item->setPwithoutshanking(held);
        item->hasChanged = true;
        item->p();
        return item;
    };
    const LayerPtr inStrip = photo(QStringLiteral("/pics/strip.jpg"), QRectF(101.3, 77.7, 903.1, 602.9), QSize(1500, 1000));
    const LayerPtr alone = photo(QStringLiteral("/pics/alone.jpg"), QRectF(33.3, 100.1, 700.7, 1050.5), QSize(1000, 1500));
    const LayerPtr small = photo(QStringLiteral("/pics/small.jpg"), QRectF(0, 0, 1280, 853), QSize(300, 200));
    const LayerPtr colour = colourItem();
    colour->p();
    ASSERT_FALSE(colour->origPicture().isNull());
    Spread s;
    s.ZeelGroups = {groupOf({inStrip, alone, small, colour})};
    s.BGimage = photo(QStringLiteral("/pics/bg.jpg"), QRectF(0, 0, 1280, 853), QSize(1280, 853));
    const auto basis = [](const LayerPtr& item) {
        return QList<double>{item->pictureCropLeft, item->pictureCropTop, item->pictureCropWidth,
                             item->pictureCropHeight};
    };
    const QList<double> stripCrop = basis(inStrip);
    const QList<double> aloneCrop = basis(alone);
    const QList<double> bgCrop = basis(s.BGimage);
    const QImage smallHeld = small->origPicture();
    loader.calls.clear();

    s.releasePictures();

    EXPECT_TRUE(loader.calls.isEmpty());
    EXPECT_EQ(inStrip->origPicture().cacheKey(), thumbnail.cacheKey());
    EXPECT_EQ(alone->origPicture().size(), QSize(213, 320));
    EXPECT_EQ(s.BGimage->origPicture().size(), QSize(320, 213));
    EXPECT_EQ(small->origPicture().cacheKey(), smallHeld.cacheKey());
    EXPECT_TRUE(colour->origPicture().isNull());
    EXPECT_EQ(basis(inStrip), stripCrop);
    EXPECT_EQ(basis(alone), aloneCrop);
    EXPECT_EQ(basis(s.BGimage), bgCrop);
    // The cut follows the crop on the small picture.
    EXPECT_EQ(inStrip->p().size(), QSize(int(std::lround(903.1 / 1280 * 320)), int(std::lround(602.9 / 853 * 213))));
    EXPECT_FALSE(colour->p().isNull());
    GroupHooks::installStripLookup({});
}

TEST(SpreadDisplay, RaisesImagesToMediumAndMarksMissingFiles)
{
    SpreadLoaderFake loader;
    loader.setFile(QStringLiteral("/pics/a.jpg"), QSize(4000, 3000));
    loader.missing << QStringLiteral("/pics/gone.jpg");
    const LayerPtr a = imageItem(QStringLiteral("/pics/a.jpg"), QRectF(32, 24, 160, 120));
    a->shouldSharpen = true;
    const LayerPtr gone = imageItem(QStringLiteral("/pics/gone.jpg"));
    const LayerPtr skipped = imageItem(QStringLiteral("/pics/skip.jpg"));
    const LayerPtr text = textItem();
    Spread s;
    s.ZeelGroups = {groupOf({a, gone, skipped, text})};
    s.BGimage = imageItem(QStringLiteral("/pics/bg.jpg"));

    s.prepareForDisplay(false, {skipped});

    EXPECT_EQ(a->origPicture().size(), QSize(1280, 960));
    // The crop covers the same part of the image.
    EXPECT_DOUBLE_EQ(a->cropOnPicture().left(), 128);
    EXPECT_DOUBLE_EQ(a->cropOnPicture().width(), 640);
    EXPECT_TRUE(a->shouldSharpen);
    EXPECT_EQ(gone->warning, Layer::kFileMissing);
    EXPECT_EQ(skipped->origPicture().width(), 320);
    EXPECT_EQ(s.BGimage->origPicture().width(), 1280);
    EXPECT_FALSE(s.BGimage->shouldSharpen);
    EXPECT_EQ(loader.calls.size(), 3);

    s.prepareForDisplay(true);
    EXPECT_TRUE(gone->shouldSharpen);
    EXPECT_TRUE(s.BGimage->shouldSharpen);
    EXPECT_TRUE(text->origPicture().isNull());
}

TEST(SpreadDisplay, CacheHoldsAMediumPictureForEveryItemShowingOne)
{
    SpreadLoaderFake loader;
    const LayerPtr first = imageItem(QStringLiteral("/pics/twice.jpg"));
    const LayerPtr second = imageItem(QStringLiteral("/pics/twice.jpg"));
    const LayerPtr bare = Layer::create();
    bare->ImagePath = QStringLiteral("/pics/bare.jpg");
    const ZeelGroupPtr g = groupOf({first, second, bare});
    g->runtimePictureCache = {pictureCache{QStringLiteral("/old.jpg"), QImage()}};
    Spread s;
    s.ZeelGroups = {g};

    s.populateRuntimePictureCache();

    ASSERT_EQ(g->runtimePictureCache.size(), 2);
    EXPECT_EQ(g->runtimePictureCache[0].path, QStringLiteral("/pics/twice.jpg"));
    EXPECT_EQ(g->runtimePictureCache[1].path, QStringLiteral("/pics/twice.jpg"));
    EXPECT_EQ(g->runtimePictureCache[0].pic.width(), 1280);
    // The items themselves are not changed.
    EXPECT_EQ(first->origPicture().width(), 320);

    // A later restore reads no file.
    loader.calls.clear();
    s.restoreForRuntime(false, false);
    EXPECT_EQ(loader.calls, QStringList{QStringLiteral("/pics/bare.jpg Small sRGB loud")});
    EXPECT_EQ(first->origPicture().width(), 1280);
    EXPECT_TRUE(g->runtimePictureCache.isEmpty());
}

TEST(SpreadZeel, WarnsOfEnlargementAboveOneAndAFifthAtThePrintedSize)
{
    struct Case {
        double groupWidth; // output pixels: the one image's printed width
        const char* pixelationLine;
    };
    // The crop covers 2000 × 1500 pixels of the 4000 × 3000 file.
    const Case cases[] = {
        {2500, "a.jpg on Spread 3 has been scaled to 125%, this may cause pixelation "},
        {2400, nullptr}, // exactly 1.2 times
        {2402, "a.jpg on Spread 3 has been scaled to 120%, this may cause pixelation "},
    };
    for (const Case& c : cases) {
        SpreadLoaderFake loader;
        loader.setFile(QStringLiteral("/pics/a.jpg"), QSize(4000, 3000));
        const LayerPtr item = imageItem(QStringLiteral("/pics/a.jpg"), QRectF(0, 0, 160, 120));
        Spread s;
        s.Order = 2;
        s.ZeelGroups = {groupOf({item}, c.groupWidth)};

        bool complete = false;
        const QStringList lines = collectedDuring([&] { complete = s.prepareForZeel(true); });

        EXPECT_TRUE(complete);
        const QStringList expected = c.pixelationLine ? QStringList{QString::fromLatin1(c.pixelationLine)} : QStringList{};
        EXPECT_EQ(lines, expected) << c.groupWidth;
        EXPECT_EQ(loader.calls, QStringList{QStringLiteral("/pics/a.jpg Full SelectedProfile quiet")});
        // The cropped picture is built at full resolution, the full picture let go.
        EXPECT_EQ(item->bufferedCroppedPicture.size(), QSize(2000, 1500));
        EXPECT_EQ(item->origPicture().size(), QSize(10, 10));
        EXPECT_EQ(item->mpRestoreWidth, 4000);
        EXPECT_TRUE(item->shouldSharpen);
        // The frame is measured in output pixels, as the print lays it out.
        EXPECT_NEAR(item->Width, c.groupWidth, 1);
    }
}

TEST(SpreadZeel, ProfileLineFollowsThePixelationLineAndTextAndColourAreSkipped)
{
    SpreadLoaderFake loader;
    loader.setFile(QStringLiteral("/pics/b.jpg"), QSize(400, 300));
    loader.noProfile << QStringLiteral("/pics/b.jpg");
    const LayerPtr item = imageItem(QStringLiteral("/pics/b.jpg"));
    const LayerPtr text = textItem();
    const LayerPtr colour = colourItem();
    Spread s;
    s.ZeelGroups = {groupOf({text, colour}), groupOf({item}, 1000)};
    s.BGimage = imageItem(QStringLiteral("/pics/bg.jpg"));

    const QStringList lines = collectedDuring([&] { s.prepareForZeel(true); });

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("b.jpg on Spread 1 has been scaled to 250%, this may cause pixelation "),
                         QStringLiteral("Color Profile warning : b.jpg on Spread 1 is missing a color profile.  "
                                        "We will assume it is sRGB."),
                     }));
    EXPECT_FALSE(text->shouldSharpen);
    EXPECT_FALSE(colour->shouldSharpen);
    EXPECT_EQ(loader.calls.last(), QStringLiteral("/pics/bg.jpg Full sRGB quiet"));
    EXPECT_EQ(s.BGimage->origPicture().width(), 1600);
    EXPECT_TRUE(s.BGimage->shouldSharpen);
}

// A spread that was never drawn (one the editor never showed, or the copy a
// zeel run renders) holds no pictures, no drawn frames and no drawn scale:
// its crops are on the 1280 basis as the project file gives them.
TEST(SpreadZeel, AnAlbumOfSmallPhotosNeverDrawnWarnsOfEveryEnlargement)
{
    SpreadLoaderFake loader;
    loader.setFile(QStringLiteral("/pics/small1.jpg"), QSize(200, 150));
    loader.setFile(QStringLiteral("/pics/small2.jpg"), QSize(160, 120));
    loader.setFile(QStringLiteral("/pics/big.jpg"), QSize(4000, 3000));
    LayerList items;
    for (const char* name : {"small1.jpg", "small2.jpg", "big.jpg"}) {
        LayerPtr item = Layer::create();
        item->ImagePath = QStringLiteral("/pics/") + QLatin1String(name);
        item->pictureCropWidth = 1280;
        item->pictureCropHeight = 960;
        items << item;
    }
    Spread s;
    s.Order = 4;
    // Three 4:3 images on one row 3000 wide: each prints 1000 × 750.
    s.ZeelGroups = {groupOf(items, 3000)};
    ASSERT_EQ(s.spreadRTScale, 0);

    const QStringList lines = collectedDuring([&] { s.prepareForZeel(true); });

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("small1.jpg on Spread 5 has been scaled to 500%, this may cause pixelation "),
                         QStringLiteral("small2.jpg on Spread 5 has been scaled to 625%, this may cause pixelation "),
                     }));
}

TEST(SpreadZeel, MissingAndDamagedFilesAreReportedAndPrintAsMissingWithTheirCrops)
{
    // The model's own loader, on real files.
    PictureSource::restoreDefaults();
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone.jpg"));
    const QString damaged = dir.filePath(QStringLiteral("damaged.jpg"));
    QFile file(damaged);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("\xFF\xD8\xFF\xE0 this is not a picture", 24));
    file.close();
    const QString plain = dir.filePath(QStringLiteral("plain.jpg"));
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    ASSERT_TRUE(picture.save(plain, "JPEG"));

    const LayerPtr gone = imageItem(missing);
    const LayerPtr broken = imageItem(damaged);
    const LayerPtr good = imageItem(plain);
    Spread s;
    s.spreadRTScale = 1;
    s.ZeelGroups = {groupOf({gone, broken, good})};

    const QStringList lines = collectedDuring([&] { s.prepareForZeel(true); });

    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("File not found: ") + missing,
                         QStringLiteral("Error: Accessing file ") + damaged,
                         QStringLiteral("Color Profile warning : plain.jpg on Spread 1 is missing a color profile.  "
                                        "We will assume it is sRGB."),
                     }));
    // Neither prints its run-time picture: each is marked missing and prints
    // the missing-file picture at its crop, which stays as it was.
    for (const LayerPtr& lacking : {gone, broken}) {
        EXPECT_TRUE(lacking->photoMissing());
        EXPECT_TRUE(lacking->origPicture().isNull());
        EXPECT_EQ(lacking->p().size(), QSize(320, 240));
        EXPECT_EQ(lacking->pictureCropWidth, 320);
        EXPECT_EQ(lacking->pictureCropHeight, 240);
    }
    EXPECT_TRUE(gone->shouldSharpen);
    EXPECT_TRUE(broken->shouldSharpen);
    EXPECT_EQ(good->mpRestoreWidth, 64);
}

// A background image whose file is missing, holding the picture it had for
// the screen: every level's load marks it missing, as a photo, so it shows
// and prints the missing-file picture (never the picture it held, never the
// loader's stand-in), its crop kept as it would be written.
TEST(SpreadBackground, EveryLevelMarksAMissingBackgroundAndKeepsItsCrop)
{
    const std::pair<const char*, std::function<void(Spread&)>> levels[] = {
        {"back to run time", [](Spread& s) { s.restoreForRuntime(true, false); }},
        {"up to Medium", [](Spread& s) { s.prepareForDisplay(true); }},
        {"up to Full for a print", [](Spread& s) { s.prepareForZeel(true); }},
    };
    for (const auto& [name, raise] : levels) {
        SCOPED_TRACE(name);
        // The model's own loader, on a file that is not there.
        PictureSource::restoreDefaults();
        QTemporaryDir dir;
        Spread s;
        s.spreadRTScale = 1;
        s.BGimage = imageItem(dir.filePath(QStringLiteral("background.jpg")), QRectF(16, 8, 288, 144));
        Layer& background = *s.BGimage;
        const auto written = [&background] {
            return QList<double>{background.pictureCropLeft, background.pictureCropTop, background.pictureCropWidth,
                                 background.pictureCropHeight};
        };
        const QList<double> before = written();

        raise(s);

        EXPECT_TRUE(background.photoMissing());
        EXPECT_TRUE(background.origPicture().isNull());
        EXPECT_EQ(written(), before);
        const QImage shown = background.p();
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::white)) << "the missing-file picture is white";
    }
}

TEST(SpreadZeel, AFailureStopsThePreparationWithTheZeelErrorLine)
{
    SpreadLoaderFake loader;
    loader.failing << QStringLiteral("/pics/bad.jpg");
    const LayerPtr bad = imageItem(QStringLiteral("/pics/bad.jpg"));
    const LayerPtr later = imageItem(QStringLiteral("/pics/later.jpg"));
    Spread s;
    s.Order = 6;
    s.spreadRTScale = 1;
    s.ZeelGroups = {groupOf({bad, later})};

    bool complete = true;
    const QStringList lines = collectedDuring([&] { complete = s.prepareForZeel(true); });

    EXPECT_FALSE(complete);
    EXPECT_EQ(lines, QStringList{QStringLiteral("Zeel Error! : We could not fully process Spread 7. Please check "
                                                "this spread and try zeeling just this spread again!")});
    EXPECT_EQ(later->origPicture().width(), 320);
    EXPECT_FALSE(later->shouldSharpen);
}

TEST(SpreadZeel, LoadsOffTheGuiThreadAreAlwaysQuiet)
{
    SpreadLoaderFake loader;
    const LayerPtr item = imageItem(QStringLiteral("/pics/w.jpg"));
    Spread s;
    s.ZeelGroups = {groupOf({item})};
    s.BGimage = imageItem(QStringLiteral("/pics/bg.jpg"));
    QStringList lines;
    std::thread worker([&] {
        MessageSink::WarningCollector collector;
        s.prepareForZeel(false);
        s.restoreForRuntime(false, true);
        lines = collector.warnings();
    });
    worker.join();
    for (const QString& call : loader.calls)
        EXPECT_TRUE(call.endsWith(QLatin1String(" quiet"))) << call.toStdString();
    EXPECT_EQ(loader.calls.size(), 4);
}
