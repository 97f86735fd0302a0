#include "app/TaskMemory.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> shortScopes{0};
std::atomic<int> tellingShortScopes{0};
} // namespace

bool TaskMemory::detail::shortForTests()
{
    return shortScopes.load(std::memory_order_acquire) > 0;
}

bool TaskMemory::detail::tellingShortForTests()
{
    return tellingShortScopes.load(std::memory_order_acquire) > 0;
}

void TaskMemory::detail::untold() noexcept
{
    std::fputs("Folvane: work that ran out of memory found none to tell it either\n", stderr);
}

TaskMemory::ShortForTests::ShortForTests(Telling telling) : m_tellingShort(telling == Telling::ShortToo)
{
    shortScopes.fetch_add(1, std::memory_order_acq_rel);
    if (m_tellingShort)
        tellingShortScopes.fetch_add(1, std::memory_order_acq_rel);
}

TaskMemory::ShortForTests::~ShortForTests()
{
    if (m_tellingShort)
        tellingShortScopes.fetch_sub(1, std::memory_order_acq_rel);
    shortScopes.fetch_sub(1, std::memory_order_acq_rel);
}
