/*
 * Turns scaled times into wrapped ones by dividing by the speed. It reads the clock as the origin
 * plus the wrapped time passed, times the speed. setSpeed moves both origins so that the reading
 * never jumps.
 */
#include "quick/scaled_scheduler.h"

#include <cmath>

namespace anigif {

ScaledScheduler::ScaledScheduler(core::Scheduler& wrapped)
    : m_wrapped(wrapped)
    , m_origin(wrapped.now())
    , m_wrappedOrigin(m_origin)
{
}

void ScaledScheduler::setSpeed(double speed)
{
    if (!(speed > 0) || !std::isfinite(speed))
        return;
    // now() is read before m_speed changes, so the new origin is the clock's reading under the old
    // speed.
    m_origin = now();
    m_wrappedOrigin = m_wrapped.now();
    m_speed = speed;
}

core::TimerId ScaledScheduler::start(core::Milliseconds interval, core::TimerRepeat repeat,
                                     std::function<void()> callback)
{
    return m_wrapped.start(wrappedTime(interval), repeat, std::move(callback));
}

core::Milliseconds ScaledScheduler::now() const
{
    const double passed = static_cast<double>((m_wrapped.now() - m_wrappedOrigin).count()) * m_speed;
    return m_origin + core::Milliseconds{std::llround(passed)};
}

core::Milliseconds ScaledScheduler::wrappedTime(core::Milliseconds scaled) const
{
    // Rounded up, so a timer never fires before its scaled time has passed.
    return core::Milliseconds{static_cast<std::int64_t>(std::ceil(static_cast<double>(scaled.count()) / m_speed))};
}

} // namespace anigif
