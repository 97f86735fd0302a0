#include "app/WorkerPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {
// Nice steps: five give the GUI thread about three times a worker's share,
// ten about ten times, without starving the workers beside other programs.
int stepsFor(WorkerPriority::Work work)
{
    return work == WorkerPriority::Work::OnScreen ? 5 : 10;
}
} // namespace

void WorkerPriority::lowerThisThread(Work work)
{
    thread_local bool lowered = false;
    if (lowered)
        return;
    lowered = true;
#if defined(__linux__)
    // On Linux the nice value belongs to each thread (its id names it).
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    const int now = ::getpriority(PRIO_PROCESS, thread);
    ::setpriority(PRIO_PROCESS, thread, now + stepsFor(work));
#else
    (void)stepsFor(work);
#endif
}
