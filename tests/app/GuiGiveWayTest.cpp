// Long work on the GUI thread lets the window answer as it goes, and a quit
// answered then ends it: the outermost run alone catches the stop, what the
// quit left runs from the event loop once the work has ended, and what was
// asked meanwhile waits for the work (or, after a stop, for the quit to be
// refused).
#include "support/Patience.h"
#include "app/Answers.h"
#include "app/GuiGiveWay.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QtCore/qtestsupport_core.h>
#include <gtest/gtest.h>
#include <thread>
#include <utility>

namespace {

class GuiGiveWayTest : public ::testing::Test {
protected:
    void SetUp() override { GuiGiveWay::setTiming(0, 0); }
    void TearDown() override
    {
        GuiGiveWay::setTiming(GuiGiveWay::kFirstAfterMs, GuiGiveWay::kEveryMs);
        Answers::quitRefused();
    }
    // A loop of `items` that checks at each, as the layouts and drawings do.
    static int loop(int items)
    {
        int done = 0;
        for (int i = 0; i < items; ++i) {
            GuiGiveWay::now();
            ++done;
        }
        return done;
    }
};

TEST_F(GuiGiveWayTest, AStopAnsweredMeanwhileEndsTheOutermostRunAndItsStepRunsFromTheEventLoop)
{
    int answers = 0;
    int innerDone = 0;
    bool innerCaughtNothing = true;
    bool closed = false;
    const bool whole = GuiGiveWay::run(
        [&] {
            ++answers;
            EXPECT_TRUE(GuiGiveWay::answering());
            if (answers == 3)
                GuiGiveWay::stop([&closed] { closed = true; });
        },
        [&] {
            // A nested run is part of the outer one: the stop passes through.
            const bool innerWhole = GuiGiveWay::run({}, [&] { innerDone = loop(1'000'000); });
            innerCaughtNothing = innerWhole;
            ADD_FAILURE() << "the work went on after the stop";
        });
    EXPECT_FALSE(whole);
    EXPECT_EQ(answers, 3);
    EXPECT_EQ(innerDone, 0);
    EXPECT_TRUE(innerCaughtNothing);
    EXPECT_FALSE(GuiGiveWay::underWay());
    // Not in the frame that stopped: from the event loop.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, Patience::kMs));
}

// Between the steps of a work (a drop's layouts, its drawing) the window
// answers from the work's start at the pace of the later answers, the clock
// read at every call; inside the loops only once the work has run a while.
TEST_F(GuiGiveWayTest, BetweenStepsTheWindowAnswersFromTheStartAndAStopEndsTheWork)
{
    GuiGiveWay::setTiming(60'000, 0);
    int answers = 0;
    int steps = 0;
    const bool whole = GuiGiveWay::run(
        [&] {
            ++answers;
            if (answers == 2)
                GuiGiveWay::stop({});
        },
        [&] {
            loop(10'000);
            EXPECT_EQ(answers, 0) << "a loop answered before the work had run a while";
            for (; steps < 10; ++steps)
                GuiGiveWay::betweenSteps();
        });
    EXPECT_FALSE(whole);
    EXPECT_EQ(answers, 2);
    EXPECT_EQ(steps, 1) << "the work went on after the stop";
}

TEST_F(GuiGiveWayTest, WorkOutsideARunOrOnAnotherThreadNeverAnswersAndAWholeRunReturnsTrue)
{
    int answers = 0;
    EXPECT_EQ(loop(10'000), 10'000);
    const bool whole = GuiGiveWay::run([&] { ++answers; }, [&] {
        int elsewhere = 0;
        std::thread other([&elsewhere] { elsewhere = loop(10'000); });
        other.join();
        EXPECT_EQ(elsewhere, 10'000);
        EXPECT_EQ(answers, 0) << "a worker's checks answered the GUI thread's window";
        EXPECT_EQ(loop(10'000), 10'000);
    });
    EXPECT_TRUE(whole);
    EXPECT_GT(answers, 0);
    // With no answer and no window's, the work runs whole.
    EXPECT_TRUE(GuiGiveWay::run({}, [] { EXPECT_EQ(loop(10'000), 10'000); }));
}

TEST_F(GuiGiveWayTest, WhatIsAskedMeanwhileWaitsForTheWorkAndAfterAStopForTheQuitsOutcome)
{
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped by a quit" : "whole");
        int ranAt = -1;
        int done = 0;
        bool asked = false;
        GuiGiveWay::run(
            [&] {
                if (!std::exchange(asked, true)) {
                    ranAt = -2;
                    GuiGiveWay::whenDone([&] { ranAt = done; });
                    if (stopped) {
                        Answers::quitBegins();
                        GuiGiveWay::stop({});
                    }
                }
            },
            [&] {
                for (int i = 0; i < 1000; ++i) {
                    GuiGiveWay::now();
                    ++done;
                }
            });
        QCoreApplication::processEvents();
        if (!stopped) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return ranAt >= 0; }, Patience::kMs));
            EXPECT_EQ(ranAt, 1000) << "the step ran in the middle of the work";
            continue;
        }
        EXPECT_LT(done, 1000);
        EXPECT_EQ(ranAt, -2) << "the step ran while the quit decides";
        Answers::quitRefused();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ranAt >= 0; }, Patience::kMs));
        EXPECT_EQ(ranAt, done);
    }
}

} // namespace
