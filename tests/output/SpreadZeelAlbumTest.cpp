#include "app/Exceptions.h"
#include "output/SpreadZeelAlbum.h"

#include "model/FolvaneProject.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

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
