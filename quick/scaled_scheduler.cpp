#include "quick/scaled_scheduler.h"

#include <cmath>

namespace anigif {

ScaledScheduler::ScaledScheduler(platform::Scheduler& wrapped)
    : m_wrapped(wrapped)
    , m_origin(wrapped.now())
    , m_wrappedOrigin(m_origin)
{
}

void ScaledScheduler::setSpeed(double speed)
{
    if (!(speed > 0) || !std::isfinite(speed))
        return;
    m_origin = now();
    m_wrappedOrigin = m_wrapped.now();
    m_speed = speed;
}

platform::TimerId ScaledScheduler::start(platform::Milliseconds interval, platform::TimerRepeat repeat,
                                         std::function<void()> callback)
{
    return m_wrapped.start(wrappedTime(interval), repeat, std::move(callback));
}

platform::Milliseconds ScaledScheduler::now() const
{
    const double passed = static_cast<double>((m_wrapped.now() - m_wrappedOrigin).count()) * m_speed;
    return m_origin + platform::Milliseconds{std::llround(passed)};
}

platform::Milliseconds ScaledScheduler::wrappedTime(platform::Milliseconds scaled) const
{
    // Rounded up, so a timer never fires before its scaled time has passed.
    return platform::Milliseconds{static_cast<std::int64_t>(std::ceil(static_cast<double>(scaled.count()) / m_speed))};
}

} // namespace anigif
