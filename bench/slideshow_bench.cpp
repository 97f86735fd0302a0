// The slideshow's and the image preview's preparation of a picture, per
// frame, against bare libjpeg-turbo decodes of the same files at the same
// scale in the same run (target: at most 1.3 times), and the time from a
// key to the repaint when the next picture was prepared ahead. The files
// are real-size photos (6000 × 4000) written at bench time:
//   slideshow_bench [files]   (100 unless given)
// SLIDESHOW_BENCH_PHOTOS=<folder> keeps the photos there and reuses them on
// the next run (writing 100 takes minutes).
// (a) an album of one-photo spreads shown on a 1920 × 1080 canvas; (b) the
// preview of the same files in a 1920 × 1080 window.
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"
#include "render/RenderCopy.h"
#include "render/RenderSetup.h"
#include "render/SpreadPicture.h"
#include "slideshow/FramePictures.h"
#include "slideshow/PreviewComposition.h"
#include "slideshow/PreviewPictures.h"
#include "slideshow/Slideshow.h"
#include "slideshow/SpreadFrames.h"
#include "slideshow/WindowIPS.h"

#include "BareJpeg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include "BenchPhotos.h"
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

QString photo(const QString& folder, int index)
{
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index);
    return QFileInfo::exists(path) ? path : BenchPhotos::writeLinedPhoto(folder, index);
}

// One group filling a 3:2 spread.
std::shared_ptr<FolvaneProject> albumOf(const QStringList& files)
{
    auto album = std::make_shared<FolvaneProject>();
    album->setWidth(7200);
    album->setHeight(4800);
    for (int i = 0; i < files.size(); ++i) {
        SpreadPtr spread = Spread::create();
        spread->vqp = album.get();
        spread->Order = i;
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->setWidth(7200);
        group->setHeight(4800);
        group->LayoutCode = QStringLiteral("1/0");
        group->baseLayer = Layer::create();
        LayerPtr item = Layer::create();
        item->ImagePath = files[i];
        group->baseLayer->sublayers << item;
        spread->ZeelGroups << group;
        album->Spreads << spread;
    }
    return album;
}

// The reduction each photo of the album decodes at for a frame fitted into
// box, as the slideshow plans it (its spreads have one photo each).
QHash<QString, int> frameDenominators(const FolvaneProject& album, QSizeF box)
{
    QHash<QString, int> denominators;
    for (const SpreadPtr& spread : album.Spreads) {
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*spread);
        FramePictures::plan(*copy, box);
        for (const ZeelGroupPtr& group : copy->ZeelGroups)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                denominators.insert(item->ImagePath, item->printReduction);
    }
    return denominators;
}

double bareMs(const QStringList& files, const std::function<int(const QString&)>& denominator)
{
    QElapsedTimer clock;
    clock.start();
    for (const QString& file : files)
        BareJpeg::decode(file, denominator(file));
    return double(clock.nsecsElapsed()) / 1e6;
}

void printLoadAverage(const char* when)
{
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
}

