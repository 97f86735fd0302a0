#pragma once
// Loads the JPEG files a job is about to ask for on Qt's thread pool, so
// that several decode at the same time. ModuleImage::loadJPEG hands a
// prefetched result to the first load of the same file with the same size
// and options (waiting for it if it is still running); the messages the
// load raised are raised again on the asking thread, so the job sees
// exactly what a load of its own would have given. Only quiet loads
// (collectWarnings) of files that exist are prefetched: nothing that asks
// the user is ever started off the job's thread.
#include "imaging/pipeline/JpegLoader.h"

#include <QList>
#include <memory>

namespace JpegPrefetch {

struct Request {
    QString file;
    QString size;
    ModuleImage::LoadOptions options;
};

// The loads a job started for one step; dropping the batch waits for the
// ones nobody took and throws their pictures away.
class Batch {
public:
    explicit Batch(const QList<Request>& requests);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    struct Entry;

private:
    QList<std::shared_ptr<Entry>> m_entries;
};

// How many loads run side by side at most (as many as SideBySide::limit()
// unless set; 0 or less restores that). Batches started later use the new
// size.
void setPoolSize(int size);
int poolSize();

// The prefetched result for this load, when one was started; empty when
// none matches.
std::optional<ModuleImage::LoadResult> take(const QString& file, const QString& size,
                                            const ModuleImage::LoadOptions& options);

} // namespace JpegPrefetch
