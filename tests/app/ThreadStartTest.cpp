// A thread the system refuses is told where it is refused, whoever asked for
// it: Qt's pools and threads (which say so only in a warning) and the
// program's own threads. The first refusal ends the program with its text.
#include "app/ThreadStart.h"
#include "support/ResidentMemory.h"

#include <QThread>
#include <QThreadPool>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>

namespace {
bool toldOnce(const ThreadStart::RefusalsForTests& refusals)
{
    const QStringList told = refusals.told();
    if (told.size() != 1 || !told.first().startsWith(QStringLiteral("Folvane cannot go on: the system refused it a "
                                                                     "new thread (")))
        return false;
    std::fprintf(stderr, "told: %s\n", qPrintable(told.first()));
    return true;
}
} // namespace

// Each way the program asks for a thread, in a child process held to the
// address space it has: the refusal is told once, with the system's reason,
// and the work handed over never ran.
TEST(ThreadStart, AThreadTheSystemRefusesIsToldWhereverItWasAskedFor)
{
    if (!ResidentMemoryWatch::kMeaningful)
        GTEST_SKIP() << "the sanitizers reserve more address space than a limit on it leaves";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ThreadStart::watchQtStarts();
    // Each asks, and answers whether its caller sees the thread as not made.
    struct Way {
        const char* name;
        std::function<bool(std::atomic<bool>& ran)> ask;
    };
    const Way ways[] = {
        {"a pool's thread",
         [](std::atomic<bool>& ran) {
             // Left to the process's end: the thread that never ran counts as
             // busy for good, and the pool's end would wait for it.
             auto* pool = new QThreadPool;
             pool->start([&ran] { ran = true; });
             return pool->activeThreadCount() == 1;
         }},
        {"a QThread",
         [](std::atomic<bool>& ran) {
             QThread* thread = QThread::create([&ran] { ran = true; });
             thread->start();
             return !thread->isRunning() && !thread->isFinished();
         }},
        {"a thread of the program's own",
         [](std::atomic<bool>& ran) { return !ThreadStart::detached([&ran] { ran = true; }); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        EXPECT_EXIT(
            {
                const ThreadStart::RefusalsForTests refusals;
                std::atomic<bool> ran{false};
                if (!ResidentMemoryWatch::holdAddressSpace(qint64(1) << 20))
                    std::_Exit(2);
                const bool notMade = way.ask(ran);
                std::_Exit(notMade && toldOnce(refusals) && !ran && ThreadStart::wasRefused() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "told: ");
    }
}

// Where nothing else was set to end the program, the refusal's text goes to
// the standard error and the process ends at once, with 1. Where the end is
// handed to a thread that never carries it out (the window's, waiting on a
// session bus that does not answer), the process still ends, with 1, and
// the text told. Later refusals within a test are recorded only once.
TEST(ThreadStart, TheFirstRefusalEndsTheProcessWithItsText)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* told =
        "Folvane cannot go on: the system refused it a new thread \\(Resource temporarily unavailable\\)\\. "
        "The memory or the number of threads a program may use here is at its limit\\. Folvane ends now "
        "without saving: the album file stays as it was last saved\\.";
    EXPECT_EXIT(ThreadStart::refused(QStringLiteral("Resource temporarily unavailable")),
                ::testing::ExitedWithCode(1), told);
    EXPECT_EXIT(
        {
            ThreadStart::whenRefused([](const QString&) {});
            ThreadStart::refused(QStringLiteral("Resource temporarily unavailable"));
            // The thread the end was handed to, held: it never comes back
            // (half a minute, so that a process that would not end fails).
            ::poll(nullptr, 0, 30000);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(1), told);

    const ThreadStart::RefusalsForTests refusals(true);
    EXPECT_FALSE(ThreadStart::detached([] {}));
    EXPECT_FALSE(ThreadStart::detached([] {}));
    EXPECT_EQ(refusals.told().size(), 1);
}
