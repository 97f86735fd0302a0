// Times opening a project file through the real application object and main
// window, with File › Open, and reports the peak memory of
// the process afterwards. The file holds the given number of spreads, each
// with one group of two colour boxes and one text box; with --photos the
// groups hold two small photos each instead, which the image strip lists.
// Each count runs in a child process of its own, so the peaks do not mix.
// Usage: open_bench [--photos] [spreads...]   (default 5000 10000 20000)
//        open_bench --file <project file>   (one given file, through File › Open)
//        open_bench --hostile [text]   (each of HostileProjects, or those
//            whose names hold the text, read alone and through File › Open,
//            each in a process of its own)
//        open_bench --largest [text]   (alike: files of the largest size a
//            project file may have, within every other limit)
//        open_bench --groups [text]   (each of GroupProjects, or those whose
//            names hold the text, alike: one group of many photos beside a
//            plain album of the same photos)
//        open_bench --read <project file> [--resave]   (one given file, read
//            alone, as the home screen's list reads it; then saved and read again)
//        open_bench --quit-during-open <project file> [--showing <seconds>]
//        (File › Quit while the file is read, or that many seconds after the
//        read, during the album's first showing: the time from the quit to
//        the end of the process, through the program's own event loop and end)
#include "app/Answers.h"
#include "shell/App.h"
#include "editor/ImageBrowser.h"
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/ProjectOpenRead.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"

