#include "FailingAllocations.h"

#include <cstddef>

namespace {
thread_local bool t_failing = false;
thread_local long t_spared = 0;
thread_local long t_left = 0;
thread_local long t_refused = 0;

bool refuse()
{
    if (!t_failing)
        return false;
    if (t_spared > 0) {
        --t_spared;
        return false;
    }
    if (t_left <= 0)
        return false;
    --t_left;
    ++t_refused;
    return true;
}
} // namespace

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
extern "C" void* __libc_malloc(size_t size);

// Every allocation of the program comes here (the toolkit's, and operator
// new's, too).
extern "C" void* malloc(size_t size)
{
    return refuse() ? nullptr : __libc_malloc(size);
}
#endif

namespace FailingAllocations {

Failing::Failing(long spared, long count)
{
    t_spared = spared;
    t_left = count;
    t_refused = 0;
    t_failing = true;
}

Failing::~Failing()
{
    t_failing = false;
}

long Failing::refused() const
{
    return t_refused;
}

} // namespace FailingAllocations
