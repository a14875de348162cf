#pragma once
// The scheduler of the running program: Qt timers on the user-interface
// thread's event loop, all on one object the scheduler owns, so they die
// with it. A timer is a timer event, not an object of its own: an animation
// arms one every frame, and a QTimer made and deleted each time costs more
// than the frame's drawing.

#include "core/time/scheduler.h"

#include <memory>

namespace platform {

class QtScheduler final : public core::Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;
    QtScheduler(const QtScheduler&) = delete;
    QtScheduler& operator=(const QtScheduler&) = delete;

    core::TimerId start(core::Milliseconds interval, core::TimerRepeat repeat, std::function<void()> callback) override;
    void cancel(core::TimerId id) override;
    void yield() override;
    void sleep(core::Milliseconds duration) override;
    // core::Milliseconds of the monotonic clock, as a system's tick count counts them.
    core::Milliseconds now() const override;

private:
    class Timers;
    std::unique_ptr<Timers> m_timers;
    core::TimerId m_nextId = 1;
};

} // namespace platform
