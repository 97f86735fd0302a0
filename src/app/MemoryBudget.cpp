#include "app/MemoryBudget.h"

#include <atomic>

namespace {
std::atomic<qsizetype> laneNow{0};
std::atomic<qsizetype> lanePeak{0};

void notePeak(qsizetype now)
{
    qsizetype peak = lanePeak.load();
    while (now > peak && !lanePeak.compare_exchange_weak(peak, now)) {
    }
}
} // namespace

bool MemoryBudget::tryTakeLane(qsizetype bytes)
{
    if (bytes <= 0)
        return true;
    qsizetype now = laneNow.load();
    do {
        if (now + bytes > kLaneBytes)
            return false;
    } while (!laneNow.compare_exchange_weak(now, now + bytes));
    notePeak(now + bytes);
    return true;
}

void MemoryBudget::takeLane(qsizetype bytes)
{
    if (bytes > 0)
        notePeak(laneNow.fetch_add(bytes) + bytes);
}

void MemoryBudget::giveLane(qsizetype bytes)
{
    if (bytes > 0)
        laneNow.fetch_sub(bytes);
}

qsizetype MemoryBudget::laneBytesTaken()
{
    return laneNow.load();
}

qsizetype MemoryBudget::peakLaneBytes()
{
    return lanePeak.load();
}

void MemoryBudget::resetPeakLaneBytes()
{
    lanePeak.store(laneNow.load());
}
