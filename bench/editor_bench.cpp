// The editor at the size of a real wedding album, through the application
// object and the main window as a photographer uses them: an album of
// 24-megapixel photos (6000 x 4000, one to eight a spread, with colour
// boxes, text boxes and background images) is opened, paged through to the
// end and back, edited and undone, closed, and the program quit.
//   editor_bench [spreads]   (100 unless given)
// EDITOR_BENCH_PHOTOS=<folder> keeps the photos there and reuses them (the
// distinct photos take minutes to write; the album's other files are hard
// links to them, so each path is a file of its own). EDITOR_BENCH_QUIT_ONLY=n
// measures only the quit, n times.
//
// The GUI thread's longest block is measured as the desktop's ping would
// see it: a timer on the GUI thread asks every 2 ms, and the longest wait
// between two of its answers is reported for each step. Targets:
//   longest block <= 100 ms on opening, during the import of the album's
//     photos into the strip, paging to a spread first and again, and on Undo;
//   first paint of a spread shown for the first time <= 150 ms after the
//     click, its photos sharp (every decode it asked for drawn) within 0.5 s;
//   resident memory after paging through every spread <= 1 GB, and near the
//     empty program's after Close Project;
//   quit <= 0.5 s from the command to the end of the process, nothing to save.
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FreedMemory.h"
#include "shell/App.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "prefs/Preferences.h"

#include "BenchPhotos.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <unistd.h>

namespace {

constexpr double kAlbumWidth = 7200; // 24 x 12 inches at 300 dpi
constexpr double kAlbumHeight = 3600;
// Distinct photos written; the album's other photos are links to them.
constexpr int kDistinctPhotos = 120;
// Photos per spread, in turn.
constexpr int kPhotoCounts[] = {6, 8, 5, 7, 4, 8, 6, 3, 8, 5};

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

qint64 residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// The desktop's ping: the longest time the GUI thread did not answer.
class Ping : public QObject {
public:
    Ping()
    {
        m_timer.setInterval(2);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = monotonicNs();
            if (m_last)
                m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
        m_timer.start();
    }
    void reset()
    {
        m_longest = 0;
        m_last = monotonicNs();
    }
    // The longest wait since reset, in ms, the ping's own period left out.
    double longestMs() const { return std::max(0.0, m_longest / 1e6 - 2); }

private:
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Runs events until done() holds or the limit passes.
bool spin(const std::function<bool()>& done, int limitMs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < limitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return done();
}

void pauseMs(int ms)
{
    spin([] { return false; }, ms);
}

// When the canvas was last painted.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* canvas) { canvas->installEventFilter(this); }
    qint64 lastPaint = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            lastPaint = monotonicNs();
        return false;
    }
};

QString photoFile(const QString& folder, int index)
{
    return folder + QStringLiteral("/album%1.jpg").arg(index, 4, 10, QLatin1Char('0'));
}

// The album's photos: kDistinctPhotos written, the rest hard links to them.
QStringList writePhotos(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString file = photoFile(folder, i);
        if (!QFileInfo::exists(file)) {
            const int distinct = i % kDistinctPhotos;
            const QString source = folder + QStringLiteral("/photo%1.jpg").arg(distinct);
            if (!QFileInfo::exists(source)) {
                std::printf("writing photo %d of %d\r", distinct + 1, kDistinctPhotos);
                std::fflush(stdout);
                BenchPhotos::writeLinedPhoto(folder, distinct);
            }
            if (::link(source.toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0)
                QFile::copy(source, file);
        }
        files << file;
    }
    return files;
}

LayerPtr photoLayer(const QString& file)
{
    LayerPtr item = Layer::create();
    item->ImagePath = file;
    // A 3:2 crop on the 1280 basis of a 6000 x 4000 photo, a little zoomed.
    item->pictureCropLeft = 64;
    item->pictureCropTop = 43;
    item->pictureCropWidth = 1152;
    item->pictureCropHeight = 768;
    item->lockCrop = false;
    return item;
}