#include "GroupProjects.h"
#include "HostileProjects.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <thread>
#include <ctime>
#include <functional>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// With photos, each spread's group holds two photos of its own instead of
// the colour boxes: small JPEG files written beside the album.
QByteArray albumWithSpreads(int spreads, const QString& photoFolder)
{
    QByteArray xml = "<?xml version=\"1.0\"?><root><album width=\"7200\" height=\"3600\" dpi=\"300\" "
                     "appVersion=\"3120\" units=\"Inches\" albumCompany=\"Custom\">";
    QByteArray photoBytes;
    if (!photoFolder.isEmpty()) {
        QImage photo(64, 48, QImage::Format_RGB32);
        photo.fill(QColor(120, 160, 200));
        QBuffer buffer(&photoBytes);
        buffer.open(QIODevice::WriteOnly);
        photo.save(&buffer, "JPEG");
    }
    QByteArray images;
    for (int i = 0; i < spreads; ++i) {
        QByteArray items;
        if (photoBytes.isEmpty()) {
            items = "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture bgCol=\"10,20,30\" "
                    "colorHeight=\"400\" colorWidth=\"400\"/></layer>"
                    "<layer pictureImagePath=\"THISISACOLORLAYER=color\"><colorPicture bgCol=\"30,20,10\" "
                    "colorHeight=\"400\" colorWidth=\"400\"/></layer>";
        } else {
            for (int k = 0; k < 2; ++k) {
                const QString path = photoFolder + QStringLiteral("/photo-%1-%2.jpg").arg(i).arg(k);
                QFile out(path);
                if (out.open(QIODevice::WriteOnly))
                    out.write(photoBytes);
                images += "<image path=\"" + path.toUtf8() + "\"/>";
                items += "<layer pictureImagePath=\"" + path.toUtf8() + "\"/>";
            }
        }
        xml += "<spread order=\"" + QByteArray::number(i) + "\" bgColor=\"255,255,255\">"
               "<zeelgroup left=\"100\" top=\"100\" width=\"3000\" height=\"2000\" layoutCode=\"2/0\" "
               "UniqueId=\"g" + QByteArray::number(i) + "\">" + items + "</zeelgroup>"
               "<textPicture textString=\"Spread " + QByteArray::number(i + 1) + "\" textWidth=\"1200\" "
               "textHeight=\"200\" fontSize=\"60\" left=\"4000\" top=\"3000\" justification=\"Center\" "
               "fontName=\"DejaVu Sans\"/></spread>";
    }
    return xml + images + "</album></root>";
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

int openOne(App& app, const QString& path, const QString& label)
{
    // File › Open, the album chosen in its dialog; what the program says
    // is collected.
    QStringList told;
    Answers::setTestHook([&told, path](const Question& q) {
        Answer a;
        if (q.kind == Question::Kind::OpenFile) {
            a.accepted = true;
            a.path = path;
        } else {
            told.append(q.text);
        }
        return a;
    });
    app.Event_Open();
    app.createMainWindow();
    QApplication::processEvents();
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    app.wm->Open()->trigger();
    const double seconds = double(timer.elapsed()) / 1000.0;
    const qsizetype spreads = app.wm->currentProject ? app.wm->currentProject->Spreads.size() : 0;
    std::printf("%-12s open %8.2f s   peak %8.0f MB (%0.f MB before)   spreads %lld%s\n", qPrintable(label),
                seconds, peakMegabytes(), before, qlonglong(spreads),
                told.isEmpty() ? "" : "   told:");
    for (const QString& text : std::as_const(told))
        std::printf("    %s\n", qPrintable(text.left(300)));
    std::fflush(stdout);
    // Then the spread strip fills with the thumbnails of every spread and
    // the image strip with the album's photos, both in the background.
    ccZeel* editor = app.wm->CCZeel1();
    if (!editor || !app.wm->currentProject)
        return 0;
    CCSpreadSelector* spreadStrip = editor->CCSpreadSelector1();
    ImageBrowser* images = editor->ImageBrowser1();
    timer.restart();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (spreadStrip->thumbnails().pending() > 0 || images->importing());
    std::printf("%-12s strips %6.2f s   peak %8.0f MB\n", qPrintable(label), double(timer.elapsed()) / 1000.0,
                peakMegabytes());
    return 0;
}

// The reader alone, without a window: what reading the file costs; with
// resave, the album read is then saved beside it and read again.
int readOne(const QString& path, bool resave)
{
    QStringList told;
    Answers::setTestHook([&told](const Question& q) {
        told.append(q.text);
        return Answer{};
    });
    const double before = peakMegabytes();
    QElapsedTimer timer;
    timer.start();
    qsizetype spreads = 0;
    {
        FolvaneProject album(path, false);
        spreads = album.Spreads.size();
        std::printf("read %8.2f s   peak %8.0f MB (%0.f MB before)   spreads %lld%s\n", double(timer.elapsed()) / 1000.0,
                    peakMegabytes(), before, qlonglong(spreads), told.isEmpty() ? "" : "   told:");
        if (resave && album.lastReadError.isEmpty()) {
            QTemporaryDir folder;
            album.vqp = folder.filePath(QStringLiteral("Saved again.Folvane"));
            timer.restart();
            const bool saved = album.save(false, QString());
            std::printf("save %8.2f s   %s   %lld bytes\n", double(timer.elapsed()) / 1000.0, saved ? "saved" : "NOT SAVED",
                        qlonglong(QFileInfo(album.vqp).size()));
            timer.restart();
            const FolvaneProject again(album.vqp, false);
            std::printf("read again %8.2f s   spreads %lld%s\n", double(timer.elapsed()) / 1000.0,
                        qlonglong(again.Spreads.size()), again.lastReadError.isEmpty() ? "" : "   REFUSED");
        }
    }
    for (const QString& text : std::as_const(told))
        std::printf("    %s\n", qPrintable(text.left(300)));
    std::fflush(stdout);
    return 0;
}

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// In the child: opens the file from the running event loop and, once its
// read is under way, quits through File › Quit; the program then ends as
// main() ends it. With `showingAfter` at 0 or more the quit comes that many
// seconds after the read has ended instead, during the album's first
// showing: it is asked from another thread as a key press is, queued for
// the GUI thread, which takes it when it next handles its events.
int quitDuringOpen(App& app, const QString& path, double showingAfter)
{
    Answers::setTestHook([](const Question&) { return Answer{}; });
    app.Event_Open();
    app.createMainWindow();
    if (showingAfter >= 0) {
        std::thread([&app, showingAfter] {
            while (ProjectOpening::readsUnderway() == 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (ProjectOpening::readsUnderway() != 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            std::this_thread::sleep_for(std::chrono::milliseconds(qint64(showingAfter * 1000)));
            std::printf("quit %lld\n", qlonglong(monotonicNanoseconds()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                &app, [&app] { app.wm->menus()->item(QStringLiteral("FileQuit"))->trigger(); }, Qt::QueuedConnection);
        }).detach();
        QTimer::singleShot(200, &app, [&app, path] { app.wm->OpenRecentProject(path); });
        app.endProcess(app.run());
        return 0;
    }
    QTimer::singleShot(200, &app, [&app, path] {
        auto* watch = new QTimer(&app);
        QObject::connect(watch, &QTimer::timeout, &app, [&app, watch] {
            if (ProjectOpening::readsUnderway() == 0)
                return;
            watch->stop();
            std::printf("quit %lld\n", qlonglong(monotonicNanoseconds()));
            std::fflush(stdout);
            app.wm->menus()->item(QStringLiteral("FileQuit"))->trigger();
        });
        watch->start(1);
        app.wm->OpenRecentProject(path);
    });
    app.endProcess(app.run());
    return 0;
}

// In the parent: the child's quit moment, then its end.
int measureQuitDuringOpen(char* program, const QByteArray& file, const QByteArray& showingAfter)
{
    int out[2];
    if (pipe(out) != 0)
        return 1;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        char mode[] = "--quit-child";
        char* childArgs[] = {program, mode, const_cast<char*>(file.constData()),
                             const_cast<char*>(showingAfter.constData()), nullptr};
        execv(program, childArgs);
        std::_Exit(127);
    }
    close(out[1]);
    FILE* child = fdopen(out[0], "r");
    long long quitAt = 0;
    char line[256];
    while (quitAt == 0 && std::fgets(line, sizeof line, child))
        std::sscanf(line, "quit %lld", &quitAt);
    int status = 0;
    waitpid(pid, &status, 0);
    const qint64 endedAt = monotonicNanoseconds();
    std::fclose(child);
    if (quitAt == 0) {
        std::printf("the read ended before the quit could come\n");
        return 1;
    }
    std::printf("%s: the process ended %.3f s after File > Quit during its %s (exit %d)\n", file.constData(),
                double(endedAt - quitAt) / 1e9, showingAfter.isEmpty() ? "read" : "first showing",
                WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

// Writes each project file of the list and opens it read alone, then with
// File › Open, each in a process of its own.
// `only`: when not empty, only the files whose names hold it.
int openEachAloneAndWithTheWindow(char* program, const std::function<QList<HostileProject>(const QString&)>& make,
                                  const QString& only)
{
    // The files are made in a process of their own: what making them takes
    // stays out of the peaks of the openings, which start from this small
    // one.
    QTemporaryDir folder;
    // With FOLVANE_BENCH_KEEP_FILES set the folder stays when the bench
    // ends, so that a file can be opened again by hand or under a profiler
    // (`open_bench --read <file>`).
    const QString keep = qEnvironmentVariable("FOLVANE_BENCH_KEEP_FILES");
    if (!keep.isEmpty())
        folder.setAutoRemove(false);
    const QString names = folder.filePath(QStringLiteral("names.txt"));
    if (!keep.isEmpty())
        std::printf("files kept in %s\n", qPrintable(folder.path()));
    if (const pid_t writer = fork(); writer == 0) {
        QFile list(names);
        if (!list.open(QIODevice::WriteOnly))
            std::_Exit(1);
        int n = 0;
        for (const HostileProject& project : make(folder.filePath(QStringLiteral("photos")))) {
            QFile out(folder.filePath(QStringLiteral("Hostile %1.Folvane").arg(++n)));
            if (!out.open(QIODevice::WriteOnly) || out.write(project.bytes) != project.bytes.size())
                std::_Exit(1);
            list.write(QStringLiteral("%1 (%2 MB)\n")
                           .arg(project.name)
                           .arg(double(project.bytes.size()) / (1 << 20), 0, 'f', 2)
                           .toUtf8());
        }
        list.close();
        std::_Exit(0);
    } else {
        int status = 0;
        waitpid(writer, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return 1;
    }
    QFile list(names);
    if (!list.open(QIODevice::ReadOnly))
        return 1;
    int n = 0;
    for (const QByteArray& name : list.readAll().split('\n')) {
        if (name.isEmpty())
            continue;
        const QByteArray file = folder.filePath(QStringLiteral("Hostile %1.Folvane").arg(++n)).toLocal8Bit();
        if (!only.isEmpty() && !QString::fromUtf8(name).contains(only, Qt::CaseInsensitive))
            continue;
        std::printf("== %s\n", name.constData());
        std::fflush(stdout);
        for (const char* mode : {"--read", "--file"}) {
            const pid_t pid = fork();
            if (pid == 0) {
                char* childArgs[] = {program, const_cast<char*>(mode), const_cast<char*>(file.constData()), nullptr};
                execv(program, childArgs);
                std::_Exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));

    if (args.value(0) == QLatin1String("--read")) {
        QCoreApplication core(argc, argv);
        const int result = readOne(args.value(1), args.contains(QStringLiteral("--resave")));
        std::_Exit(result);
    }
    if (args.value(0) == QLatin1String("--quit-during-open"))
        return measureQuitDuringOpen(argv[0], args.value(1).toLocal8Bit(),
                                     args.value(2) == QLatin1String("--showing") ? args.value(3, QStringLiteral("0")).toLocal8Bit()
                                                                                   : QByteArray());
    if (args.value(0) == QLatin1String("--child") || args.value(0) == QLatin1String("--file")
        || args.value(0) == QLatin1String("--quit-child")) {
        const bool child = args.value(0) == QLatin1String("--child");
        const QString path = args.value(1);
        QTemporaryDir home;
        qputenv("HOME", home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
        int one = 1;
        char* name[] = {argv[0], nullptr};
        App app(one, name);
        if (args.value(0) == QLatin1String("--quit-child"))
            return quitDuringOpen(app, path, args.value(2).isEmpty() ? -1.0 : args.value(2).toDouble());
        const int result = openOne(app, path, child ? args.value(2) : QStringLiteral("file"));
        std::fflush(stdout);
        std::_Exit(result); // the figures are out; tearing the window down is not measured
    }

    if (args.value(0) == QLatin1String("--hostile"))
        return openEachAloneAndWithTheWindow(argv[0], [](const QString&) { return hostileProjects(); }, args.value(1));
    if (args.value(0) == QLatin1String("--largest"))
        return openEachAloneAndWithTheWindow(argv[0], [](const QString&) { return largestProjects(); }, args.value(1));
    if (args.value(0) == QLatin1String("--groups"))
        return openEachAloneAndWithTheWindow(argv[0], groupProjects, args.value(1));

    const bool photos = args.removeAll(QStringLiteral("--photos")) > 0;
    QList<int> counts;
    for (const QString& arg : std::as_const(args))
        counts.append(arg.toInt());
    if (counts.isEmpty())
        counts = {5000, 10000, 20000};
    QTemporaryDir folder;
    for (int spreads : std::as_const(counts)) {
        const QString path = folder.filePath(QStringLiteral("Album %1.Folvane").arg(spreads));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            return 1;
        const QString photoFolder = folder.filePath(QStringLiteral("Shoot %1").arg(spreads));
        if (photos)
            QDir().mkpath(photoFolder);
        out.write(albumWithSpreads(spreads, photos ? photoFolder : QString()));
        out.close();
        const QByteArray file = path.toLocal8Bit();
        const QByteArray label = QByteArray::number(spreads) + " spreads";
        const pid_t pid = fork();
        if (pid == 0) {
            char child[] = "--child";
            char* childArgs[] = {argv[0], child, const_cast<char*>(file.constData()),
                                 const_cast<char*>(label.constData()), nullptr};
            execv(argv[0], childArgs);
            std::_Exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    return 0;
}
