// Photos dropped into one group through the real main window.
//
//   group_drop_bench [photos=150] [per drop=10] [width=600] [height=400]
// As a photographer drags them from a file manager onto the lower half of a
// photo of the group, a few at a time: the resident memory after each drop
// beside the pixels of the pictures the group's photos hold, and the time of
// each drop. After each drop the group takes a design of about as many rows
// as columns, as the photographer picks one in the designs grid (the default
// design of hundreds of photos is a few columns of tiny cells). Target: the
// memory grows with the pictures shown, not with the square of the photos in
// the group.
//
//   group_drop_bench --large [counts=150 600 1000 5000]
// Drops of that many 6000 x 4000 photos out of the strip, each with its Undo
// and the opening of the album it made, as in --strip below.
//
//   group_drop_bench --strip [small=1000] [large=100] [damaged=61] [layers=2000]
// Out of the image strip, which takes any number of photos in one drop (the
// question answered Yes): `small` photos of 600 x 400, `large` photos of
// 6000 x 4000 and `damaged` damaged camera files dropped on the lower half of
// the one photo of a group; each beside the opening, with File > Open, of the
// album that drop makes, from its file; each drop then undone with Edit >
// Undo. Then a group of `layers` layers that
// all name one 6000 x 4000 photo opened, beside the group of that one photo
// and a group of as many distinct small photos; and a quit pressed during
// the large drop. Each case runs in a process of its own and prints its time
// until everything has settled (the drop, the strips, the canvas's decodes),
// its peak and final resident memory, and the longest the GUI thread did not
// answer (wall time, and its own processor time in that longest stretch).
// Target: a drop costs what opening its album costs plus a bounded amount,
// the window answers within 50 ms throughout, every photo is added or named,
// and a quit ends within 0.5 s.
#include "app/Answers.h"
#include "editor/ImageBrowser.h"
#include "editor/PanelTimer.h"
#include "editor/ccZeel.h"
#include "editor/drops/DropLater.h"
#include "editor/groups/GroupResize.h"
#include "editor/pictures/EditorPictures.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "editor/strip/StripFiles.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/PictureSource.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "render/DisplayFlags.h"
#include "shell/AnswerPresenter.h"
#include "shell/App.h"
#include "shell/ZSMsgBoxWindow.h"

#include "BenchPhotos.h"
#include "GuiStacks.h"

#include <QAction>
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
#include <memory>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <utility>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

using Ping = SampledPing;

QStringList writePhotos(const QString& folder, int from, int count, int width, int height)
{
    QDir().mkpath(folder);
    QStringList files;
    for (int i = from; i < from + count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("photo-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        files.append(path);
        if (QFileInfo::exists(path))
            continue;
        QImage picture(width, height, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, width, height);
        gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 200, 230));
        gradient.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 90));
        painter.fillRect(picture.rect(), gradient);
        painter.end();
        picture.save(path, "JPEG", 85);
    }
    return files;
}

