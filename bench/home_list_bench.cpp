// Times the home screen's album list as the main window fills it after Close
// Project or File > New: how long loadAlbums() holds the GUI thread, the
// longest the GUI thread was held while the albums are read, and when the
// last album and the card's cover had come. The list holds three albums:
// two small ones and a long one first, of the given number of spreads (each
// with one group of six photos, as written by the editor).
// Usage: home_list_bench [spreads...]   (default 100 1000 10000)
#include "albums/CCMyAlbums.h"
#include "app/AppContext.h"
#include "model/FolvaneProject.h"
#include "model/Layer.h"
#include "model/Spread.h"
#include "model/ZeelGroup.h"
#include "prefs/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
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

    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << std::max(1, atoi(argv[i]));
    if (counts.isEmpty())
        counts = {100, 1000, 10000};

    const QString folder = home.path() + QStringLiteral("/Albums");
    QDir().mkpath(folder);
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
