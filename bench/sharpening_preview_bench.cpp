// Times one update of the sharpening preview: a setting changed until both
// sharpened pictures (the 100 % one and the one fitted to the canvas) are
// in the window, on a 2400 x 1600-pixel spread filled by one cropped photo
// (6000 x 4000, written at bench time). The floor, measured in the same run,
// is one bare GraphicsMagick unsharp mask of the same 2400 x 1600 pixels
// with the same settings, on one thread; the preview may use every core.
// Target: an update at most 2 x the floor. Meanwhile the longest single
// pass of the GUI thread's event processing (and the preview's Setup call)
// is the longest time the preview blocked the GUI thread (target: at most
// 50 ms); a 1 ms timer's longest gap between ticks is printed beside it (it
// also counts time the system gave other work). Also prints the load
// average (the machine may be shared: read the figures against it).
//   sharpening_preview_bench [updates]
#include "BenchPhotos.h"
#include "app/AppContext.h"
#include "imaging/pipeline/UnsharpMask.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "output/preview/PreviewRenderQueue.h"
#include "output/preview/WindowPreview.h"
#include "prefs/Preferences.h"
#include "render/RenderSetup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <magick/api.h>
#include <vector>

namespace {
constexpr int kWidth = 2400;
constexpr int kHeight = 1600;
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

// Processes events (the watch ticks meanwhile) until done.
void waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer pass;
    while (!done()) {
        pass.start();
        QApplication::processEvents(QEventLoop::AllEvents);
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
    QApplication app(argc, argv);
    const int updates = argc > 1 ? std::max(1, atoi(argv[1])) : 10;

    Preferences prefs;
    appContext().prefs = &prefs;
    prefs.setValue(QStringLiteral("sharpenBasic"), QStringLiteral("true"));
    prefs.setValue(QStringLiteral("sharpenAmountv2"), kAmount);
    RenderSetup::installImagePipeline();

    // One photo cropped to the spread's shape, filling it.
    FolvaneProject album;
    album.setWidth(kWidth);
    album.setHeight(kHeight);
    album.DPI = 300;
    const QString photo = BenchPhotos::writeLinedPhoto(home.path(), 1);
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->setWidth(kWidth);
    group->setHeight(kHeight);
    group->LayoutCode = QStringLiteral("1|0");
    group->baseLayer = Layer::create();
    LayerPtr item = Layer::create();
    item->ImagePath = photo;
    item->pictureCropLeft = 120;
    item->pictureCropTop = 90;
    item->pictureCropWidth = 960;
    item->pictureCropHeight = 640;
    group->baseLayer->sublayers << item;
    group->loadFullsizeTemplate();
    spread->ZeelGroups << group;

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

    std::vector<double> times;
    longestPass = 0;
    watch.start();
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
    watch.stop();
    const QImage picture = window->SpreadPictureViewAt100Original.convertToFormat(QImage::Format_RGB32);
    const QSize fitted = window->SpreadPictureSharpened.size();
    window->close();
    PreviewRenderQueue::waitForIdle();

    std::vector<double> floors;
    for (int i = 0; i < std::max(3, updates / 2); ++i)
        floors.push_back(bareUnsharpMs(picture));

    const double update = median(times);
    const double floor = median(floors);
    std::printf("sharpening preview, %d x %d spread, fitted pictures %d x %d, %d updates\n", kWidth, kHeight,
                fitted.width(), fitted.height(), updates);
    std::printf("  opening (four pictures, photo loaded):  %8.1f ms\n", opening);
    std::printf("  update (both sharpened pictures), median %8.1f ms (fastest %.1f)\n", update,
                *std::min_element(times.begin(), times.end()));
    std::printf("  floor: bare unsharp mask, one thread     %8.1f ms\n", floor);
    std::printf("  ratio update / floor                     %8.2f   (target <= 2)\n", floor > 0 ? update / floor : 0);
    std::printf("  longest GUI-thread block: event pass     %8.1f ms (target <= 50)\n", longestPass);
    std::printf("  longest gap between 1 ms timer ticks     %8.1f ms (also counts time the system ran other work)\n",
                watch.longest);
    std::printf("  load average                             %s\n", qPrintable(loadAverage()));
    return 0;
}
