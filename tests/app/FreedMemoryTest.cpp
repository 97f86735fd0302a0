// Threads that start once every arena the program allows is in use: the C
// library hands them arenas already in use, in turn, the GUI thread's among
// them. A worker that asks to leave it allocates elsewhere from then on; the
// GUI thread keeps its own.
#include "app/FreedMemory.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Starts `count` threads one after another, all kept until the last has
// looked, so that each takes an arena of its own turn; how many of them then
// allocate from the GUI thread's arena.
int threadsOnTheWindowsArena(int count, bool leaving)
{
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    int on = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        std::promise<bool> looked;
        std::future<bool> seen = looked.get_future();
        threads.emplace_back([&, looked = std::move(looked)]() mutable {
            if (leaving)
                FreedMemory::leaveTheWindowsArena();
            looked.set_value(FreedMemory::onTheWindowsArena());
            std::unique_lock held(lock);
            released.wait(held, [&] { return release; });
        });
        on += seen.get() ? 1 : 0;
    }
    {
        const std::lock_guard held(lock);
        release = true;
    }
    released.notify_all();
    for (std::thread& thread : threads)
        thread.join();
    return on;
}
} // namespace

TEST(FreedMemory, AWorkerThatStartsOnceTheArenasAreAllInUseLeavesTheWindowsArena)
{
#if !defined(__GLIBC__) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the arenas are the GNU C library's own, and a sanitizer's allocator stands in for them";
#endif
    // A process of its own: the arenas are counted from its start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // As the program starts, before any other thread allocates.
            FreedMemory::fewArenas();
            const bool windowOnIt = FreedMemory::onTheWindowsArena();
            const int staying = threadsOnTheWindowsArena(3 * FreedMemory::kMostArenas, false);
            const int leaving = threadsOnTheWindowsArena(3 * FreedMemory::kMostArenas, true);
            FreedMemory::leaveTheWindowsArena();
            const bool windowStays = FreedMemory::onTheWindowsArena();
            std::fprintf(stderr, "the window's arena: the GUI thread %d then %d; threads staying %d, leaving %d\n",
                         windowOnIt, windowStays, staying, leaving);
            std::_Exit(windowOnIt && staying > 0 && leaving == 0 && windowStays ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "the window's arena");
}
