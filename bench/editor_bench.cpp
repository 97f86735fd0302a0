// The editor at the size of a real wedding album, through the application
// object and the main window as a photographer uses them: an album of
// 24-megapixel photos (6000 x 4000, one to eight a spread, with colour
// boxes, text boxes and background images) is opened with File > Open,
// paged through to the end and back, edited and undone, saved with File >
// Save, closed with Close Project, reopened from the home screen's list, a
// new album begun with File > New and made with It's Album Time!, and the
// program quit. The program is set up as main() sets it up, with the
// settings as shipped: no server address, so the online test the opening
// asks makes no request. The opening is measured again in a program of its
// own with an unreachable server address, and the quit right after the
// open command, during File > Import, right after Zeel it! and during a
// zeel, during Export Used Images and during Download Album Companies
// against a server that takes the connection and never answers.
//   editor_bench [spreads]   (100 unless given)
// EDITOR_BENCH_PHOTOS=<folder> keeps the photos there and reuses them (the
// distinct photos take minutes to write; the album's other files are hard
// links to them, so each path is a file of its own). EDITOR_BENCH_QUIT_ONLY=n
// measures only the quit, n times; EDITOR_BENCH_QUIT_DURING_OPEN only the
// quit key at moments of an opening (File > Open and the command line's, of
// the intact and of the damaged album); EDITOR_BENCH_RELINK_ONLY=n and
// EDITOR_BENCH_IMPORT_ONLY=n only the Relink of a missing photo and File >
// Import of the album's photos again, n times; EDITOR_BENCH_STACKS=1 writes
// the GUI thread's stacks while it blocks (see startSampler), in the
// programs of the command line's opening too (their standard error is the
// bench's); EDITOR_BENCH_TRACE=1 writes to the standard error where each
// measured step's longest block ended ("BLOCK", "OPEN BLOCK", "IMPORT BLOCK": CLOCK_MONOTONIC),
// to cut a trace of the GUI thread (perf -k CLOCK_MONOTONIC) to it.
// File > Open, File > Import and Relink go through the program's own file
// dialogs, the files typed in them, and are measured from the dialog's OK.
//
// The GUI thread's longest block is measured as the desktop's ping would
// see it: a timer on the GUI thread asks every 2 ms, and the longest wait
// between two of its answers is reported for each step. Targets:
//   longest block <= 50 ms on File > Open, File > Import and Relink (from the
//     dialog's OK) and on the first paint after an opening, on a quiet
//     machine (a drop of damaged photos is measured by group_drop_bench);
//   longest block <= 100 ms during the import of the album's photos into the
//     strip, paging to a spread first and again, and on Undo;
//   first paint of a spread shown for the first time <= 150 ms after the
//     click, its photos sharp (every decode it asked for drawn) within 0.5 s;
//   resident memory after paging through every spread <= 1 GB, and near the
//     empty program's after Close Project;
//   from the open command to the spread drawn with its photos <= 0.5 s,
//     sharp <= 1 s, with no server address and with an unreachable one;
//   no block over 100 ms on Save, Close Project, File > New, It's Album
//     Time! and the reopening;
//   quit <= 0.5 s from the command to the end of the process, nothing to
//     save, at any moment.
#include "app/Answers.h"
#include "app/AppContext.h"
#include "app/FreedMemory.h"
#include "albums/CCBaseCamp.h"
#include "albums/CCCustomAlbum.h"
#include "albums/PaintedCanvas.h"
#include "widgets/controls/CCTextField.h"
#include "albums/CCMyAlbums.h"
#include "albums/CCNewProject.h"
#include "albums/WindowResizeAlbum.h"
#include "output/prefs/CCPrefOutput.h"
#include "output/preview/PreviewRenderQueue.h"
#include "output/preview/WindowPreview.h"
#include "widgets/controls/VQCheckBox.h"
#include "editor/ImageBrowser.h"
#include "widgets/controls/DesktopOpen.h"
#include "dialogs/DialogOpenersSetup.h"
#include "editor/pictures/PicturesAtHand.h"
#include "proofing/ProofingSetup.h"
#include "shell/App.h"
#include "widgets/ZSPopup.h"
#include "widgets/ZSButtonPicture.h"
#include "editor/ccZeel.h"
#include "editor/pictures/EditorPictures.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/MenuItemAccessors.h"
#include "mainwindow/WindowDownloadAlbumCompanies.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/LayoutStrings.h"
#include "model/ModuleUndoRedo.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/SpreadItems.h"
#include "model/Template.h"
#include "prefs/Preferences.h"
#include "shell/AnswerPresenter.h"

#include "BenchPhotos.h"
#include "GuiStacks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <ctime>
#include <functional>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>
#include <execinfo.h>
#include <pthread.h>
#include <csignal>

namespace {

constexpr double kAlbumWidth = 7200; // 24 x 12 inches at 300 dpi
constexpr double kAlbumHeight = 3600;
// Distinct photos written; the album's other photos are links to them.
constexpr int kDistinctPhotos = 120;
// Photos per spread, in turn.
constexpr int kPhotoCounts[] = {6, 8, 5, 7, 4, 8, 6, 3, 8, 5};

// A figure of /proc/self/status in MB ("VmRSS:", "VmHWM:").
qint64 statusMb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong() / 1024;
    return 0;
}

qint64 residentMb()
{
    return statusMb("VmRSS:");
}

qint64 peakMb()
{
    return statusMb("VmHWM:");
}

double loadAverage()
{
    double load[1] = {0};
    return getloadavg(load, 1) == 1 ? load[0] : -1;
}

// EDITOR_BENCH_STACKS=1: the GUI thread's stacks while it blocks
// (GuiStacks.h).
void startSampler()
{
    GuiStacks::start();
}
using Ping = SampledPing;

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
QString writeAlbum(const QString& folder, const QStringList& photos, int spreads,
                   const QString& name = QStringLiteral("Wedding"))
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
    const QString file = folder + QLatin1Char('/') + name + QStringLiteral(".Folvane");
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(album.MapProjectToXML());
    return out.commit() ? file : QString();
}

// An album of one spread with one group of every photo in `photos` across
// it, in its default design (for 2,000 photos some forty columns of fifty),
// written as its project file.
QString writeGroupAlbum(const QString& folder, const QStringList& photos)
{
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
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    spread->Order = 0;
    spread->ZeelGroups << groupOf(photos, false, 150, 150, kAlbumWidth - 300);
    album.Spreads << spread;
    album.Images = photos;
    PictureSource::restoreDefaults();
    const QString file = folder + QStringLiteral("/Group%1.Folvane").arg(photos.size());
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return QString();
    out.write(album.MapProjectToXML());
    return out.commit() ? file : QString();
}

// The album's photos as a card reader leaves damaged camera files, each a
// file of its own, in turn: the header without scan data, cut in its first
// scan, empty, missing, no JPEG at all, cut inside its header.
QStringList writeDamagedPhotos(const QString& folder, const QStringList& photos)
{
    const QString damaged = folder + QStringLiteral("/damaged");
    QDir().mkpath(damaged);
    QStringList files;
    for (qsizetype i = 0; i < photos.size(); ++i) {
        const int kind = int(i % 6);
        const QString file = damaged + QStringLiteral("/camera%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        files << file;
        if (kind == 3 || QFileInfo::exists(file))
            continue;
        QFile source(photos.at(i));
        const QByteArray whole = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        QByteArray bytes;
        if (kind == 0) {
            const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
            bytes = whole.left(scan < 0 ? 600 : scan) + QByteArray("\xFF\xD9", 2);
        } else if (kind == 1) {
            bytes = whole.left(whole.size() / 2);
        } else if (kind == 4) {
            bytes = "This card reader lost the picture.";
        } else if (kind == 5) {
            bytes = whole.left(300);
        }
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    return files;
}

// The resident size read without a block of the C library's heap: a thread
// of the bench that allocates shares an arena with the program's threads,
// the GUI thread's among them, and held its lock while other programs kept
// it off its processor (a wait the program itself does not have).
qint64 residentMbUnallocated()
{
    const int file = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[128];
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (got <= 0)
        return 0;
    text[got] = 0;
    unsigned long long sizePages = 0, residentPages = 0;
    if (std::sscanf(text, "%llu %llu", &sizePages, &residentPages) != 2)
        return 0;
    return qint64(residentPages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE)) >> 20);
}

