#include "app/ImageFileSizes.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

namespace ImageFileSizes {

namespace {
// Far more files than any album holds; past it the record starts again.
constexpr qsizetype kMostFiles = 200000;

struct Entry {
    // The frame the latest read that gave one learned, and the state of the
    // file it was learned in.
    ImageFrame lastFrame;
    std::optional<FileState> lastFrameState;
    // The latest read and the state of the file it was made in.
    std::optional<FileState> state;
    FrameRead read;
};

struct Store {
    QMutex mutex;
    QHash<QString, Entry> entries;
};

Store& store()
{
    // Never taken apart: a worker still reading an album as the program
    // ends (the home screen's rows) looks its files up here until the
    // process is gone.
    static Store* const instance = new Store;
    return *instance;
}

// One key for one file however its path was written (no file access).
QString keyFor(const QString& path)
{
    // An album's paths are absolute: asking the system for the current
    // folder at every look would cost more than the look.
    const QString native = QDir::fromNativeSeparators(path);
    return QDir::cleanPath(QDir::isAbsolutePath(native) ? native
                                                        : QDir(QDir::currentPath()).absoluteFilePath(native));
}

qint64 nanoseconds(const timespec& t)
{
    return qint64(t.tv_sec) * 1000000000 + qint64(t.tv_nsec);
}

FileState fromStat(const struct stat& s)
{
    FileState state;
    state.present = true;
    state.regular = S_ISREG(s.st_mode);
    state.size = qint64(s.st_size);
#ifdef __APPLE__
    state.modifiedNs = nanoseconds(s.st_mtimespec);
    state.changedNs = nanoseconds(s.st_ctimespec);
#else
    state.modifiedNs = nanoseconds(s.st_mtim);
    state.changedNs = nanoseconds(s.st_ctim);
#endif
    state.inode = quint64(s.st_ino);
    state.device = quint64(s.st_dev);
    return state;
}

// What the step under way on this thread has found of a file: its state, and
// what the last read recorded for it when that read holds for the state.
struct StepLook {
    FileState state;
    std::optional<FrameRead> read;
};
// The step's looks by path as given; null outside of a OneLookAFile.
thread_local QHash<QString, StepLook>* statesThisStep = nullptr;
thread_local quint64 looksHere = 0;

Entry& entryFor(const QString& key)
{
    Store& s = store();
    if (s.entries.size() >= kMostFiles && !s.entries.contains(key))
        s.entries.clear();
    return s.entries[key];
}
} // namespace

FileState stateOf(const QString& path)
{
    if (path.isEmpty())
        return FileState();
    ++looksHere;
    struct stat s {};
    if (::stat(QFile::encodeName(QDir::fromNativeSeparators(path)).constData(), &s) != 0)
        return FileState();
    return fromStat(s);
}

OneLookAFile::OneLookAFile() : m_outermost(statesThisStep == nullptr)
{
    if (m_outermost)
        statesThisStep = new QHash<QString, StepLook>;
}

OneLookAFile::~OneLookAFile()
{
    if (!m_outermost)
        return;
    delete statesThisStep;
    statesThisStep = nullptr;
}

FileState stateThisStep(const QString& path)
{
    if (!statesThisStep)
        return stateOf(path);
    if (const auto found = statesThisStep->constFind(path); found != statesThisStep->constEnd())
        return found->state;
    const FileState now = stateOf(path);
    statesThisStep->insert(path, StepLook{now, std::nullopt});
    return now;
}

quint64 looksOnThisThread()
{
    return looksHere;
}

FileState stateOfOpen(int descriptor)
{
    struct stat s {};
    if (descriptor < 0 || ::fstat(descriptor, &s) != 0)
        return FileState();
    return fromStat(s);
}

void remember(const QString& path, const FileState& state, const FrameRead& read)
{
    if (path.isEmpty())
        return;
    const QString key = keyFor(path);
    QMutexLocker lock(&store().mutex);
    Entry& entry = entryFor(key);
    entry.state = state;
    entry.read = read;
    if (read.frame.isValid()) {
        entry.lastFrame = read.frame;
        entry.lastFrameState = state;
    }
}

void remember(const QString& path, const ImageFrame& frame)
{
    if (path.isEmpty() || !frame.isValid())
        return;
    remember(path, stateOf(path), FrameRead{frame, FrameFailure::None});
}

std::optional<FrameRead> readAsItIs(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    if (statesThisStep)
        if (const auto looked = statesThisStep->constFind(path); looked != statesThisStep->constEnd() && looked->read)
            return looked->read;
    const QString key = keyFor(path);
    {
        QMutexLocker lock(&store().mutex);
        const auto found = store().entries.constFind(key);
        if (found == store().entries.constEnd() || !found->state)
            return std::nullopt;
    }
    // The state is looked at outside the lock: other threads need not wait
    // for the file system.
    const FileState now = stateThisStep(path);
    QMutexLocker lock(&store().mutex);
    const auto found = store().entries.constFind(key);
    if (found == store().entries.constEnd() || !found->state || !(*found->state == now))
        return std::nullopt;
    // The step's next look at the file asks neither the system nor the record.
    if (statesThisStep)
        (*statesThisStep)[path].read = found->read;
    return found->read;
}

std::optional<ImageFrame> known(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString key = keyFor(path);
    Entry entry;
    {
        QMutexLocker lock(&store().mutex);
        const auto found = store().entries.constFind(key);
        if (found == store().entries.constEnd() || !found->lastFrame.isValid())
            return std::nullopt;
        entry = *found;
    }
    // A photo gone since keeps the frame it had; one saved over (another
    // size or time of its last write) is another photo, whose frame is read
    // anew. Permissions taken away and given back change neither.
    const FileState now = stateOf(path);
    if (now.present && entry.lastFrameState && entry.lastFrameState->present
        && (now.size != entry.lastFrameState->size || now.modifiedNs != entry.lastFrameState->modifiedNs))
        return std::nullopt;
    return entry.lastFrame;
}

} // namespace ImageFileSizes
