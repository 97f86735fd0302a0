// The GUI thread's allocations while the freed memory goes back to the
// system on a thread of its own: build/bench/trim_bench [megabytes]
// [threads]. Threads as many as the program's workers fill the C library's
// arenas (as few as the program leaves it) with small blocks and free most
// of them, leaving the holes a long editing session leaves; the main thread
// (the GUI thread's arena) does the same. Then the free pages go back in the
// background while the main thread allocates and frees small blocks, each
// timed: the longest wait is what the window would wait in one allocation.
#include "app/FreedMemory.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Small blocks to `bytes`, every eighth kept: the rest freed leave holes
// that only a trim gives back.
std::vector<void*> fillAndPunch(size_t bytes, unsigned seed)
{
    std::vector<void*> all;
    size_t total = 0;
    unsigned state = seed;
    while (total < bytes) {
        state = state * 1103515245u + 12345u;
        const size_t size = 1024 + (state >> 8) % (60 * 1024);
        void* block = std::malloc(size);
        if (!block)
            break;
        std::memset(block, 1, size);
        all.push_back(block);
        total += size;
    }
    std::vector<void*> kept;
    for (size_t i = 0; i < all.size(); ++i) {
        if (i % 8 == 0)
            kept.push_back(all[i]);
        else
            std::free(all[i]);
    }
    return kept;
}

struct Waits {
    double longest = 0;
    int over5 = 0, over20 = 0, over50 = 0;
    long count = 0;
};

Waits allocateWhile(const std::atomic<bool>& running)
{
    Waits waits;
    unsigned state = 7;
    while (running.load()) {
        state = state * 1103515245u + 12345u;
        const Clock::time_point start = Clock::now();
        void* block = std::malloc(64 + (state >> 8) % 4096);
        static_cast<char*>(block)[0] = 1;
        std::free(block);
        const double ms = msSince(start);
        waits.longest = std::max(waits.longest, ms);
        waits.over5 += ms > 5;
        waits.over20 += ms > 20;
        waits.over50 += ms > 50;
        ++waits.count;
    }
    return waits;
}

} // namespace

int main(int argc, char** argv)
{
    const size_t megabytes = argc > 1 ? size_t(std::atoll(argv[1])) : 1536;
    const int threads = argc > 2 ? std::atoi(argv[2]) : 48;
    FreedMemory::giveLargeBlocksBackAtOnce();
    FreedMemory::fewArenas();

    // The workers' share and the GUI thread's, freed with holes.
    std::vector<std::vector<void*>> kept(size_t(threads) + 1);
    const size_t share = (megabytes << 20) / size_t(threads + 1);
    const auto prepare = [&] {
        std::vector<std::thread> workers;
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([&, i] { kept[size_t(i)] = fillAndPunch(share, unsigned(i + 1)); });
        for (std::thread& worker : workers)
            worker.join();
        kept[size_t(threads)] = fillAndPunch(share, 999);
    };
    const auto letGo = [&] {
        for (auto& blocks : kept) {
            for (void* block : blocks)
                std::free(block);
            blocks.clear();
        }
    };

    for (const bool background : {false, true}) {
        prepare();
        std::atomic<bool> running{true};
        Waits waits;
        double trimMs = 0;
        // The main thread allocates as the GUI thread does, from its arena.
        if (background) {
            // The program's own call: the trim on a detached thread, its end
            // unknown to the caller; watched by the allocations alone.
            const Clock::time_point start = Clock::now();
            std::thread stop([&] {
                std::this_thread::sleep_for(std::chrono::seconds(3));
                running = false;
            });
            FreedMemory::returnToSystemInTheBackground();
            waits = allocateWhile(running);
            stop.join();
            trimMs = msSince(start);
            std::printf("background trim: main-thread allocations %ld, longest %.2f ms, over 5/20/50 ms: %d/%d/%d "
                        "(watched %.0f ms)\n",
                        waits.count, waits.longest, waits.over5, waits.over20, waits.over50, trimMs);
        } else {
            // How long one trim of these arenas takes, the main thread
            // allocating beside it.
            std::thread trim([&] {
                const Clock::time_point start = Clock::now();
                FreedMemory::returnToSystem();
                trimMs = msSince(start);
                running = false;
            });
            waits = allocateWhile(running);
            trim.join();
            std::printf("trim %.1f ms; beside it: allocations %ld, longest %.2f ms, over 5/20/50 ms: %d/%d/%d\n",
                        trimMs, waits.count, waits.longest, waits.over5, waits.over20, waits.over50);
        }
        letGo();
    }
    return 0;
}
