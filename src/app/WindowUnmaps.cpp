#include "app/WindowUnmaps.h"

#include "app/GuiThreadOnly.h"
#include "app/WorkerThreads.h"

#include <pthread.h>
#include <sys/mman.h>

#include <mutex>
#include <semaphore>
#include <thread>

namespace {
struct Handed {
    void* address;
    size_t length;
    std::atomic<qsizetype>* count;
};

// One writer (the GUI thread), one reader (the unmapping thread): each side
// moves only its own index, so neither takes a lock the other holds.
struct Ring {
    static constexpr size_t kSlots = 4096;
    Handed entries[kSlots];
    std::atomic<size_t> written{0};
    std::atomic<size_t> unmapped{0};
    std::atomic<qsizetype> bytes{0};
    std::counting_semaphore<> handed{0};
};

Ring& ring()
{
    static Ring instance;
    return instance;
}

void unmapNow(const Handed& mapping)
{
    munmap(mapping.address, mapping.length);
    if (mapping.count)
        mapping.count->fetch_sub(1);
}

[[noreturn]] void unmapHanded()
{
    pthread_setname_np(pthread_self(), "window unmaps");
    WorkerThreads::enter();
    Ring& r = ring();
    for (;;) {
        r.handed.acquire();
        size_t next = r.unmapped.load(std::memory_order_relaxed);
        while (next != r.written.load(std::memory_order_acquire)) {
            const Handed mapping = r.entries[next % Ring::kSlots];
            unmapNow(mapping);
            r.bytes.fetch_sub(qsizetype(mapping.length));
            r.unmapped.store(++next, std::memory_order_release);
            r.unmapped.notify_all();
        }
    }
}

// Started with the first mapping handed over; it waits for the next one for
// as long as the program runs, and ends with it.
void startUnmapping()
{
    static std::once_flag started;
    std::call_once(started, [] { std::thread(unmapHanded).detach(); });
}
} // namespace

void WindowUnmaps::unmap(void* address, size_t length, std::atomic<qsizetype>* count)
{
    const Handed mapping{address, length, count};
    if (!GuiThreadOnly::onIt()) {
        unmapNow(mapping);
        return;
    }
    Ring& r = ring();
    const size_t next = r.written.load(std::memory_order_relaxed);
    if (next - r.unmapped.load(std::memory_order_acquire) >= Ring::kSlots) {
        unmapNow(mapping);
        return;
    }
    try {
        startUnmapping();
    } catch (const std::system_error&) {
        // No thread to be had: given back here, as before there was one.
        unmapNow(mapping);
        return;
    }
    r.entries[next % Ring::kSlots] = mapping;
    r.bytes.fetch_add(qsizetype(length));
    r.written.store(next + 1, std::memory_order_release);
    r.handed.release();
}

qsizetype WindowUnmaps::pendingBytes()
{
    return ring().bytes.load();
}

void WindowUnmaps::drain()
{
    Ring& r = ring();
    const size_t until = r.written.load(std::memory_order_acquire);
    for (size_t done = r.unmapped.load(std::memory_order_acquire); done < until;
         done = r.unmapped.load(std::memory_order_acquire))
        r.unmapped.wait(done, std::memory_order_acquire);
}
