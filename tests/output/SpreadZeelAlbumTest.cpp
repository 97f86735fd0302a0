#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "support/GuiThreadLoads.h"
#include "PhotoSpreads.h"
#include "app/Exceptions.h"
#include "model/FrameWatch.h"
#include "model/GroupHooks.h"
#include "model/OpenAlbum.h"
#include "output/PhotosAsFramesDrawn.h"
#include "output/PrintDecodePlan.h"
#include "output/SpreadZeelAlbum.h"
#include "render/RenderCopy.h"

#include "model/FolvaneProject.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QMutex>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

TEST(SpreadZeelAlbum, RunsOnSnapshotsWithTheirOwnTemplates)
{
    SpreadPtr original = Spread::create();
    original->Order = 4;
    original->ZeelGroups << ZeelGroup::create();
    original->ZeelGroups[0]->t = std::make_shared<Template>();
    const TemplatePtr editorTemplate = original->ZeelGroups[0]->t;

    QList<Spread*> rendered;
    SpreadZeelAlbum album({original}, [&](Spread& spread, int width, int height) {
        rendered << &spread;
        EXPECT_NE(spread.ZeelGroups[0]->t, editorTemplate); // rendering writes into its own template
        return QImage(width, height, QImage::Format_RGB32);
    });
    ASSERT_EQ(album.spreadCount(), 1);
    EXPECT_EQ(album.spreadName(0), "Spread 5");

    QStringList warnings;
    album.prepareForZeel(0, warnings);
    EXPECT_EQ(album.renderSpread(0, 12, 6).size(), QSize(12, 6));
    ASSERT_EQ(rendered.size(), 1);
    EXPECT_NE(rendered[0], original.get());
    EXPECT_EQ(original->ZeelGroups[0]->t, editorTemplate);

    album.restoreForRuntime(0);
    EXPECT_THROW(album.renderSpread(0, 12, 6), NilObjectException); // the snapshot is gone
}

TEST(SpreadZeelAlbum, RealSpreadsZeelToPagesAtFullSize)
{
    QTemporaryDir dir;
    FolvaneProject project;
    project.setWidth(64);
    project.setHeight(24);
    project.DPI = 300;
    QList<SpreadPtr> spreads;
    for (int i = 0; i < 2; ++i) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &project;
        spread->Order = i;
        spread->bgColor = Color::fromQColor(QColor(200, 40 + i * 100, 60));
        spreads << spread;
    }
    ZeelJob job;
    job.storedMode = "pages";
    job.safeName = "Real";
    job.zeelFolder = QDir(dir.path()).filePath("Real Zeeled!");
    job.desktopZeelFolder = job.zeelFolder;
    job.width = static_cast<int>(project.Width());
    job.height = static_cast<int>(project.Height());
    job.dpi = project.DPI;
    SpreadZeelAlbum album(spreads);
    ZeelProgress progress;
    ZeelRun run(job, album, progress);
    run.processList();
    EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished) << progress.allWarnings().join("\n").toStdString();
    const QStringList files = QDir(job.zeelFolder).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, QStringList({"Real 01 Left.jpg", "Real 01 Right.jpg", "Real 02 Left.jpg", "Real 02 Right.jpg"}));
    const QImage page(QDir(job.zeelFolder).filePath("Real 02 Right.jpg"));
    EXPECT_EQ(page.size(), QSize(32, 24));
}

