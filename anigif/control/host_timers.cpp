/*
 * Keeps the control's one-shot timers on a scheduler, one per (window, key) in m_timers, so
 * setting a pair again cancels its earlier timer. Each armed callback first erases its own entry
 * and then calls proc. Around that call it holds the call's time in m_callTime, so a timer set
 * from inside the call waits from that time. Afterwards it restores the outer time and runs
 * afterCall. m_life lets the callback find out that proc destroyed this object and return without
 * touching it.
 */
#include "anigif/control/host_timers.h"

#include "core/time/scheduler.h"

namespace anigif {

HostTimers::HostTimers(core::Scheduler& scheduler, std::function<void()> afterCall)
    : m_scheduler(scheduler)
    , m_afterCall(std::move(afterCall))
{
}

HostTimers::~HostTimers()
{
    // Cancels what is still armed, so the scheduler never calls a lambda whose this is gone.
    for (const auto& [id, timer] : m_timers)
        m_scheduler.cancel(timer.id);
}

bool HostTimers::set(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc)
{
    // A null proc arms nothing and leaves any earlier timer of the pair armed.
    if (proc == nullptr)
        return false;
    // Re-arming replaces: the old timer goes, the new one is armed last.
    kill(window, key);
    // The wait comes from timerWait, given the interval, the time of the call under way (empty
    // outside one) and now.
    const core::TimerId id = m_scheduler.start(core::Milliseconds{timerWait(intervalMs, m_callTime, now())},
                                               core::TimerRepeat::Once, [this, window, key, proc] {
                                                   // The scheduler forgets a one-shot before its call; so do we, so
                                                   // the call may arm the same timer again.
                                                   m_timers.erase({window, key});
                                                   // If proc destroys this object, m_life goes with it
                                                   // and this local copy expires, so nothing after the
                                                   // call reads freed members.
                                                   const std::weak_ptr<const bool> life = m_life;
                                                   const std::uint32_t time = now();
                                                   // Saved and put back after the call, so m_callTime
                                                   // is empty again outside any call.
                                                   const std::optional<std::uint32_t> outer =
                                                       std::exchange(m_callTime, time);
                                                   proc(window, kTimerMessage, key, time);
                                                   if (life.expired())
                                                       return;
                                                   m_callTime = outer;
                                                   if (m_afterCall)
                                                       m_afterCall();
                                               });
    // kill removed any previous entry for the pair, so this emplace always inserts.
    m_timers.emplace(std::pair{window, key}, Timer{id, intervalMs});
    return true;
}

void HostTimers::kill(WindowHandle window, TimerKey key)
{
    const auto it = m_timers.find({window, key});
    if (it == m_timers.end())
        return;
    m_scheduler.cancel(it->second.id);
    m_timers.erase(it);
}

// Matches the key on any window; if it is armed on several windows, the map's order gives the one
// with the lowest window handle.
std::optional<std::uint32_t> HostTimers::armedInterval(TimerKey key) const
{
    for (const auto& [id, timer] : m_timers)
        if (id.second == key)
            return timer.interval;
    return std::nullopt;
}

std::uint32_t HostTimers::now() const
{
    // Truncated to 32 bits, it wraps as a tick count does: at 2^32 + 16 ms it reads 16.
    return static_cast<std::uint32_t>(m_scheduler.now().count());
}

} // namespace anigif
