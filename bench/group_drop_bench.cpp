// Photos dropped, a few at a time, into one group through the real main
// window, as a photographer drags them from a file manager onto the lower
// half of a photo of the group: the resident memory after each drop beside
// the pixels of the pictures the group's photos hold, and the time of each
// drop. After each drop the group takes a design of about as many rows as
// columns, as the photographer picks one in the designs grid (the default
// design of hundreds of photos is a few columns of tiny cells). The album
// (one spread of one group of one photo) is opened with File > Open; the
// photos are JPEG files of the given size, each of its own colours.
//   group_drop_bench [photos=150] [per drop=10] [width=600] [height=400]
// Target: the memory grows with the pictures shown, not with the square of
// the photos in the group.
#include "app/Answers.h"
#include "editor/ImageBrowser.h"
#include "editor/PanelTimer.h"
#include "render/DisplayFlags.h"
#include "editor/ccZeel.h"
#include "editor/groups/GroupResize.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "shell/App.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

QStringList writePhotos(const QString& folder, int count, int width, int height)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        QImage picture(width, height, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, width, height);
        gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
        gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 90));
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        picture.save(path, "JPEG", 85);
        files.append(path);
    }
    return files;
}

QByteArray albumOf(const QString& firstPhoto)
{
    const QByteArray path = firstPhoto.toUtf8();
    return "<?xml version=\"1.0\"?><root><album width=\"7200\" height=\"3600\" dpi=\"300\" appVersion=\"3120\" "
           "units=\"Inches\" albumCompany=\"Custom\"><spread order=\"0\" bgColor=\"255,255,255\"><zeelgroup "
           "left=\"200\" top=\"200\" width=\"3200\" height=\"3200\" layoutCode=\"1/0\" UniqueId=\"g\"><layer "
           "pictureImagePath=\""
           + path + "\"/></zeelgroup></spread><image path=\"" + path + "\"/></album></root>";
}

// The bytes of the pictures the group's photos hold: each photo's loaded
// picture and, where it is no share of it, the cut of it that is drawn.
double picturesMegabytes(const ZeelGroup& group)
{
    double bytes = 0;
    if (group.baseLayer)
        for (const LayerPtr& layer : group.baseLayer->sublayers) {
            if (!layer)
                continue;
            const QImage loaded = layer->origPicture();
            bytes += double(loaded.sizeInBytes());
            if (layer->bufferedCroppedPicture.cacheKey() != loaded.cacheKey())
                bytes += double(layer->bufferedCroppedPicture.sizeInBytes());
        }
    return bytes / (1 << 20);
}

void waitWhile(const std::function<bool()>& busy)
{
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (busy());
}

// A drag of the files from outside the program, entering, moving over and
// dropped at the canvas point.
void dropFiles(ccZeel& editor, const QStringList& files, QPointF at)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    QWidget* canvas = editor.CanvasPreview();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

// The canvas point on the lower half of the group's first photo: a drop
// there joins the group.
QPointF belowTheMiddleOfTheFirst(const ccZeel& editor, const ZeelGroup& group)
{
    const Spread& spread = *editor.currentSpread;
    const Layer& first = *group.baseLayer->sublayers.first();
    const double s = group.runTimeScale();
    const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
    const double x = group.runTimeLeft() + (first.left + first.Width / 2) * s;
    const double y = group.runTimeTop() + (first.top + first.Height * 5 / 8) * s;
    return QPointF(spread.spreadRTLeft + x / retina, spread.spreadRTTop + y / retina);
}

// The design of columns of about as many photos as there are columns, as
// the designs grid offers it, chosen as a click on its cell chooses it.
void pickGridDesign(ccZeel& editor, ZeelGroup& group)
{
    const qsizetype n = group.itemCount();
    if (n < 2 || !editor.openProject())
        return;
    const qsizetype columns = std::max<qsizetype>(1, qsizetype(std::ceil(std::sqrt(double(n)))));
    QStringList counts;
    for (qsizetype c = 0, left = n; c < columns && left > 0; ++c) {
        const qsizetype here = (left + (columns - c) - 1) / (columns - c);
        counts << QString::number(here);
        left -= here;
    }
    group.LayoutCode = counts.join(QLatin1Char('|'));
    GroupEditing::resizeToDesign(group, editor.openProject()->Width(), editor.openProject()->Height());
    editor.DrawPreview(true, -1);
    editor.reloadShownSpreadPictures();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int photos = argc > 1 ? std::max(2, std::atoi(argv[1])) : 150;
    const int perDrop = argc > 2 ? std::max(1, std::min(40, std::atoi(argv[2]))) : 10;
    const int width = argc > 3 ? std::max(16, std::atoi(argv[3])) : 600;
    const int height = argc > 4 ? std::max(16, std::atoi(argv[4])) : 400;

    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    int one = 1;
    char* name[] = {argv[0], nullptr};
    App app(one, name);

    const QStringList files = writePhotos(home.filePath(QStringLiteral("shoot")), photos, width, height);
    const QString album = home.filePath(QStringLiteral("Drops.Folvane"));
    {
        QFile out(album);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        out.write(albumOf(files.first()));
    }
    QStringList told;
    Answers::setTestHook([&told, album](const Question& q) {
        Answer a;
        if (q.kind == Question::Kind::OpenFile) {
            a.accepted = true;
            a.path = album;
        } else {
            told.append(q.text);
            a.accepted = true; // a yes to any question
        }
        return a;
    });
    app.Event_Open();
    app.createMainWindow();
    QApplication::processEvents();
    app.wm->Open()->trigger();
    ccZeel* editor = app.wm->CCZeel1();
    if (!editor || !app.wm->currentProject || !editor->currentSpread || editor->currentSpread->ZeelGroups.isEmpty()) {
        std::printf("the album did not open\n");
        return 1;
    }
    CCSpreadSelector* spreadStrip = editor->CCSpreadSelector1();
    ImageBrowser* strip = editor->ImageBrowser1();
    // Busy until the strips, the drop, the canvas's deferred reload and the
    // decodes it asked for are done.
    const auto settled = [&] {
        return spreadStrip->thumbnails().pending() > 0 || strip->importing() || editor->inMouseDrop
               || editor->TimerFuzzyLoad()->isActive() || !editor->picturesSettled();
    };
    waitWhile(settled);
    const double opened = residentMegabytes();
    std::printf("%d photos of %d x %d, %d a drop; opened: resident %.0f MB\n", photos, width, height, perDrop, opened);
    std::printf("%8s %10s %12s %12s %10s\n", "in group", "drop (s)", "resident MB", "pictures MB", "above MB");

    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    double longest = 0;
    for (int next = 1; next < photos; next += perDrop) {
        const QStringList batch = files.mid(next, perDrop);
        QElapsedTimer timer;
        timer.start();
        dropFiles(*editor, batch, belowTheMiddleOfTheFirst(*editor, *group));
        waitWhile(settled);
        const double seconds = double(timer.elapsed()) / 1000.0;
        pickGridDesign(*editor, *group);
        waitWhile(settled);
        longest = std::max(longest, seconds);
        const double resident = residentMegabytes();
        std::printf("%8lld %10.2f %12.0f %12.1f %10.0f\n", qlonglong(group->itemCount()), seconds, resident,
                    picturesMegabytes(*group), resident - opened);
        std::fflush(stdout);
    }
    std::printf("peak %.0f MB; longest drop %.2f s; %lld photos in the group\n", peakMegabytes(), longest,
                qlonglong(group->itemCount()));
    for (const QString& text : std::as_const(told))
        std::printf("  told: %s\n", qPrintable(text.left(200)));
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing the window down is not measured
}
