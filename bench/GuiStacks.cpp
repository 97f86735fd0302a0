#include "GuiStacks.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <execinfo.h>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace {
std::atomic<qint64> g_lastPing{0};
std::atomic<bool> g_sampling{false};
pthread_t g_gui;

void onSample(int)
{
    void* frames[64];
    const int n = backtrace(frames, 64);
    const char head[] = "STACK\n";
    [[maybe_unused]] const ssize_t written = write(2, head, sizeof head - 1);
    backtrace_symbols_fd(frames, n, 2);
}
} // namespace

void GuiStacks::start()
{
    g_gui = pthread_self();
    g_sampling = true;
    // Loaded before the first signal, not in its handler.
    void* warm[1];
    backtrace(warm, 1);
    signal(SIGUSR2, onSample);
    std::thread([] {
        while (true) {
            std::this_thread::sleep_for(std::chrono::milliseconds(8));
            const qint64 last = g_lastPing.load();
            if (last && monotonicNs() - last > 25000000)
                pthread_kill(g_gui, SIGUSR2);
        }
    }).detach();
}

void GuiStacks::answered(qint64 now)
{
    if (g_sampling && g_lastPing && now - g_lastPing > 30000000)
        std::fprintf(stderr, "BLOCKEND %.1f\n", (now - g_lastPing) / 1e6);
    g_lastPing = now;
}
