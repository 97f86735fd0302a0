#include "app/WorkerThreads.h"

#include "app/FreedMemory.h"

#if defined(__linux__)
#include <sched.h>
#include <unistd.h>
#endif

void WorkerThreads::enter()
{
    FreedMemory::leaveTheWindowsArena();
    thread_local bool entered = false;
    if (entered)
        return;
    entered = true;
#if defined(__linux__)
    if (::gettid() == ::getpid())
        return;
    // The policy belongs to the calling thread alone; a refusal leaves it as
    // it was, which is only slower for the window.
    const sched_param ordinary{};
    ::sched_setscheduler(0, SCHED_BATCH, &ordinary);
#endif
}
