#pragma once
// Makes every file write of this process fail past a size, as a full disk
// does (RLIMIT_FSIZE; the signal the system would send is ignored), for the
// lifetime of the object, and restores the limit afterwards. Only this test
// process is affected. Nothing may write a log file while it lasts.
#include <sys/resource.h>

class FullDisk {
public:
    // Files may not grow past `bytes`.
    explicit FullDisk(rlim_t bytes);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_saved{};
    void (*m_savedHandler)(int) = nullptr;
};
