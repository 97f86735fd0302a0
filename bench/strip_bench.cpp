// Times an import of photographs into the editor's image strip against the
// bare work it rests on, measured in the same run on the same files:
// libjpeg-turbo decoding each file at one eighth, one file after another and
// spread over as many threads as the import uses.
//   strip_bench [files]   (default 500 files of 6000 x 4000)
// With "commands", the strip's commands over a whole album instead, through
// the strip's own menu handler: Ctrl+A then Delete Image(s) with `cells`
// images listed (the design's among them), Export Used Images of an album
// of `spreads` spreads of three photos of about 0.4 MB, and the save
// question's rule on that album; for each the longest time the GUI thread
// did not answer (a 2 ms timer's longest gap) and, for the export, how long
// a quit waits for it. Targets: no block over 100 ms.
//   strip_bench commands [cells=1800] [spreads=60]
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FreedMemory.h"
#include "editor/ccZeel.h"
#include "imaging/pipeline/JpegEncoder.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "prefs/Preferences.h"
#include "widgets/controls/DesktopOpen.h"

#include <QElapsedTimer>
#include <QTimer>

#include <QApplication>
#include <QDir>
#include "BareJpeg.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include <jpeglib.h>

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kDistinctPictures = 6;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Something like a photograph: gradients, shapes and fine grain.
QImage photoLike(int seed)
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(-10, 10);
    for (int y = 0; y < kHeight; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            const int wave = ((x / (37 + seed)) ^ (y / (23 + seed))) & 63;
            const int r = x * 200 / kWidth + wave + grain(random);
            const int g = y * 200 / kHeight + grain(random);
            const int b = (x + y + seed * 97) % 256 / 2 + wave + grain(random);
            line[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    return picture;
}


double bareSequential(const QStringList& files)
{
    std::vector<unsigned char> rows;
    const auto start = Clock::now();
    for (const QString& path : files)
        BareJpeg::decode(path, rows, 8, JCS_EXT_BGRX);
    return secondsSince(start);
}

double bareParallel(const QStringList& files, int threads)
{
    std::atomic<int> next{0};
    const auto start = Clock::now();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            std::vector<unsigned char> rows;
            for (int i = next++; i < files.size(); i = next++)
                BareJpeg::decode(files.at(i), rows, 8, JCS_EXT_BGRX);
        });
    for (std::thread& w : workers)
        w.join();
    return secondsSince(start);
}

double stripImport(const QStringList& files, int& threads, qsizetype& cellsMade)
{
    ccZeel panel;
    panel.resize(1200, 800);
    panel.show();
    QApplication::processEvents();
    ImageBrowser* strip = panel.ImageBrowser1();
    threads = strip->importThreads();
    const auto start = Clock::now();
    strip->AddImages(files, false);
    strip->waitForImports();
    const double seconds = secondsSince(start);
    cellsMade = strip->cells.size();
    return seconds;
}
} // namespace

