// Times the home screen's album list as the main window fills it after Close
// Project or File > New: how long loadAlbums() holds the GUI thread, the
// longest the GUI thread was held while the albums are read, and when the
// last album and the card's cover had come. The list holds three albums:
// two small ones and a long one first, of the given number of spreads (each
// with one group of six photos, as written by the editor).
// With --cover N: the memory the card's cover takes for an album whose first
// spread holds one group of N photos of 1600 x 1067 (the peak resident set
// while the card is made, above what the process held before).
// Usage: home_list_bench [spreads...]   (default 100 1000 10000)
//        home_list_bench --cover N
#include "albums/CCMyAlbums.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/LayoutStrings.h"
#include "model/Spread.h"
#include "model/Template.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

QString writeAlbum(const QString& folder, const QString& name, int spreads)
{
    FolvaneProject album;
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    for (int s = 0; s < spreads; ++s) {
        SpreadPtr spread = Spread::create();
        spread->vqp = &album;
        spread->Order = s;
        auto group = std::make_shared<ZeelGroup>();
        group->LayoutCode = QStringLiteral("6/0");
        group->baseLayer = std::make_shared<Layer>();
        for (int k = 0; k < 6; ++k) {
            auto photo = std::make_shared<Layer>();
            photo->ImagePath = folder + QStringLiteral("/photo%1-%2.jpg").arg(s).arg(k);
            group->baseLayer->sublayers << photo;
        }
        spread->ZeelGroups << group;
        album.Spreads << spread;
    }
    album.vqp = folder + QLatin1Char('/') + name + FolvaneProject::kExtension;
    return album.save(false, QString()) ? album.vqp : QString();
}

// An album whose first spread holds one group of `photos` photos of
// 1600 x 1067, each its own file, laid out as the editor lays a drop out.
QString writeCrowdAlbum(const QString& folder, int photos)
{
    FolvaneProject album;
    album.setWidth(7200);
    album.setHeight(3600);
    album.DPI = 300;
    SpreadPtr spread = Spread::create();
    spread->vqp = &album;
    ZeelGroupPtr group = ZeelGroup::create();
    group->t = std::make_shared<Template>();
    group->setWidth(7000);
    group->LayoutCode = ModuleImage::getDefaultLayoutString(photos);
    group->baseLayer = Layer::create();
    QImage picture(1600, 1067, QImage::Format_RGB32);
    for (int k = 0; k < photos; ++k) {
        picture.fill(QColor::fromHsv(k * 360 / photos, 160, 220));
        {
            QPainter g(&picture);
            g.fillRect(200 + k % 800, 200, 400, 400, Qt::white);
        }
        const QString path = folder + QStringLiteral("/crowd%1.jpg").arg(k);
        if (!picture.save(path, "JPG", 90))
            return {};
        LayerPtr item = Layer::create();
        item->setP(picture.scaled(160, 107));
        item->ImagePath = path;
        // The whole photo, in the crop's basis (the photo fitted into 1280 x 1280).
        item->pictureCropLeft = 0;
        item->pictureCropTop = 0;
        item->pictureCropWidth = 1280;
        item->pictureCropHeight = 853;
        group->baseLayer->sublayers << item;
    }
    group->loadFullsizeTemplate();
    group->getOutputSizes(true);
    group->setHeight(group->baseLayer->Height);
    group->left = 100;
    group->top = 100;
    spread->ZeelGroups << group;
    album.Spreads << spread;
    album.vqp = folder + QStringLiteral("/Crowd.Folvane");
    return album.save(false, QString()) ? album.vqp : QString();
}

// The kilobytes a line of /proc/self/status gives ("VmRSS", "VmHWM").
long long statusKilobytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The card's cover of an album of one group of `photos` photos: the peak
// resident set while it is made, above the set before.
int measureCover(Preferences& prefs, const QString& folder, int photos)
{
    const QString file = writeCrowdAlbum(folder, photos);
    if (file.isEmpty()) {
        std::fprintf(stderr, "could not write the album\n");
        return 1;
    }
    prefs.AddRecentProject(file);
    const long long before = statusKilobytes("VmRSS:");
    // The peak is counted from here (Linux: "5" resets VmHWM to VmRSS).
    QFile reset(QStringLiteral("/proc/self/clear_refs"));
    if (reset.open(QIODevice::WriteOnly))
        reset.write("5");
    reset.close();
    QElapsedTimer clock;
    clock.start();
    CCMyAlbums panel;
    panel.show();
    while ((panel.albumsPending() || panel.coverPending()) && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const long long peak = statusKilobytes("VmHWM:");
    std::printf("cover of %d photos (1600 x 1067) in one group: %s in %lld ms | peak %lld MB above %lld MB | "
                "%lld pixels read, on a cover of %d x %d\n",
                photos, panel.cpSpreadPic.isNull() ? "no cover" : "drawn", static_cast<long long>(clock.elapsed()),
                (peak - before) / 1024, before / 1024, static_cast<long long>(panel.coverPixelsRead()),
                panel.cpSpreadPic.width(), panel.cpSpreadPic.height());
    return 0;
}

// Runs the event loop until `done`, noting the longest stretch the GUI
// thread did not come back to it.
qint64 worstHoldUntil(const std::function<bool()>& done, qint64& endedAtMs, const QElapsedTimer& clock)
{
    qint64 last = clock.elapsed();
    qint64 worst = 0;
    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        worst = std::max(worst, clock.elapsed() - last);
        last = clock.elapsed();
    });
    ping.start(1);
    while (!done() && clock.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    endedAtMs = clock.elapsed();
    return std::max(worst, clock.elapsed() - last);
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/.local/share")).toUtf8());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Preferences prefs;
    appContext().prefs = &prefs;

    const QString folder = home.path() + QStringLiteral("/Albums");
    QDir().mkpath(folder);
    if (argc == 3 && qstrcmp(argv[1], "--cover") == 0) {
        const int result = measureCover(prefs, folder, std::max(1, atoi(argv[2])));
        appContext().prefs = nullptr;
        return result;
    }

    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::max(1, atoi(argv[i]));
    if (counts.isEmpty())
        counts = {100, 1000, 10000};

    prefs.AddRecentProject(writeAlbum(folder, QStringLiteral("Small one"), 3));
    prefs.AddRecentProject(writeAlbum(folder, QStringLiteral("Small two"), 3));

    for (int spreads : counts) {
        const QString file = writeAlbum(folder, QStringLiteral("Long %1").arg(spreads), spreads);
        prefs.AddRecentProject(file);
        CCMyAlbums panel;
        panel.show();
        while (panel.albumsPending() || panel.coverPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // As after Close Project: the list is filled again, the long album
        // (the one just closed) first.
        for (int round = 0; round < 3; ++round) {
            QElapsedTimer clock;
            clock.start();
            panel.loadAlbums();
            const qint64 fillMs = clock.elapsed();
            qint64 readAtMs = 0;
            const qint64 worstMs = worstHoldUntil([&] { return !panel.albumsPending() && !panel.coverPending(); },
                                                  readAtMs, clock);
            std::printf("%6d spreads, round %d: loadAlbums %4lld ms | GUI thread held at most %4lld ms | "
                        "albums and card in %5lld ms (%s)\n",
                        spreads, round + 1, static_cast<long long>(fillMs), static_cast<long long>(worstMs),
                        static_cast<long long>(readAtMs),
                        panel.cp ? qPrintable(QString::number(panel.cp->Spreads.size()) + QStringLiteral(" spreads on the card"))
                                 : "no album on the card");
        }
        QFile::remove(file); // listed no more
    }
    appContext().prefs = nullptr;
    return 0;
}