// Large photos: a few different pictures, each written once and copied
// (decoding has the same work for each copy).
QStringList writeLargePhotos(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList originals;
    for (int k = 0; k < std::min(count, 4); ++k)
        originals << BenchPhotos::writeLinedPhoto(folder, 100000 + k);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("large-%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        // A hard link: a file of its own for the program, thousands of them
        // without gigabytes on the disk.
        if (!QFileInfo::exists(path)
            && ::link(originals.at(i % originals.size()).toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
            QFile::copy(originals.at(i % originals.size()), path);
        files << path;
    }
    return files;
}

// Damaged camera files as a card reader leaves them, in turn: the header
// without scan data, cut in its first scan, empty, no JPEG at all, cut
// inside its header, and one intact in six.
QStringList writeDamagedPhotos(const QString& folder, const QStringList& intact)
{
    QDir().mkpath(folder);
    QStringList files;
    for (qsizetype i = 0; i < intact.size(); ++i) {
        const int kind = int(i % 6);
        const QString file = QDir(folder).filePath(QStringLiteral("camera%1.jpg").arg(i, 4, 10, QLatin1Char('0')));
        files << file;
        QFile source(intact.at(i));
        const QByteArray whole = source.open(QIODevice::ReadOnly) ? source.readAll() : QByteArray();
        QByteArray bytes = whole;
        if (kind == 0) {
            const qsizetype scan = whole.indexOf(QByteArray("\xFF\xDA", 2));
            bytes = whole.left(scan < 0 ? 600 : scan) + QByteArray("\xFF\xD9", 2);
        } else if (kind == 1) {
            bytes = whole.left(whole.size() / 2);
        } else if (kind == 2) {
            bytes.clear();
        } else if (kind == 3) {
            bytes = "This card reader lost the picture.";
        } else if (kind == 4) {
            bytes = whole.left(300);
        }
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
    }
    return files;
}

QByteArray escaped(const QString& path)
{
    return path.toHtmlEscaped().toUtf8();
}

// An album of one spread whose one group holds `inGroup` (in that order)
// and whose image list (the strip) holds `listed`.
QByteArray albumOf(const QStringList& inGroup, const QStringList& listed)
{
    QByteArray xml = "<?xml version=\"1.0\"?><root><album width=\"7200\" height=\"3600\" dpi=\"300\" "
                     "appVersion=\"3120\" units=\"Inches\" albumCompany=\"Custom\"><spread order=\"0\" "
                     "bgColor=\"255,255,255\"><zeelgroup left=\"200\" top=\"200\" width=\"3200\" height=\"3200\" "
                     "layoutCode=\"1/0\" UniqueId=\"g\">";
    for (const QString& photo : inGroup)
        xml += "<layer pictureImagePath=\"" + escaped(photo) + "\"/>";
    xml += "</zeelgroup></spread>";
    QStringList seen;
    for (const QString& photo : listed) {
        if (seen.contains(photo))
            continue;
        seen << photo;
        xml += "<image path=\"" + escaped(photo) + "\"/>";
    }
    return xml + "</album></root>";
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

// The bytes of the pictures the group's photos hold: each photo's loaded
// picture and, where it is no share of it, the cut of it that is drawn;
// pixels several photos share counted once.
double picturesMegabytes(const ZeelGroup& group)
{
    double bytes = 0;
    QSet<const uchar*> counted;
    const auto count = [&](const QImage& picture) {
        if (!picture.isNull() && !counted.contains(picture.constBits())) {
            counted.insert(picture.constBits());
            bytes += double(picture.sizeInBytes());
        }
    };
    if (group.baseLayer)
        for (const LayerPtr& layer : group.baseLayer->sublayers) {
            if (!layer)
                continue;
            count(layer->origPicture());
            count(layer->bufferedCroppedPicture);
        }
    return bytes / (1 << 20);
}

void waitWhile(const std::function<bool()>& busy, double limitSeconds = 1e9)
{
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (busy() && timer.elapsed() < limitSeconds * 1000);
}

// A drag entering, moving over and dropped at the canvas point.
void dropData(ccZeel& editor, const QMimeData& data, QPointF at)
{
    QWidget* canvas = editor.CanvasPreview();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

// A drag of the files from outside the program.
void dropFiles(ccZeel& editor, const QStringList& files, QPointF at)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files)
        urls << QUrl::fromLocalFile(file);
    data.setUrls(urls);
    dropData(editor, data, at);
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

void useTemporaryHome(const QTemporaryDir& home)
{
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
}

// GROUP_DROP_BENCH_BOXES=1: a notice is shown in the program's own box, as
// the photographer sees it, and answered OK once the box is up; its making
// and drawing count in the step it came in.
Answer shownInItsBox(const Question& q)
{
    auto* click = new QTimer;
    click->setInterval(1);
    auto seen = std::make_shared<bool>(false);
    QObject::connect(click, &QTimer::timeout, [click, seen] {
        auto* box = qobject_cast<ZSMsgBoxWindow*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // One turn of the event loop after it is found: it has been drawn.
        if (!std::exchange(*seen, true))
            return;
        click->stop();
        click->deleteLater();
        box->WQButtonOK_Action();
    });
    click->start();
    return AnswerPresenter::present(q);
}

// The album opened with File > Open in a fresh main window; the hook opens
// `album` for the file dialog and answers every other question yes,
// keeping its text.
struct Session {
    explicit Session(char* program)
        : one(1)
        , name{program, nullptr}
        , app(one, name)
    {
    }
    bool open(const QString& album)
    {
        Answers::setTestHook([this, album](const Question& q) {
            Answer a;
            if (q.kind == Question::Kind::OpenFile) {
                a.accepted = true;
                a.path = album;
            } else {
                told.append(q.text);
                if (q.kind == Question::Kind::Notice && qEnvironmentVariableIsSet("GROUP_DROP_BENCH_BOXES"))
                    return shownInItsBox(q);
                a.accepted = true;
                // The save question of a quit: Don't Save; any other
                // question of buttons its first.
                const int dontSave = int(q.buttons.indexOf(QStringLiteral("Don't Save")));
                a.button = q.kind == Question::Kind::Buttons ? std::max(dontSave, 0) : -1;
            }
            return a;
        });
        app.Event_Open();
        app.createMainWindow();
        QApplication::processEvents();
        return true;
    }
    void openAlbum() { app.wm->Open()->trigger(); }
    ccZeel* editor() const { return app.wm ? app.wm->CCZeel1() : nullptr; }
    bool opened() const
    {
        ccZeel* e = editor();
        return e && app.wm->currentProject && e->currentSpread && !e->currentSpread->ZeelGroups.isEmpty();
    }
    // Busy until the strips, a drop, the canvas's deferred reload and the
    // decodes it asked for are done.
    bool busy() const
    {
        ccZeel* e = editor();
        if (!e)
            return true;
        return DropLater::underWay() > 0 || e->CCSpreadSelector1()->thumbnails().pending() > 0
               || e->ImageBrowser1()->importing() || e->inMouseDrop
               || e->TimerFuzzyLoad()->isActive() || !e->picturesSettled()
               || PictureSource::headersAheadUnderWay();
    }

    int one;
    char* name[2];
    App app;
    QStringList told;
};

// ---------------------------------------------------------------- --strip

// One case in a process of its own: opens the album (File > Open) and, for
// a drop, drops every strip photo but the group's first on it from the
// strip, then saves the album it made as `saveAs` (after the figures are
// taken). Prints one line of figures.
int runCase(char* program, const QString& label, const QString& album, double limitSeconds, const QString& saveAs)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    useTemporaryHome(home);
    Session session(program);
    // GROUP_DROP_BENCH_STACKS=1: the GUI thread's stacks while it blocks
    // (GuiStacks.h).
    if (qEnvironmentVariableIsSet("GROUP_DROP_BENCH_STACKS"))
        GuiStacks::start();
    session.open(album);
    // GROUP_DROP_BENCH_TRACE=1: the GUI thread's id and when the longest
    // block ended, as in the steps after a drop below.
    const bool traced = qEnvironmentVariableIsSet("GROUP_DROP_BENCH_TRACE");
    if (traced) {
        std::printf("GUI thread %ld\n", long(gettid()));
        std::fflush(stdout);
    }
    Ping ping;
    const bool quit = label.startsWith(QLatin1String("quit"));
    const bool drop = label.startsWith(QLatin1String("drop")) || quit;
    QElapsedTimer timer;
    if (!drop) {
        ping.reset();
        timer.start();
    }
    session.openAlbum();
    if (!session.opened()) {
        std::printf("the album did not open\n");
        return 1;
    }
    waitWhile([&] { return session.busy(); }, limitSeconds);
    ccZeel* editor = session.editor();
    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    if (drop) {
        ImageBrowser* strip = editor->ImageBrowser1();
        QList<WQCellRef> cells;
        for (const WQCellRef& cell : strip->cells)
            if (cell && cell->filePath != group->baseLayer->sublayers.first()->ImagePath)
                cells << cell;
        std::unique_ptr<QMimeData> data(StripFiles::makeDragData(cells));
        const QPointF at = belowTheMiddleOfTheFirst(*editor, *group);
        if (quit) {
            // Quit a second into the drop, as Ctrl+Q runs it (the offscreen
            // platform runs no menu shortcuts).
            QTimer::singleShot(1000, [&session] {
                std::printf("quit %lld\n", qlonglong(monotonicNs()));
                std::fflush(stdout);
                if (QAction* quit = session.app.wm->menus()->item(QStringLiteral("FileQuit")))
                    quit->trigger();
            });
            QTimer::singleShot(0, [editor, &data, at] { dropData(*editor, *data, at); });
            session.app.endProcess(session.app.run());
        }
        ping.reset();
        timer.start();
        dropData(*editor, *data, at);
        waitWhile([&] { return session.busy(); }, limitSeconds);
    }
    const double seconds = double(timer.elapsed()) / 1000.0;
    const bool settled = !session.busy();
    std::printf("%-30s %8.2f%s %9.0f %9.0f %9.1f %8.1f %7lld %9.1f %5lld\n", qPrintable(label), seconds,
                settled ? " " : "+", peakMegabytes(), residentMegabytes(), ping.longestMs(), ping.longestBusyMs(),
                qlonglong(group->itemCount()), picturesMegabytes(*group), qlonglong(session.told.size()));
    if (traced)
        std::printf("      longest block ended at %lld\n", qlonglong(ping.longestEnded()));
    for (const QString& text : std::as_const(session.told))
        std::printf("      told: %s\n", qPrintable(text.left(160).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    std::fflush(stdout);
    if (!saveAs.isEmpty() && session.app.wm->currentProject) {
        session.app.wm->currentProject->vqp = saveAs;
        session.app.wm->currentProject->save(false, QString());
    }
    // The group deleted, its photos saved over by another program, then
    // the delete undone and redone and undone again with Edit > Undo and
    // Edit > Redo: each step's figures.
    if (label.startsWith(QLatin1String("undo"))) {
        // GROUP_DROP_BENCH_PAUSE_MS=n: each step announced, then that long a
        // pause before it, for a profiler to attach to the step alone.
        const int pauseMs = qEnvironmentVariableIntValue("GROUP_DROP_BENCH_PAUSE_MS");
        const auto step = [&](const QString& what, const std::function<void()>& act) {
            waitWhile([&] { return session.busy(); }, limitSeconds);
            if (pauseMs > 0) {
                std::printf("next: %s\n", qPrintable(what.trimmed()));
                std::fflush(stdout);
                usleep(useconds_t(pauseMs) * 1000);
            }
            const qint64 loadsBefore = PictureSource::loadsStarted();
            const qsizetype toldBefore = session.told.size();
            ping.reset();
            timer.restart();
            act();
            waitWhile([&] { return session.busy(); }, limitSeconds);
            const ZeelGroupPtr shown = editor->currentSpread && !editor->currentSpread->ZeelGroups.isEmpty()
                                           ? editor->currentSpread->ZeelGroups.first()
                                           : nullptr;
            std::printf("%-30s %8.2f%s %9.0f %9.0f %9.1f %8.1f %7lld %9.1f %5lld loads\n", qPrintable(what),
                        double(timer.elapsed()) / 1000.0, session.busy() ? "+" : " ", peakMegabytes(),
                        residentMegabytes(), ping.longestMs(), ping.longestBusyMs(),
                        qlonglong(shown ? shown->itemCount() : 0), shown ? picturesMegabytes(*shown) : 0.0,
                        qlonglong(PictureSource::loadsStarted() - loadsBefore));
            if (qEnvironmentVariableIsSet("GROUP_DROP_BENCH_TRACE"))
                std::printf("      longest block ended at %lld\n", qlonglong(ping.longestEnded()));
            for (qsizetype i = toldBefore; i < session.told.size(); ++i)
                std::printf("      told: %s (%lld lines)\n",
                            qPrintable(session.told.at(i).left(120).replace(QLatin1Char('\n'), QLatin1Char(' '))),
                            qlonglong(session.told.at(i).count(QLatin1Char('\n')) + 1));
            std::fflush(stdout);
        };
        const auto menu = [&session](const char* name) {
            return [&session, name] {
                if (QAction* item = session.app.wm->menus()->item(QString::fromLatin1(name)))
                    item->trigger();
            };
        };
        if (qEnvironmentVariableIsSet("GROUP_DROP_BENCH_TRACE"))
            std::printf("GUI thread %ld\n", long(gettid()));
        QStringList files;
        for (const LayerPtr& item : group->baseLayer->sublayers)
            files << item->ImagePath;
        step(QStringLiteral("  the group deleted"), [editor, group] {
            editor->currentZG = group;
            editor->deleteCurrentZG();
        });
        // Saved over: GROUP_DROP_BENCH_CHANGED=<width>x<height> (600x400,
        // their own size, unless set), other pixels, another time.
        const QStringList changedTo = qEnvironmentVariable("GROUP_DROP_BENCH_CHANGED", QStringLiteral("600x400"))
                                          .split(QLatin1Char('x'));
        const QSize changed(changedTo.value(0).toInt(), changedTo.value(1).toInt());
        for (int i = 0; i < files.size(); ++i) {
            QImage picture(changed.isEmpty() ? QSize(600, 400) : changed, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((i * 53) % 360, 120, 200));
            picture.save(files.at(i), "JPEG", 80);
        }
        // Back in the window from the other program: its activation, as
        // the photographer clicks it (the offscreen platform sends none).
        // GROUP_DROP_BENCH_STAYED_ACTIVE=1: none, as when a program in the
        // background saved over the photos while the window stayed active.
        if (!qEnvironmentVariableIsSet("GROUP_DROP_BENCH_STAYED_ACTIVE")) {
            QEvent activated(QEvent::WindowActivate);
            QApplication::sendEvent(session.app.wm, &activated);
        }
        step(QStringLiteral("  Undo, the files changed"), menu("EditUndo"));
        step(QStringLiteral("  Redo"), menu("EditRedo"));
        step(QStringLiteral("  Undo again"), menu("EditUndo"));
    }
    // The drop undone with Edit > Undo, as Ctrl+Z runs it: the group is
    // its one photo again.
    if (drop && !quit) {
        if (QAction* undo = session.app.wm->menus()->item(QStringLiteral("EditUndo"))) {
            waitWhile([&] { return session.busy(); }, limitSeconds);
            const double before = residentMegabytes();
            ping.reset();
            timer.restart();
            undo->trigger();
            waitWhile([&] { return session.busy(); }, limitSeconds);
            const ZeelGroupPtr undone = editor->currentSpread && !editor->currentSpread->ZeelGroups.isEmpty()
                                            ? editor->currentSpread->ZeelGroups.first()
                                            : nullptr;
            std::printf("%-30s %8.2f%s %9.0f %9.0f %9.1f %8.1f %7lld %9.1f\n",
                        qPrintable(QStringLiteral("  its Undo (from %1 MB)").arg(before, 0, 'f', 0)),
                        double(timer.elapsed()) / 1000.0, session.busy() ? "+" : " ", peakMegabytes(),
                        residentMegabytes(), ping.longestMs(), ping.longestBusyMs(),
                        qlonglong(undone ? undone->itemCount() : 0), undone ? picturesMegabytes(*undone) : 0.0);
            std::fflush(stdout);
        }
    }
    std::_Exit(0); // the figures are out; tearing the window down is not measured
}

// Counts of the photos of one spread: on the canvas (the spread's items) and
// in the project file as saved (its layers).
qsizetype photosOnTheSpread(const ccZeel& editor)
{
    qsizetype photos = 0;
    if (editor.currentSpread)
        for (const ZeelGroupPtr& group : editor.currentSpread->ZeelGroups)
            if (group)
                photos += group->itemCount();
    return photos;
}

qsizetype layersInTheFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().count("<layer ") : -1;
}

// The drop out of the strip, then Edit > Undo, Edit > Redo, File > Save and
// File > Quit, as a photographer goes on after a drop, each step's photos on
// the canvas and what was told; run under a limit on the address space
// (`ulimit -v 3000000`), where memory may run out at any step. Target:
// every step leaves the design whole, what could not be done is told once,
// the saved album holds what the canvas shows and the quit ends the program.
int runAfterTheDrop(char* program, const QString& album, double limitSeconds)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    useTemporaryHome(home);
    Session session(program);
    session.open(album);
    session.openAlbum();
    if (!session.opened()) {
        std::printf("the album did not open\n");
        return 1;
    }
    waitWhile([&] { return session.busy(); }, limitSeconds);
    ccZeel* editor = session.editor();
    const ZeelGroupPtr group = editor->currentSpread->ZeelGroups.first();
    ImageBrowser* strip = editor->ImageBrowser1();
    QList<WQCellRef> cells;
    for (const WQCellRef& cell : strip->cells)
        if (cell && cell->filePath != group->baseLayer->sublayers.first()->ImagePath)
            cells << cell;
    std::unique_ptr<QMimeData> data(StripFiles::makeDragData(cells));
    const qsizetype dropped = cells.size();
    // GROUP_DROP_BENCH_TRACE=1: the GUI thread's id and when each step's
    // longest block ended (CLOCK_MONOTONIC, ns), to find that block in a
    // profile of the thread (`perf record -k CLOCK_MONOTONIC -t <id>`).
    const bool traced = qEnvironmentVariableIsSet("GROUP_DROP_BENCH_TRACE");
    if (traced) {
        std::printf("GUI thread %ld\n", long(gettid()));
        std::fflush(stdout);
    }
    Ping ping;
    // GROUP_DROP_BENCH_PAUSE_MS=n: each step announced, then that long a
    // pause before it, for a profiler to attach to the step alone.
    const int pauseMs = qEnvironmentVariableIntValue("GROUP_DROP_BENCH_PAUSE_MS");
    const auto step = [&](const char* what, const std::function<void()>& act) {
        const qsizetype toldBefore = session.told.size();
        if (pauseMs > 0) {
            std::printf("next: %s\n", what);
            std::fflush(stdout);
            usleep(useconds_t(pauseMs) * 1000);
        }
        ping.reset();
        QElapsedTimer timer;
        timer.start();
        act();
        waitWhile([&] { return session.busy(); }, limitSeconds);
        std::printf("%-12s %8.2f%s %9.0f %9.0f %9.1f %8.1f %7lld %8.1f\n", what, double(timer.elapsed()) / 1000.0,
                    session.busy() ? "+" : " ", peakMegabytes(), residentMegabytes(), ping.longestMs(),
                    ping.longestBusyMs(), qlonglong(photosOnTheSpread(*editor)), ping.busiestMs());
        if (traced)
            std::printf("      longest block ended at %lld\n", qlonglong(ping.longestEnded()));
        for (qsizetype i = toldBefore; i < session.told.size(); ++i)
            std::printf("      told: %s\n",
                        qPrintable(session.told.at(i).left(200).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        std::fflush(stdout);
    };
    const auto menu = [&](const char* name) {
        return [&session, name] {
            if (QAction* item = session.app.wm->menus()->item(QString::fromLatin1(name)))
                item->trigger();
        };
    };
    std::printf("%lld photos dropped\n", qlonglong(dropped));
    step("drop", [&] { dropData(*editor, *data, belowTheMiddleOfTheFirst(*editor, *group)); });
    step("undo", menu("EditUndo"));
    step("redo", menu("EditRedo"));
    step("save", menu("SaveProject"));
    const QString saved = session.app.wm->currentProject ? session.app.wm->currentProject->vqp : QString();
    std::printf("saved: %lld layers in the file, %lld photos on the canvas\n", qlonglong(layersInTheFile(saved)),
                qlonglong(photosOnTheSpread(*editor)));
    std::fflush(stdout);
    QTimer::singleShot(0, menu("FileQuit"));
    session.app.endProcess(session.app.run());
    return 0;
}

// Runs one case in a child process and passes its lines on; for the quit
// case, the time from the quit to the child's end.
void runChild(char* program, const QString& label, const QString& album, double limitSeconds,
              const QString& saveAs = QString())
{
    // GROUP_DROP_BENCH_ONLY=text runs only the cases whose label holds it.
    const QString only = qEnvironmentVariable("GROUP_DROP_BENCH_ONLY");
    if (!only.isEmpty() && !label.contains(only))
        return;
    int out[2];
    if (pipe(out) != 0)
        return;
    const QByteArray labelBytes = label.toUtf8();
    const QByteArray albumBytes = album.toUtf8();
    const QByteArray saveBytes = saveAs.toUtf8();
    const QByteArray limit = QByteArray::number(limitSeconds);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        char caseMode[] = "--case";
        char afterMode[] = "--after-the-drop";
        char* mode = label.startsWith(QLatin1String("after")) ? afterMode : caseMode;
        char* args[] = {program,
                        mode,
                        const_cast<char*>(labelBytes.constData()),
                        const_cast<char*>(albumBytes.constData()),
                        const_cast<char*>(limit.constData()),
                        const_cast<char*>(saveBytes.constData()),
                        nullptr};
        execv(program, args);
        std::_Exit(127);
    }
    close(out[1]);
    FILE* child = fdopen(out[0], "r");
    long long quitAt = 0;
    char line[512];
    while (std::fgets(line, sizeof line, child)) {
        if (std::sscanf(line, "quit %lld", &quitAt) == 1)
            continue;
        std::fputs(line, stdout);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const qint64 endedAt = monotonicNs();
    std::fclose(child);
    if (quitAt)
        std::printf("%-30s ended %.0f ms after Ctrl+Q, a second into the drop\n", qPrintable(label),
                    double(endedAt - quitAt) / 1e6);
    if (WIFSIGNALED(status))
        std::printf("%-30s ended by signal %d\n", qPrintable(label), WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
        std::printf("%-30s ended with status %d\n", qPrintable(label), WEXITSTATUS(status));
    std::fflush(stdout);
}

int runStrip(char* program, const QStringList& args)
{
    const int small = args.size() > 0 ? std::max(2, args.at(0).toInt()) : 1000;
    const int large = args.size() > 1 ? std::max(2, args.at(1).toInt()) : 100;
    const int damaged = args.size() > 2 ? std::max(1, args.at(2).toInt()) : 61;
    const int layers = args.size() > 3 ? std::max(2, args.at(3).toInt()) : 2000;
    // GROUP_DROP_BENCH_FOLDER keeps the photos and albums there for later
    // runs (and for a profiler); otherwise they go with the run.
    QTemporaryDir folder;
    const QString kept = qEnvironmentVariable("GROUP_DROP_BENCH_FOLDER");
    const QString base = kept.isEmpty() ? folder.path() : kept;
    QDir().mkpath(base);
    std::printf("writing the photos...\n");
    std::fflush(stdout);
    const int distinct = std::max(small + 1, layers);
    const QStringList smallPhotos = writePhotos(base + QStringLiteral("/small"), 0, distinct, 600, 400);
    const QStringList largePhotos = writeLargePhotos(base + QStringLiteral("/large"), large + 1);
    const QStringList damagedPhotos
        = writeDamagedPhotos(base + QStringLiteral("/damaged"), smallPhotos.mid(1, damaged));

    const QStringList smallSet = smallPhotos.mid(0, small + 1);
    const QStringList damagedSet = QStringList{smallPhotos.first()} + damagedPhotos;
    std::printf("%d small (600 x 400), %d large (6000 x 4000), %d damaged, %d layers of one photo\n", small, large,
                damaged, layers);
    std::printf("%-30s %9s %9s %9s %9s %8s %7s %9s %5s\n", "case", "settled s", "peak MB", "resid. MB",
                "block ms", "cpu ms", "photos", "pict. MB", "told");
    std::fflush(stdout);
    const int limit = qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT") > 0
                          ? qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT")
                          : 180;
    const auto file = [&base](const QString& name, const QByteArray& bytes) {
        const QString path = base + QStringLiteral("/") + name + QStringLiteral(".Folvane");
        return writeFile(path, bytes) ? path : QString();
    };
    // A drop, then the album it made opened from its file.
    const auto dropThenOpen = [&](const QString& what, const QStringList& photos) {
        const QString made = base + QStringLiteral("/") + what + QStringLiteral(" made.Folvane");
        runChild(program, QStringLiteral("drop %1").arg(what), file(what, albumOf({photos.first()}, photos)), limit,
                 made);
        runChild(program, QStringLiteral("open %1, as saved").arg(what), made, limit);
    };
    dropThenOpen(QStringLiteral("%1 small").arg(small), smallSet);
    dropThenOpen(QStringLiteral("%1 large").arg(large), largePhotos);
    dropThenOpen(QStringLiteral("%1 damaged").arg(damaged), damagedSet);
    const QString one = largePhotos.first();
    runChild(program, QStringLiteral("open %1 layers, one photo").arg(layers),
             file(QStringLiteral("one photo"), albumOf(QStringList(qsizetype(layers), one), {one})), limit);
    runChild(program, QStringLiteral("open 1 layer, that photo"), file(QStringLiteral("that photo"), albumOf({one}, {one})),
             limit);
    runChild(program, QStringLiteral("open %1 distinct small").arg(layers),
             file(QStringLiteral("distinct"), albumOf(smallPhotos.mid(0, layers), smallPhotos.mid(0, layers))), limit);
    // Its own copies of the photos: the case saves over them.
    const QStringList changing = writePhotos(base + QStringLiteral("/changing"), 0, layers, 600, 400);
    runChild(program, QStringLiteral("undo %1 distinct small, files changed").arg(layers),
             file(QStringLiteral("changing"), albumOf(changing, changing)), limit);
    runChild(program, QStringLiteral("quit during drop %1 large").arg(large),
             file(QStringLiteral("quit"), albumOf({largePhotos.first()}, largePhotos)), limit);
    return 0;
}

// Drops of `counts` photos of 6000 x 4000 out of the strip, each with its
// Undo and the opening of the album it made: the memory at the peak, held
// once the drop has settled and after its Undo, and the longest block.
int runLarge(char* program, const QStringList& args)
{
    QList<int> counts;
    for (const QString& arg : args)
        if (arg.toInt() > 1)
            counts << arg.toInt();
    if (counts.isEmpty())
        counts = {150, 600, 1000, 5000};
    const int most = *std::max_element(counts.cbegin(), counts.cend());
    QTemporaryDir folder;
    const QString kept = qEnvironmentVariable("GROUP_DROP_BENCH_FOLDER");
    const QString base = kept.isEmpty() ? folder.path() : kept;
    QDir().mkpath(base);
    std::printf("writing the photos...\n");
    std::fflush(stdout);
    const QStringList largePhotos = writeLargePhotos(base + QStringLiteral("/large"), most + 1);
    std::printf("%-30s %9s %9s %9s %9s %8s %7s %9s %5s\n", "case", "settled s", "peak MB", "resid. MB",
                "block ms", "cpu ms", "photos", "pict. MB", "told");
    std::fflush(stdout);
    const int limit = qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT") > 0
                          ? qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT")
                          : 600;
    for (const int count : counts) {
        const QStringList photos = largePhotos.mid(0, count + 1);
        const QString what = QStringLiteral("%1 large").arg(count);
        const QString album = base + QStringLiteral("/") + what + QStringLiteral(".Folvane");
        const QString made = base + QStringLiteral("/") + what + QStringLiteral(" made.Folvane");
        if (!writeFile(album, albumOf({photos.first()}, photos)))
            return 1;
        runChild(program, QStringLiteral("drop %1").arg(what), album, limit, made);
        runChild(program, QStringLiteral("open %1, as saved").arg(what), made, limit);
    }
    return 0;
}

// ----------------------------------------------------- the file manager path

int runFileManager(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int photos = argc > 1 ? std::max(2, std::atoi(argv[1])) : 150;
    const int perDrop = argc > 2 ? std::max(1, std::min(40, std::atoi(argv[2]))) : 10;
    const int width = argc > 3 ? std::max(16, std::atoi(argv[3])) : 600;
    const int height = argc > 4 ? std::max(16, std::atoi(argv[4])) : 400;

    QTemporaryDir home;
    useTemporaryHome(home);
    Session session(argv[0]);

    const QStringList files = writePhotos(home.filePath(QStringLiteral("shoot")), 0, photos, width, height);
    const QString album = home.filePath(QStringLiteral("Drops.Folvane"));
    if (!writeFile(album, albumOf({files.first()}, {files.first()})))
        return 1;
    session.open(album);
    session.openAlbum();
    if (!session.opened()) {
        std::printf("the album did not open\n");
        return 1;
    }
    ccZeel* editor = session.editor();
    waitWhile([&] { return session.busy(); });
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
        waitWhile([&] { return session.busy(); });
        const double seconds = double(timer.elapsed()) / 1000.0;
        pickGridDesign(*editor, *group);
        waitWhile([&] { return session.busy(); });
        longest = std::max(longest, seconds);
        const double resident = residentMegabytes();
        std::printf("%8lld %10.2f %12.0f %12.1f %10.0f\n", qlonglong(group->itemCount()), seconds, resident,
                    picturesMegabytes(*group), resident - opened);
        std::fflush(stdout);
    }
    std::printf("peak %.0f MB; longest drop %.2f s; %lld photos in the group\n", peakMegabytes(), longest,
                qlonglong(group->itemCount()));
    for (const QString& text : std::as_const(session.told))
        std::printf("  told: %s\n", qPrintable(text.left(200)));
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing the window down is not measured
}

} // namespace

int main(int argc, char** argv)
{
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == QLatin1String("--case") && argc > 4)
        return runCase(argv[0], QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), std::atof(argv[4]),
                       argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString());
    if (mode == QLatin1String("--after-the-drop") && argc > 4)
        return runAfterTheDrop(argv[0], QString::fromLocal8Bit(argv[3]), std::atof(argv[4]));
    if (mode == QLatin1String("--after")) {
        const int count = argc > 2 ? std::max(2, std::atoi(argv[2])) : 5000;
        QTemporaryDir folder;
        const QString kept = qEnvironmentVariable("GROUP_DROP_BENCH_FOLDER");
        const QString base = kept.isEmpty() ? folder.path() : kept;
        QDir().mkpath(base);
        std::printf("writing the photos...\n");
        std::fflush(stdout);
        const QStringList photos = writeLargePhotos(base + QStringLiteral("/large"), count + 1);
        const QString album = base + QStringLiteral("/after %1.Folvane").arg(count);
        if (!writeFile(album, albumOf({photos.first()}, photos)))
            return 1;
        // busiest: the most processor time the window's thread spent
        // between two answers, its own longest work whatever the load.
        std::printf("%-12s %9s %9s %9s %9s %8s %7s %8s\n", "step", "settled s", "peak MB", "resid. MB", "block ms",
                    "cpu ms", "photos", "busiest");
        const int limit = qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT") > 0
                              ? qEnvironmentVariableIntValue("GROUP_DROP_BENCH_LIMIT")
                              : 600;
        runChild(argv[0], QStringLiteral("after the drop of %1").arg(count), album, limit);
        return 0;
    }
    if (mode == QLatin1String("--large")) {
        QStringList rest;
        for (int i = 2; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        return runLarge(argv[0], rest);
    }
    if (mode == QLatin1String("--strip")) {
        QStringList rest;
        for (int i = 2; i < argc; ++i)
            rest << QString::fromLocal8Bit(argv[i]);
        return runStrip(argv[0], rest);
    }
    return runFileManager(argc, argv);
}
