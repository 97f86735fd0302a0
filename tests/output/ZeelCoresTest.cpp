// A zeel run writes the same bytes whether it has one core or eight: the
// bands of the colour transform and the sharpening, and the photo loads run
// side by side, must not change a pixel.
#include "../imaging/PipelineHooks.h"
#include "../imaging/JpegFixtures.h"
#include "PhotoSpreads.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "imaging/pipeline/OutputSharpening.h"
#include "imaging/pipeline/ParallelBands.h"
#include "imaging/pipeline/Sharpening.h"
#include "model/GroupHooks.h"
#include "output/SpreadZeelAlbum.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using PhotoSpreads::Photo;

QByteArray bytesOf(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ZeelCoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.setWidth(1800);
        project.setHeight(900);
        project.DPI = 300;
        Sharpening basic;
        basic.Type = QStringLiteral("Basic");
        basic.amountBasic = 20;
        GroupHooks::installSharpener([basic](const QImage& frame) { return ModuleImage::sharpenImage(frame, basic); });
    }
    void TearDown() override
    {
        GroupHooks::installSharpener({});
        ParallelBands::setBandLimit(0);
        JpegPrefetch::setPoolSize(0);
    }

    // Zeels two spreads of photos on `cores` cores into its own folder and
    // gives the folder.
    QString zeelOn(int cores)
    {
        ParallelBands::setBandLimit(cores);
        JpegPrefetch::setPoolSize(cores);
        const QList<Photo> photos = {
            {"a.jpg", {2400, 1600}, 1, {0, 0, 1280, 853}, JpegFixtures::adobeProfileBytes()},
            {"b.jpg", {1600, 2400}, 6, {100, 200, 700, 1000}},
            {"c.jpg", {2000, 1500}, 1, {200, 100, 900, 700}},
        };
        QList<SpreadPtr> spreads;
        for (int i = 0; i < 2; ++i) {
            SpreadPtr spread = PhotoSpreads::spreadOf(project, dir.path(), photos, 1700);
            spread->Order = i;
            spreads << spread;
        }
        ZeelJob job;
        job.storedMode = QStringLiteral("spreads");
        job.safeName = QStringLiteral("Cores");
        job.zeelFolder = QDir(dir.path()).filePath(QStringLiteral("%1 cores/Cores Zeeled!").arg(cores));
        job.desktopZeelFolder = job.zeelFolder;
        job.width = 1800;
        job.height = 900;
        job.dpi = 300;
        job.colorProfile = QStringLiteral("Adobe RGB (1998)");
        SpreadZeelAlbum album(spreads);
        ZeelProgress progress;
        ZeelRun run(job, album, progress);
        run.processList();
        EXPECT_EQ(progress.outcome(), ZeelProgress::Outcome::Finished) << progress.allWarnings().join('\n').toStdString();
        return job.zeelFolder;
    }

    PipelineHooks pipeline;
    QTemporaryDir dir;
    FolvaneProject project;
};
} // namespace

TEST_F(ZeelCoresTest, OneCoreAndEightCoresWriteIdenticalFiles)
{
    const QString one = zeelOn(1);
    const QString eight = zeelOn(8);
    const QStringList files = QDir(one).entryList(QDir::Files, QDir::Name);
    ASSERT_EQ(files, QStringList({"Cores 01.jpg", "Cores 02.jpg"}));
    ASSERT_EQ(QDir(eight).entryList(QDir::Files, QDir::Name), files);
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray a = bytesOf(QDir(one).filePath(name));
        EXPECT_GT(a.size(), 1000);
        EXPECT_TRUE(a == bytesOf(QDir(eight).filePath(name)));
    }
}