// The resident memory's peak while it lives, read every 5 ms off the GUI
// thread (which a block would stop).
class PeakMemory {
public:
    PeakMemory()
        : m_peak(residentMb())
        , m_reader([this] {
            while (!m_done) {
                const qint64 now = residentMbUnallocated();
                if (now > m_peak)
                    m_peak = now;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~PeakMemory() { stop(); }
    // The peak so far, starting again from now.
    qint64 takeAndRestart()
    {
        const qint64 peak = m_peak.exchange(residentMb());
        return peak;
    }
    qint64 stop()
    {
        if (!m_done.exchange(true))
            m_reader.join();
        return m_peak;
    }

private:
    std::atomic<qint64> m_peak;
    std::atomic<bool> m_done{false};
    std::thread m_reader;
};

// Fills the custom form of the Change Album Size window and presses its OK:
// a maker's A4 landscape page at 300 dpi.
bool resizeThroughTheWindow(WindowMain* window)
{
    auto* dialog = window->findChild<WindowResizeAlbum*>();
    if (!dialog)
        return false;
    CCCustomAlbum* form = dialog->CCCustomAlbum1();
    form->ZSPopupUnits()->setCurrentText(QStringLiteral("mm"));
    form->TextFieldWidth()->setTextDefault(QStringLiteral("297"));
    form->TextFieldHeight()->setTextDefault(QStringLiteral("210"));
    form->TextFieldTrim()->setTextDefault(QStringLiteral("3"));
    form->TextFieldDPI()->setTextDefault(QStringLiteral("300"));
    emit form->ZSButtonPictureOK()->Action();
    return true;
}

// Answers the questions of Change Album Size as a photographer who wants
// it: the save question "Don't Save", the one-way warning "Yes".
Answer answerResizeQuestions(const Question& q)
{
    Answer a;
    if (q.kind == Question::Kind::Buttons) {
        for (int i = 0; i < q.buttons.size(); ++i)
            if (q.buttons.at(i).startsWith(QLatin1String("Don")))
                a.button = i;
        a.accepted = a.button >= 0;
    } else if (q.kind == Question::Kind::YesNo) {
        a.accepted = true;
    }
    return a;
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

// Paging through the intact and the damaged album, like for like: the sum
// of the steps (each from the click to its spread sharp) for both, and the
// damaged one's whole time with the bench's own waits between the steps.
void printPagingThrough(double intactStepsMs, const Summary& damaged, double damagedAllMs)
{
    double damagedStepsMs = 0;
    for (double ms : damaged.sharp)
        damagedStepsMs += ms;
    std::printf("paging through every spread (the sum of its steps): intact %.0f ms, damaged %.0f ms (%.0f ms in all)\n",
                intactStepsMs, damagedStepsMs, damagedAllMs);
}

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

// The program set up as main() sets it up: the proofing hooks, the dialogs,
// the application's open event and the main window, its start-up done.
void setUpLikeTheProgram(App& app)
{
    Proofing::install(app.proofingHost());
    Dialogs::installOpeners();
    app.Event_Open();
    app.createMainWindow();
    spin([&] { return app.wm && app.wm->startupDone(); }, 30000);
}

// True once every photo of the spread shown holds a picture of its own
// (no neutral cell standing in for it).
bool photosShown(const ccZeel* e)
{
    if (!e->currentSpread)
        return false;
    for (const ZeelGroupPtr& group : e->currentSpread->ZeelGroups)
        if (group && group->baseLayer)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item) && PicturesAtHand::lacksPicture(*item))
                    return false;
    return true;
}

// An album opened by a command given on the GUI thread, measured from the
// command: its longest block, the first paint of its spread, the paint that
// shows its photos, and the moment they are sharp.
struct Opening {
    double blockMs = 0;
    double commandMs = 0;
    double firstPaintMs = 0;
    double photosMs = 0;
    double sharpMs = 0;
    QString headerAtFirstPaint;
    QString headerAtEnd;
    double busyMs = 0;
};

// The photographer in the program's own file dialog: once it has shown its
// folder for a second, the names of the files typed in it (in their folder)
// and Return pressed; the window's ping starts again then.
class DialogPicker {
public:
    DialogPicker(Ping& ping, const QStringList& files) : m_ping(ping), m_files(files)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start(20);
    }
    // When Return was pressed; 0 before.
    qint64 accepted() const { return m_accepted; }

private:
    void look()
    {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog || !dialog->isVisible() || m_accepted || m_files.isEmpty())
                continue;
            if (!m_seen)
                m_seen = monotonicNs();
            if (monotonicNs() - m_seen < 1000000000LL)
                return;
            dialog->setDirectory(QFileInfo(m_files.first()).absolutePath());
            QStringList names;
            for (const QString& file : std::as_const(m_files))
                names << QFileInfo(file).fileName();
            auto* typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (typed)
                typed->setText(names.size() == 1 ? names.first()
                                                 : QLatin1Char('"') + names.join(QStringLiteral("\" \"")) + QLatin1Char('"'));
            else
                dialog->selectFile(m_files.first());
            m_ping.reset();
            m_accepted = monotonicNs();
            static_cast<QDialog*>(dialog)->accept();
            m_timer.stop();
            return;
        }
    }

    Ping& m_ping;
    QStringList m_files;
    QTimer m_timer;
    qint64 m_seen = 0;
    qint64 m_accepted = 0;
};

// From `command` to the spread drawn and sharp; with `startedAt` (the OK of
// the command's dialog, 0 before it), from then.
Opening measureOpening(WindowMain* window, Ping& ping, const std::function<void()>& command,
                       const std::function<qint64()>& startedAt = {})
{
    ccZeel* editor = window->CCZeel1();
    PaintWatch paints(editor->CanvasPreview());
    Opening o;
    qint64 photosPainted = 0;
    qint64 firstPainted = 0;
    ping.reset();
    const qint64 commandAt = monotonicNs();
    const auto at = [&] { return startedAt ? startedAt() : commandAt; };
    QTimer::singleShot(0, window, [&] {
        command();
        o.commandMs = at() ? (monotonicNs() - at()) / 1e6 : -1;
    });
    spin([&] {
        if (!at())
            return false;
        if (!firstPainted && paints.lastPaint > at()) {
            firstPainted = paints.lastPaint;
            o.headerAtFirstPaint = editor->ZSPopupSpreads()->CurrentText();
        }
        if (!photosPainted && editor->currentSpread && photosShown(editor) && paints.lastPaint > at()) {
            // The next paint shows them.
            const qint64 before = paints.lastPaint;
            spin([&] { return paints.lastPaint > before; }, 2000);
            photosPainted = paints.lastPaint;
        }
        return photosPainted && editor->picturesSettled();
    });
    const qint64 settled = monotonicNs();
    o.blockMs = ping.longestMs();
    o.busyMs = ping.busiestMs();
    if (qEnvironmentVariableIsSet("EDITOR_BENCH_TRACE"))
        std::fprintf(stderr, "OPEN BLOCK %.1f ms ENDED %.6f s\n", o.blockMs, ping.longestEnded() / 1e9);
    o.firstPaintMs = firstPainted ? (firstPainted - at()) / 1e6 : -1;
    o.photosMs = photosPainted ? (photosPainted - at()) / 1e6 : -1;
    o.sharpMs = (settled - at()) / 1e6;
    o.headerAtEnd = editor->ZSPopupSpreads()->CurrentText();
    return o;
}

void printOpening(const char* what, const Opening& o)
{
    std::printf("%-34s block %6.1f ms (busy %5.1f; the command itself %.1f ms) | first paint %6.1f ms | photos drawn "
                "%6.1f ms | sharp %6.1f ms\n",
                what, o.blockMs, o.busyMs, o.commandMs, o.firstPaintMs, o.photosMs, o.sharpMs);
}

// File > Open with the album chosen in its dialog (the album on show, if
// changed, not saved).
void openThroughTheMenu(WindowMain* window, const QString& album)
{
    Answers::setTestHook([album](const Question& q) {
        Answer a;
        if (q.kind == Question::Kind::OpenFile) {
            a.accepted = true;
            a.path = album;
        } else if (q.kind == Question::Kind::Buttons) {
            a.button = int(q.buttons.indexOf(QStringLiteral("Don't Save")));
            a.accepted = a.button >= 0;
        }
        return a;
    });
    window->Open()->trigger();
    Answers::setTestHook([](const Question&) { return Answer{}; });
}

// File > Open, the album chosen in the program's own dialog (the album on
// show, if changed, not saved), measured from the dialog's OK.
Opening openThroughItsDialog(WindowMain* window, Ping& ping, const QString& album)
{
    Answers::setTestHook([](const Question& q) {
        if (q.kind == Question::Kind::OpenFile)
            return AnswerPresenter::present(q);
        Answer a;
        if (q.kind == Question::Kind::Buttons) {
            a.button = int(q.buttons.indexOf(QStringLiteral("Don't Save")));
            a.accepted = a.button >= 0;
        }
        return a;
    });
    DialogPicker picker(ping, {album});
    const Opening o =
        measureOpening(window, ping, [window] { window->Open()->trigger(); }, [&picker] { return picker.accepted(); });
    Answers::setTestHook([](const Question&) { return Answer{}; });
    return o;
}