// Files that are there but give no picture: the print shows the placeholder
// in their cells, and the run names each file once.
TEST(SpreadZeelAlbum, UnreadableFilesPrintThePlaceholderAndAreEachReportedOnce)
{
    PipelineHooks pipeline;
    QTemporaryDir dir;
    const QByteArray jpeg = JpegFixtures::encodeRgb(JpegFixtures::quadrants(64, 64));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(JpegFixtures::quadrants(64, 64).save(&buffer, "PNG"));
    }
    const QString named = dir.filePath("png named.jpg"), cut = dir.filePath("cut.jpg"), empty = dir.filePath("empty.jpg");
    ASSERT_TRUE(JpegFixtures::writeFile(named, png));
    ASSERT_TRUE(JpegFixtures::writeFile(cut, jpeg.left(jpeg.indexOf(QByteArray("\xFF\xDA", 2)))));
    ASSERT_TRUE(JpegFixtures::writeFile(empty, QByteArray()));

    FolvaneProject project;
    project.setWidth(1000);
    project.setHeight(400);
    SpreadPtr spread = Spread::create();
    spread->vqp = &project;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->left = 100;
    group->top = 100;
    group->setWidth(800);
    group->LayoutCode = QStringLiteral("4/0");
    group->baseLayer = Layer::create();
    for (const QString& file : {named, cut, empty, named}) {
        LayerPtr item = Layer::create();
        item->ImagePath = file;
        item->pictureCropWidth = 1280;
        item->pictureCropHeight = 1280;
        group->baseLayer->sublayers << item;
    }
    spread->ZeelGroups << group;

    SpreadZeelAlbum album({spread});
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    const QString line = QStringLiteral("No picture in the file: ");
    EXPECT_EQ(warnings, (QStringList{QStringLiteral("Not a JPEG file: ") + QFileInfo(named).absoluteFilePath(),
                                     line + QFileInfo(cut).absoluteFilePath(), line + QFileInfo(empty).absoluteFilePath()}));

    const QImage print = album.renderSpread(0, 1000, 400).copy();
    ASSERT_EQ(print.size(), QSize(1000, 400));
    for (int cell = 0; cell < 4; ++cell) {
        int marked = 0;
        for (int y = 100; y < 300; ++y)
            for (int x = 100 + cell * 200; x < 300 + cell * 200; ++x)
                if (print.pixelColor(x, y).lightness() < 200)
                    ++marked;
        EXPECT_GT(marked, 20) << "cell " << cell << " shows the placeholder";
    }
}

// A run over an album of photos without a colour profile, one of them gone:
// its ending names the missing photo first, and the photos taken as sRGB
// (one cause) in one line, not one line per photo and spread.
TEST(SpreadZeelAlbum, TheRunsEndingNamesTheMissingPhotoFirstAndTheProfilelessPhotosOnce)
{
    PipelineHooks pipeline;
    QTemporaryDir dir;
    FolvaneProject project;
    project.setWidth(1800);
    project.setHeight(900);
    project.DPI = 300;
    QList<SpreadPtr> spreads;
    for (const char* prefix : {"a", "b", "c"}) {
        QList<PhotoSpreads::Photo> photos;
        for (int k = 0; k < 3; ++k)
            photos << PhotoSpreads::Photo{QStringLiteral("%1%2.jpg").arg(QLatin1String(prefix)).arg(k), {1200, 800}, 1,
                                          {0, 0, 1280, 853}, {}};
        SpreadPtr spread = PhotoSpreads::spreadOf(project, dir.path(), photos, 1700);
        spread->Order = int(spreads.size());
        spreads << spread;
    }
    const QString gone = QDir(dir.path()).filePath(QStringLiteral("b2.jpg"));
    ASSERT_TRUE(QFile::remove(gone));

    ZeelJob job;
    job.storedMode = "spreads";
    job.safeName = "Told";
    job.zeelFolder = QDir(dir.path()).filePath("Told Zeeled!");
    job.desktopZeelFolder = job.zeelFolder;
    job.width = static_cast<int>(project.Width());
    job.height = static_cast<int>(project.Height());
    job.dpi = project.DPI;
    SpreadZeelAlbum album(spreads);
    ZeelProgress progress;
    ZeelRun run(job, album, progress);
    run.processList();
    const QStringList lines = progress.allWarnings();
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("File not found: ") + gone,
                           QStringLiteral("Color Profile warning : 8 photos are missing a color profile (a0.jpg, "
                                          "a1.jpg, a2.jpg and 5 more).  We will assume they are sRGB.")}))
        << lines.join("\n").toStdString();
}

