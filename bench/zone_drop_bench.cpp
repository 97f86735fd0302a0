// A very large drop out of the image strip beside every group, through the
// real main window:
//
//   zone_drop_bench [photos=1296]
//
// The strip holds `photos` photos of 6000 x 4000 (hard links to a few); all
// of them are dropped on the left third of the empty spread. Printed: the
// time from the drop to its question ("... Add all N where you dropped them?"), from
// the Yes to the drop's end, the group's box against its page, and the
// longest the window did not answer. Then the same photos are dropped on the
// right third and the quit (File > Quit, as Ctrl+Q runs it) is given once the
// group is on the spread, while the drop's last steps run: the time from the
// quit to its save question and to the end of the program's event loop.
// Target: the question within a second, the group on its own page filling it
// one way, the quit's question within 0.5 s.
#include "BenchPhotos.h"
#include "GuiPing.h"

#include "app/Answers.h"
#include "editor/ImageBrowser.h"
#include "editor/PanelTimer.h"
#include "editor/ccZeel.h"
#include "editor/spreads/CCSpreadSelector.h"
#include "editor/spreads/SpreadThumbnailQueue.h"
#include "editor/strip/StripFiles.h"
#include "mainwindow/MenuBar1.h"
#include "mainwindow/WindowMain.h"
#include "model/FolvaneProject.h"
#include "model/Spread.h"
#include "render/DisplayFlags.h"
#include "shell/App.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

constexpr double kAlbumWidth = 7200;
constexpr double kAlbumHeight = 3600;

QStringList writePhotos(const QString& folder, int count)
{
    QDir().mkpath(folder);
    QStringList originals;
    for (int k = 0; k < 4; ++k)
        originals << BenchPhotos::writeLinedPhoto(folder, 200000 + k);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(folder).filePath(QStringLiteral("strip-%1.jpg").arg(i, 5, 10, QLatin1Char('0')));
        // A hard link: a file of its own for the program, without gigabytes
        // on the disk.
        if (!QFileInfo::exists(path)
            && ::link(originals.at(i % originals.size()).toLocal8Bit().constData(), path.toLocal8Bit().constData()) != 0)
            QFile::copy(originals.at(i % originals.size()), path);
        files << path;
    }
    return files;
}

bool writeAlbum(const QString& path, const QStringList& photos)
{
    QByteArray xml = "<?xml version=\"1.0\"?><root><album width=\"7200\" height=\"3600\" dpi=\"300\" "
                     "appVersion=\"3120\" units=\"Inches\" albumCompany=\"Custom\"><spread order=\"0\" "
                     "bgColor=\"255,255,255\"></spread>";
    for (const QString& photo : photos)
        xml += "<image path=\"" + photo.toHtmlEscaped().toUtf8() + "\"/>";
    xml += "</album></root>";
    QFile out(path);
    return out.open(QIODevice::WriteOnly) && out.write(xml) == xml.size();
}

void waitWhile(const std::function<bool()>& busy, double limitSeconds = 600)
{
    const qint64 until = monotonicNs() + qint64(limitSeconds * 1e9);
    do
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    while (busy() && monotonicNs() < until);
}

// The strip's, the spread strip's, the canvas's and a drop's work all done.
bool busy(const ccZeel& editor)
{
    return editor.CCSpreadSelector1()->thumbnails().pending() > 0 || editor.ImageBrowser1()->importing()
           || editor.inMouseDrop || editor.TimerFuzzyLoad()->isActive() || !editor.picturesSettled();
}

