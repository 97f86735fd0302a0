#pragma once
// Memory that runs out on this thread, while a Failing lives: past the
// first `spared` allocations, the next `count` fail (malloc, which the
// toolkit's lists and texts take their memory from, and the operator new
// built on it), as on a machine whose memory has run out. Only in a build
// without a sanitizer, which keeps the allocator to itself.
namespace FailingAllocations {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kAvailable = false;
#else
inline constexpr bool kAvailable = true;
#endif

class Failing {
public:
    Failing(long spared, long count);
    ~Failing();
    Failing(const Failing&) = delete;
    Failing& operator=(const Failing&) = delete;
    // The allocations refused so far.
    long refused() const;
};

} // namespace FailingAllocations