namespace {
// Two spreads of one photo each, printed 1700 pixels wide: decoded whole.
class PrintMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.setWidth(1800);
        project.setHeight(900);
        project.DPI = 300;
        for (int i = 0; i < 2; ++i) {
            SpreadPtr spread = PhotoSpreads::spreadOf(
                project, dir.path(), {{"one.jpg", {3000, 2000}, 1, {0, 0, 1280, 853}, JpegFixtures::adobeProfileBytes()}},
                1700);
            spread->Order = i;
            spreads << spread;
        }
    }

    // Stands between the groups and the run's watch, looking on at each
    // group's frames being made: `made` runs before (false) and after (true)
    // the run's watch hears of it, `taken` before the run hears that the
    // group has taken its pictures for its frames.
    class Spy : public FrameWatch {
    public:
        explicit Spy(std::function<void(ZeelGroup&, bool after)> made,
                     std::function<void(ZeelGroup&)> taken = {})
            : m_run(FrameWatch::current()), m_made(std::move(made)), m_taken(std::move(taken)), m_scope(this)
        {
        }
        void picturesNeeded(ZeelGroup& group) override { m_run->picturesNeeded(group); }
        void photoNeeded(Layer& item) override { m_run->photoNeeded(item); }
        void picturesTaken(ZeelGroup& group) override
        {
            if (m_taken)
                m_taken(group);
            m_run->picturesTaken(group);
        }
        void framesMade(ZeelGroup& group) override
        {
            m_made(group, false);
            m_run->framesMade(group);
            m_made(group, true);
        }

    private:
        FrameWatch* m_run;
        std::function<void(ZeelGroup&, bool)> m_made;
        std::function<void(ZeelGroup&)> m_taken;
        Scope m_scope;
    };

    static bool holdsPictures(const ZeelGroup& group)
    {
        for (const LayerPtr& item : group.baseLayer->sublayers)
            if (!item->origPicture().isNull() || !item->bufferedCroppedPicture.isNull())
                return true;
        return false;
    }

    PipelineHooks pipeline;
    QTemporaryDir dir;
    FolvaneProject project;
    QList<SpreadPtr> spreads;
};
} // namespace

// While a spread renders, the next one's photos wait until this one's are
// made into frames when the two spreads' photos do not fit the memory budget
// together; this one's photos go as soon as the group has taken them to make
// its frames from (each frame then holds what it is drawn from until it is
// drawn): two spreads' photos are never held with the frames being made.
TEST_F(PrintMemoryTest, NextSpreadLoadsOnceThesePhotosAreFramesAndThesePhotosGo)
{
    // Each spread's photo: 3000 x 2000 at four bytes a pixel.
    const qsizetype onePhoto = qsizetype(3000) * 2000 * 4;
    SpreadZeelAlbum* self = nullptr;
    int framed = 0;
    SpreadZeelAlbum album(spreads, [&](Spread& copy, int width, int height) {
        EXPECT_TRUE(holdsPictures(*copy.ZeelGroups[0]));
        EXPECT_FALSE(self->loadingAhead());
        EXPECT_NE(FrameWatch::current(), nullptr);
        const Spy spy([&](ZeelGroup& made, bool after) {
            if (!after) {
                ++framed;
                EXPECT_FALSE(self->loadingAhead());
                EXPECT_FALSE(holdsPictures(made)) << "the photos stayed with the group while its frames were made";
                return;
            }
            EXPECT_FALSE(holdsPictures(made));
            EXPECT_EQ(self->loadingAhead(), copy.Order == 0);
        });
        return SpreadZeelAlbum::printPicture(copy, width, height);
    }, 2 * onePhoto - 1);
    self = &album;
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    album.loadAhead(1);
    EXPECT_FALSE(album.loadingAhead());
    const QImage first = album.renderSpread(0, 1800, 900);
    EXPECT_EQ(framed, 1);
    EXPECT_TRUE(album.loadingAhead());
    album.restoreForRuntime(0);

    // The second spread takes what was loaded for it and prints the same.
    album.prepareForZeel(1, warnings);
    EXPECT_FALSE(album.loadingAhead());
    const QImage second = album.renderSpread(1, 1800, 900);
    EXPECT_EQ(framed, 2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first == second);
}

