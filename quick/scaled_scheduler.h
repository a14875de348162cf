#pragma once
// A scheduler whose clock runs speed times as fast as the one it wraps: a
// timer of n milliseconds fires after n / speed of the wrapped clock, and
// now() moves on speed milliseconds for each of it. A control hosted on it
// plays every delay scaled by the factor, its timing rules untouched. The
// wrapped scheduler is the caller's and must outlive this one.

#include "core/time/scheduler.h"

namespace anigif {

class ScaledScheduler final : public core::Scheduler {
public:
    explicit ScaledScheduler(core::Scheduler& wrapped);

    double speed() const noexcept { return m_speed; }
    // A factor above 0; the clock goes on from where it stands. Timers armed
    // already keep the time they were armed with.
    void setSpeed(double speed);

    core::TimerId start(core::Milliseconds interval, core::TimerRepeat repeat, std::function<void()> callback) override;
    void cancel(core::TimerId id) override { m_wrapped.cancel(id); }
    void yield() override { m_wrapped.yield(); }
    void sleep(core::Milliseconds duration) override { m_wrapped.sleep(wrappedTime(duration)); }
    core::Milliseconds now() const override;

private:
    core::Milliseconds wrappedTime(core::Milliseconds scaled) const;

    core::Scheduler& m_wrapped;
    double m_speed = 1.0;
    // The clock's reading and the wrapped one's when the speed last changed.
    core::Milliseconds m_origin;
    core::Milliseconds m_wrappedOrigin;
};

} // namespace anigif
