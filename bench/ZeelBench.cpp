// Times the zeel run's own work against the bare encode it cannot avoid:
// 10 spreads of 7200 x 3600 written as JPEG files (spreads and pages) and
// as one PDF, each spread handed over ready-rendered so that only the
// output stage is measured (the spread renderer has its own benchmark).
// Prints seconds per spread, the floor (one Adobe RGB quality-99 export
// per spread) and the peak resident memory.
//   zeel_bench [spreads]
#include "imaging/pipeline/JpegExport.h"
#include "output/ZeelAlbum.h"
#include "output/ZeelProgress.h"
#include "output/ZeelRun.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <sys/resource.h>

namespace {
using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

QImage spreadPicture(int index)
{
    QImage picture(7200, 3600, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 7200, 3600);
    gradient.setColorAt(0, QColor::fromHsv(index * 30 % 360, 180, 230));
    gradient.setColorAt(1, QColor::fromHsv(index * 30 % 360 + 120, 90, 60));
    painter.fillRect(picture.rect(), gradient);
    for (int i = 0; i < 400; ++i)
        painter.fillRect((i * 977) % 7000, (i * 613) % 3400, 200, 200, QColor::fromHsv(i % 360, 200, 200));
    return picture;
}

class ReadyAlbum : public ZeelAlbum {
public:
    explicit ReadyAlbum(int spreads) : m_spreads(spreads) {}
    int spreadCount() const override { return m_spreads; }
    void prepareForZeel(int, QStringList&) override {}
    QImage renderSpread(int index, int, int) override { return spreadPicture(index); }
    void restoreForRuntime(int) override {}

private:
    int m_spreads;
};

long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int spreads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;

    double floor = 0;
    for (int i = 0; i < spreads; ++i) {
        const QImage picture = spreadPicture(i);
        floor += seconds([&] {
            ModuleImage::exportJpegVQ(picture, dir.filePath("floor.jpg"), 300, 99, false, "Adobe RGB (1998)");
        });
    }
    double render = 0;
    for (int i = 0; i < spreads; ++i)
        render += seconds([&] { spreadPicture(i); });

    struct Mode {
        const char* name;
        const char* stored;
        bool pdf;
    } modes[] = {{"jpeg spreads", "spreads", false}, {"jpeg pages", "pages", false}, {"pdf spreads", "spreads", true}};
    std::printf("floor (export only): %.3f s/spread\n", floor / spreads);
    for (const Mode& mode : modes) {
        ZeelJob job;
        job.storedMode = mode.stored;
        job.pdf = mode.pdf;
        job.safeName = "Bench";
        job.zeelFolder = QDir(dir.path()).filePath(QString("%1/Bench Zeeled!").arg(mode.name));
        job.desktopZeelFolder = job.zeelFolder;
        job.width = 7200;
        job.height = 3600;
        job.colorProfile = "Adobe RGB (1998)";
        ReadyAlbum album(spreads);
        ZeelProgress progress;
        ZeelRun run(job, album, progress);
        const double total = seconds([&] { run.processList(); }) - render;
        std::printf("%-13s %.3f s/spread (%.2fx the floor)%s\n", mode.name, total / spreads, total / floor,
                    progress.allWarnings().isEmpty() ? "" : "  WARNINGS");
    }
    std::printf("peak memory: %ld MB\n", peakMegabytes());
    return 0;
}