// When both spreads' photos fit the budget, the next one's load as soon as
// they are asked for, beside this one's frames being made, and print the same.
TEST_F(PrintMemoryTest, NextSpreadLoadsAtOnceWhenBothSpreadsPhotosFitTheBudget)
{
    const qsizetype onePhoto = qsizetype(3000) * 2000 * 4;
    SpreadZeelAlbum* self = nullptr;
    int framed = 0;
    SpreadZeelAlbum album(spreads, [&](Spread& copy, int width, int height) {
        const Spy spy([&](ZeelGroup&, bool after) {
            if (!after)
                ++framed;
            EXPECT_EQ(self->loadingAhead(), copy.Order == 0);
        });
        return SpreadZeelAlbum::printPicture(copy, width, height);
    }, 2 * onePhoto);
    self = &album;
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    album.loadAhead(1);
    EXPECT_TRUE(album.loadingAhead());
    const QImage first = album.renderSpread(0, 1800, 900);
    album.restoreForRuntime(0);
    album.prepareForZeel(1, warnings);
    EXPECT_FALSE(album.loadingAhead());
    const QImage second = album.renderSpread(1, 1800, 900);
    EXPECT_EQ(framed, 2);
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first == second);
}

// A placement repair redraws the spread after its photos went: the group gets
// them back at print size (not the editor's smaller pictures), and the print
// is the one made with the photos held throughout, as the editor holds them
// (each crop that misfits its frame refitted on its photo at each drawing).
TEST_F(PrintMemoryTest, AGroupDrawnAgainAfterItsPhotosWentHasThemBackAtPrintSize)
{
    // Taller than the album: the first drawing repairs it and starts again.
    spreads[0]->ZeelGroups[0]->setHeight(1200);
    // A quarter of the photo: the editor's 1280-pixel picture would give a
    // cut far smaller than the frame.
    LayerPtr item = spreads[0]->ZeelGroups[0]->baseLayer->sublayers[0];
    item->pictureCropWidth = 640;
    item->pictureCropHeight = 427;
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{1800, 900, 0, 300}); });
    const SpreadPtr held = RenderCopy::takeRenderCopy(*spreads[0]);

    QList<QSize> cuts;
    QList<QSizeF> frames;
    SpreadZeelAlbum album({spreads[0]}, [&](Spread& copy, int width, int height) {
        const Spy spy([](ZeelGroup&, bool) {},
                      [&](ZeelGroup& taking) {
                          const Layer& photo = *taking.baseLayer->sublayers[0];
                          cuts << photo.bufferedCroppedPicture.size();
                          frames << QSizeF(photo.Width, photo.Height);
                      });
        return SpreadZeelAlbum::printPicture(copy, width, height);
    });
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    const QImage print = album.renderSpread(0, 1800, 900).convertToFormat(QImage::Format_RGB32);
    OpenAlbum::install({});

    ASSERT_EQ(cuts.size(), 2) << "the group was drawn twice";
    // Both cut from the photo at full size (the editor's picture holds
    // 640 pixels of this crop's width); the second fits the repaired frame.
    for (const QSize& cut : cuts)
        EXPECT_GT(cut.width(), 1280 / 2);
    EXPECT_NEAR(double(cuts[1].width()) / cuts[1].height(), frames[1].width() / frames[1].height(),
                0.02 * frames[1].width() / frames[1].height());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    // The same spread printed with its photos kept at full size throughout
    // (no run around it, nothing let go).
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{1800, 900, 0, 300}); });
    for (const LayerPtr& photo : held->ZeelGroups[0]->baseLayer->sublayers)
        ASSERT_TRUE(Spread::givePrintPicture(*photo, true, true));
    const QImage reference = SpreadZeelAlbum::printPicture(*held, 1800, 900).convertToFormat(QImage::Format_RGB32);
    OpenAlbum::install({});
    ASSERT_EQ(print.size(), reference.size());
    EXPECT_EQ(held->ZeelGroups[0]->height(), 900);
    int worst = 0;
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x)
            worst = std::max(worst, JpegFixtures::channelDistance(print.pixel(x, y), reference.pixel(x, y)));
    EXPECT_LE(worst, 2);
}

