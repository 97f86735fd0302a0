// How long the thumbnail grid takes to fill from a folder of small JPEGs and
// to repaint a full visible page. Prints one line per measurement.
#include "widgets/grid/WQGridListbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <ctime>

namespace {

// A small photo-like JPEG: a gradient with a few shapes, so decoding has
// real work to do.
void writePicture(const QString& path, int index)
{
    const bool portrait = index % 3 == 0;
    QImage image(portrait ? 480 : 640, portrait ? 640 : 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, QColor::fromHsv((index * 37) % 360, 180, 230));
    gradient.setColorAt(1, QColor::fromHsv((index * 53) % 360, 120, 60));
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(QColor::fromHsv((index * 91) % 360, 200, 200));
    for (int i = 0; i < 6; ++i)
        painter.drawEllipse(QPoint((i * 97 + index) % image.width(), (i * 61 + index * 7) % image.height()), 40, 30);
    painter.end();
    image.save(path, "JPEG", 85);
}

// CPU time of the calling thread: what the work costs the GUI thread,
// whatever else the machine is busy with.
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int files = argc > 1 ? std::max(1, atoi(argv[1])) : 500;
    const int frames = argc > 2 ? std::max(1, atoi(argv[2])) : 200;

    QTemporaryDir folder;
    const double making = millisecondsOf([&] {
        for (int i = 0; i < files; ++i)
            writePicture(folder.filePath(QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'))), i);
    });
    std::printf("made %d JPEGs of 640 x 480 in %.0f ms\n", files, making);

    WQGridListbox grid;
    grid.resize(1200, 800); // 12 columns, 8 rows of 100-point cells visible
    grid.bgcol = QColor(0x4C, 0x4C, 0x4C);
    grid.show();
    QCoreApplication::processEvents();

    const double fillCpuBefore = threadCpuMilliseconds();
    const double fill = millisecondsOf([&] { grid.SetCurrentFolder(folder.path()); });
    const double fillCpu = threadCpuMilliseconds() - fillCpuBefore;
    std::printf("SetCurrentFolder: %lld cells in %.1f ms wall (%.3f ms per file), GUI thread CPU %.1f ms "
                "(repaints during the fill included)\n",
                static_cast<long long>(grid.gridCount()), fill, fill / files, fillCpu);

    grid.maxTime = -1;
    const double rebuild = millisecondsOf([&] { grid.RedrawFilter(); });
    std::printf("RedrawFilter (every cell reused): %.1f ms\n", rebuild);

    // Every visible cell selected, so the outlines are part of each frame.
    grid.SelectAll();
    QCoreApplication::processEvents();
    const double cpuBefore = threadCpuMilliseconds();
    const double painting = millisecondsOf([&] {
        for (int frame = 0; frame < frames; ++frame) {
            grid.setScrollPosition(frame % std::max(1, grid.ListCount() - 8));
            grid.Refresh(true);
        }
    });
    const double paintingCpu = threadCpuMilliseconds() - cpuBefore;
    std::printf("repaint of a full visible page (96 cells): %.3f ms per frame wall, %.3f ms GUI-thread CPU, "
                "over %d frames (target < 8 ms)\n",
                painting / frames, paintingCpu / frames, frames);
    return 0;
}
