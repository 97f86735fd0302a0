#include "model/OpenAlbum.h"

#include <QMutex>

#include <thread>

namespace OpenAlbum {

namespace {
struct Installed {
    QMutex mutex;
    Reader reader;
    // The thread the reader may be called on.
    std::thread::id readerThread;
    // What the reader last gave there, for every other thread.
    std::optional<Size> published;
};
Installed& installed()
{
    static Installed state;
    return state;
}
thread_local const std::optional<Size>* tStandIn = nullptr;

// On the reader's thread: the reader's answer, kept for the other threads.
// Elsewhere: that kept answer.
std::optional<Size> readAndPublish()
{
    Installed& state = installed();
    Reader reader;
    {
        QMutexLocker lock(&state.mutex);
        if (std::this_thread::get_id() != state.readerThread)
            return state.published;
        reader = state.reader;
    }
    // Called unlocked: the reader may itself ask for the size (it is a copy,
    // so an install meanwhile cannot pull it away).
    const std::optional<Size> size = reader ? reader() : std::nullopt;
    QMutexLocker lock(&state.mutex);
    if (std::this_thread::get_id() == state.readerThread)
        state.published = size;
    return size;
}
} // namespace

StandIn::StandIn(const std::optional<Size>& size)
    : m_size(size)
    , m_before(tStandIn)
{
    tStandIn = &m_size;
}

StandIn::~StandIn()
{
    tStandIn = m_before;
}

void install(Reader reader)
{
    {
        Installed& state = installed();
        QMutexLocker lock(&state.mutex);
        state.reader = std::move(reader);
        state.readerThread = std::this_thread::get_id();
        state.published.reset();
    }
    publish();
}

std::optional<Size> current()
{
    if (tStandIn)
        return *tStandIn;
    return readAndPublish();
}

void publish()
{
    readAndPublish();
}

} // namespace OpenAlbum