// The photographer's quit key, `ms` after now, pressed on a thread of its
// own: stamped as pressed, whatever the GUI thread is doing then, and taken
// by the program when it takes it.
void pressQuitAfter(App& app, int ms, const QString& when)
{
    std::thread([&app, ms, when] {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::printf("QUIT %lld %s\n", static_cast<long long>(monotonicNs()), qPrintable(when));
        std::fflush(stdout);
        QMetaObject::invokeMethod(&app, [&app] {
            // Taken: from here on nothing may be put to the photographer
            // but the quit's own question.
            std::printf("TAKEN %lld\n", static_cast<long long>(monotonicNs()));
            std::fflush(stdout);
            if (app.wm)
                app.wm->FileQuit()->trigger();
            else
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* window = qobject_cast<WindowMain*>(w))
                        window->FileQuit()->trigger();
        }, Qt::QueuedConnection);
    }).detach();
}

// Every question of an opening answered as the photographer who opens the
// album does (its file chosen, the album on show not saved); its messages
// shown in the program's own boxes, which the quit must not leave behind.
void answerLikeThePhotographerOpening(const QString& album)
{
    Answers::setTestHook([album](const Question& q) {
        std::printf("ASKED %s\n", qPrintable(q.text.left(80).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
        Answer a;
        if (q.kind == Question::Kind::OpenFile) {
            a.accepted = true;
            a.path = album;
        } else if (q.kind == Question::Kind::Buttons) {
            a.button = int(q.buttons.indexOf(QStringLiteral("Don't Save")));
            a.accepted = a.button >= 0;
        } else if (q.kind == Question::Kind::Notice) {
            a = AnswerPresenter::present(q);
        }
        return a;
    });
}

// A program of its own: "open" reports the opening through File > Open;
// "quit-open" quits right after the open command, "quit-import" during the
// strip's import of the album's photos, "quit-zeel-at-once" right after Zeel
// it! (the run begun, its first spread's photos being read), "quit-zeel"
// half a second into a zeel, "quit-export" during Export Used Images,
// "quit-download" while Download Album Companies waits for the server (one
// that never answers, given by the bench). The quit is stamped on the GUI
// thread as the desktop's command comes.
int child(const QString& mode, const QString& album, int argc, char** argv)
{
    App app(argc, argv);
    // "quit-open-at:<ms>" and "quit-command-line-at:<ms>": the quit key `ms`
    // after File > Open, or after the window of a program started with the
    // album on its command line is made.
    if (mode.startsWith(QLatin1String("quit-open-at:")) || mode.startsWith(QLatin1String("quit-command-line-at:"))) {
        const int ms = mode.section(QLatin1Char(':'), 1).toInt();
        const bool commandLine = mode.startsWith(QLatin1String("quit-command-line-at:"));
        answerLikeThePhotographerOpening(album);
        Proofing::install(app.proofingHost());
        Dialogs::installOpeners();
        app.Event_Open();
        if (commandLine) {
            app.Event_OpenDocument(album);
            pressQuitAfter(app, ms, QStringLiteral("%1 ms after the window's making, the album handed over").arg(ms));
            app.createMainWindow();
        } else {
            app.createMainWindow();
            spin([&] { return app.wm && app.wm->startupDone(); }, 30000);
            app.wm->resize(1600, 1000);
            pauseMs(200);
            QTimer::singleShot(0, app.wm, [&app, ms] {
                pressQuitAfter(app, ms, QStringLiteral("%1 ms after File > Open").arg(ms));
                app.wm->Open()->trigger();
            });
        }
        app.endProcess(app.run());
    }
    if (mode == QLatin1String("open-command-line")) {
        // The album named on the command line, as main() hands it to the
        // program before the window is made; measured from the window's
        // making: the start-up's longest block, then the opening's until
        // its photos are sharp and the strip's import of them has ended.
        Proofing::install(app.proofingHost());
        Dialogs::installOpeners();
        app.Event_Open();
        app.Event_OpenDocument(album);
        if (qEnvironmentVariableIsSet("EDITOR_BENCH_STACKS"))
            startSampler();
        const qint64 at = monotonicNs();
        app.createMainWindow();
        Ping ping;
        spin([&] { return app.wm && app.wm->startupDone(); }, 30000);
        const double startupMs = ping.longestMs();
        ping.reset();
        ccZeel* editor = app.wm->CCZeel1();
        qint64 shown = 0;
        spin([&] {
            if (!shown && app.wm->currentProject && photosShown(editor))
                shown = monotonicNs();
            return shown && editor->picturesSettled() && !editor->importingImages
                   && !editor->ImageBrowser1()->importing();
        });
        std::printf("CMDLINE %.1f %.1f %.1f %.1f %.1f\n", startupMs, ping.longestMs(), shown ? (shown - at) / 1e6 : -1.0,
                    (monotonicNs() - at) / 1e6, ping.busiestMs());
        std::printf("LONGEST ENDED %.6f s\n", ping.longestEnded() / 1e9);
        std::fflush(stdout);
        return 0;
    }
    setUpLikeTheProgram(app);
    WindowMain* window = app.wm;
    window->resize(1600, 1000);
    pauseMs(200);
    const auto quitNow = [&app](const char* when) {
        QTimer::singleShot(0, app.wm, [&app, when] {
            std::printf("QUIT %lld %s\n", static_cast<long long>(monotonicNs()), when);
            std::fflush(stdout);
            app.wm->FileQuit()->trigger();
        });
    };
    // The quit 300 ms after `underWay` first holds, from a timer: the
    // command waits in an event loop of its own meanwhile.
    const auto quitOnceUnderWay = [&app, quitNow](std::function<bool()> underWay, const char* during,
                                                  const char* after) {
        auto* poll = new QTimer(&app);
        auto since = std::make_shared<qint64>(0);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, underWay, since, during, after, quitNow] {
            const qint64 now = monotonicNs();
            if (*since == 0 && underWay())
                *since = now;
            if (*since != 0 && now - *since >= 300 * 1000000LL) {
                poll->stop();
                poll->deleteLater();
                quitNow(underWay() ? during : after);
            }
        });
        poll->start(5);
    };
    Answers::setTestHook([](const Question& q) {
        std::printf("ASKED %s\n", qPrintable(q.text));
        std::fflush(stdout);
        return Answer{};
    });
    if (mode == QLatin1String("open")) {
        if (qEnvironmentVariableIsSet("EDITOR_BENCH_STACKS"))
            startSampler();
        Ping ping;
        const Opening o = openThroughItsDialog(window, ping, album);
        std::printf("OPEN %.1f %.1f %.1f %.1f %.1f %.1f\n", o.blockMs, o.commandMs, o.firstPaintMs, o.photosMs, o.sharpMs, o.busyMs);
        std::printf("RESIDENT %lld MB, peak %lld MB\n", static_cast<long long>(residentMb()),
                    static_cast<long long>(peakMb()));
        std::fflush(stdout);
        quitNow("after the open");
    } else if (mode == QLatin1String("quit-open")) {
        QTimer::singleShot(0, window, [window, album] { openThroughTheMenu(window, album); });
        quitNow("right after the open command");
    } else if (mode == QLatin1String("quit-import")) {
        // During the strip's import of the album's photos, a moment after
        // the album is on the canvas.
        openThroughTheMenu(window, album);
        ccZeel* editor = window->CCZeel1();
        spin([&] { return editor->importingImages && editor->picturesSettled(); }, 60000);
        pauseMs(300);
        quitNow(editor->importingImages ? "during the import of the album's photos"
                                        : "after the import of the album's photos (it had ended)");
    } else if (mode == QLatin1String("quit-resize")) {
        // Ctrl+Q pressed 40 ms after OK of Change Album Size: under a real
        // display (QT_QPA_PLATFORM=xcb, xdotool installed) the key goes
        // through the window system as a photographer's press does;
        // otherwise the desktop's quit command comes then.
        openThroughTheMenu(window, album);
        ccZeel* editor = window->CCZeel1();
        spin([&] { return !editor->importingImages && editor->picturesSettled(); }, 120000);
        Answers::setTestHook([](const Question& q) {
            std::printf("ASKED %s\n", qPrintable(q.text));
            if (q.kind == Question::Kind::Buttons)
                std::printf("ASKEDAT %lld\n", static_cast<long long>(monotonicNs()));
            std::fflush(stdout);
            return answerResizeQuestions(q);
        });
        window->FileChangeAlbumSize()->trigger();
        spin([&] { return window->findChild<WindowResizeAlbum*>() != nullptr; }, 10000);
        pauseMs(300);
        const bool realKeys = QGuiApplication::platformName() == QLatin1String("xcb")
                              && QFileInfo::exists(QStringLiteral("/usr/bin/xdotool"));
        std::thread press([&app, realKeys] {
            std::this_thread::sleep_for(std::chrono::milliseconds(40));
            std::printf("QUIT %lld Ctrl+Q 40 ms after OK of Change Album Size%s\n",
                        static_cast<long long>(monotonicNs()), realKeys ? " (a key of the window system)" : "");
            std::fflush(stdout);
            if (realKeys) {
                if (std::system("xdotool key ctrl+q") != 0)
                    std::printf("xdotool failed\n");
            } else {
                QMetaObject::invokeMethod(app.wm, [&app] { app.wm->FileQuit()->trigger(); }, Qt::QueuedConnection);
            }
        });
        press.detach();
        QTimer::singleShot(0, window, [window] { resizeThroughTheWindow(window); });
    } else if (mode == QLatin1String("quit-zeel")) {
        openThroughTheMenu(window, album);
        ccZeel* editor = window->CCZeel1();
        spin([&] { return !editor->importingImages && editor->picturesSettled(); }, 120000);
        QTimer::singleShot(0, editor, [editor] { emit editor->WQButtonZeel()->Action(); });
        spin([&] { return window->zeelATronEntireProcessList(); }, 10000);
        pauseMs(500);
        quitNow(window->zeelATronEntireProcessList() ? "during a zeel" : "after a zeel (it had not started)");
    } else if (mode == QLatin1String("quit-zeel-at-once")) {
        // The quit comes as the photographer's next key after the button:
        // the run has begun and reads its first spread's photos.
        openThroughTheMenu(window, album);
        ccZeel* editor = window->CCZeel1();
        spin([&] { return !editor->importingImages && editor->picturesSettled(); }, 120000);
        QTimer::singleShot(0, editor, [editor, window, quitNow] {
            emit editor->WQButtonZeel()->Action();
            quitNow(window->zeelATronEntireProcessList() ? "right after Zeel it!"
                                                         : "right after Zeel it! (the run had not started)");
        });
    } else if (mode == QLatin1String("quit-export")) {
        openThroughTheMenu(window, album);
        ccZeel* editor = window->CCZeel1();
        spin([&] { return !editor->importingImages && editor->picturesSettled(); }, 120000);
        ImageBrowser* strip = editor->ImageBrowser1();
        QTimer::singleShot(0, editor, [editor, strip] {
            editor->ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Export Used Images"));
        });
        // From the event loop the export's own waits run in.
        quitOnceUnderWay([editor] { return editor->usedImagesExportWindow() != nullptr; },
                         "during Export Used Images", "after Export Used Images (it had ended)");
    } else if (mode == QLatin1String("quit-download")) {
        QAction* command = window->menus()->item(QStringLiteral("DownloadAlbumCompanies"));
        if (command)
            command->trigger();
        QPointer<WindowDownloadAlbumCompanies> shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<WindowDownloadAlbumCompanies*>(w); found && found->isVisible())
                shown = found;
        if (shown)
            QTimer::singleShot(0, shown, [shown] { emit shown->ZSButtonPicture1()->Action(); });
        quitOnceUnderWay([shown] { return shown && shown->attemptRunning(); },
                         "during Download Album Companies, the server silent",
                         "after Download Album Companies (it had ended)");
    }
    // Ended as main() ends the program.
    app.endProcess(app.run());
}