ZeelGroupPtr groupOf(const QStringList& files, bool colourBox, double left, double top, double width)
{
    ZeelGroupPtr g = ZeelGroup::create();
    g->t = std::make_shared<Template>();
    g->margin = 30;
    g->marginColor = Color{255, 255, 255, 0};
    g->transparentMargin = false;
    g->baseLayer = Layer::create();
    for (const QString& file : files)
        g->baseLayer->sublayers << photoLayer(file);
    if (colourBox) {
        LayerPtr box = Layer::create();
        box->ImagePath = Layer::kColorLayerMarker;
        box->colorpic = std::make_shared<ColorPicture>();
        box->colorpic->bgCol = Color{180, 60, 90, 0};
        box->colorpic->width = 600;
        box->colorpic->height = 400;
        box->pictureCropWidth = 600;
        box->pictureCropHeight = 400;
        g->baseLayer->sublayers << box;
    }
    g->LayoutCode = ModuleImage::getDefaultLayoutString(g->baseLayer->sublayers.size());
    g->setWidth(width);
    g->loadFullsizeTemplate();
    g->getOutputSizes(true);
    g->setHeight(g->baseLayer->Height);
    g->left = left;
    g->top = top;
    g->UniqueId = QStringLiteral("g%1x%2").arg(qint64(left)).arg(files.value(0).right(12));
    return g;
}

// The album: kPhotoCounts photos a spread in one or two groups, a colour
// box in every third spread, a text box in every fourth, a background image
// in every tenth. Written as its project file.
QString writeAlbum(const QString& folder, const QStringList& photos, int spreads)
{
    // The groups are laid out from their photos' shapes alone: no photo is
    // decoded for that.
    PictureSource::install(
        [](const QString& path, const QString&, bool, const QString&, const PictureSource::PrintLoad&) {
            QImage shape(300, 200, QImage::Format_RGB32);
            shape.fill(Qt::gray);
            return std::optional<LoadedPicture>(LoadedPicture{shape, QString(), QByteArray(), path});
        },
        {});
    FolvaneProject album;
    album.setWidth(kAlbumWidth);
    album.setHeight(kAlbumHeight);
    album.DPI = 300;
    album.Units = QStringLiteral("inches");
    int next = 0;
    for (int s = 0; s < spreads; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        spread->Order = s;
        const int n = kPhotoCounts[s % std::size(kPhotoCounts)];
        QStringList files;
        for (int i = 0; i < n; ++i)
            files << photos.at(next++ % photos.size());
        const bool box = s % 3 == 1;
        if (n >= 4) {
            spread->ZeelGroups << groupOf(files.mid(0, n / 2), false, 150, 300, 3300);
            spread->ZeelGroups << groupOf(files.mid(n / 2), box, 3750, 300, 3300);
        } else {
            spread->ZeelGroups << groupOf(files, box, 600, 300, 6000);
        }
        if (s % 4 == 2) {
            auto text = std::make_shared<TextPicture>();
            text->textString = QStringLiteral("The first dance, %1").arg(s + 1);
            text->fontName = QStringLiteral("Helvetica");
            text->fontSize = 120;
            text->left = 300;
            text->top = 3100;
            text->width = 3000;
            text->height = 300;
            text->textcol = Color{40, 40, 40, 0};
            spread->txt << text;
        }
        if (s % 10 == 9) {
            spread->BGimage = photoLayer(photos.at((s * 7) % photos.size()));
            spread->BGimage->type = QStringLiteral("Background");
            spread->BGimage->opaqueness = 60;
        }
        album.Spreads << spread;
    }
    album.Images = photos.mid(0, next);
    album.Images.removeDuplicates();
    PictureSource::restoreDefaults();
    const QString file = folder + QStringLiteral("/Wedding.Folvane");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(album.MapProjectToXML());
    return out.commit() ? file : QString();
}

struct Step {
    double blockMs = 0;
    double firstPaintMs = 0;
    double sharpMs = 0;
};

struct Summary {
    QList<double> block, paint, sharp;
    void add(const Step& s)
    {
        block << s.blockMs;
        paint << s.firstPaintMs;
        sharp << s.sharpMs;
    }
    static double maxOf(const QList<double>& v) { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }
    static double medianOf(QList<double> v)
    {
        if (v.isEmpty())
            return 0;
        std::sort(v.begin(), v.end());
        return v.at(v.size() / 2);
    }
    void print(const char* what) const
    {
        std::printf("%-34s block max %6.1f ms (median %5.1f) | first paint max %6.1f ms (median %5.1f) | sharp max "
                    "%6.1f ms (median %5.1f)\n",
                    what, maxOf(block), medianOf(block), maxOf(paint), medianOf(paint), maxOf(sharp), medianOf(sharp));
    }
};

