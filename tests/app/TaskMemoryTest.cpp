// A task handed back to the GUI thread lets go there of what that thread made
// for it: freed on a worker, its blocks would take the lock of the arena the
// window's own allocations use.
#include "app/TaskMemory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <gtest/gtest.h>

namespace {
// Notes the thread on which the last holder lets it go.
struct Made {
    std::atomic<QThread*>* goneOn;
    explicit Made(std::atomic<QThread*>* where) : goneOn(where) {}
    ~Made() { goneOn->store(QThread::currentThread()); }
};

bool waitFor(const std::function<bool()>& met)
{
    const QDeadlineTimer deadline(60'000);
    while (!met() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return met();
}
} // namespace

TEST(TaskMemory, AHandedBackTasksWorkAndCallBackGoOnTheThreadThatMadeThem)
{
    struct Case {
        const char* name;
        bool gives; // a result, or none (stopped, superseded)
    };
    for (const Case& c : {Case{"with a result", true}, Case{"with none", false}}) {
        SCOPED_TRACE(c.name);
        QThreadPool pool;
        QObject context;
        std::atomic<QThread*> workGoneOn{nullptr};
        std::atomic<QThread*> ranOutGoneOn{nullptr};
        std::atomic<QThread*> doneGoneOn{nullptr};
        std::atomic<QThread*> ranOn{nullptr};
        int told = 0;
        {
            auto work = std::make_shared<Made>(&workGoneOn);
            auto ranOut = std::make_shared<Made>(&ranOutGoneOn);
            auto done = std::make_shared<Made>(&doneGoneOn);
            const bool gives = c.gives;
            TaskMemory::startHandingBack<int>(
                pool, &context,
                [work, gives, &ranOn]() -> std::optional<int> {
                    ranOn.store(QThread::currentThread());
                    return gives ? std::optional<int>(7) : std::nullopt;
                },
                [ranOut]() -> std::optional<int> { return std::nullopt; }, [done, &told](int) { ++told; });
        }
        ASSERT_TRUE(waitFor([&] { return workGoneOn && ranOutGoneOn && doneGoneOn; }));
        EXPECT_NE(ranOn.load(), QThread::currentThread());
        EXPECT_EQ(workGoneOn.load(), QThread::currentThread());
        EXPECT_EQ(ranOutGoneOn.load(), QThread::currentThread());
        EXPECT_EQ(doneGoneOn.load(), QThread::currentThread());
        EXPECT_EQ(told, c.gives ? 1 : 0);
        pool.waitForDone();
    }
}
