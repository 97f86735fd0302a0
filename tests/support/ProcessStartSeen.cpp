// A process a test starts keeps the thread sanitizer's sight of the thread
// that started it. Qt starts a process (QProcess::start, execute) with a
// clone() that shares the parent's memory until the child runs the program
// (vfork's semantics). The sanitizer marks the child, right after the clone,
// as a process forked from a threaded one, to be ignored until it runs the
// program; sharing the memory, that mark lands on the starting thread of the
// test itself, and on every thread started after it. From then on nothing
// that thread does is checked, and its locks and hand-offs are no longer
// seen: a thread that takes work from it, or from a later one, then reads as
// racing with whoever gave it that work. In a sanitizer build the child gets
// a copy of the memory instead, as fork() gives, so the mark stays in the
// child, which runs the program at once as before (Qt's own start through
// fork(), taken where the sharing one is not to be had, runs the same child
// code). Every other clone (a thread's) is left as it is.
#if defined(__SANITIZE_THREAD__) && defined(__linux__)

#include <dlfcn.h>
#include <sched.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdarg>

extern "C" int clone(int (*start)(void*), void* stack, int flags, void* argument, ...) noexcept
{
    // The optional arguments, passed on as they came: the clone reads only
    // those its flags name.
    va_list more;
    va_start(more, argument);
    pid_t* parentTid = va_arg(more, pid_t*);
    void* tls = va_arg(more, void*);
    pid_t* childTid = va_arg(more, pid_t*);
    va_end(more);

    // The sanitizer's own clone, which tells it of the new process.
    using Clone = int (*)(int (*)(void*), void*, int, void*, ...);
    static const auto sanitizersClone = reinterpret_cast<Clone>(dlsym(RTLD_NEXT, "clone"));
    if (!sanitizersClone) {
        errno = ENOSYS;
        return -1;
    }

    constexpr int kSharedUntilExec = CLONE_VM | CLONE_VFORK;
    if ((flags & kSharedUntilExec) == kSharedUntilExec && !(flags & CLONE_THREAD))
        flags &= ~kSharedUntilExec;
    return sanitizersClone(start, stack, flags, argument, parentTid, tls, childTid);
}

#endif
