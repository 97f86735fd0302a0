#include "app/FreedMemory.h"
#include "app/ThreadStart.h"

#include "app/PictureMemory.h"

#include <atomic>
#include <thread>

// Any C library header says which library it is.
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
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
