#include "platform/dispatch/Dispatch.h"
#include "support/Pump.h"
#include "support/VirtualClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace molvan;
using molvan::test::VirtualClock;

TEST(Dispatch, MainSyncRunsInlineOnMainThread)
{
    int order = 0;
    int ranAt = -1;
    dispatch::mainSync([&] { ranAt = order++; });
    EXPECT_EQ(ranAt, 0);
    EXPECT_EQ(order, 1);
}

TEST(Dispatch, MainSyncFromWorkerWaitsForMainQueue)
{
    std::atomic<bool> ranOnMain{false};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        dispatch::mainSync([&] { ranOnMain = dispatch::isMainThread(); });
        // The work has run by the time mainSync returns.
        returned = ranOnMain.load();
    });
    ASSERT_TRUE(test::pumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST(Dispatch, MainAsyncRunsOnALaterTurn)
{
    bool ran = false;
    dispatch::mainAsync([&] { ran = true; });
    EXPECT_FALSE(ran);
    ASSERT_TRUE(test::pumpUntil([&] { return ran; }));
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