// The run is made on the GUI thread as Zeel it! is pressed: a group kept to
// its page is fitted to it there from its design, decoding none of its
// photos (each was decoded there, a moment's block per 24-MP photo, and a
// group of hundreds held them all at once).
TEST_F(PrintMemoryTest, MakingTheRunFitsAGroupKeptToItsPageWithoutDecodingItsPhotos)
{
    for (const SpreadPtr& spread : spreads)
        spread->ZeelGroups[0]->persistMaxPage = true;
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{1800, 900, 0, 300}); });
    const GuiThreadLoads loads;
    double printedWidth = 0;
    SpreadZeelAlbum album(spreads, [&printedWidth](Spread& copy, int width, int height) {
        printedWidth = copy.ZeelGroups[0]->width();
        return QImage(width, height, QImage::Format_RGB32);
    });
    EXPECT_TRUE(loads.loads().isEmpty()) << loads.loads().join(", ").toStdString();
    // Fitted all the same: the photo of 3 : 2 fills the width of its page.
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    album.renderSpread(0, 1800, 900);
    OpenAlbum::install({});
    EXPECT_NEAR(printedWidth, 900, 0.5);
}

// A print that loads each group's photos only when it draws the group (the
// sharpening preview draws its spread so, again for every setting) holds
// one group's photos at a time and none once drawn, and prints what the
// zeel run prints with the whole spread loaded ahead.
TEST_F(PrintMemoryTest, LoadingEachGroupWhenDrawnHoldsOneGroupsPhotosAndPrintsTheSame)
{
    // Two groups side by side, each one photo 850 pixels wide.
    for (const SpreadPtr& spread : spreads) {
        spread->ZeelGroups[0]->setWidth(850);
        spread->ZeelGroups[0]->setHeight(567);
    }
    spreads[1]->ZeelGroups[0]->left = 925;
    spreads[0]->ZeelGroups << spreads[1]->ZeelGroups[0];
    const SpreadPtr whole = RenderCopy::takeRenderCopy(*spreads[0]);
    const SpreadPtr byGroup = RenderCopy::takeRenderCopy(*spreads[0]);
    const auto groupsHolding = [](const Spread& spread) {
        int n = 0;
        for (const ZeelGroupPtr& group : spread.ZeelGroups)
            n += holdsPictures(*group) ? 1 : 0;
        return n;
    };

    // The zeel run's way: the spread loaded ahead, each photo gone once drawn.
    QImage reference;
    {
        const std::unique_ptr<JpegPrefetch::Batch> loads = SpreadZeelAlbum::startLoads(*whole);
        ASSERT_TRUE(whole->prepareForZeel(true));
        ASSERT_EQ(groupsHolding(*whole), 2);
        PhotosAsFramesDrawn watch(*whole);
        const FrameWatch::Scope watching(&watch);
        reference = SpreadZeelAlbum::printPicture(*whole, 1800, 900);
    }

    PrintDecodePlan::plan(*byGroup);
    ASSERT_EQ(groupsHolding(*byGroup), 0);
    int most = 0;
    QImage print;
    {
        PhotosAsFramesDrawn watch(*byGroup, PhotosAsFramesDrawn::Loading::EachGroupWhenDrawn);
        const FrameWatch::Scope watching(&watch);
        const Spy spy([](ZeelGroup&, bool) {}, [&](ZeelGroup& taking) {
            EXPECT_TRUE(holdsPictures(taking));
            most = std::max(most, groupsHolding(*byGroup));
        });
        print = SpreadZeelAlbum::printPicture(*byGroup, 1800, 900);
    }
    EXPECT_EQ(most, 1) << "another group's photos were in hand beside the group drawn";
    EXPECT_EQ(groupsHolding(*byGroup), 0);
    ASSERT_FALSE(reference.isNull());
    EXPECT_TRUE(print == reference);
}