struct ChildRun {
    double quitMs = -1;
    double askedMs = -1; // from the quit to its save question
    QString quitWhen;
    QStringList asked;
    Opening opening;
    // "open-command-line": the start-up's and the opening's longest blocks,
    // the photos shown and everything settled, from the window's making.
    double startupBlockMs = -1, openBlockMs = -1, shownMs = -1, settledMs = -1, openBusyMs = -1;
    // "open": the resident memory once settled, and the peak.
    QString resident;
};

ChildRun runChild(const QString& self, const QString& mode, const QString& album,
                  const QByteArray& serverAddress = QByteArray())
{
    QProcess child;
    // Its standard error is the bench's: the stacks of EDITOR_BENCH_STACKS=1.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (serverAddress.isEmpty())
        env.remove(QStringLiteral("FOLVANE_SETTING_SERVERADDRESS"));
    else
        env.insert(QStringLiteral("FOLVANE_SETTING_SERVERADDRESS"), QString::fromUtf8(serverAddress));
    child.setProcessEnvironment(env);
    const QStringList arguments{QStringLiteral("--child"), mode, album};
    child.start(self, arguments);
    ChildRun run;
    if (!child.waitForStarted(10000))
        return run;
    qint64 quitAt = 0;
    QByteArray out;
    QElapsedTimer limit;
    limit.start();
    qint64 deadline = 300000;
    while (child.state() != QProcess::NotRunning && limit.elapsed() < deadline) {
        child.waitForReadyRead(5);
        out += child.readAllStandardOutput();
        const qsizetype at = out.indexOf("QUIT ");
        if (quitAt == 0 && at >= 0 && out.indexOf('\n', at) > at) {
            const QList<QByteArray> words = out.mid(at + 5, out.indexOf('\n', at) - at - 5).trimmed().split(' ');
            quitAt = words.value(0).toLongLong();
            run.quitWhen = QString::fromUtf8(words.mid(1).join(' '));
            deadline = limit.elapsed() + 20000;
        }
    }
    const qint64 ended = monotonicNs();
    if (child.state() != QProcess::NotRunning) {
        // Refused or hung: ended here, and said so.
        child.kill();
        child.waitForFinished(5000);
        run.quitWhen += QStringLiteral(" (did not end; stopped by the bench)");
    }
    out += child.readAllStandardOutput();
    for (const QByteArray& line : out.split('\n')) {
        if (line.startsWith("ASKED "))
            run.asked << QString::fromUtf8(line.mid(6));
        if (line.startsWith("ASKEDAT ") && quitAt != 0 && run.askedMs < 0)
            run.askedMs = (line.mid(8).trimmed().toLongLong() - quitAt) / 1e6;
        if (line.startsWith("CMDLINE ")) {
            const QList<QByteArray> f = line.mid(8).split(' ');
            run.startupBlockMs = f.value(0).toDouble();
            run.openBlockMs = f.value(1).toDouble();
            run.shownMs = f.value(2).toDouble();
            run.settledMs = f.value(3).toDouble();
            run.openBusyMs = f.value(4).toDouble();
        }
        if (line.startsWith("RESIDENT "))
            run.resident = QString::fromUtf8(line.mid(9).trimmed());
        if (line.startsWith("OPEN ")) {
            const QList<QByteArray> f = line.mid(5).split(' ');
            run.opening = Opening{f.value(0).toDouble(), f.value(1).toDouble(), f.value(2).toDouble(),
                                  f.value(3).toDouble(), f.value(4).toDouble(), QString(), QString(),
                                  f.value(5).toDouble()};
        }
    }
    if (quitAt != 0)
        run.quitMs = (ended - quitAt) / 1e6;
    return run;
}

// A server on 127.0.0.1 that takes every connection (the system accepts
// them into its queue) and never answers; its address, for the process's
// life.
QByteArray silentServerAddress()
{
    static const QByteArray address = [] {
        const int listening = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0
            || ::listen(listening, 64) != 0 || ::getsockname(listening, reinterpret_cast<sockaddr*>(&at), &length) != 0)
            return QByteArray("http://127.0.0.1:9");
        return QByteArray("http://127.0.0.1:") + QByteArray::number(ntohs(at.sin_port));
    }();
    return address;
}

// The quits in programs of their own; the download's against the silent
// server.
QList<ChildRun> quitRuns(const QString& self, const QString& album)
{
    QList<ChildRun> runs;
    for (const char* mode : {"quit-open", "quit-import", "quit-zeel-at-once", "quit-zeel", "quit-export"})
        runs << runChild(self, QString::fromLatin1(mode), album);
    runs << runChild(self, QStringLiteral("quit-download"), album, silentServerAddress());
    return runs;
}

// A command on the GUI thread and what it blocked, until done() holds.
struct Command {
    double blockMs = 0;
    double doneMs = 0;
    double busyMs = 0; // the GUI thread's most processor time in one stretch
};

Command measureCommand(QWidget* on, Ping& ping, const std::function<void()>& command,
                       const std::function<bool()>& done, int settleMs = 300, int limitMs = 60000)
{
    ping.reset();
    const qint64 at = monotonicNs();
    bool ran = false;
    QTimer::singleShot(0, on, [&] {
        command();
        ran = true;
    });
    spin([&] { return ran && done(); }, limitMs);
    Command c;
    c.doneMs = (monotonicNs() - at) / 1e6;
    pauseMs(settleMs);
    c.blockMs = ping.longestMs();
    c.busyMs = ping.busiestMs();
    // EDITOR_BENCH_TRACE=1: where the longest block lies, to cut a trace of
    // the GUI thread (perf -k CLOCK_MONOTONIC) to it.
    if (qEnvironmentVariableIsSet("EDITOR_BENCH_TRACE"))
        std::fprintf(stderr, "BLOCK %.1f ms ENDED %.6f s\n", c.blockMs, ping.longestEnded() / 1e9);
    return c;
}

