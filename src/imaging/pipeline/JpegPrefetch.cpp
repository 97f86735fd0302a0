#include "imaging/pipeline/JpegPrefetch.h"

#include "app/Answers.h"
#include "app/HandOff.h"
#include "app/SideBySide.h"
#include "app/TaskMemory.h"
#include "app/ThreadsAhead.h"
#include "app/WorkStop.h"
#include "imaging/pipeline/ImagingPreferences.h"

#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <new>

struct JpegPrefetch::Batch::Entry {
    QString key;
    // The standard library's: its waits are in the race detector's sight.
    std::mutex lock;
    std::condition_variable finished;
    bool done = false;
    ModuleImage::LoadResult result;
    QStringList messages;
    std::exception_ptr failure;

    void wait()
    {
        std::unique_lock locker(lock);
        finished.wait(locker, [this] { return done; });
    }
};

namespace {
using Entry = JpegPrefetch::Batch::Entry;

QMutex registryLock;
// Started loads nobody has taken yet, by key; one file may be asked for
// more than once (the same picture placed twice).
QHash<QString, QList<std::shared_ptr<Entry>>> registry;

// The size set for the loads' pool; 0: as many as work side by side may use.
std::atomic<int> setPoolSizeValue{0};

int currentPoolSize()
{
    const int size = setPoolSizeValue.load();
    return size > 0 ? size : SideBySide::limit();
}

// The loads' own pool: a job's colour and sharpening bands keep the global
// pool's threads, and the number of decodes in flight (each a full picture)
// has its own bound.
QThreadPool& loadPool()
{
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(currentPoolSize());
        ThreadsAhead::giveWorkerStacks(*made);
        return made;
    }();
    return *pool;
}

QString resolvedProfile(const ModuleImage::LoadOptions& options)
{
    return options.colorProfile ? *options.colorProfile : ImagingPreferences::colorProfile();
}

QString keyOf(const QString& file, const QString& size, const ModuleImage::LoadOptions& options,
              const QString& profile)
{
    return file + QLatin1Char('\n') + size.toLower() + QLatin1Char('\n') + options.target.toLower()
        + QLatin1Char('\n') + profile + QLatin1Char('\n') + QLatin1Char(options.collectWarnings ? '1' : '0')
        + QLatin1Char('\n') + QString::number(options.printReduction)
        + QLatin1Char(options.colourAfterCut ? 'c' : '-') + QLatin1Char('\n')
        + QString::number(options.printRowsFrom, 'g', 17) + QLatin1Char(':')
        + QString::number(options.printRowsTo, 'g', 17);
}

void load(Entry& entry, const QString& file, const QString& size, const ModuleImage::LoadOptions& options,
          const WorkStop::Signal& stop)
{
    TaskMemory::run(
        [&] {
            // A job that is to stop has no use for its loads ahead: they end
            // where they are (the one that takes it hears WorkStopped).
            const WorkStop::Scope stoppedWithTheJob(stop);
            // What the load would have shown goes with the result.
            MessageSink::WarningCollector collector;
            try {
                WorkStop::throwIfAsked();
                entry.result = ModuleImage::loadJPEGNow(file, size, options);
            } catch (...) {
                entry.failure = std::current_exception();
            }
            entry.messages = collector.warnings();
        },
        // The load that takes it hears that memory ran out, as its own
        // load would have.
        [&entry] {
            entry.result = {};
            entry.messages = QStringList();
            entry.failure = std::make_exception_ptr(std::bad_alloc());
        });
    {
        const std::lock_guard locker(entry.lock);
        entry.done = true;
    }
    entry.finished.notify_all();
}

bool removeFromRegistry(const std::shared_ptr<Entry>& entry)
{
    QMutexLocker locker(&registryLock);
    auto it = registry.find(entry->key);
    if (it == registry.end() || !it->removeOne(entry))
        return false;
    if (it->isEmpty())
        registry.erase(it);
    return true;
}
} // namespace

JpegPrefetch::Batch::Batch(const QList<Request>& requests)
{
    // As many loads side by side as the cores the work is held to now.
    if (loadPool().maxThreadCount() != currentPoolSize())
        loadPool().setMaxThreadCount(currentPoolSize());
    for (const Request& request : requests) {
        if (!request.options.collectWarnings || request.file.isEmpty())
            continue;
        const QFileInfo info(request.file);
        if (!info.exists() || info.isDir())
            continue;
        // The profile is settled now, so the load and the later ask agree.
        ModuleImage::LoadOptions options = request.options;
        options.colorProfile = resolvedProfile(request.options);
        auto entry = std::make_shared<Entry>();
        entry->key = keyOf(request.file, request.size, options, *options.colorProfile);
        {
            QMutexLocker locker(&registryLock);
            registry[entry->key].append(entry);
        }
        m_entries << entry;
        const QString file = request.file;
        const QString size = request.size;
        HandOff::start(loadPool(), [entry, file, size, options, stop = WorkStop::current()] {
            load(*entry, file, size, options, stop);
        });
    }
}

JpegPrefetch::Batch::~Batch()
{
    for (const std::shared_ptr<Entry>& entry : m_entries) {
        removeFromRegistry(entry);
        entry->wait();
    }
}

void JpegPrefetch::setPoolSize(int size)
{
    setPoolSizeValue.store(std::max(0, size));
    loadPool().setMaxThreadCount(currentPoolSize());
}

int JpegPrefetch::poolSize()
{
    return currentPoolSize();
}

std::optional<ModuleImage::LoadResult> JpegPrefetch::take(const QString& file, const QString& size,
                                                          const ModuleImage::LoadOptions& options)
{
    {
        QMutexLocker locker(&registryLock);
        if (registry.isEmpty())
            return std::nullopt;
    }
    const QString key = keyOf(file, size, options, resolvedProfile(options));
    std::shared_ptr<Entry> entry;
    {
        QMutexLocker locker(&registryLock);
        auto it = registry.find(key);
        if (it == registry.end() || it->isEmpty())
            return std::nullopt;
        entry = it->takeFirst();
        if (it->isEmpty())
            registry.erase(it);
    }
    entry->wait();
    if (entry->failure) {
        try {
            std::rethrow_exception(entry->failure);
        } catch (const WorkStopped&) {
            // Stopped with the job that started it: a load that is not
            // stopping itself reads the file on its own.
            if (!WorkStop::stopAsked())
                return std::nullopt;
            throw;
        } catch (...) {
            for (const QString& message : entry->messages)
                MessageSink::show(message);
            throw;
        }
    }
    for (const QString& message : entry->messages)
        MessageSink::show(message);
    ModuleImage::LoadResult result = std::move(entry->result);
    entry->result = {};
    return result;
}
