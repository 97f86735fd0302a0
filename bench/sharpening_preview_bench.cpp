// Times one update of the sharpening preview: a setting changed until the
// sharpened pictures are in the window, in the fitted view (the window
// opens in it) and in the 100 % view (the fitted picture and the part of the
// spread the view shows), on a 2400 x 1600-pixel spread filled by one
// cropped photo (6000 x 4000, written at bench time). The floor, measured in
// the same run, is one bare GraphicsMagick unsharp mask of the spread's
// pixels at 100 % (the photo's frame, which the part in view is drawn from)
// with the same settings, on one thread; the preview may use every core.
// Target: an update at most 2 x the floor. Meanwhile the longest single
// pass of the GUI thread's event processing (and the preview's Setup call)
// is the longest time the preview blocked the GUI thread (target: at most
// 50 ms); a 1 ms timer's longest gap between ticks is printed beside it (it
// also counts time the system gave other work). Also prints the load
// average (the machine may be shared: read the figures against it).
// With "wedding" the spread is 7200 x 3600 at 300 DPI holding eight such
// photos in two groups of four, and the bench prints the resident memory the
// preview adds to the program's while it renders (target: at most 0.5 GB,
// the zeel's budget holding it). With "region" after "wedding" it also
// draws the 100 % picture sharpened on its own, whole and as one region
// (a 1600 x 1000 view with 128 pixels' margin on page 1, meeting one group),
// and prints the memory each drawing adds at its peak.
//   sharpening_preview_bench [updates] [wedding [region]]
#include "BenchPhotos.h"
#include "app/AppContext.h"
#include "app/FreedMemory.h"
#include "imaging/pipeline/UnsharpMask.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/preview/PreviewRender.h"
#include "output/preview/PreviewRenderQueue.h"
#include "output/preview/WindowPreview.h"
#include "widgets/controls/VQCheckBox.h"
#include "prefs/Preferences.h"
#include "render/RenderSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <magick/api.h>
#include <thread>
#include <vector>

