#pragma once
// The growth of this process's resident memory while a piece of work runs:
// a thread samples VmRSS every few milliseconds between start and stop.
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <sys/resource.h>

class ResidentMemoryWatch {
public:
    // Whether the growth says anything of the code: AddressSanitizer keeps
    // freed memory aside for a while, so under it the process only grows;
    // ThreadSanitizer's own shadow of the memory grows with every byte used.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool kMeaningful = false;
#else
    static constexpr bool kMeaningful = true;
#endif

    // The process's address space (VmSize), in bytes: what a limit on it
    // (`ulimit -v`, RLIMIT_AS) is measured against.
    static qint64 addressSpaceBytes()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmSize:"))
                return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
        return 0;
    }

    // Holds this process's address space to what it has now and `moreBytes`
    // (false if the system refuses the limit). The C library keeps the
    // stacks of ended threads for new ones, which no limit stops: a thread
    // asked for after it finds no room only where no thread has ended.
    static bool holdAddressSpace(qint64 moreBytes)
    {
        rlimit room{};
        getrlimit(RLIMIT_AS, &room);
        room.rlim_cur = rlim_t(addressSpaceBytes() + moreBytes);
        return setrlimit(RLIMIT_AS, &room) == 0;
    }

    static qint64 residentKb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    ResidentMemoryWatch()
        : m_base(residentKb())
        , m_peak(m_base)
    {
        m_thread = std::thread([this] {
            while (!m_stop.load()) {
                const qint64 now = residentKb();
                qint64 peak = m_peak.load();
                while (now > peak && !m_peak.compare_exchange_weak(peak, now)) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    }
    ~ResidentMemoryWatch() { stop(); }

    // The largest growth over the starting size, in kB.
    qint64 stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        return std::max<qint64>(0, m_peak.load() - m_base);
    }

private:
    qint64 m_base;
    std::atomic<qint64> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