class Bench {
public:
    Bench(App& app, Ping& ping) : m_app(app), m_ping(ping) {}

    WindowMain* window() const { return m_app.wm; }
    ccZeel* editor() const { return window()->CCZeel1(); }

    bool sharp() const { return editor()->picturesSettled(); }

    // One click on the next or previous arrow; measures the step.
    Step page(bool forward)
    {
        ccZeel* e = editor();
        const qint64 before = e->currentSpread ? e->currentSpread->Order : -1;
        PaintWatch paints(e->CanvasPreview());
        m_ping.reset();
        const qint64 click = monotonicNs();
        QTimer::singleShot(0, e, [e, forward] {
            if (forward)
                emit e->WQButtonIconNext()->Action();
            else
                emit e->WQButtonIconPrevious()->Action();
        });
        spin([&] { return e->currentSpread && e->currentSpread->Order != before && paints.lastPaint > click; }, 20000);
        const qint64 painted = paints.lastPaint;
        spin([&] { return sharp(); }, 20000);
        const qint64 done = monotonicNs();
        // A photographer looks at the spread a moment.
        pauseMs(50);
        Step step;
        step.blockMs = m_ping.longestMs();
        step.firstPaintMs = (painted - click) / 1e6;
        step.sharpMs = (done - click) / 1e6;
        return step;
    }

    // A nudge of the current group, then Undo from the Edit menu.
    Step nudgeAndUndo()
    {
        ccZeel* e = editor();
        e->KeyHandler(QString(QChar(29)));
        spin([&] { return sharp(); }, 20000);
        PaintWatch paints(e->CanvasPreview());
        m_ping.reset();
        const qint64 click = monotonicNs();
        QTimer::singleShot(0, window(), [w = window()] { w->EditUndo()->trigger(); });
        spin([&] { return paints.lastPaint > click; }, 20000);
        const qint64 painted = paints.lastPaint;
        spin([&] { return sharp(); }, 20000);
        const qint64 done = monotonicNs();
        pauseMs(50);
        return Step{m_ping.longestMs(), (painted - click) / 1e6, (done - click) / 1e6};
    }

private:
    App& m_app;
    Ping& m_ping;
};

int quitChild(const QString& album, int argc, char** argv)
{
    App app(argc, argv);
    Answers::setTestHook([](const Question& q) {
        std::printf("ASKED %s\n", qPrintable(q.text));
        std::fflush(stdout);
        return Answer{};
    });
    app.Event_Open();
    app.createMainWindow();
    spin([&] { return app.wm && app.wm->startupDone(); }, 30000);
    app.wm->OpenRecentProject(album);
    ccZeel* editor = app.wm->CCZeel1();
    spin([&] { return !editor->importingImages && editor->picturesSettled(); }, 120000);
    for (int i = 0; i < 3; ++i) {
        emit editor->WQButtonIconNext()->Action();
        pauseMs(30);
    }
    // Quit at once, while the neighbours' photos and the spread strip's
    // thumbnails are still being made, from the running event loop as the
    // desktop's command comes.
    QTimer::singleShot(0, app.wm, [&app] {
        std::printf("QUIT %lld importing %d\n", static_cast<long long>(monotonicNs()),
                    int(app.wm->CCZeel1()->importingImages));
        std::fflush(stdout);
        app.wm->FileQuit()->trigger();
    });
    return app.exec();
}

