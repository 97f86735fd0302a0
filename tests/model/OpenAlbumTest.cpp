// The open album's size as threads see it: the installed reader only on its
// own thread, a stand-in only on the thread it lives on, and every other
// thread the size last read on the reader's thread.
#include "model/OpenAlbum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

const OpenAlbum::Size kOpen{4000, 2000, 0, 300};
const OpenAlbum::Size kOther{3000, 3000, 36, 254};

// Runs work on a thread of its own and waits for it.
void onWorker(const std::function<void()>& work)
{
    std::thread worker(work);
    worker.join();
}

// A reader whose answer the test changes, recording the threads it ran on.
struct CountingReader {
    std::optional<OpenAlbum::Size> answer = kOpen;
    std::mutex mutex;
    std::vector<std::thread::id> callers;

    void install()
    {
        OpenAlbum::install([this] {
            std::lock_guard lock(mutex);
            callers.push_back(std::this_thread::get_id());
            return answer;
        });
    }
    bool calledFrom(std::thread::id thread)
    {
        std::lock_guard lock(mutex);
        return std::find(callers.begin(), callers.end(), thread) != callers.end();
    }
};

class OpenAlbumThreads : public ::testing::Test {
protected:
    void TearDown() override { OpenAlbum::install({}); }
};

TEST_F(OpenAlbumThreads, AStandInIsSeenOnItsThreadAndNowhereElse)
{
    CountingReader reader;
    reader.install();
    std::optional<OpenAlbum::Size> onWorkerInside, onGuiMeanwhile, onWorkerEmpty, onWorkerAfterEmpty,
        onWorkerAfter;
    std::atomic<bool> standing{false}, seen{false};
    std::thread worker([&] {
        {
            const OpenAlbum::StandIn other(kOther);
            onWorkerInside = OpenAlbum::current();
            {
                // A stand-in for no album: nothing to fit to, not the open one.
                const OpenAlbum::StandIn none(std::nullopt);
                onWorkerEmpty = OpenAlbum::current();
            }
            onWorkerAfterEmpty = OpenAlbum::current();
            standing = true;
            while (!seen)
                std::this_thread::yield();
        }
        onWorkerAfter = OpenAlbum::current();
    });
    while (!standing)
        std::this_thread::yield();
    onGuiMeanwhile = OpenAlbum::current();
    seen = true;
    worker.join();

    EXPECT_EQ(onWorkerInside, kOther);
    EXPECT_EQ(onWorkerEmpty, std::nullopt);
    EXPECT_EQ(onWorkerAfterEmpty, kOther) << "the outer stand-in is back";
    EXPECT_EQ(onGuiMeanwhile, kOpen) << "the worker's stand-in is not the GUI thread's";
    EXPECT_EQ(onWorkerAfter, kOpen) << "gone with its scope";

    // On the reader's own thread a stand-in answers as well.
    {
        const OpenAlbum::StandIn other(kOther);
        EXPECT_EQ(OpenAlbum::current(), kOther);
    }
    EXPECT_EQ(OpenAlbum::current(), kOpen);
}

TEST_F(OpenAlbumThreads, OtherThreadsGetTheLastSizeReadAndNeverCallTheReader)
{
    CountingReader reader;
    reader.install();
    std::thread::id workerId;
    std::optional<OpenAlbum::Size> seen;
    const auto readOnWorker = [&] {
        onWorker([&] {
            workerId = std::this_thread::get_id();
            OpenAlbum::publish(); // does nothing here
            seen = OpenAlbum::current();
        });
        EXPECT_FALSE(reader.calledFrom(workerId));
        return seen;
    };

    EXPECT_EQ(readOnWorker(), kOpen) << "read when it was installed";

    // The album changes: other threads see it once the GUI thread has read it.
    reader.answer = kOther;
    EXPECT_EQ(readOnWorker(), kOpen);
    EXPECT_EQ(OpenAlbum::current(), kOther);
    EXPECT_EQ(readOnWorker(), kOther);

    // The album closes and the window says so.
    reader.answer.reset();
    OpenAlbum::publish();
    EXPECT_EQ(readOnWorker(), std::nullopt);

    // A stand-in on the GUI thread is no news for the others.
    reader.answer = kOpen;
    OpenAlbum::publish();
    {
        const OpenAlbum::StandIn other(kOther);
        EXPECT_EQ(OpenAlbum::current(), kOther);
    }
    EXPECT_EQ(readOnWorker(), kOpen);

    OpenAlbum::install({});
    EXPECT_EQ(readOnWorker(), std::nullopt) << "no reader, no album";
}

} // namespace