namespace {
int kWidth = 2400;
int kHeight = 1600;
constexpr int kAmount = 35; // the default basic amount
constexpr double kAmountPerStep = 3.75 / 100.0;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The longest gap between ticks of a 1 ms timer on the GUI thread.
class GuiWatch : public QObject {
public:
    GuiWatch()
    {
        m_timer.setInterval(1);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const double at = double(m_clock.nsecsElapsed()) / 1e6;
            longest = std::max(longest, at - m_last);
            m_last = at;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    double longest = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
};

// The longest single pass of the GUI thread's event processing: the work
// the preview does there at one go (the timer's gaps include the time the
// system did not run the thread at all).
double longestPass = 0;

// The program's resident memory now, in MB.
double residentMb()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}
double peakResident = 0;

// The resident memory's peak above its level at the start while `work`
// runs on this thread, sampled every millisecond beside it.
double peakAboveMb(const std::function<void()>& work)
{
    const double before = residentMb();
    std::atomic<bool> done{false};
    double peak = before;
    std::thread sampler([&] {
        while (!done.load()) {
            peak = std::max(peak, residentMb());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    work();
    done = true;
    sampler.join();
    return std::max(peak, residentMb()) - before;
}

// Processes events (the watch ticks meanwhile) until done.
void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer pass;
    while (!done()) {
        pass.start();
        QApplication::processEvents(QEventLoop::AllEvents);
        peakResident = std::max(peakResident, residentMb());
        longestPass = std::max(longestPass, double(pass.nsecsElapsed()) / 1e6);
        QThread::usleep(300);
    }
}

// One bare library call over the whole picture, on one thread.
double bareUnsharpMs(const QImage& picture)
{
    UnsharpMask::apply(QImage(8, 8, QImage::Format_RGB32), 1, 1, 1, 0); // the library set up once
    SetMagickResourceLimit(ThreadsResource, 1);
    QElapsedTimer clock;
    clock.start();
    ExceptionInfo exception;
    GetExceptionInfo(&exception);
    Image* source
        = ConstituteImage(picture.width(), picture.height(), "BGRP", CharPixel, picture.constBits(), &exception);
    Image* sharpened = UnsharpMaskImage(source, 4.0, 1.0, kAmount * kAmountPerStep, 0.0, &exception);
    QImage result(picture.size(), QImage::Format_RGB32);
    DispatchImage(sharpened, 0, 0, picture.width(), picture.height(), "BGRP", CharPixel, result.bits(), &exception);
    DestroyImage(sharpened);
    DestroyImage(source);
    DestroyExceptionInfo(&exception);
    return double(clock.nsecsElapsed()) / 1e6;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(' ', 0, 2) : QStringLiteral("?");
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    // As the program is set up: large blocks go back to the system when freed.
    FreedMemory::giveLargeBlocksBackAtOnce();
    QApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    Preferences prefs;
    appContext().prefs = &prefs;
    prefs.setValue(QStringLiteral("sharpenBasic"), QStringLiteral("true"));
    prefs.setValue(QStringLiteral("sharpenAmountv2"), kAmount);
    RenderSetup::installImagePipeline();

    const bool wedding = argc > 2 && QByteArray(argv[2]) == "wedding";
    if (wedding) {
        kWidth = 7200;
        kHeight = 3600;
    }
    FolvaneProject album;
    album.setWidth(kWidth);
    album.setHeight(kHeight);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    // One photo cropped to the spread's shape, filling it; or, for a
    // wedding spread, a group of four photos on each page.
    const int groups = wedding ? 2 : 1;
    const int perGroup = wedding ? 4 : 1;
    for (int g = 0; g < groups; ++g) {
        ZeelGroupPtr group = ZeelGroup::create();
        group->t = std::make_shared<Template>();
        group->setWidth(double(kWidth) / groups);
        group->setHeight(kHeight);
        group->left = g * double(kWidth) / groups;
        group->LayoutCode = wedding ? QStringLiteral("2|2") : QStringLiteral("1|0");
        group->baseLayer = Layer::create();
        for (int i = 0; i < perGroup; ++i) {
            LayerPtr item = Layer::create();
            item->ImagePath = BenchPhotos::writeLinedPhoto(home.path(), 1 + g * perGroup + i);
            item->pictureCropLeft = wedding ? 0 : 120;
            item->pictureCropTop = wedding ? 0 : 90;
            item->pictureCropWidth = wedding ? 1280 : 960;
            item->pictureCropHeight = wedding ? 853 : 640;
            group->baseLayer->sublayers << item;
        }
        group->loadFullsizeTemplate();
        spread->ZeelGroups << group;
    }
    QApplication::processEvents();
    const double residentBefore = residentMb();
    peakResident = residentBefore;

    PreviewSubject subject;
    subject.currentSpread = [spread] { return spread; };
    subject.albumSize = [] { return QSize(kWidth, kHeight); };
    auto* window = new WindowPreview(subject);
    window->showWindow();

    GuiWatch watch;
    QElapsedTimer clock;
    clock.start();
    window->Setup();
    waitUntil([&] { return !window->rendering(); });
    const double opening = double(clock.nsecsElapsed()) / 1e6;
    const double openingPeak = peakResident;

    // Updates in the fitted view (what the window opens in), then in the
    // 100 % view, each with its own memory peak.
    const auto runUpdates = [&](double& peak) {
        std::vector<double> times;
        peakResident = residentMb();
        for (int i = 0; i < updates; ++i) {
            window->currentSharpening->amountBasic = kAmount + (i % 2 ? 0 : 1);
            clock.restart();
            QElapsedTimer setup;
            setup.start();
            window->Setup();
            longestPass = std::max(longestPass, double(setup.nsecsElapsed()) / 1e6);
            waitUntil([&] { return !window->rendering(); });
            times.push_back(double(clock.nsecsElapsed()) / 1e6);
        }
        peak = peakResident;
        return times;
    };
    longestPass = 0;
    watch.start();
    double fittedPeak = 0, at100Peak = 0;
    const std::vector<double> fittedTimes = runUpdates(fittedPeak);
    const QSize fitted = window->SpreadPictureSharpened.size();
    // The 100 % view, as its check box turns it on.
    peakResident = residentMb();
    clock.restart();
    window->VQCheckBoxViewAt100()->setState(true);
    window->VQCheckBoxViewAt100_valuedChanged();
    waitUntil([&] { return !window->rendering(); });
    const double toAt100 = double(clock.nsecsElapsed()) / 1e6;
    const double toAt100Peak = peakResident;
    const std::vector<double> times = runUpdates(at100Peak);
    watch.stop();
    // The floor sharpens the whole spread at 100 %: the part is drawn with
    // the frames it meets sharpened whole (a frame's sharpened pixels
    // depend on all of it), and the one photo of the default spread fills
    // it, so its frame is the whole spread. Its pixels are the part's
    // stretched over it (an unsharp mask takes as long on any pixels).
    const QImage picture = window->SpreadPictureViewAt100Original.convertToFormat(QImage::Format_RGB32)
                               .scaled(kWidth, kHeight);
    const QRect region = window->SpreadPictureViewAt100Region;
    window->close();
    PreviewRenderQueue::waitForIdle();

    std::vector<double> floors;
    for (int i = 0; i < std::max(3, updates / 2); ++i)
        floors.push_back(bareUnsharpMs(picture));

    const double update = median(times);
    const double floor = median(floors);
    std::printf("sharpening preview, %d x %d spread, fitted pictures %d x %d, %d updates in each view\n", kWidth,
                kHeight, fitted.width(), fitted.height(), updates);
    std::printf("  opening (fitted view, photos loaded):    %8.1f ms\n", opening);
    std::printf("  update in the fitted view, median        %8.1f ms\n", median(fittedTimes));
    std::printf("  the 100 %% view turned on                 %8.1f ms (its part %d x %d at %d,%d)\n", toAt100,
                region.width(), region.height(), region.x(), region.y());
    std::printf("  update in the 100 %% view (both sharpened pictures), median %8.1f ms (fastest %.1f)\n", update,
                *std::min_element(times.begin(), times.end()));
    std::printf("  floor: bare unsharp mask of the whole spread at 100 %%, one thread %8.1f ms\n", floor);
    std::printf("  ratio update / floor                     %8.2f   (target <= 2)\n", floor > 0 ? update / floor : 0);
    std::printf("  longest GUI-thread block: event pass     %8.1f ms (target <= 50)\n", longestPass);
    std::printf("  longest gap between 1 ms timer ticks     %8.1f ms (also counts time the system ran other work)\n",
                watch.longest);
    std::printf("  resident memory before the preview       %8.1f MB; the preview's peak above it: opening %.1f MB,"
                " fitted updates %.1f MB, 100 %% view on %.1f MB, its updates %.1f MB (target <= 512 in all)\n",
                residentBefore, openingPeak - residentBefore, fittedPeak - residentBefore,
                toAt100Peak - residentBefore, at100Peak - residentBefore);
    if (wedding && argc > 3 && QByteArray(argv[3]) == "region") {
        PreviewRender render(*spread, QSize(kWidth, kHeight));
        Sharpening settings;
        settings.Type = QStringLiteral("Basic");
        settings.amountBasic = kAmount;
        const double prepared = peakAboveMb([&] { render.prepare(QSize(1800, 900)); });
        const QRect region(200 - 128, 300 - 128, 1600 + 256, 1000 + 256);
        QSize wholeSize, regionSize;
        const double whole =
            peakAboveMb([&] { wholeSize = render.sharpened(QSize(kWidth, kHeight), settings).size(); });
        const double part = peakAboveMb(
            [&] { regionSize = render.sharpened(QSize(kWidth, kHeight), settings, nullptr, region).size(); });
        std::printf("  drawn on its own: the loading, once, for a 1800 x 900 picture %8.1f MB above before at its peak\n",
                    prepared);
        std::printf("  the whole 100 %% picture (%d x %d), sharpened %8.1f MB above before at its peak\n",
                    wholeSize.width(), wholeSize.height(), whole);
        std::printf("  one region of it (%d x %d), sharpened     %8.1f MB above before at its peak\n",
                    regionSize.width(), regionSize.height(), part);
    }
    std::printf("  load average                             %s\n", qPrintable(loadAverage()));
    return 0;
}
