#include "core/time/manual_scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace core {
namespace {

using namespace std::chrono_literals;

TEST(ManualScheduler, OneShotFiresOnceAtItsTime)
{
    ManualScheduler scheduler;
    int fired = 0;
    scheduler.start(5000ms, TimerRepeat::Once, [&] { ++fired; });
    scheduler.advance(4999ms);
    EXPECT_EQ(fired, 0);
    scheduler.advance(1ms);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scheduler.now(), 5000ms);
    scheduler.advance(60000ms);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(scheduler.activeTimers(), 0u);
}

TEST(ManualScheduler, RepeatingTimerFiresEveryIntervalAtTheVirtualTime)
{
    ManualScheduler scheduler;
    std::vector<long> times;
    scheduler.start(10ms, TimerRepeat::Repeat, [&] { times.push_back(static_cast<long>(scheduler.now().count())); });
    scheduler.advance(35ms);
    EXPECT_EQ(times, (std::vector<long>{10, 20, 30}));
    EXPECT_EQ(scheduler.now(), 35ms);
}

// Two timers due in one advance must fire in time order, not in start order,
// or a fast timer would see the world of a later moment.
TEST(ManualScheduler, TimersFireInTheOrderTheyFallDue)
{
    ManualScheduler scheduler;
    std::string order;
    scheduler.start(30ms, TimerRepeat::Once, [&] { order += 'a'; });
    scheduler.start(10ms, TimerRepeat::Repeat, [&] { order += 'b'; });
    scheduler.start(30ms, TimerRepeat::Once, [&] { order += 'c'; });
    scheduler.advance(30ms);
    // At 30 ms the repeating timer started second is due with a and c; ties go in start order.
    EXPECT_EQ(order, "bbabc");
}

TEST(ManualScheduler, CallbacksMayCancelAndStartTimers)
{
    ManualScheduler scheduler;
    int ticks = 0;
    TimerId self = 0;
    self = scheduler.start(10ms, TimerRepeat::Repeat, [&] {
        if (++ticks == 3)
            scheduler.cancel(self);
    });
    bool chained = false;
    scheduler.start(5ms, TimerRepeat::Once,
                    [&] { scheduler.start(5ms, TimerRepeat::Once, [&] { chained = scheduler.now() == 10ms; }); });
    scheduler.advance(100ms);
    EXPECT_EQ(ticks, 3);
    EXPECT_TRUE(chained);
    EXPECT_EQ(scheduler.activeTimers(), 0u);
    scheduler.cancel(self); // cancelled already: ignored
    scheduler.cancel(12345);
}

// A blocking sleep lets time pass without running anything; what fell due
// meanwhile runs at the next turn of the loop.
TEST(ManualScheduler, SleepMovesTheClockAndYieldRunsWhatIsDue)
{
    ManualScheduler scheduler;
    int fired = 0;
    int firedAtHook = -1;
    scheduler.setYieldHook([&] { firedAtHook = fired; });
    scheduler.start(10ms, TimerRepeat::Once, [&] { ++fired; });
    scheduler.sleep(25ms);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(scheduler.now(), 25ms);
    scheduler.yield();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(firedAtHook, 1);
    EXPECT_EQ(scheduler.yieldCount(), 1);
    EXPECT_EQ(scheduler.slept(), 25ms);
}

TEST(ManualScheduler, RepeatingZeroIntervalStillEnds)
{
    ManualScheduler scheduler;
    int fired = 0;
    scheduler.start(0ms, TimerRepeat::Repeat, [&] { ++fired; });
    scheduler.advance(3ms);
    EXPECT_EQ(fired, 4); // at 0, 1, 2 and 3 ms
}

} // namespace
} // namespace core
