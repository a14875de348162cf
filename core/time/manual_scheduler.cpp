#include "core/time/manual_scheduler.h"

#include <algorithm>

namespace core {

TimerId ManualScheduler::start(Milliseconds interval, TimerRepeat repeat, std::function<void()> callback)
{
    // A repeating zero interval would fire for ever within one instant.
    const Milliseconds step = repeat == TimerRepeat::Repeat ? std::max(interval, Milliseconds{1}) : interval;
    const TimerId id = m_nextId++;
    m_timers.emplace(id, Timer{m_now + std::max(interval, Milliseconds{0}), step, repeat, std::move(callback)});
    return id;
}

void ManualScheduler::cancel(TimerId id)
{
    m_timers.erase(id);
}

void ManualScheduler::yield()
{
    ++m_yields;
    runUntil(m_now);
    if (m_yieldHook)
        m_yieldHook();
}

void ManualScheduler::sleep(Milliseconds duration)
{
    m_now += duration;
    m_slept += duration;
}

void ManualScheduler::advance(Milliseconds duration)
{
    runUntil(m_now + duration);
}

void ManualScheduler::runUntil(Milliseconds until)
{
    for (;;) {
        // Looked up afresh each time: a callback may start or cancel timers.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (it->second.due <= until && (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        m_now = std::max(m_now, next->second.due);
        // A copy, because the callback may cancel its own timer.
        const std::function<void()> callback = next->second.callback;
        if (next->second.repeat == TimerRepeat::Once)
            m_timers.erase(next);
        else
            next->second.due += next->second.interval;
        callback();
    }
    m_now = std::max(m_now, until);
}

} // namespace core