// The whole-album commands and Relink, each through the command its menu
// gives, measured from the command to its end: the longest block, the time
// and the resident memory's peak above its state before.
struct Measured {
    Command command;
    qint64 beforeMb = 0;
    qint64 peakMb = 0;
    qint64 afterMb = 0;
    QString note;
    void print(const char* what) const
    {
        std::printf("%-34s block %6.1f ms (busy %5.1f) | done in %6.0f ms | memory %lld MB before, peak %+lld MB, after "
                    "%+lld MB%s%s\n",
                    what, command.blockMs, command.busyMs, command.doneMs, static_cast<long long>(beforeMb),
                    static_cast<long long>(peakMb - beforeMb), static_cast<long long>(afterMb - beforeMb),
                    note.isEmpty() ? "" : " | ", qPrintable(note));
    }
};

Measured measured(QWidget* on, Ping& ping, const std::function<void()>& command, const std::function<bool()>& done,
                  int settleMs = 300)
{
    Measured m;
    m.beforeMb = residentMb();
    PeakMemory peak;
    m.command = measureCommand(on, ping, command, done, settleMs);
    m.peakMb = peak.stop();
    m.afterMb = residentMb();
    return m;
}

// Relink Image through the program's own file dialog, the file picked in
// it once the dialog has shown its folder for a second: the window's
// longest block from the dialog's OK until the photo is sharp again (the
// dialog's own opening left out), and the time to then.
Command relinkThroughTheDialog(ccZeel* editor, Ping& ping, const LayerPtr& photo, const QString& chosen,
                               const std::function<bool()>& sharp)
{
    Answers::setTestHook([](const Question& q) {
        if (q.kind == Question::Kind::OpenFile)
            return AnswerPresenter::present(q);
        Answer a;
        a.accepted = true;
        return a;
    });
    Command c;
    DialogPicker picker(ping, {chosen});
    bool ran = false;
    QTimer::singleShot(0, [&] {
        editor->ActionLinkToOriginal(photo);
        ran = true;
    });
    spin([&] { return ran && !editor->decodingFiles() && sharp(); }, 60000);
    const qint64 accepted = picker.accepted();
    c.doneMs = accepted ? (monotonicNs() - accepted) / 1e6 : -1;
    pauseMs(300);
    c.blockMs = accepted ? ping.longestMs() : -1;
    c.busyMs = ping.busiestMs();
    Answers::setTestHook([](const Question&) { return Answer{}; });
    return c;
}

// Relink Image of a photo of the spread shown whose file is missing (the
// damaged album's), through the program's own file dialog, to a 24-megapixel
// photo its strip does not hold: the longest block from the dialog's OK.
Command relinkMissingThroughTheDialog(ccZeel* editor, Ping& ping, const QString& chosen,
                                      const std::function<bool()>& sharp)
{
    for (int s = 0; s < 20; ++s) {
        for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
            if (group && group->baseLayer)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (item && SpreadItems::isImageItem(*item) && item->photoMissing()) {
                        // Held here: the group's list may change while the dialog shows.
                        const LayerPtr photo = item;
                        return relinkThroughTheDialog(editor, ping, photo, chosen, sharp);
                    }
        emit editor->WQButtonIconNext()->Action();
        spin(sharp, 20000);
    }
    return Command{-1, -1, -1};
}

struct Commands {
    Command relinkDialog;
    Measured relink, exportUsed, deleteImages, resize, importAfterResize, preview, configureSharpening;
};

// The sharpening preview on show, if any.
WindowPreview* shownPreview()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<WindowPreview*>(w); preview && preview->isVisible())
            return preview;
    return nullptr;
}

// A sharpening preview opened by `open` and measured until its pictures
// are in, then one change of the setting until the sharpened pictures are
// there again, then closed (its closing measured with it).
Measured measurePreview(QWidget* on, Ping& ping, const std::function<void()>& open)
{
    Measured m;
    m.beforeMb = residentMb();
    PeakMemory peak;
    const auto rendered = [] {
        WindowPreview* preview = shownPreview();
        return preview && !preview->rendering() && !preview->SpreadPictureSharpened.isNull();
    };
    m.command = measureCommand(on, ping, open, rendered);
    const auto update = [&] {
        return measureCommand(on, ping, [] {
            if (WindowPreview* preview = shownPreview()) {
                preview->currentSharpening->amountBasic += 5;
                preview->Setup();
            }
        }, [&] { return rendered(); });
    };
    const Command fittedUpdate = update();
    const qint64 fittedPeak = peak.takeAndRestart();
    // The 100 % view, as its check box turns it on, and an update there.
    const Command at100 = measureCommand(on, ping, [] {
        if (WindowPreview* preview = shownPreview()) {
            preview->VQCheckBoxViewAt100()->setState(true);
            preview->VQCheckBoxViewAt100_valuedChanged();
        }
    }, [&] { return rendered(); });
    const Command at100Update = update();
    const Command close = measureCommand(on, ping, [] {
        if (WindowPreview* preview = shownPreview())
            emit preview->ZSButtonPictureCancel()->Action();
    }, [] { return shownPreview() == nullptr; });
    PreviewRenderQueue::waitForIdle();
    const qint64 at100Peak = peak.stop();
    m.peakMb = std::max(fittedPeak, at100Peak);
    m.afterMb = residentMb();
    m.note = QStringLiteral("fitted view: update %1 ms, peak %2 MB in all; 100 % view: on in %3 ms, update %4 ms, "
                            "peak %5 MB in all; closed, block %6 ms")
                 .arg(fittedUpdate.doneMs, 0, 'f', 0)
                 .arg(fittedPeak)
                 .arg(at100.doneMs, 0, 'f', 0)
                 .arg(at100Update.doneMs, 0, 'f', 0)
                 .arg(at100Peak)
                 .arg(close.blockMs, 0, 'f', 1);
    m.command.blockMs = std::max({m.command.blockMs, fittedUpdate.blockMs, at100.blockMs, at100Update.blockMs,
                                  close.blockMs});
    m.command.busyMs = std::max({m.command.busyMs, fittedUpdate.busyMs, at100.busyMs, at100Update.busyMs,
                                 close.busyMs});
    return m;
}

