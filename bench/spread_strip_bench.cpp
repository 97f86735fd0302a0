// Fills the spread strip for a generated album of spreads of four photos
// each until every cell shows its thumbnail, against the floor measured in
// the same run: the same thumbnails rendered bare through the spread
// renderer (the same "Small" picture loads) on the same number of threads.
// Target: at most 1.3 times the floor, and the GUI thread never held up for
// more than 50 ms while the strip fills.
//   spread_strip_bench [spreads]   (100 unless given)
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"
#include "render/SpreadPicture.h"

#include <QApplication>
#include <QElapsedTimer>
#include "BenchPhotos.h"
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int kDistinctPhotos = 16;

// Spreads of one group of four photos ("2|2") on a 12 x 8 inch album.
std::shared_ptr<FolvaneProject> albumOf(int spreads, const QStringList& photos)
{
    auto album = std::make_shared<FolvaneProject>();
    album->setWidth(7200);
    album->setHeight(2400);
    for (int i = 0; i < spreads; ++i) {
        SpreadPtr spread = Spread::create();
        spread->vqp = album.get();
        spread->Order = i;
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->left = 300;
        group->top = 200;
        group->setWidth(3000);
        group->setHeight(2000);
        group->LayoutCode = QStringLiteral("2|2");
        group->baseLayer = Layer::create();
        for (int k = 0; k < 4; ++k) {
            LayerPtr item = Layer::create();
            item->ImagePath = photos[(i * 4 + k) % photos.size()];
            group->baseLayer->sublayers << item;
        }
        spread->ZeelGroups << group;
        album->Spreads << spread;
    }
    return album;
}

// The bare work: each spread's copy rendered on `threads` threads.
double floorSeconds(const FolvaneProject& album, QSize box, int threads)
{
    QElapsedTimer clock;
    clock.start();
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    for (const SpreadPtr& live : album.Spreads) {
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*live);
        pool.start([copy, box] {
            copy->restoreForRuntime(true, false);
            const QImage picture
                = SpreadRender::getPicture(*copy, box.width(), box.height(), true, -1, SpreadRender::SpreadPicture, false);
            RenderCopy::releasePictures(*copy);
        });
    }
    pool.waitForDone();
    return clock.elapsed() / 1000.0;
}

struct Fill {
    double seconds = 0;
    double longestBlockMs = 0;
    bool complete = false;
};

Fill fillStrip(const FolvaneProject& album)
{
    CCSpreadSelector strip;
    strip.resize(710, 438);
    Fill result;
    QElapsedTimer clock;
    QElapsedTimer sinceTick;
    QTimer ticker;
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        result.longestBlockMs = std::max(result.longestBlockMs, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    clock.start();
    sinceTick.start();
    ticker.start();
    strip.fillFromSpreads(album.Spreads);
    result.longestBlockMs = std::max(result.longestBlockMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
    while (strip.thumbnails().pending() > 0 && clock.elapsed() < 600000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    result.seconds = clock.elapsed() / 1000.0;
    ticker.stop();
    result.complete = true;
    for (const SpreadPtr& spread : album.Spreads)
        if (spread->bufferThumbnail.isNull())
            result.complete = false;
    return result;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    RenderSetup::installImagePipeline();
    const int spreads = argc > 1 ? std::max(1, atoi(argv[1])) : 100;
    QTemporaryDir folder;
    std::printf("Writing %d photos of 6000 x 4000...\n", kDistinctPhotos);
    QStringList photos;
    for (int i = 0; i < kDistinctPhotos; ++i)
        photos << BenchPhotos::writeLinedPhoto(folder.path(), i);

    std::shared_ptr<FolvaneProject> album = albumOf(spreads, photos);
    SpreadThumbnailQueue probe;
    const int threads = probe.threadCount();
    const QSize box(170, 115);
    floorSeconds(*album, box, threads); // warms the file cache
    const double bare = floorSeconds(*album, box, threads);
    const Fill fill = fillStrip(*album);
    std::printf("%d spreads of 4 photos, %d threads, thumbnails %d x %d\n", spreads, threads, box.width(),
                box.height());
    std::printf("floor (bare renders):      %.3f s\n", bare);
    std::printf("strip fill:                %.3f s  (%.2f x floor, target <= 1.3)%s\n", fill.seconds,
                fill.seconds / bare, fill.complete ? "" : "  INCOMPLETE");
    std::printf("longest GUI-thread block:  %.1f ms (target <= 50)\n", fill.longestBlockMs);
    return fill.complete ? 0 : 1;
}
