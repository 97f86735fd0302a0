#include "editor/drops/PictureBatch.h"

#include "app/HandOff.h"

#include "model/PictureSource.h"
#include "prefs/WorkerSettings.h"

#include <QEventLoop>
#include <QThread>
#include <QPointer>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <vector>

namespace PictureBatch {

namespace {

QImage loadOne(const QString& file)
{
    try {
        const std::optional<LoadedPicture> loaded
            = PictureSource::loadJPEG(file, QStringLiteral("Medium"), false, QStringLiteral("sRGB"));
        // A placeholder for a file that vanished meanwhile is no picture of it.
        if (!loaded || loaded->warning == QLatin1String("FILE MISSING"))
            return {};
        // In the form a layer draws its cut in: the cut of the whole picture
        // shares it (an opaque pixel is the same in either form).
        QImage picture = loaded->picture;
        if (picture.format() == QImage::Format_RGB32)
            picture.convertTo(QImage::Format_ARGB32_Premultiplied);
        return picture;
    } catch (...) {
        return {};
    }
}

// What the workers and the waiting GUI thread share; it outlives the wait
// should a worker still be finishing.
struct Batch {
    QStringList files;
    std::vector<QImage> pictures;
    std::atomic<qint64> done{0};
};

} // namespace

QHash<QString, QImage> loadMedium(const QStringList& files, const Progress& progress)
{
    QHash<QString, QImage> result;
    if (files.isEmpty())
        return result;
    auto batch = std::make_shared<Batch>();
    batch->files = files;
    batch->pictures.resize(static_cast<size_t>(files.size()));

    QEventLoop loop;
    QPointer<QEventLoop> waiting(&loop);
    const qint64 total = files.size();
    // Lives until every worker is done, so a queued report never outlives it.
    QObject receiver;
    QObject* gui = &receiver;
    qint64 reported = 0;

    QThreadPool pool;
    pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
    // Loaded with the settings as they are now: the store is the GUI thread's.
    const PreferenceValues settings = WorkerSettings::now();
    for (qsizetype i = 0; i < files.size(); ++i) {
        HandOff::start(pool, [batch, i, gui, &reported, &progress, total, waiting, settings] {
            const WorkerSettings::StandIn asStarted(settings);
            batch->pictures[static_cast<size_t>(i)] = loadOne(batch->files.at(i));
            ++batch->done;
            HandOff::queue(gui, [batch, &reported, &progress, total, waiting] {
                if (reported >= total)
                    return;
                reported = batch->done.load();
                if (progress)
                    progress(reported, total);
                if (reported >= total && waiting)
                    waiting->quit();
            });
        });
    }
    if (batch->done.load() < total || reported < total)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    HandOff::waitForDone(pool);

    for (qsizetype i = 0; i < files.size(); ++i) {
        const QImage& picture = batch->pictures[static_cast<size_t>(i)];
        if (!picture.isNull())
            result.insert(files.at(i), picture);
    }
    return result;
}

} // namespace PictureBatch