// A drag entering, moving over and dropped at a fraction of the drawn spread.
void dropAt(ccZeel& editor, const QMimeData& data, double xFraction, double yFraction)
{
    const Spread& spread = *editor.currentSpread;
    const double retina = ModuleImage::Retina > 0 ? ModuleImage::Retina : 1.0;
    const QPointF at(spread.spreadRTLeft + spread.spreadRTWidth * xFraction / retina,
                     spread.spreadRTTop + spread.spreadRTHeight * yFraction / retina);
    QWidget* canvas = editor.CanvasPreview();
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &drop);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const int count = argc > 1 ? std::max(41, std::atoi(argv[1])) : 1296;
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    int one = 1;
    char* name[] = {argv[0], nullptr};
    App app(one, name);

    std::printf("writing the photos...\n");
    std::fflush(stdout);
    const QStringList photos = writePhotos(home.path() + QStringLiteral("/photos"), count);
    const QString album = home.path() + QStringLiteral("/Zones.Folvane");
    if (!writeAlbum(album, photos))
        return 1;

    qint64 questionAt = 0;
    qint64 saveQuestionAt = 0;
    Answers::setTestHook([&](const Question& q) {
        Answer a;
        a.accepted = true;
        if (q.kind == Question::Kind::Buttons && q.text.startsWith(QLatin1String("Would you like to save"))) {
            saveQuestionAt = monotonicNs();
            a.button = int(q.buttons.indexOf(QStringLiteral("Don't Save")));
        } else if (q.text.contains(QLatin1String("where you dropped them?"))) {
            questionAt = monotonicNs();
            a.button = 0;
        } else {
            std::printf("      told: %s\n", qPrintable(q.text.left(160).replace(QLatin1Char('\n'), QLatin1Char(' '))));
        }
        return a;
    });
    app.Event_Open();
    app.createMainWindow();
    QApplication::processEvents();
    app.wm->OpenRecentProject(album);
    ccZeel* editor = app.wm->CCZeel1();
    if (!app.wm->currentProject || !editor || !editor->currentSpread) {
        std::printf("the album did not open\n");
        return 1;
    }
    waitWhile([&] { return busy(*editor); });
    const SpreadPtr spread = editor->currentSpread;
    std::unique_ptr<QMimeData> data(StripFiles::makeDragData(editor->ImageBrowser1()->cells));
    std::printf("%d photos of 6000 x 4000 in the strip, album %.0f x %.0f (pages %.0f wide)\n", count, kAlbumWidth,
                kAlbumHeight, kAlbumWidth / 2);

    // The drop on the left third, to its end.
    GuiPing ping;
    const qint64 droppedAt = monotonicNs();
    dropAt(*editor, *data, 1.0 / 6, 0.5);
    waitWhile([&] { return busy(*editor); });
    const qint64 endedAt = monotonicNs();
    if (spread->ZeelGroups.size() != 1) {
        std::printf("the drop made %lld groups\n", qlonglong(spread->ZeelGroups.size()));
        return 1;
    }
    const ZeelGroup& group = *spread->ZeelGroups.first();
    std::printf("question after the drop       %8.0f ms\n", double(questionAt - droppedAt) / 1e6);
    std::printf("drop ended after the question %8.2f s\n", double(endedAt - questionAt) / 1e9);
    std::printf("longest the window waited     %8.0f ms (%.0f ms of its own work)\n", ping.longestMs(),
                ping.longestBusyMs());
    std::printf("group of %lld photos, %lld columns: left %.0f, %.0f x %.0f (left page 0 to %.0f, %.0f high)\n",
                qlonglong(group.itemCount()), qlonglong(group.LayoutCode.count(QLatin1Char('|')) + 1), group.left,
                group.width(), group.height(), kAlbumWidth / 2, kAlbumHeight);
    std::fflush(stdout);

    // The same photos on the right third, and the quit once their group is
    // on the spread.
    qint64 quitAt = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &app, [&] {
        if (quitAt || !editor->inMouseDrop || spread->ZeelGroups.size() < 2)
            return;
        quitAt = monotonicNs();
        if (QAction* quit = app.wm->menus()->item(QStringLiteral("FileQuit")))
            quit->trigger();
    });
    poll.start(0);
    QTimer::singleShot(0, &app, [&] { dropAt(*editor, *data, 5.0 / 6, 0.5); });
    app.run();
    const qint64 loopEndedAt = monotonicNs();
    poll.stop();
    if (!quitAt || !saveQuestionAt) {
        std::printf("the quit came %s, its question %s\n", quitAt ? "" : "never", saveQuestionAt ? "" : "never");
        return 1;
    }
    std::printf("quit's save question after it %8.0f ms\n", double(saveQuestionAt - quitAt) / 1e6);
    std::printf("event loop ended after it     %8.0f ms\n", double(loopEndedAt - quitAt) / 1e6);
    std::fflush(stdout);
    std::_Exit(0); // the figures are out; tearing the window down is not measured
}
