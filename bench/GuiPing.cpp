#include "GuiPing.h"

#include <algorithm>
#include <ctime>

namespace {
qint64 clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}
} // namespace

qint64 monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

qint64 threadCpuNs()
{
    return clockNs(CLOCK_THREAD_CPUTIME_ID);
}

GuiPing::GuiPing(std::function<void(qint64 now)> onAnswer) : m_onAnswer(std::move(onAnswer))
{
    m_timer.setInterval(2);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = monotonicNs();
        const qint64 busy = threadCpuNs();
        if (m_last) {
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestBusy = busy - m_lastBusy;
                m_longestEnded = now;
            }
            m_busiest = std::max(m_busiest, busy - m_lastBusy);
        }
        if (m_onAnswer)
            m_onAnswer(now);
        m_last = now;
        m_lastBusy = busy;
    });
    m_timer.start();
}

void GuiPing::reset()
{
    m_longest = 0;
    m_longestBusy = 0;
    m_busiest = 0;
    m_last = monotonicNs();
    m_lastBusy = threadCpuNs();
}

double GuiPing::longestMs() const
{
    return std::max(0.0, m_longest / 1e6 - 2);
}
