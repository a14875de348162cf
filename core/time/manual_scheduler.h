#pragma once
// A scheduler on a virtual clock: time moves only when the caller calls
// advance() (timers fire on the way, in the order they fall due) or when the
// code under test sleeps (the clock moves, nothing fires, as in a real
// blocking sleep). A yield fires what is due now and runs the test's hook.
// The tests of the windows run on it, and so does anigif::MemoryHost, the
// control's off-screen host in the tests and the command-line tools.

#include "core/time/scheduler.h"

#include <map>

namespace core {

class ManualScheduler final : public Scheduler {
public:
    TimerId start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void yield() override;
    void sleep(Milliseconds duration) override;
    Milliseconds now() const override { return m_now; }

    // Moves the clock on by duration, firing every timer due up to the new time.
    void advance(Milliseconds duration);
    std::size_t activeTimers() const { return m_timers.size(); }
    int yieldCount() const { return m_yields; }
    Milliseconds slept() const { return m_slept; }
    // Runs at every yield, after the timers that were due, so a test can look
    // at the program at exactly that moment.
    void setYieldHook(std::function<void()> hook) { m_yieldHook = std::move(hook); }

private:
    struct Timer {
        Milliseconds due;
        Milliseconds interval;
        TimerRepeat repeat;
        std::function<void()> callback;
    };

    // Fires timers due at or before until, one at a time, earliest first
    // (ties in the order they were started), and leaves the clock at until.
    void runUntil(Milliseconds until);

    std::map<TimerId, Timer> m_timers;
    TimerId m_nextId = 1;
    Milliseconds m_now{0};
    Milliseconds m_slept{0};
    int m_yields = 0;
    std::function<void()> m_yieldHook;
};

} // namespace core
