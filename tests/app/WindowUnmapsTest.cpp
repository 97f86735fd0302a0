// Mappings let go of on the GUI thread are given back by a thread of their
// own, all of them, in any number; elsewhere at once.
#include "app/WindowUnmaps.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <thread>

namespace {
// Mappings of a memory file of the test's own: once one is given back, the
// address it had may be taken by any other mapping the process makes (the
// memory allocator's, a thread's stack), so what is left is told by the
// file the mappings show, never by an address.
class MappedFile {
public:
    explicit MappedFile(size_t length) : m_fd(memfd_create("window-unmaps-test", MFD_CLOEXEC)), m_length(length)
    {
        if (m_fd >= 0 && ftruncate(m_fd, off_t(length)) != 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
    ~MappedFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    void* mapped() const
    {
        if (m_fd < 0)
            return nullptr;
        void* address = mmap(nullptr, m_length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, 0);
        if (address == MAP_FAILED)
            return nullptr;
        static_cast<char*>(address)[0] = 1;
        return address;
    }
    // The process's mappings of this file, as the system lists them.
    int mappingsLeft() const
    {
        struct stat file {};
        if (m_fd < 0 || fstat(m_fd, &file) != 0)
            return -1;
        const std::string inode = " " + std::to_string(file.st_ino) + " ";
        std::ifstream maps("/proc/self/maps");
        int left = 0;
        for (std::string line; std::getline(maps, line);)
            left += line.find("/memfd:window-unmaps-test") != std::string::npos && line.find(inode) != std::string::npos;
        return left;
    }

private:
    int m_fd;
    size_t m_length;
};
} // namespace

TEST(WindowUnmaps, EverythingTheGuiThreadHandsOverIsGoneOnceDrainedMoreThanTheRingHoldsToo)
{
    constexpr size_t kLength = size_t(64) << 10;
    for (const int handed : {3, 10000}) {
        SCOPED_TRACE(handed);
        const MappedFile file(kLength);
        std::atomic<qsizetype> alive{handed};
        for (int i = 0; i < handed; ++i) {
            void* address = file.mapped();
            ASSERT_NE(address, nullptr);
            WindowUnmaps::unmap(address, kLength, &alive);
        }
        WindowUnmaps::drain();
        EXPECT_EQ(alive.load(), 0);
        EXPECT_EQ(WindowUnmaps::pendingBytes(), 0);
        EXPECT_EQ(file.mappingsLeft(), 0);
    }
}

TEST(WindowUnmaps, AnotherThreadGivesItsOwnBackBeforeItGoesOn)
{
    constexpr size_t kLength = size_t(1) << 20;
    const MappedFile file(kLength);
    std::atomic<qsizetype> alive{1};
    int mappedAfter = -1;
    std::thread([&] {
        void* address = file.mapped();
        ASSERT_NE(address, nullptr);
        WindowUnmaps::unmap(address, kLength, &alive);
        mappedAfter = file.mappingsLeft();
    }).join();
    EXPECT_EQ(mappedAfter, 0);
    EXPECT_EQ(alive.load(), 0);
}