double measureQuit(const QString& self, const QString& album)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(self, {QStringLiteral("--quit-child"), album});
    if (!child.waitForStarted(10000))
        return -1;
    qint64 quitAt = 0;
    QByteArray out;
    QElapsedTimer limit;
    limit.start();
    while (child.state() != QProcess::NotRunning && limit.elapsed() < 180000) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        const qsizetype at = out.indexOf("QUIT ");
        if (quitAt == 0 && at >= 0 && out.indexOf('\n', at) > at)
            quitAt = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().split(' ').value(0).toLongLong();
    }
    const qint64 ended = monotonicNs();
    if (quitAt == 0)
        return -1;
    return (ended - quitAt) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (argc == 3 && QByteArray(argv[1]) == "--quit-child")
        return quitChild(QString::fromLocal8Bit(argv[2]), argc, argv);

    const int spreads = argc > 1 ? std::max(3, atoi(argv[1])) : 100;
    int photoCount = 0;
    for (int s = 0; s < spreads; ++s)
        photoCount += kPhotoCounts[s % std::size(kPhotoCounts)];
    const QByteArray kept = qgetenv("EDITOR_BENCH_PHOTOS");
    QTemporaryDir scratch;
    const QString folder = kept.isEmpty() ? scratch.path() : QString::fromLocal8Bit(kept);

    App app(argc, argv);
    std::printf("%d spreads, %d photos of 6000 x 4000; %d cores, load average %.2f at the start\n", spreads,
                photoCount, QThread::idealThreadCount(), loadAverage());
    const QStringList photos = writePhotos(folder, photoCount);
    const QString albumFile = writeAlbum(folder, photos, spreads);
    // Writing the photos is no part of the program: its memory goes back
    // before the empty program is measured.
    FreedMemory::returnToSystem();
    if (albumFile.isEmpty()) {
        std::printf("the album could not be written\n");
        return 1;
    }
    // EDITOR_BENCH_QUIT_ONLY=n: only the quit, n times.
    if (const int quits = qEnvironmentVariableIntValue("EDITOR_BENCH_QUIT_ONLY"); quits > 0) {
        for (int i = 0; i < quits; ++i)
            std::printf("quit, from the command to the end of the process: %.0f ms\n",
                        measureQuit(QCoreApplication::applicationFilePath(), albumFile));
        return 0;
    }

    // Nobody sits at the bench: every question is answered at once (No, no
    // file) and counted.
    QStringList asked;
    Answers::setTestHook([&asked](const Question& q) {
        asked << q.text;
        return Answer{};
    });
    app.Event_Open();
    app.createMainWindow();
    spin([&] { return app.wm && app.wm->startupDone(); }, 30000);
    WindowMain* window = app.wm;
    window->resize(1600, 1000);
    pauseMs(300);
    const qint64 emptyMb = residentMb();
    Ping ping;
    Bench bench(app, ping);

    // Opening: the first spread drawn, its photos sharp, the strip filled.
    ccZeel* editor = window->CCZeel1();
    PaintWatch openPaints(editor->CanvasPreview());
    ping.reset();
    const qint64 openAt = monotonicNs();
    double openCallMs = 0;
    QTimer::singleShot(0, window, [window, albumFile, &openCallMs] {
        const qint64 start = monotonicNs();
        window->OpenRecentProject(albumFile);
        openCallMs = (monotonicNs() - start) / 1e6;
    });
    spin([&] { return editor->currentSpread && !editor->currentPreviewPicture.isNull() && openPaints.lastPaint > openAt; });
    const double openPaintMs = (openPaints.lastPaint - openAt) / 1e6;
    spin([&] { return bench.sharp(); });
    const double openSharpMs = (monotonicNs() - openAt) / 1e6;
    const double openBlockMs = ping.longestMs();

    // The strip's import of the album's photos goes on: page three spreads
    // meanwhile, then wait for its end.
    ping.reset();
    const bool importing = editor->importingImages;
    int pagedDuringImport = 0;
    for (int i = 0; i < 3 && editor->importingImages; ++i) {
        const qint64 before = editor->currentSpread->Order;
        emit editor->WQButtonIconNext()->Action();
        if (editor->currentSpread->Order != before)
            ++pagedDuringImport;
        pauseMs(100);
    }
    spin([&] { return !editor->importingImages; }, 300000);
    const double importBlockMs = ping.longestMs();
    const qint64 importedMb = residentMb();
    // EDITOR_BENCH_OPEN_ONLY: the opening and the import alone (to profile).
    if (qEnvironmentVariableIsSet("EDITOR_BENCH_OPEN_ONLY")) {
        std::printf("open: block %.1f ms (the opening command %.1f ms), first paint %.1f ms, sharp %.1f ms; import: "
                    "block %.1f ms\n",
                    openBlockMs, openCallMs, openPaintMs, openSharpMs, importBlockMs);
        return 0;
    }
    // File > Import of as many photos again (new names, the same pictures):
    // the arrow is clicked while the strip fills.
    QStringList more;
    for (int i = 0; i < photoCount; ++i) {
        const QString file = folder + QStringLiteral("/import%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(file) && ::link(photos.at(i).toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0)
            QFile::copy(photos.at(i), file);
        more << file;
    }
    Answers::setTestHook([&asked, &more](const Question& q) {
        if (q.kind == Question::Kind::OpenFiles) {
            Answer chosen;
            chosen.accepted = true;
            chosen.paths = more;
            return chosen;
        }
        asked << q.text;
        return Answer{};
    });
    ping.reset();
    const qint64 fileImportAt = monotonicNs();
    QTimer::singleShot(0, window, [window] { window->MenuActionImport(); });
    spin([&] { return editor->importingImages; }, 10000);
    const bool fileImporting = editor->importingImages;
    int pagedDuringFileImport = 0;
    for (int i = 0; i < 3 && editor->importingImages; ++i) {
        const qint64 before = editor->currentSpread->Order;
        emit editor->WQButtonIconNext()->Action();
        if (editor->currentSpread->Order != before)
            ++pagedDuringFileImport;
        pauseMs(50);
    }
    spin([&] { return !editor->importingImages; }, 300000);
    const double fileImportMs = (monotonicNs() - fileImportAt) / 1e6;
    const double fileImportBlockMs = ping.longestMs();
    Answers::setTestHook([&asked](const Question& q) {
        asked << q.text;
        return Answer{};
    });

    while (editor->currentSpread->Order > 0)
        bench.page(false);

    Summary first, again, neighbour, undo;
    qint64 peakMb = residentMb();
    for (int s = 1; s < spreads; ++s) {
        first.add(bench.page(true));
        peakMb = std::max(peakMb, residentMb());
    }
    const qint64 pagedMb = residentMb();
    for (int s = spreads - 2; s >= 0; --s) {
        again.add(bench.page(false));
        peakMb = std::max(peakMb, residentMb());
    }
    // A neighbour shown again: its photos were kept.
    for (int i = 0; i < 10; ++i) {
        neighbour.add(bench.page(true));
        neighbour.add(bench.page(false));
    }
    for (int i = 0; i < 10; ++i) {
        undo.add(bench.nudgeAndUndo());
        bench.page(true);
    }
    const qint64 afterUndoMb = residentMb();

    // Close Project: nothing to save but the nudges (each was undone).
    window->wasSavedNSynched = true;
    window->forcePromptToSave = false;
    for (const SpreadPtr& spread : window->currentProject->Spreads)
        spread->History.truncate(1);
    window->CloseProject()->trigger();
    pauseMs(1500);
    const qint64 closedMb = residentMb();

    std::printf("\n");
    std::printf("%-34s block %6.1f ms (the command itself %.1f ms) | first paint %6.1f ms | sharp %6.1f ms\n", "open",
                openBlockMs, openCallMs, openPaintMs, openSharpMs);

    std::printf("%-34s block %6.1f ms | %d of 3 clicks on the arrow paged meanwhile%s\n",
                "import of the strip's photos", importBlockMs, pagedDuringImport,
                importing ? "" : " (the import had ended before)");
    std::printf("%-34s block %6.1f ms | %d of 3 clicks on the arrow paged meanwhile%s; %d photos in %.0f ms\n",
                "File > Import", fileImportBlockMs, pagedDuringFileImport,
                fileImporting ? "" : " (the import had ended before)", photoCount, fileImportMs);
    first.print("paging, first showing");
    again.print("paging back, shown again");
    neighbour.print("a kept neighbour shown again");
    undo.print("undo");
    std::printf("resident memory: empty %lld MB, after the import %lld MB, after paging through %lld MB, peak %lld "
                "MB, after the undos %lld MB, after Close Project %lld MB\n",
                static_cast<long long>(emptyMb), static_cast<long long>(importedMb), static_cast<long long>(pagedMb),
                static_cast<long long>(peakMb), static_cast<long long>(afterUndoMb), static_cast<long long>(closedMb));
    std::printf("questions and messages met: %lld%s%s\n", static_cast<long long>(asked.size()),
                asked.isEmpty() ? "" : ", the first: ", asked.isEmpty() ? "" : qPrintable(asked.first()));
    std::printf("decodes started by the editor: %d on %d threads\n", editor->pictures().decodesStarted(),
                editor->pictures().threadCount());

    const double quitMs = measureQuit(QCoreApplication::applicationFilePath(), albumFile);
    std::printf("quit, from the command to the end of the process: %.0f ms\n", quitMs);
    std::printf("load average at the end %.2f\n", loadAverage());
    delete window;
    return 0;
}
