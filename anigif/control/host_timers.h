#pragma once
// The control's one-shot timers as every host keeps them: on a scheduler,
// one per (window, key), re-arming replacing, and a timer armed inside a
// timer's call counted from the time that call was given.

#include <anigif/anigif_export.h>
#include <anigif/control_host.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>

// Declared only: each host brings its own scheduler, and this header stays
// free of the clock room for the hosts that never name it.
namespace core {
class Scheduler;
} // namespace core

namespace anigif {

class ANIGIF_EXPORT HostTimers {
public:
    // afterCall runs after each timer's call unless the call destroyed these
    // timers (and so, the host that owns them).
    explicit HostTimers(core::Scheduler& scheduler, std::function<void()> afterCall = {});
    ~HostTimers();
    HostTimers(const HostTimers&) = delete;
    HostTimers& operator=(const HostTimers&) = delete;

    bool set(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc);
    void kill(WindowHandle window, TimerKey key);
    std::size_t armed() const noexcept { return m_timers.size(); }
    // The interval the timer of key was armed with, if it is armed.
    std::optional<std::uint32_t> armedInterval(TimerKey key) const;
    // The scheduler's clock as the control's 32-bit tick count.
    std::uint32_t now() const;

private:
    struct Timer {
        std::uint64_t id; // the scheduler's TimerId
        std::uint32_t interval;
    };

    core::Scheduler& m_scheduler;
    std::function<void()> m_afterCall;
    std::map<std::pair<WindowHandle, TimerKey>, Timer> m_timers;
    // While a timer's call runs, the time it was given.
    std::optional<std::uint32_t> m_callTime;
    // Expires with these timers, so a call that destroyed them returns safely.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

} // namespace anigif