// The longest gap between the ticks of a 2 ms timer on the GUI thread: the
// longest the window did not answer.
class GuiPing : public QObject {
public:
    GuiPing()
    {
        m_timer.setInterval(2);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    double longest = 0;

private:
    void tick()
    {
        const double at = double(m_clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, at - m_last);
        m_last = at;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
};

// A small photograph of about the given size in bytes (the grain decides).
QImage grained(int width, int height, int seed)
{
    QImage picture(width, height, QImage::Format_RGB32);
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> grain(0, 255);
    for (int y = 0; y < height; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(grain(random), (x + seed) & 255, (y * 3) & 255);
    }
    return picture;
}

// Appends `count` spreads of one group of three photos each, the photos
// taken from `files` in turn.
void addThreePhotoSpreads(FolvaneProject& album, int count, const QStringList& files)
{
    for (int s = 0; s < count; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        spread->Order = s;
        ZeelGroupPtr group = ZeelGroup::create();
        group->baseLayer = Layer::create();
        group->LayoutCode = QStringLiteral("3/0");
        group->setWidth(3000);
        group->setHeight(700);
        for (int i = 0; i < 3; ++i) {
            LayerPtr item = Layer::create();
            item->ImagePath = files.at((s * 3 + i) % files.size());
            group->baseLayer->sublayers << item;
        }
        spread->ZeelGroups << group;
        album.Spreads << spread;
    }
}

int commands(int cellCount, int spreadCount)
{
    QTemporaryDir dir;
    Preferences prefs;
    appContext().prefs = &prefs;
    prefs.setValue(QStringLiteral("useSameFolder"), QStringLiteral("true"));
    Answers::setTestHook([](const Question&) { return Answer{}; });
    DesktopOpen::setOpener([](const QUrl&) { return true; });

    // The design's photos, about 0.4 MB each, and the strip's others, small.
    const int used = spreadCount * 3;
    JpegEncoder::Settings settings;
    settings.quality = 95;
    const QString big = dir.filePath(QStringLiteral("big.jpg"));
    JpegEncoder::writeFile(grained(700, 500, 1), big, settings);
    const QString small = dir.filePath(QStringLiteral("small.jpg"));
    JpegEncoder::writeFile(grained(160, 120, 2), small, settings);
    QStringList designFiles, others;
    for (int i = 0; i < used; ++i) {
        designFiles << dir.filePath(QStringLiteral("shoot/DSC_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QDir().mkpath(QFileInfo(designFiles.last()).absolutePath());
        QFile::copy(big, designFiles.last());
    }
    for (int i = 0; i < cellCount - used; ++i) {
        others << dir.filePath(QStringLiteral("shoot/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile::copy(small, others.last());
    }

    FolvaneProject album;
    album.Name = QStringLiteral("Wedding");
    album.vqp = dir.filePath(QStringLiteral("Wedding.Folvane"));
    album.setWidth(7200);
    album.setHeight(3600);
    addThreePhotoSpreads(album, spreadCount, designFiles);
    appContext().currentProject = [&album] { return &album; };

    ccZeel panel;
    panel.resize(1200, 800);
    panel.show();
    QApplication::processEvents();
    ImageBrowser* strip = panel.ImageBrowser1();
    strip->AddImages(designFiles + others, true);
    strip->waitForImports();
    album.settleChanges();
    std::printf("album of %d spreads, %d photos used (%.2f MB each), %lld images in the strip\n", spreadCount, used,
                QFileInfo(big).size() / 1e6, (long long)strip->cells.size());

    GuiPing ping;
    QElapsedTimer clock;

    // The save question's rule, asked of the whole album.
    clock.start();
    const bool changed = album.hasUnsavedChanges();
    std::printf("the save question's rule (unchanged: %s)   %8.1f ms\n", changed ? "no" : "yes",
                double(clock.nsecsElapsed()) / 1e6);

    // Ctrl+A, then Delete Image(s) from the strip's menu.
    ping.start();
    clock.restart();
    strip->selectAll();
    panel.ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Delete Image(s)"));
    QApplication::processEvents();
    const double deleting = double(clock.nsecsElapsed()) / 1e6;
    ping.stop();
    std::printf("Ctrl+A, Delete Image(s): %lld images left      %8.1f ms (longest block %.1f ms)\n",
                (long long)strip->cells.size(), deleting, ping.longest);
    clock.restart();
    const bool asks = album.hasUnsavedChanges();
    std::printf("the save question's rule after it (asks: %s) %8.1f ms\n", asks ? "yes" : "no",
                double(clock.nsecsElapsed()) / 1e6);

    // Export Used Images, twice (the second replaces the first's copies).
    for (int round = 0; round < 2; ++round) {
        ping.start();
        clock.restart();
        panel.ActionExportUsed();
        const double command = double(clock.nsecsElapsed()) / 1e6;
        while (panel.exportingUsedImages())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        const double all = double(clock.nsecsElapsed()) / 1e6;
        ping.stop();
        std::printf("Export Used Images (%s): the command %.1f ms, copied in %.1f ms, longest block %.1f ms\n",
                    round == 0 ? "first" : "again", command, all, ping.longest);
    }
    // A quit during an export: how long the quit waits for it.
    panel.ActionExportUsed();
    QApplication::processEvents();
    clock.restart();
    panel.stopExportingUsedImages();
    std::printf("a quit during the export waits                %8.1f ms\n", double(clock.nsecsElapsed()) / 1e6);

    // The save question's rule on a long album: 1,000 spreads of three
    // photos (a project file of about 2 MB).
    {
        FolvaneProject longAlbum;
        longAlbum.setWidth(7200);
        longAlbum.setHeight(3600);
        addThreePhotoSpreads(longAlbum, 1000, designFiles);
        longAlbum.settleChanges();
        clock.restart();
        const bool longChanged = longAlbum.hasUnsavedChanges();
        std::printf("the save question's rule, 1,000 spreads (asks: %s) %6.1f ms\n", longChanged ? "yes" : "no",
                    double(clock.nsecsElapsed()) / 1e6);
    }

    appContext().currentProject = {};
    appContext().prefs = nullptr;
    return 0;
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    FreedMemory::giveLargeBlocksBackAtOnce();
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "commands")
        return commands(argc > 2 ? std::max(1, atoi(argv[2])) : 1800, argc > 3 ? std::max(1, atoi(argv[3])) : 60);
    const int count = argc > 1 ? std::max(1, atoi(argv[1])) : 500;

    QTemporaryDir dir;
    std::printf("making %d JPEG files of %d x %d ...\n", count, kWidth, kHeight);
    std::fflush(stdout);
    const auto making = Clock::now();
    QStringList originals;
    {
        std::vector<std::thread> encoders;
        for (int i = 0; i < kDistinctPictures; ++i)
            originals << dir.filePath(QStringLiteral("source%1.jpg").arg(i));
        for (int i = 0; i < kDistinctPictures; ++i)
            encoders.emplace_back([i, &originals] {
                JpegEncoder::Settings settings;
                settings.quality = 90;
                JpegEncoder::writeFile(photoLike(i + 1), originals.at(i), settings);
            });
        for (std::thread& e : encoders)
            e.join();
    }
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = dir.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        QFile::copy(originals.at(i % kDistinctPictures), path);
        files << path;
    }
    qint64 bytes = 0;
    for (const QString& path : files)
        bytes += QFileInfo(path).size();
    std::printf("made in %.1f s, %.1f MB a file on average\n", secondsSince(making), bytes / 1e6 / count);

    // Read every file once so that the page cache serves all runs alike.
    std::vector<unsigned char> warm;
    for (const QString& path : files)
        BareJpeg::decode(path, warm, 8, JCS_EXT_BGRX);

    int threads = 0;
    qsizetype cells = 0;
    double bestStrip = 1e300, bestSequential = 1e300, bestParallel = 1e300;
    for (int round = 0; round < 2; ++round) {
        bestStrip = std::min(bestStrip, stripImport(files, threads, cells));
        bestParallel = std::min(bestParallel, bareParallel(files, threads));
        bestSequential = std::min(bestSequential, bareSequential(files));
    }
    std::printf("files                          %d (%lld cells made)\n", count, (long long)cells);
    std::printf("strip import                   %8.2f s  (%d decoding threads)\n", bestStrip, threads);
    std::printf("bare 1/8 decodes, %2d threads   %8.2f s  -> strip %.2fx\n", threads, bestParallel, bestStrip / bestParallel);
    std::printf("bare 1/8 decodes, one thread   %8.2f s  -> strip %.2fx\n", bestSequential, bestStrip / bestSequential);
    return 0;
}