// Photos whose crops misfit their frames (whole 3:2 photos in cells of
// about 1.9:1) are each loaded and cut once for the print, at the refit
// their frames show, and the cut of an opaque photo stays opaque: the
// drawing asks for no photo again, every frame reaches the sharpening
// without an alpha channel, and the print is the one made with the photos
// held at full size throughout, as the editor holds them.
TEST_F(PrintMemoryTest, CropsThatMisfitTheirFramesAreCutOnceAtTheirRefitAndStayOpaque)
{
    QList<PhotoSpreads::Photo> photos;
    for (int i = 0; i < 6; ++i)
        photos << PhotoSpreads::Photo{QStringLiteral("p%1.jpg").arg(i), {1200, 800}, 1, {0, 0, 1280, 853}, {}};
    SpreadPtr spread = PhotoSpreads::spreadOf(project, dir.path(), photos, 1700);
    spread->ZeelGroups[0]->setHeight(600);
    spread->ZeelGroups[0]->LayoutCode = QStringLiteral("2|2|2");
    OpenAlbum::install([] { return std::optional<OpenAlbum::Size>(OpenAlbum::Size{1800, 900, 0, 300}); });
    const SpreadPtr held = RenderCopy::takeRenderCopy(*spread);

    int photosAgain = 0;
    int frames = 0;
    int framesWithAlpha = 0;
    const GroupHooks::SharpenerScope sharpening([&](QImage frame) {
        // Frames are sharpened side by side.
        static QMutex counting;
        const QMutexLocker locked(&counting);
        ++frames;
        if (frame.hasAlphaChannel())
            ++framesWithAlpha;
        return frame;
    });
    SpreadZeelAlbum album({spread}, [&](Spread& copy, int width, int height) {
        class PhotosAsked : public FrameWatch {
        public:
            explicit PhotosAsked(int& count) : m_run(FrameWatch::current()), m_count(count), m_scope(this) {}
            void picturesNeeded(ZeelGroup& group) override { m_run->picturesNeeded(group); }
            void photoNeeded(Layer& item) override
            {
                ++m_count;
                m_run->photoNeeded(item);
            }
            void picturesTaken(ZeelGroup& group) override { m_run->picturesTaken(group); }
            void framesMade(ZeelGroup& group) override { m_run->framesMade(group); }

        private:
            FrameWatch* m_run;
            int& m_count;
            Scope m_scope;
        };
        const PhotosAsked asked(photosAgain);
        return SpreadZeelAlbum::printPicture(copy, width, height);
    });
    QStringList warnings;
    album.prepareForZeel(0, warnings);
    const QImage print = album.renderSpread(0, 1800, 900).convertToFormat(QImage::Format_RGB32);

    EXPECT_EQ(photosAgain, 0) << "the drawing loaded and cut photos again for their refits";
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(framesWithAlpha, 0) << "frames of opaque photos were sharpened with an alpha channel";

    // The same spread with its photos held throughout (no run around it,
    // nothing let go), decoded at the reductions the run decodes them at.
    PrintDecodePlan::plan(*held);
    for (const LayerPtr& photo : held->ZeelGroups[0]->baseLayer->sublayers) {
        ASSERT_TRUE(Spread::givePrintPicture(*photo, true, true));
        photo->shouldSharpen = true;
    }
    const QImage reference = SpreadZeelAlbum::printPicture(*held, 1800, 900).convertToFormat(QImage::Format_RGB32);
    OpenAlbum::install({});
    ASSERT_FALSE(print.isNull());
    ASSERT_EQ(print.size(), reference.size());
    int worst = 0;
    for (int y = 0; y < print.height(); ++y)
        for (int x = 0; x < print.width(); ++x)
            worst = std::max(worst, JpegFixtures::channelDistance(print.pixel(x, y), reference.pixel(x, y)));
    EXPECT_EQ(worst, 0);
}