// Relink Image on a photo of the spread shown, Export Used Images, Delete
// Image(s) with every cell of the strip selected, and Change Album Size to
// a maker's A4 landscape size on the custom form.
Commands runCommands(WindowMain* window, Ping& ping, const QStringList& photos, const std::function<bool()>& sharp)
{
    Commands c;
    ccZeel* editor = window->CCZeel1();
    ImageBrowser* strip = editor->ImageBrowser1();
    DesktopOpen::setOpener([](const QUrl&) { return true; });

    LayerPtr photo;
    for (const ZeelGroupPtr& group : editor->currentSpread->ZeelGroups)
        if (group && group->baseLayer && !photo)
            for (const LayerPtr& item : group->baseLayer->sublayers)
                if (item && SpreadItems::isImageItem(*item) && !photo)
                    photo = item;
    const QString chosen = photos.value(7);
    Answers::setTestHook([chosen](const Question& q) {
        Answer a;
        a.accepted = true;
        if (q.kind == Question::Kind::OpenFile)
            a.path = chosen;
        return a;
    });
    if (photo)
        c.relink = measured(window, ping, [editor, photo] { editor->ActionLinkToOriginal(photo); },
                            [&] { return !editor->decodingFiles() && sharp(); });
    else
        c.relink.note = QStringLiteral("no photo on the spread shown");
    if (photo)
        c.relinkDialog = relinkThroughTheDialog(editor, ping, photo, photos.value(9), sharp);

    Answers::setTestHook([](const Question&) { return Answer{}; });
    const QString exported = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                             + QLatin1Char('/') + window->currentProject->getSafeProjectName()
                             + QStringLiteral(" Used Images");
    QSet<QString> used;
    for (const SpreadPtr& spread : window->currentProject->Spreads)
        for (const ZeelGroupPtr& group : spread->ZeelGroups)
            if (group && group->baseLayer)
                for (const LayerPtr& item : group->baseLayer->sublayers)
                    if (item && SpreadItems::isImageItem(*item) && QFileInfo(item->ImagePath).isFile())
                        used.insert(QFileInfo(item->ImagePath).fileName().toLower());
    const auto exportedCount = [&] { return QDir(exported).entryList(QDir::Files).size(); };
    c.exportUsed = measured(
        window, ping, [editor, strip] { editor->ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Export Used Images")); },
        [&] { return exportedCount() >= used.size(); });
    c.exportUsed.note = QStringLiteral("%1 of %2 files copied").arg(exportedCount()).arg(used.size());
    QDir(exported).removeRecursively();

    const qsizetype cellsBefore = strip->cells.size();
    for (const WQCellRef& cell : strip->cells)
        cell->selected = true;
    c.deleteImages = measured(window, ping,
                              [editor, strip] { editor->ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Delete Image(s)")); },
                              [] { return true; });
    c.deleteImages.note = QStringLiteral("%1 cells, %2 left (the used ones)").arg(cellsBefore).arg(strip->cells.size());

    Answers::setTestHook(answerResizeQuestions);
    window->FileChangeAlbumSize()->trigger();
    spin([&] { return window->findChild<WindowResizeAlbum*>() != nullptr; }, 10000);
    pauseMs(200);
    const double widthBefore = window->currentProject->Width();
    c.resize = measured(window, ping, [window] { resizeThroughTheWindow(window); },
                        [&] { return !window->findChild<WindowResizeAlbum*>() && sharp(); });
    c.resize.note = QStringLiteral("%1 spreads, width %2 -> %3 px")
                        .arg(window->currentProject->Spreads.size())
                        .arg(widthBefore)
                        .arg(window->currentProject->Width());
    // The album shown in its new size takes its strip's photos in again:
    // the window as it goes on, until that import has ended.
    c.importAfterResize = measured(window, ping, [] {}, [editor, strip] {
        return !editor->importingImages && !strip->importing();
    });
    c.importAfterResize.note = QStringLiteral("%1 cells").arg(strip->cells.size());
    Answers::setTestHook([](const Question&) { return Answer{}; });
    DesktopOpen::setOpener({});

    // The sharpening preview from the canvas's Preview command, and from
    // the Output pane's Configure Sharpening button in the settings.
    c.preview = measurePreview(window, ping, [editor] { editor->ActionPreview(); });
    window->MenuActionPreferences();
    CCPrefOutput* pane = nullptr;
    spin([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = w->findChild<CCPrefOutput*>(); found && w->isVisible())
                pane = found;
        return pane != nullptr;
    }, 10000);
    if (pane) {
        QWidget* settings = pane->window();
        c.configureSharpening
            = measurePreview(window, ping, [pane] { emit pane->ZSButtonPictureConfigSharpening()->Action(); });
        spin([&] { return settings->isVisible(); }, 5000);
        settings->close();
        spin([&] { return !settings->isVisible(); }, 5000);
    } else {
        c.configureSharpening.note = QStringLiteral("the Output pane was not found");
    }
    return c;
}

void printRelinkMissing(const Command& c)
{
    std::printf("%-34s block %6.1f ms (busy %5.1f) after its OK | the photo sharp %6.0f ms after it%s\n",
                "damaged album: Relink of a missing photo", c.blockMs, c.busyMs, c.doneMs,
                c.blockMs < 0 ? " (no missing photo found)" : "");
}

void printCommands(const Commands& c)
{
    c.relink.print("Relink Image");
    std::printf("%-34s block %6.1f ms (busy %5.1f) after its OK | the photo sharp %6.0f ms after it\n",
                "Relink Image through its dialog", c.relinkDialog.blockMs, c.relinkDialog.busyMs, c.relinkDialog.doneMs);
    c.exportUsed.print("Export Used Images");
    c.deleteImages.print("Delete Image(s), every cell selected");
    c.resize.print("Change Album Size (A4 landscape)");
    c.importAfterResize.print("  then the strip's import");
    c.preview.print("Preview (sharpening preview)");
    c.configureSharpening.print("Configure Sharpening");
}

// Close Project and File > New while the strip still takes in the album's
// photos (its import just begun after File > Open): the command from its
// click to its view, and whether the import was still under way then.
struct DuringImport {
    Command close, fileNew;
    bool closeDuringImport = false, newDuringImport = false;
    bool closed = false, newShown = false;
};

DuringImport commandsDuringImport(WindowMain* window, Ping& ping, const QString& album)
{
    DuringImport d;
    ccZeel* editor = window->CCZeel1();
    const auto openAndWaitForImport = [&] {
        Answers::setTestHook(answerResizeQuestions);
        openThroughTheMenu(window, album);
        Answers::setTestHook(answerResizeQuestions);
        spin([&] { return window->currentProject && editor->importingImages; }, 60000);
    };
    openAndWaitForImport();
    d.closeDuringImport = editor->importingImages;
    d.close = measureCommand(window, ping, [window] { window->CloseProject()->trigger(); },
                             [window] { return window->CCBaseCamp1()->isVisible(); }, 300, 5000);
    d.closed = !window->currentProject;
    openAndWaitForImport();
    d.newDuringImport = editor->importingImages;
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    d.fileNew = measureCommand(window, ping, [window] { window->FileNew()->trigger(); },
                               [panel] { return panel->isVisible(); }, 300, 5000);
    d.newShown = panel->isVisible();
    Answers::setTestHook([](const Question&) { return Answer{}; });
    return d;
}

void printDuringImport(const DuringImport& d)
{
    std::printf("%-34s block %6.1f ms (busy %5.1f) | the home screen in %.0f ms%s%s\n",
                "Close Project during the import", d.close.blockMs, d.close.busyMs, d.close.doneMs, d.closeDuringImport ? "" : " (the import had ended before)",
                d.closed ? "" : " (refused: the album stayed)");
    std::printf("%-34s block %6.1f ms (busy %5.1f) | the new-album panel in %.0f ms%s%s\n",
                "File > New during the import", d.fileNew.blockMs, d.fileNew.busyMs, d.fileNew.doneMs, d.newDuringImport ? "" : " (the import had ended before)",
                d.newShown ? "" : " (refused: the panel never came)");
}

// The quit at moments of an opening, in programs of their own: from the
// quit key to the end of the process, for File > Open and for an album
// handed over on the command line, of the intact album and of the damaged
// one (whose opening names the photos it lacks in a box).
void printQuitsDuringOpenings(const QString& self, const QString& album, const QString& damaged)
{
    constexpr int kMoments[] = {0, 20, 40, 60, 80, 100, 150, 200, 300, 500, 800};
    for (const QString& file : {album, damaged})
        for (const char* mode : {"quit-open-at", "quit-command-line-at"}) {
            double worst = 0;
            QStringList each;
            QStringList faults;
            for (const int ms : kMoments) {
                const ChildRun run = runChild(self, QStringLiteral("%1:%2").arg(QLatin1String(mode)).arg(ms), file);
                worst = std::max(worst, run.quitMs);
                each << QStringLiteral("%1: %2").arg(ms).arg(run.quitMs, 0, 'f', 0);
                if (run.quitMs < 0 || run.quitWhen.contains(QLatin1String("did not end")))
                    faults << QStringLiteral("at %1 ms: %2").arg(ms).arg(run.quitWhen);
            }
            std::printf("quit during %s of %s: worst %.0f ms from the key to the end of the process (at ms: ms) %s%s%s\n",
                        QByteArray(mode) == "quit-open-at" ? "File > Open" : "the command line's opening",
                        qPrintable(QFileInfo(file).completeBaseName()), worst, qPrintable(each.join(QStringLiteral(", "))),
                        faults.isEmpty() ? "" : " | ", qPrintable(faults.join(QStringLiteral("; "))));
        }
}

// File > Import of the album's photos again under other names, the arrow
// clicked three times while the strip fills.
struct FileImportRun {
    double blockMs = 0;
    double busyMs = 0;
    double ms = 0;
    bool importing = false;
    int paged = 0;
    void print(int photos) const
    {
        std::printf("%-34s block %6.1f ms (busy %5.1f) | %d of 3 clicks on the arrow paged meanwhile%s; %d photos in "
                    "%.0f ms | load %.2f\n",
                    "File > Import", blockMs, busyMs, paged, importing ? "" : " (the import had ended before)", photos, ms,
                    loadAverage());
    }
};

// The album named on the command line, in programs of their own.
void printCommandLineOpenings(const QString& self, const QString& album, int runs)
{
    for (int i = 0; i < runs; ++i) {
        const ChildRun run = runChild(self, QStringLiteral("open-command-line"), album);
        std::printf("%-34s block %6.1f ms (busy %5.1f; the start-up before it %.1f ms) | photos shown %6.0f ms | "
                    "settled, the strip's import ended %6.0f ms | load %.2f\n",
                    "open from the command line", run.openBlockMs, run.openBusyMs, run.startupBlockMs, run.shownMs,
                    run.settledMs, loadAverage());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen unless a display was asked for (QT_QPA_PLATFORM=xcb under
    // xvfb-run, for the quit during Change Album Size with real keys).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home.path() + "/.cache").toUtf8());
    if (argc >= 4 && QByteArray(argv[1]) == "--child")
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), argc, argv);
    // The settings as shipped: no server address.
    qunsetenv("FOLVANE_SETTING_SERVERADDRESS");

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
    // The same album of damaged camera files.
    const QString damagedFile = writeAlbum(folder, writeDamagedPhotos(folder, photos), spreads, QStringLiteral("Damaged"));
    // Writing the photos is no part of the program: its memory goes back
    // before the empty program is measured.
    FreedMemory::returnToSystem();
    if (albumFile.isEmpty()) {
        std::printf("the album could not be written\n");
        return 1;
    }
    // File > Import of as many photos again (new names, the same pictures).
    QStringList more;
    for (int i = 0; i < photoCount; ++i) {
        const QString file = folder + QStringLiteral("/import%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFileInfo::exists(file) && ::link(photos.at(i).toLocal8Bit().constData(), file.toLocal8Bit().constData()) != 0)
            QFile::copy(photos.at(i), file);
        more << file;
    }
    const QString self = QCoreApplication::applicationFilePath();
    // EDITOR_BENCH_GROUP=n: only the opening of one group of n photos (a
    // program of its own, three runs), from File > Open's OK until every
    // decode it asked for is drawn.
    if (const int inGroup = qEnvironmentVariableIntValue("EDITOR_BENCH_GROUP"); inGroup > 1) {
        const QString groupAlbum = writeGroupAlbum(folder, writePhotos(folder, inGroup));
        for (int i = 0; i < 3; ++i) {
            const ChildRun run = runChild(self, QStringLiteral("open"), groupAlbum);
            printOpening(qPrintable(QStringLiteral("open a group of %1 photos").arg(inGroup)), run.opening);
            std::printf("%-34s resident %s | load %.2f\n", "", qPrintable(run.resident), loadAverage());
        }
        return 0;
    }
    // EDITOR_BENCH_QUIT_ONLY=n: only the quits, n times each.
    if (const int quits = qEnvironmentVariableIntValue("EDITOR_BENCH_QUIT_ONLY"); quits > 0) {
        for (int i = 0; i < quits; ++i)
            for (const ChildRun& run : quitRuns(self, albumFile))
                std::printf("quit %s: %.0f ms%s%s\n", qPrintable(run.quitWhen), run.quitMs,
                            run.asked.isEmpty() ? "" : ", asked: ", qPrintable(run.asked.join(" | ")));
        return 0;
    }

    // EDITOR_BENCH_QUIT_DURING_OPEN: only the quits at moments of an opening.
    if (qEnvironmentVariableIsSet("EDITOR_BENCH_QUIT_DURING_OPEN")) {
        printQuitsDuringOpenings(self, albumFile, damagedFile);
        return 0;
    }

    // EDITOR_BENCH_COMMAND_LINE=n: only the opening from the command line,
    // n times.
    if (const int runs = qEnvironmentVariableIntValue("EDITOR_BENCH_COMMAND_LINE"); runs > 0) {
        printCommandLineOpenings(self, albumFile, runs);
        return 0;
    }

    // Nobody sits at the bench: every question is answered at once (No, no
    // file) and counted.
    QStringList asked;
    const auto countQuestions = [&asked] {
        Answers::setTestHook([&asked](const Question& q) {
            asked << q.text;
            return Answer{};
        });
    };
    setUpLikeTheProgram(app);
    countQuestions();
    WindowMain* window = app.wm;
    window->resize(1600, 1000);
    pauseMs(300);
    const qint64 emptyMb = residentMb();
    if (qEnvironmentVariableIsSet("EDITOR_BENCH_STACKS"))
        startSampler();
    Ping ping;
    Bench bench(app, ping);

    // Opening through File > Open: the first spread drawn, its photos shown
    // and sharp, the strip filled.
    ccZeel* editor = window->CCZeel1();
    const Opening open = openThroughItsDialog(window, ping, albumFile);
    countQuestions();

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
        printOpening("open (File > Open)", open);
        std::printf("import: block %.1f ms\n", importBlockMs);
        return 0;
    }
    // EDITOR_BENCH_REOPEN_ONLY=n: after the opening, n times Close Project
    // then the album reopened from the home screen's list, and Close Project
    // then File > Open Recent.
    if (const int reopens = qEnvironmentVariableIntValue("EDITOR_BENCH_REOPEN_ONLY"); reopens > 0) {
        spin([&] { return !editor->importingImages; }, 300000);
        CCMyAlbums* albums = window->CCBaseCamp1()->CCMyAlbums1();
        const auto closeProject = [&] {
            spin([&] { return !editor->importingImages && bench.sharp(); }, 300000);
            measureCommand(window, ping, [window] { window->CloseProject()->trigger(); },
                           [window] { return window->CCBaseCamp1()->isVisible(); }, 1500);
        };
        for (int i = 0; i < reopens; ++i) {
            closeProject();
            printOpening("reopened from the home screen's list",
                         measureOpening(window, ping, [albums] { albums->OpenRecentProjectMA(); }));
            countQuestions();
            closeProject();
            printOpening("File > Open Recent",
                         measureOpening(window, ping, [window, albumFile] { window->OpenRecentProject(albumFile); }));
            countQuestions();
        }
        std::printf("load average at the end %.2f\n", loadAverage());
        return 0;
    }
    // EDITOR_BENCH_COMMANDS_ONLY: after the opening and one paging through,
    // only the whole-album commands, Relink, the damaged album and the quit
    // during Change Album Size.
    const bool commandsOnly = qEnvironmentVariableIsSet("EDITOR_BENCH_COMMANDS_ONLY");
    // File > Import: the arrow is clicked while the strip fills.
    const auto fileImport = [&] {
        Answers::setTestHook([&asked](const Question& q) {
            if (q.kind == Question::Kind::OpenFiles)
                return AnswerPresenter::present(q);
            asked << q.text;
            return Answer{};
        });
        FileImportRun run;
        // The photos chosen in the program's own dialog; measured from its OK.
        DialogPicker picker(ping, more);
        QTimer::singleShot(0, window, [window] { window->FileImport()->trigger(); });
        spin([&] { return picker.accepted() != 0; }, 30000);
        const qint64 at = picker.accepted();
        spin([&] { return editor->importingImages; }, 10000);
        run.importing = editor->importingImages;
        for (int i = 0; i < 3 && editor->importingImages; ++i) {
            const qint64 before = editor->currentSpread->Order;
            emit editor->WQButtonIconNext()->Action();
            if (editor->currentSpread->Order != before)
                ++run.paged;
            pauseMs(50);
        }
        spin([&] { return !editor->importingImages; }, 300000);
        run.ms = (monotonicNs() - at) / 1e6;
        // Until the window is at rest again after the strip has filled.
        pauseMs(300);
        run.blockMs = ping.longestMs();
        run.busyMs = ping.busiestMs();
        if (qEnvironmentVariableIsSet("EDITOR_BENCH_TRACE"))
            std::fprintf(stderr, "IMPORT BLOCK %.1f ms ENDED %.6f s\n", run.blockMs, ping.longestEnded() / 1e9);
        countQuestions();
        return run;
    };
    // EDITOR_BENCH_RELINK_ONLY=n: the damaged album opened n times, a
    // missing photo of it relinked through the file dialog each time.
    if (const int relinks = qEnvironmentVariableIntValue("EDITOR_BENCH_RELINK_ONLY"); relinks > 0) {
        for (int i = 0; i < relinks; ++i) {
            Answers::setTestHook(answerResizeQuestions);
            measureOpening(window, ping, [&] { openThroughTheMenu(window, damagedFile); });
            Answers::setTestHook(answerResizeQuestions);
            spin([&] { return !editor->importingImages && bench.sharp(); }, 300000);
            printRelinkMissing(relinkMissingThroughTheDialog(editor, ping, photos.value(11 + i), [&] { return bench.sharp(); }));
        }
        return 0;
    }
    // EDITOR_BENCH_IMPORT_ONLY=n: File > Import of the 600 photos n times,
    // the photos deleted from the strip between two.
    if (const int imports = qEnvironmentVariableIntValue("EDITOR_BENCH_IMPORT_ONLY"); imports > 0) {
        ImageBrowser* strip = editor->ImageBrowser1();
        for (int i = 0; i < imports; ++i) {
            spin([&] { return !editor->importingImages && !strip->importing(); }, 300000);
            const qsizetype before = strip->cells.size();
            const FileImportRun run = fileImport();
            run.print(photoCount);
            std::printf("  the strip: %lld cells before, %lld after\n", static_cast<long long>(before),
                        static_cast<long long>(strip->cells.size()));
            QSet<QString> imported;
            for (const QString& file : std::as_const(more))
                imported.insert(QFileInfo(file).absoluteFilePath());
            for (const WQCellRef& cell : strip->cells)
                cell->selected = imported.contains(cell->filePath);
            editor->ImageBrowser1_ContextualMenuAction(strip, QStringLiteral("Delete Image(s)"));
            pauseMs(500);
        }
        return 0;
    }
    const FileImportRun fileImported = fileImport();

    while (editor->currentSpread->Order > 0)
        bench.page(false);

    Summary first, again, neighbour, undo;
    qint64 peakMb = residentMb();
    for (int s = 1; s < spreads; ++s) {
        first.add(bench.page(true));
        peakMb = std::max(peakMb, residentMb());
    }
    const qint64 pagedMb = residentMb();
    double intactPagingMs = 0;
    for (double ms : first.sharp)
        intactPagingMs += ms;
    const auto pageDamaged = [&](Opening& opening, Summary& paging, double& totalMs) {
        // The damaged album, opened through File > Open (its question about
        // the album on show answered "Don't Save") and paged through.
        Answers::setTestHook(answerResizeQuestions);
        opening = measureOpening(window, ping, [&] { openThroughTheMenu(window, damagedFile); });
        spin([&] { return !editor->importingImages; }, 300000);
        countQuestions();
        const qint64 at = monotonicNs();
        for (int s = 1; s < spreads; ++s)
            paging.add(bench.page(true));
        totalMs = (monotonicNs() - at) / 1e6;
    };
    Opening damagedOpen;
    Summary damagedPaging;
    double damagedPagingMs = 0;
    if (commandsOnly) {
        const Commands commands = runCommands(window, ping, photos, [&] { return bench.sharp(); });
        pageDamaged(damagedOpen, damagedPaging, damagedPagingMs);
        const Command relinkMissing = relinkMissingThroughTheDialog(editor, ping, photos.value(11), [&] { return bench.sharp(); });
        const DuringImport duringImport = commandsDuringImport(window, ping, albumFile);
        std::printf("\n");
        printOpening("open (File > Open)", open);
        fileImported.print(photoCount);
        first.print("paging, first showing");
        printCommands(commands);
        printOpening("damaged album: open (File > Open)", damagedOpen);
        damagedPaging.print("damaged album: paging");
        printPagingThrough(intactPagingMs, damagedPaging, damagedPagingMs);
        printRelinkMissing(relinkMissing);
        printDuringImport(duringImport);
        printCommandLineOpenings(self, albumFile, 3);
        printQuitsDuringOpenings(self, albumFile, damagedFile);
        const ChildRun run = runChild(self, QStringLiteral("quit-resize"), albumFile);
        std::printf("quit %s: the save question after %.0f ms, the process ended after %.0f ms%s%s\n",
                    qPrintable(run.quitWhen), run.askedMs, run.quitMs, run.asked.isEmpty() ? "" : ", asked: ",
                    qPrintable(run.asked.join(" | ")));
        std::printf("load average at the end %.2f\n", loadAverage());
        delete window;
        return 0;
    }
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
    const Commands commands = runCommands(window, ping, photos, [&] { return bench.sharp(); });
    countQuestions();
    // Change Album Size shows the album afresh, its strip's photos imported
    // again; Close Project waits for that import (it is refused meanwhile).
    spin([&] { return !editor->importingImages && bench.sharp(); }, 300000);

    // File > Save on a spread of eight photos, one group nudged.
    while (editor->currentSpread->Order % 10 != 5)
        bench.page(true);
    editor->KeyHandler(QString(QChar(29)));
    spin([&] { return bench.sharp(); }, 20000);
    const Command save = measureCommand(window, ping, [window] { window->SaveProject()->trigger(); },
                                        [&] { return !window->currentProject->hasUnsavedChanges() && bench.sharp(); });
    const qint64 savedSpread = editor->currentSpread->Order;

    // Close Project: the home screen comes.
    const Command close = measureCommand(window, ping, [window] { window->CloseProject()->trigger(); },
                                         [window] { return window->CCBaseCamp1()->isVisible(); }, 1500);
    const qint64 closedMb = residentMb();

    // Reopened from the home screen's list (the album is its first row).
    CCMyAlbums* albums = window->CCBaseCamp1()->CCMyAlbums1();
    const Opening reopen = measureOpening(window, ping, [albums] { albums->OpenRecentProjectMA(); });
    countQuestions();

    // File > New with the album open (the strip's import of its photos
    // done: meanwhile the command does nothing): the new-album panel comes.
    spin([&] { return !editor->importingImages && bench.sharp(); }, 300000);
    CCNewProject* panel = window->CCBaseCamp1()->CCNewProject1();
    bool albumsShownMeanwhile = false;
    const Command fileNew = measureCommand(
        window, ping, [window] { window->FileNew()->trigger(); },
        [&] {
            albumsShownMeanwhile = albumsShownMeanwhile || (albums->isVisible() && !panel->isVisible());
            return panel->isVisible();
        });
    const QString titleAfterNew = window->windowTitle();

    // It's Album Time! on the custom form: the editor comes on the new album.
    emit panel->ZSButtonIconCustom()->Action();
    auto* form = qobject_cast<CCCustomAlbum*>(panel->CCCustomAlbum1());
    Command albumTime;
    if (form) {
        form->TextFieldName()->setTextDefault(QStringLiteral("Garden Party"));
        form->TextFieldWidth()->setTextDefault(QStringLiteral("12"));
        form->TextFieldHeight()->setTextDefault(QStringLiteral("12"));
        form->TextFieldTrim()->setTextDefault(QStringLiteral("0"));
        form->TextFieldDPI()->setTextDefault(QStringLiteral("300"));
        form->ZSPopupSpreadCount()->setCurrentText(QStringLiteral("30"));
        form->Canvas1()->repaint();
        PaintWatch paints(editor->CanvasPreview());
        const qint64 before = monotonicNs();
        albumTime = measureCommand(window, ping, [form] { emit form->ZSButtonPicture1()->Action(); },
                                   [&] { return editor->isVisible() && editor->currentSpread && paints.lastPaint > before; });
    }

    pageDamaged(damagedOpen, damagedPaging, damagedPagingMs);
    const Command relinkMissing = relinkMissingThroughTheDialog(editor, ping, photos.value(11), [&] { return bench.sharp(); });

    std::printf("\n");
    printOpening("open (File > Open)", open);
    std::printf("%-34s block %6.1f ms | %d of 3 clicks on the arrow paged meanwhile%s\n",
                "import of the strip's photos", importBlockMs, pagedDuringImport,
                importing ? "" : " (the import had ended before)");
    fileImported.print(photoCount);
    first.print("paging, first showing");
    again.print("paging back, shown again");
    neighbour.print("a kept neighbour shown again");
    undo.print("undo");
    std::printf("%-34s block %6.1f ms | saved and its photos reloaded in %.0f ms (spread %lld, %d photos)\n",
                "File > Save", save.blockMs, save.doneMs, static_cast<long long>(savedSpread + 1),
                kPhotoCounts[savedSpread % std::size(kPhotoCounts)]);
    std::printf("%-34s block %6.1f ms | the home screen in %.0f ms\n", "Close Project", close.blockMs, close.doneMs);
    printOpening("reopened from the home screen", reopen);
    std::printf("%-34s header at the first paint \"%s\", at the end \"%s\"\n", "", qPrintable(reopen.headerAtFirstPaint),
                qPrintable(reopen.headerAtEnd));
    std::printf("%-34s block %6.1f ms | the new-album panel in %.0f ms%s | title \"%s\"\n", "File > New",
                fileNew.blockMs, fileNew.doneMs, albumsShownMeanwhile ? " (My Albums shown first)" : "",
                qPrintable(titleAfterNew));
    std::printf("%-34s block %6.1f ms | the editor drawn in %.0f ms\n", "It's Album Time! (custom form)",
                albumTime.blockMs, albumTime.doneMs);
    printCommands(commands);
    printOpening("damaged album: open (File > Open)", damagedOpen);
    damagedPaging.print("damaged album: paging");
    printPagingThrough(intactPagingMs, damagedPaging, damagedPagingMs);
    printRelinkMissing(relinkMissing);
    std::printf("resident memory: empty %lld MB, after the import %lld MB, after paging through %lld MB, peak %lld "
                "MB, after the undos %lld MB, after Close Project %lld MB\n",
                static_cast<long long>(emptyMb), static_cast<long long>(importedMb), static_cast<long long>(pagedMb),
                static_cast<long long>(peakMb), static_cast<long long>(afterUndoMb), static_cast<long long>(closedMb));
    std::printf("questions and messages met: %lld%s%s\n", static_cast<long long>(asked.size()),
                asked.isEmpty() ? "" : ", the first: ", asked.isEmpty() ? "" : qPrintable(asked.first()));
    std::printf("decodes started by the editor: %d on %d threads\n", editor->pictures().decodesStarted(),
                editor->pictures().threadCount());

    // Programs of their own: the opening with an unreachable server, and
    // the quits.
    const ChildRun shipped = runChild(self, QStringLiteral("open"), albumFile);
    printOpening("open, a program of its own", shipped.opening);
    const ChildRun unreachable = runChild(self, QStringLiteral("open"), albumFile, "http://127.0.0.1:9");
    printOpening("open, the server unreachable", unreachable.opening);
    QList<ChildRun> runs{shipped, unreachable};
    runs << quitRuns(self, albumFile) << runChild(self, QStringLiteral("quit-resize"), albumFile);
    for (const ChildRun& run : std::as_const(runs))
        std::printf("quit %s: %.0f ms from the command to the end of the process%s%s%s\n", qPrintable(run.quitWhen),
                    run.quitMs, run.askedMs < 0 ? "" : qPrintable(QStringLiteral(", the save question after %1 ms").arg(run.askedMs, 0, 'f', 0)),
                    run.asked.isEmpty() ? "" : ", asked: ", qPrintable(run.asked.join(" | ")));
    printQuitsDuringOpenings(self, albumFile, damagedFile);
    std::printf("load average at the end %.2f\n", loadAverage());
    delete window;
    return 0;
}
