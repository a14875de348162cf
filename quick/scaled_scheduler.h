#pragma once
// A scheduler whose clock runs speed times as fast as the one it wraps: a
// timer of n milliseconds fires after n / speed of the wrapped clock, and
// now() moves on speed milliseconds for each of it. A control hosted on it
// plays every delay scaled by the factor, its timing rules untouched. The
// wrapped scheduler is the caller's and must outlive this one.

#include "platform/time/scheduler.h"

namespace anigif {

class ScaledScheduler final : public platform::Scheduler {
public:
    explicit ScaledScheduler(platform::Scheduler& wrapped);

    double speed() const noexcept { return m_speed; }
    // A factor above 0; the clock goes on from where it stands. Timers armed
    // already keep the time they were armed with.
    void setSpeed(double speed);

    platform::TimerId start(platform::Milliseconds interval, platform::TimerRepeat repeat,
                            std::function<void()> callback) override;
    void cancel(platform::TimerId id) override { m_wrapped.cancel(id); }
    void yield() override { m_wrapped.yield(); }
    void sleep(platform::Milliseconds duration) override { m_wrapped.sleep(wrappedTime(duration)); }
    platform::Milliseconds now() const override;

private:
    platform::Milliseconds wrappedTime(platform::Milliseconds scaled) const;

    platform::Scheduler& m_wrapped;
    double m_speed = 1.0;
    // The clock's reading and the wrapped one's when the speed last changed.
    platform::Milliseconds m_origin;
    platform::Milliseconds m_wrappedOrigin;
};

} // namespace anigif
