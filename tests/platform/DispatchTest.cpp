#include "platform/dispatch/Dispatch.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace molvan;
using molvan::test::VirtualClock;

TEST(Dispatch, OnMainFromTheMainThreadRunsAtOnceUnlessLater)
{
    struct Case {
        dispatch::Turn turn;
        bool atOnce;
    };
    for (const Case c : {Case{dispatch::Turn::soonest, true}, Case{dispatch::Turn::later, false}, Case{dispatch::Turn::wait, true}}) {
        SCOPED_TRACE(int(c.turn));
        bool ran = false;
        dispatch::onMain([&] { ran = true; }, c.turn);
        EXPECT_EQ(ran, c.atOnce);
        ASSERT_TRUE(test::pumpUntil([&] { return ran; }));
    }
    dispatch::onMain({}, dispatch::Turn::later); // nothing to run: nothing happens
}

TEST(Dispatch, OnMainFromAWorkerRunsOnTheMainThreadInOrder)
{
    for (const auto turn : {dispatch::Turn::soonest, dispatch::Turn::later, dispatch::Turn::wait}) {
        SCOPED_TRACE(int(turn));
        std::vector<int> ran; // touched on the main thread; read by the worker only after a waiting turn
        std::atomic<bool> onMain{true};
        std::atomic<bool> waited{true};
        std::atomic<bool> returned{false};
        std::thread worker([&] {
            for (int i = 0; i < 3; ++i) {
                dispatch::onMain([&, i] { onMain = onMain && dispatch::isMainThread(); ran.push_back(i); }, turn);
                // A waiting turn has run the work by the time it returns.
                if (turn == dispatch::Turn::wait)
                    waited = waited && ran.size() == std::size_t(i + 1);
            }
            returned = true;
        });
        ASSERT_TRUE(test::pumpUntil([&] { return returned.load() && ran.size() == 3; }));
        worker.join();
        EXPECT_TRUE(onMain);
        EXPECT_TRUE(waited);
        EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    }
}

TEST(Dispatch, GlobalQueueRunsOffMain)
{
    std::atomic<int> state{0};
    dispatch::Queue::global(dispatch::Qos::userInitiated).async([&] { state = dispatch::isMainThread() ? 1 : 2; });
    ASSERT_TRUE(test::pumpUntil([&] { return state.load() != 0; }));
    EXPECT_EQ(state.load(), 2);
    EXPECT_FALSE(dispatch::Queue::global().isMain());
    EXPECT_TRUE(dispatch::Queue::main().isMain());
}

TEST(VirtualClock, RunsDelayedCallsInDueOrderWithoutWaiting)
{
    VirtualClock clock;
    std::vector<int> ran;
    const auto start = clock.now();
    dispatch::Queue::main().asyncAfter(platform::seconds(3.5), [&] { ran.push_back(35); });
    dispatch::Queue::main().asyncAfter(platform::seconds(1.0), [&] { ran.push_back(10); });
    auto cancelled = platform::Scheduler::current().schedule(platform::seconds(2), [&] { ran.push_back(20); });
    platform::Scheduler::current().cancel(cancelled);

    clock.advance(platform::seconds(1));
    EXPECT_EQ(ran, (std::vector<int>{10}));
    clock.advance(platform::seconds(10));
    EXPECT_EQ(ran, (std::vector<int>{10, 35}));
    EXPECT_EQ(clock.now() - start, std::chrono::seconds(11));
}

TEST(Timer, OneShotNineHundredSecondsInVirtualTime)
{
    VirtualClock clock;
    int fired = 0;
    auto timer = platform::Timer::scheduled(platform::seconds(900), platform::Timer::Repeats::no, [&] { ++fired; });
    clock.advance(platform::seconds(899.9));
    EXPECT_EQ(fired, 0);
    clock.advance(platform::seconds(0.1));
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer->isValid());
    clock.advance(platform::seconds(2000));
    EXPECT_EQ(fired, 1);
}

TEST(Timer, RepeatingUntilInvalidatedAndDroppedTimerNeverFires)
{
    VirtualClock clock;
    int ticks = 0;
    auto poll = platform::Timer::scheduled(platform::seconds(5), platform::Timer::Repeats::yes, [&] { ++ticks; });
    clock.advance(platform::seconds(15));
    EXPECT_EQ(ticks, 3);
    poll->invalidate();
    clock.advance(platform::seconds(15));
    EXPECT_EQ(ticks, 3);

    int dropped = 0;
    {
        auto t = platform::Timer::scheduled(platform::seconds(1), platform::Timer::Repeats::no, [&] { ++dropped; });
    }
    clock.advance(platform::seconds(5));
    EXPECT_EQ(dropped, 0);
}

TEST(Timer, RealSchedulerFiresOnTheEventLoop)
{
    bool fired = false;
    auto t = platform::Timer::scheduled(platform::seconds(0.01), platform::Timer::Repeats::no, [&] { fired = true; });
    ASSERT_TRUE(test::pumpUntil([&] { return fired; }));
}
