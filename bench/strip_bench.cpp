// Times an import of photographs into the editor's image strip against the
// bare work it rests on, measured in the same run on the same files:
// libjpeg-turbo decoding each file at one eighth, one file after another and
// spread over as many threads as the import uses.
//   strip_bench [files]   (default 500 files of 6000 x 4000)
#include "editor/ccZeel.h"
#include "imaging/pipeline/JpegEncoder.h"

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

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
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
