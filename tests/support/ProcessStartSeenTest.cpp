// Under the thread sanitizer, a process started through Qt leaves the
// starting thread's locks in the race detector's sight: work handed on through
// that thread after the start is still seen handed on, and a race still reads
// as one. Without the sanitizer there is nothing to see.
#include <QProcess>
#include <QStandardPaths>

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// A value that one thread fills and another takes, under a lock of its own.
struct Slot {
    std::mutex lock;
    std::condition_variable filled;
    int* value = nullptr;

    void put(int* v)
    {
        {
            const std::lock_guard held(lock);
            value = v;
        }
        filled.notify_all();
    }
    int* take()
    {
        std::unique_lock held(lock);
        filled.wait(held, [this] { return value != nullptr; });
        return value;
    }
};

} // namespace

TEST(ProcessStartSeen, WorkHandedOnThroughTheStartingThreadIsStillSeenHandedOn)
{
#ifndef __SANITIZE_THREAD__
    GTEST_SKIP() << "only the thread sanitizer's sight is tested";
#endif
    const QString trueProgram = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(trueProgram.isEmpty());
    // Both threads are there before the process starts, as a pool's are.
    Slot made;
    Slot passed;
    Slot go;
    int seen = 0;
    std::thread maker([&] {
        go.take();
        made.put(new int(7));
    });
    std::thread reader([&] { seen = *passed.take(); });

    ASSERT_EQ(QProcess::execute(trueProgram, {}), 0);

    // The maker's value reaches the reader only through this thread: under
    // two locks, taken one after the other here. Were this thread's locks out
    // of sight, the reader's read would race with the maker's write.
    int unused = 0;
    go.put(&unused);
    int* value = made.take();
    passed.put(value);
    reader.join();
    maker.join();
    EXPECT_EQ(seen, 7);
    delete value;
}
