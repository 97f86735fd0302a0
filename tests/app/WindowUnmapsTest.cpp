// Mappings let go of on the GUI thread are given back by a thread of their
// own, all of them, in any number; elsewhere at once.
#include "app/WindowUnmaps.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cerrno>
#include <thread>
#include <vector>

namespace {
void* mapped(size_t length)
{
    void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (address != MAP_FAILED)
        static_cast<char*>(address)[0] = 1;
    return address == MAP_FAILED ? nullptr : address;
}

// msync answers ENOMEM for memory no mapping holds.
bool stillMapped(void* address, size_t length)
{
    return msync(address, length, MS_ASYNC) == 0 || errno != ENOMEM;
}
} // namespace

TEST(WindowUnmaps, EverythingTheGuiThreadHandsOverIsGoneOnceDrainedMoreThanTheRingHoldsToo)
{
    constexpr size_t kLength = size_t(64) << 10;
    for (const int handed : {3, 10000}) {
        SCOPED_TRACE(handed);
        std::atomic<qsizetype> alive{handed};
        std::vector<void*> addresses;
        for (int i = 0; i < handed; ++i) {
            void* address = mapped(kLength);
            ASSERT_NE(address, nullptr);
            addresses.push_back(address);
            WindowUnmaps::unmap(address, kLength, &alive);
        }
        WindowUnmaps::drain();
        EXPECT_EQ(alive.load(), 0);
        EXPECT_EQ(WindowUnmaps::pendingBytes(), 0);
        int left = 0;
        for (void* address : addresses)
            left += stillMapped(address, kLength);
        EXPECT_EQ(left, 0);
    }
}

TEST(WindowUnmaps, AnotherThreadGivesItsOwnBackBeforeItGoesOn)
{
    constexpr size_t kLength = size_t(1) << 20;
    std::atomic<qsizetype> alive{1};
    bool mappedAfter = true;
    std::thread([&] {
        void* address = mapped(kLength);
        ASSERT_NE(address, nullptr);
        WindowUnmaps::unmap(address, kLength, &alive);
        mappedAfter = stillMapped(address, kLength);
    }).join();
    EXPECT_FALSE(mappedAfter);
    EXPECT_EQ(alive.load(), 0);
}
