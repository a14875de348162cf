// The item's speed: the control's clock and its timers scaled together, so
// that the due times it counts stay whole across a change of speed.

#include "quick/scaled_scheduler.h"

#include "core/time/manual_scheduler.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using core::Milliseconds;
using core::TimerRepeat;

TEST(ScaledSchedulerTest, AtSpeedOneTimersAndClockAreTheWrappedOnes)
{
    core::ManualScheduler wrapped;
    wrapped.advance(Milliseconds{1234});
    ScaledScheduler clock(wrapped);
    int fired = 0;
    clock.start(Milliseconds{70}, TimerRepeat::Once, [&] { ++fired; });
    wrapped.advance(Milliseconds{69});
    EXPECT_EQ(fired, 0);
    wrapped.advance(Milliseconds{1});
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(clock.now(), wrapped.now());
}

// A timer scaled to less of the wrapped clock must not fire before its own
// time has passed on the scaled clock: the control would see a frame come early.
TEST(ScaledSchedulerTest, AFasterTimerFiresWhenItsScaledTimeHasPassed)
{
    struct Case {
        const char* name;
        double speed;
        int interval;
        int wrappedWait;
    };
    const Case cases[] = {
        {"twice", 2.0, 100, 50},
        {"half", 0.5, 100, 200},
        {"thirds rounded up", 3.0, 100, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ManualScheduler wrapped;
        ScaledScheduler clock(wrapped);
        clock.setSpeed(c.speed);
        const Milliseconds armedAt = clock.now();
        Milliseconds firedAt{-1};
        clock.start(Milliseconds{c.interval}, TimerRepeat::Once, [&] { firedAt = clock.now(); });
        wrapped.advance(Milliseconds{c.wrappedWait - 1});
        EXPECT_EQ(firedAt, Milliseconds{-1});
        wrapped.advance(Milliseconds{1});
        EXPECT_GE(firedAt - armedAt, Milliseconds{c.interval});
    }
}

// Without a fresh origin, a change of speed would rescale the time already
// passed and make the clock jump: a whole interval "late" moves the control's
// schedule on, a jump back would stall it.
TEST(ScaledSchedulerTest, ChangingSpeedKeepsTheClockContinuous)
{
    core::ManualScheduler wrapped;
    ScaledScheduler clock(wrapped);
    const Milliseconds start = clock.now();
    wrapped.advance(Milliseconds{100});
    clock.setSpeed(4);
    EXPECT_EQ(clock.now() - start, Milliseconds{100});
    wrapped.advance(Milliseconds{10});
    EXPECT_EQ(clock.now() - start, Milliseconds{140});
    clock.setSpeed(1);
    wrapped.advance(Milliseconds{10});
    EXPECT_EQ(clock.now() - start, Milliseconds{150});
}

TEST(ScaledSchedulerTest, RefusesSpeedsThatStopOrReverseTime)
{
    core::ManualScheduler wrapped;
    ScaledScheduler clock(wrapped);
    for (const double bad :
         {0.0, -1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        clock.setSpeed(bad);
        EXPECT_EQ(clock.speed(), 1.0) << bad;
    }
}

} // namespace
} // namespace anigif
