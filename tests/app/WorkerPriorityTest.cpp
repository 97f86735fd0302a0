// Workers that decode for the window run below the GUI thread: on-screen
// work one step, background work two; the thread that asks again keeps its
// priority, and other threads keep theirs.
#include "app/WorkerPriority.h"

#include <gtest/gtest.h>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
int niceOfThisThread()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}

// The nice value a fresh thread has before and after lowering itself twice.
std::pair<int, int> lowered(WorkerPriority::Work work)
{
    std::pair<int, int> seen;
    std::thread worker([&seen, work] {
        seen.first = niceOfThisThread();
        WorkerPriority::lowerThisThread(work);
        WorkerPriority::lowerThisThread(work);
        seen.second = niceOfThisThread();
    });
    worker.join();
    return seen;
}
} // namespace

TEST(WorkerPriority, OnScreenWorkGoesOneStepBelowTheWindowAndBackgroundWorkTwo)
{
    const int window = niceOfThisThread();
    const auto onScreen = lowered(WorkerPriority::Work::OnScreen);
    const auto background = lowered(WorkerPriority::Work::Background);
    if (window + 10 > 19)
        GTEST_SKIP() << "this process already runs at nice " << window;
    EXPECT_EQ(onScreen.second - onScreen.first, 5);
    EXPECT_EQ(background.second - background.first, 10);
    EXPECT_EQ(niceOfThisThread(), window);
}
#endif
