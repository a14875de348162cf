#include "platform/event_loop/qt_scheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace platform {

using core::TimerId;
using core::TimerRepeat;
namespace {

using namespace std::chrono_literals;

// Zero-interval timers run at the next turns of the loop, so no test waits.
// The loop is the test program's QApplication.
class QtSchedulerTest : public ::testing::Test {
protected:
    void turns(int n)
    {
        for (int i = 0; i < n; ++i)
            scheduler.yield();
    }

    QtScheduler scheduler;
};

TEST_F(QtSchedulerTest, OneShotFiresOnce)
{
    int fired = 0;
    scheduler.start(0ms, TimerRepeat::Once, [&] { ++fired; });
    turns(5);
    EXPECT_EQ(fired, 1);
}

TEST_F(QtSchedulerTest, CancelledTimerNeverFires)
{
    int fired = 0;
    const TimerId id = scheduler.start(0ms, TimerRepeat::Once, [&] { ++fired; });
    scheduler.cancel(id);
    turns(5);
    EXPECT_EQ(fired, 0);
}

// An animation arms its next frame's timer from the one that fires, which may
// get the same timer id from Qt: the new timer must fire once, on a later turn.
TEST_F(QtSchedulerTest, OneShotMayArmTheNextFromItsCallback)
{
    std::vector<int> fired;
    std::function<void(int)> arm = [&](int n) {
        scheduler.start(0ms, TimerRepeat::Once, [&, n] {
            fired.push_back(n);
            if (n < 3)
                arm(n + 1);
        });
    };
    arm(1);
    turns(10);
    EXPECT_EQ(fired, (std::vector<int>{1, 2, 3}));
}

// The callback must not be destroyed while it runs.
TEST_F(QtSchedulerTest, RepeatingTimerMayCancelItself)
{
    int fired = 0;
    TimerId id = 0;
    id = scheduler.start(0ms, TimerRepeat::Repeat, [&] {
        if (++fired == 2)
            scheduler.cancel(id);
    });
    turns(10);
    EXPECT_EQ(fired, 2);
}

} // namespace
} // namespace platform