void report(const char* what, double ms, double bare, int frames)
{
    std::printf("%-34s %8.1f ms per frame   bare %8.1f ms   ratio %.2f (target <= 1.30)\n", what, ms / frames,
                bare / frames, ms / bare);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    RenderSetup::installImagePipeline();
    const int count = argc > 1 ? std::max(3, std::atoi(argv[1])) : 100;
    QTemporaryDir dir;
    const QString kept = qEnvironmentVariable("SLIDESHOW_BENCH_PHOTOS");
    const QString folder = kept.isEmpty() ? dir.path() : kept;
    QDir().mkpath(folder);
    QStringList files;
    std::printf("%d photos of 6000 x 4000 in %s\n", count, qPrintable(folder));
    for (int i = 0; i < count; ++i)
        files << photo(folder, i);

    // Every measurement reads the files from memory: a first pass that read
    // them from the disk would be charged to whatever ran first.
    for (const QString& file : files) {
        QFile photoFile(file);
        if (photoFile.open(QIODevice::ReadOnly))
            photoFile.readAll();
    }
    printLoadAverage("at the start");
    // (a) Slideshow frames, one after another as a worker makes them while
    // the slideshow's frames (which keep the decodes' memory) live.
    const std::shared_ptr<FolvaneProject> album = albumOf(files);
    auto frames = std::make_unique<SpreadFrames>();
    const QSizeF box(1920, 1080);
    QElapsedTimer clock;
    clock.start();
    for (const SpreadPtr& spread : album->Spreads) {
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*spread);
        if (SpreadFrames::render(*copy, box).isNull())
            std::printf("a frame could not be made\n");
    }
    const double framesMs = double(clock.nsecsElapsed()) / 1e6;
    // The same frames drawn from the editor's "Medium" pictures, for comparison.
    clock.restart();
    for (const SpreadPtr& spread : album->Spreads) {
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*spread);
        copy->prepareForDisplay(false);
        SpreadRender::getPicture(*copy, box.width(), box.height(), true, -1, SpreadRender::SpreadPicture, false);
        RenderCopy::releasePictures(*copy);
    }
    const double mediumMs = double(clock.nsecsElapsed()) / 1e6;
    // Where a frame's time goes: the loads of its pictures, then the drawing.
    double loadMs = 0, drawMs = 0, releaseMs = 0;
    for (const SpreadPtr& spread : album->Spreads) {
        std::shared_ptr<Spread> copy = RenderCopy::takeRenderCopy(*spread);
        clock.restart();
        FramePictures::load(*copy, box);
        loadMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        SpreadRender::getPicture(*copy, box.width(), box.height(), true, -1, SpreadRender::SpreadPicture, false);
        drawMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        RenderCopy::releasePictures(*copy);
        releaseMs += double(clock.nsecsElapsed()) / 1e6;
    }
    std::printf("    of which loading %.1f ms, drawing %.1f ms, letting go %.1f ms per frame\n", loadMs / count,
                drawMs / count, releaseMs / count);
    const QHash<QString, int> denominators = frameDenominators(*album, box);
    const double framesBare = bareMs(files, [&](const QString& f) { return denominators.value(f, 1); });
    report("(a) slideshow frame, 1920 x 1080", framesMs, framesBare, count);
    std::printf("    photos decoded at 1/%d for cells of 1620 x 1080\n", denominators.value(files.first(), 1));
    // "Medium" always decodes at a quarter.
    const double mediumBare = bareMs(files, [](const QString&) { return 4; });
    report("    the same from \"Medium\" pictures", mediumMs, mediumBare, count);

    frames.reset();

    // (b) Preview pictures, while the preview's pictures live.
    const QSize buffer(1920, 1080);
    auto previews = std::make_unique<PreviewPictures>();
    clock.restart();
    for (const QString& file : files)
        if (!PreviewPictures::decode(file, buffer).ok)
            std::printf("a preview picture could not be made\n");
    const double previewMs = double(clock.nsecsElapsed()) / 1e6;
    previews.reset();
    const double previewBare = bareMs(files, [&](const QString& f) {
        const QSize stored = BareJpeg::storedSize(f);
        return PreviewComposition::decodeDenominator(stored, PreviewComposition::fitted(buffer, stored).size());
    });
    report("(b) preview picture, 1920 x 1080", previewMs, previewBare, count);

    // Key to repaint with the next spread prepared ahead.
    WindowIPS* window = Slideshow::open(album, {});
    window->resize(1920 + 60, 1080 + 210);
    double worst = 0, total = 0;
    const int steps = std::min<int>(count - 1, 10);
    for (int i = 0; i < steps; ++i) {
        const qint64 next = window->CurrentSpreadIndex + 1;
        for (int wait = 0; wait < 20000 && !window->frames().ready(next); ++wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        clock.restart();
        window->nextSpread();
        window->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        worst = std::max(worst, ms);
        total += ms;
    }
    std::printf("key to repaint (slideshow)          %8.1f ms on average, %.1f ms at worst\n", total / steps, worst);
    window->close();
    printLoadAverage("at the end");
    return 0;
}
