// Renders a 7200 x 3600 spread holding one group of six 6000 x 4000 JPEG
// files (written at bench time) at output size, the files loaded side by
// side as the output run loads them, and prints its time and the
// process's peak memory beside six bare full decodes measured in the same
// run (target: at most 1.5 times that). Then renders the same spread at
// editor size (1600 pixels wide) with the group's picture cached (target:
// under 30 ms). Run by hand:
//   render_bench [repetitions]
#include "imaging/pipeline/JpegLoader.h"
#include "imaging/pipeline/JpegPrefetch.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/SpreadPicture.h"

#include "BareJpeg.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <jpeglib.h>
#include <sys/resource.h>
#include <vector>

namespace {

double now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

QString writePhoto(const QString& folder, int index)
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 6000, 4000);
    gradient.setColorAt(0, QColor::fromHsv((index * 53) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53 + 140) % 360, 160, 80));
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString path = folder + QStringLiteral("/photo%1.jpg").arg(index);
    image.save(path, "JPEG", 90);
    return path;
}


SpreadPtr spreadOf(FolvaneProject& album, const QStringList& paths)
{
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->margin = 40;
    group->border = 80;
    group->transparentMargin = false;
    group->marginColor = Color::rgb(245, 245, 240);
    group->setWidth(7200);
    group->setHeight(3600);
    group->LayoutCode = QStringLiteral("3|3");
    group->baseLayer = Layer::create();
    for (const QString& path : paths) {
        LayerPtr layer = Layer::create();
        layer->ImagePath = path;
        group->baseLayer->sublayers.append(layer);
    }
    group->loadFullsizeTemplate();
    spread->ZeelGroups << group;
    return spread;
}

// The output run's work for the spread: every image at full size, then the
// rendering at the album's own size.
double loadingMs = 0;
void renderAtOutputSize(Spread& spread)
{
    const double start = now();
    // As the output run loads them: all of the spread's images side by side.
    QList<JpegPrefetch::Request> loads;
    for (const LayerPtr& layer : spread.ZeelGroups[0]->baseLayer->sublayers) {
        JpegPrefetch::Request request;
        request.file = layer->ImagePath;
        request.size = QStringLiteral("Full");
        request.options.collectWarnings = true;
        loads << request;
    }
    const JpegPrefetch::Batch prefetch(loads);
    for (const LayerPtr& layer : spread.ZeelGroups[0]->baseLayer->sublayers)
        layer->setP(ModuleImage::loadJPEG(layer->ImagePath, QStringLiteral("Full"), true).picture());
    loadingMs = now() - start;
    if (SpreadRender::getPicture(spread, 7200, 3600, true, -1, 0, false).isNull())
        std::printf("output rendering failed\n");
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 0; i < 6; ++i)
        paths << writePhoto(dir.path(), i);

    FolvaneProject album;
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;

    double bare = 1e300, ours = 1e300;
    long bareMemory = 0;
    for (int r = 0; r < repetitions; ++r) {
        double start = now();
        for (const QString& path : paths)
            BareJpeg::decode(path);
        bare = std::min(bare, now() - start);
        bareMemory = std::max(bareMemory, peakMegabytes());

        SpreadPtr spread = spreadOf(album, paths);
        start = now();
        renderAtOutputSize(*spread);
        const double took = now() - start;
        if (took < ours)
            std::printf("  (loading %.1f ms, rendering %.1f ms)\n", loadingMs, took - loadingMs);
        ours = std::min(ours, took);
    }
    std::printf("output size 7200 x 3600: %8.1f ms   six bare decodes %8.1f ms   ratio %.2f (target <= 1.50)\n", ours,
                bare, ours / bare);
    std::printf("peak memory: %ld MB after the bare decodes, %ld MB after rendering\n", bareMemory, peakMegabytes());

    // Editor size: the pictures at the working size, the frame cached.
    SpreadPtr editor = spreadOf(album, paths);
    for (const LayerPtr& layer : editor->ZeelGroups[0]->baseLayer->sublayers)
        layer->setP(ModuleImage::loadJPEG(layer->ImagePath, QStringLiteral("Medium"), true).picture());
    SpreadRender::getPicture(*editor, 1600, 800, true, -1, 0, true);
    std::vector<double> times;
    for (int r = 0; r < std::max(10, repetitions); ++r) {
        const double start = now();
        SpreadRender::getPicture(*editor, 1600, 800, false, -1, 0, true);
        times.push_back(now() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("editor size 1600 x 800, cached: median %6.2f ms (target < 30)\n", times[times.size() / 2]);
    return 0;
}
