#pragma once
// The scheduler of the running program: Qt timers on the user-interface
// thread's event loop, all on one object the scheduler owns, so they die
// with it. A timer is a timer event, not an object of its own: an animation
// arms one every frame, and a QTimer made and deleted each time costs more
// than the frame's drawing.

#include "core/time/scheduler.h"

#include <memory>

namespace platform {

class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    TimerId start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback) override;
    void cancel(TimerId id) override;
    void yield() override;
    void sleep(Milliseconds duration) override;
    // Milliseconds of the monotonic clock, as a system's tick count counts them.
    Milliseconds now() const override;

private:
    class Timers;
    std::unique_ptr<Timers> m_timers;
    TimerId m_nextId = 1;
};

} // namespace platform
