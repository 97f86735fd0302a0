#include "../imaging/JpegFixtures.h"
#include "../imaging/PipelineHooks.h"
#include "app/Exceptions.h"
#include "output/SpreadZeelAlbum.h"

#include "model/FolvaneProject.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    const QString line = QStringLiteral("Error: %1 cannot be read. It may be damaged or not a JPEG file.");
    EXPECT_EQ(warnings, (QStringList{line.arg("png named.jpg"), line.arg("cut.jpg"), line.arg("empty.jpg")}));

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
