#include "app/FreedMemory.h"
#include "app/ThreadStart.h"

#include "app/PictureMemory.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <thread>

// Any C library header says which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define FOLVANE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define FOLVANE_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(FOLVANE_OWN_ALLOCATOR)
namespace {
// Called through these so that the compiler, which knows what malloc and
// free do, keeps the requests below: they are made for what the library
// does on the way, not for the memory.
void* (*volatile g_allocate)(std::size_t) = std::malloc;
void (*volatile g_release)(void*) = std::free;

// Above the largest block a thread's cache keeps (about 1 KB) and far below
// the mapping threshold: carved from the calling thread's own arena, never
// a block another thread freed into its cache.
constexpr std::size_t kProbeBytes = 4096;
// The bit of a block's size word, just before the block, that the C library
// sets for a block of any arena but the main one.
constexpr std::size_t kNotOfTheMainArena = 0x4;
// A request no arena and no mapping can meet (more than the address space):
// the library, once the main arena failed it, gives the thread the next
// arena in its turn, keeps it there, and answers nothing.
constexpr std::size_t kBeyondTheAddressSpace = std::size_t(1) << 62;

bool probeSaysMainArena()
{
    void* probe = g_allocate(kProbeBytes);
    if (!probe)
        return false;
    std::size_t sizeWord = 0;
    std::memcpy(&sizeWord, static_cast<const char*>(probe) - sizeof sizeWord, sizeof sizeWord);
    g_release(probe);
    return (sizeWord & kNotOfTheMainArena) == 0;
}
} // namespace
#endif

void FreedMemory::giveLargeBlocksBackAtOnce()
{
#if defined(__GLIBC__)
    // A fixed size also ends the library's moving one.
    mallopt(M_MMAP_THRESHOLD, int(PictureMemory::kLargeBytes));
#endif
}

void FreedMemory::fewArenas()
{
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, kMostArenas);
#endif
}

bool FreedMemory::onTheWindowsArena()
{
#if defined(__GLIBC__) && !defined(FOLVANE_OWN_ALLOCATOR)
    return probeSaysMainArena();
#else
    return false;
#endif
}

void FreedMemory::leaveTheWindowsArena()
{
    thread_local bool looked = false;
    if (looked)
        return;
    looked = true;
#if defined(__GLIBC__) && !defined(FOLVANE_OWN_ALLOCATOR)
    if (::gettid() == ::getpid())
        return;
    const int keptErrno = errno;
    // The turn may come round to the main arena again while other threads
    // take theirs: a few more tries, each one step further.
    for (int tries = 0; tries < 2 * kMostArenas && probeSaysMainArena(); ++tries) {
        if (void* met = g_allocate(kBeyondTheAddressSpace)) {
            // A library that met it: not the one whose turns are known.
            g_release(met);
            break;
        }
    }
    errno = keptErrno;
#endif
}

void FreedMemory::returnToSystem()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}


namespace {
// A walk asked for in the background is under way.
std::atomic<bool> running{false};
} // namespace

bool FreedMemory::returningToSystem()
{
    return running.load();
}

void FreedMemory::returnToSystemInTheBackground()
{
    if (running.exchange(true))
        return;
    ThreadStart::detached([] {
        returnToSystem();
        running = false;
    });
}
