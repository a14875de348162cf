#include "anigif/control/memory_host.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/raster_ops.h"
#include "core/time/manual_scheduler.h"

#include <chrono>
#include <utility>

namespace anigif {
namespace {

constexpr std::int32_t bgr(std::int32_t r, std::int32_t g, std::int32_t b) { return b << 16 | g << 8 | r; }

// A desktop's default system colours, indices 0 to 30.
constexpr std::array<std::int32_t, 31> kDefaultSystemColors{
    bgr(200, 200, 200), bgr(0, 0, 0),       bgr(153, 180, 209), bgr(191, 205, 219), bgr(240, 240, 240),
    bgr(255, 255, 255), bgr(100, 100, 100), bgr(0, 0, 0),       bgr(0, 0, 0),       bgr(0, 0, 0),
    bgr(180, 180, 180), bgr(244, 247, 252), bgr(171, 171, 171), bgr(0, 120, 215),   bgr(255, 255, 255),
    bgr(240, 240, 240), bgr(160, 160, 160), bgr(109, 109, 109), bgr(0, 0, 0),       bgr(0, 0, 0),
    bgr(255, 255, 255), bgr(105, 105, 105), bgr(227, 227, 227), bgr(0, 0, 0),       bgr(255, 255, 225),
    bgr(0, 0, 0),       bgr(0, 102, 204),   bgr(185, 209, 234), bgr(215, 228, 242), bgr(0, 120, 215),
    bgr(240, 240, 240)};

} // namespace

MemoryHost::MemoryHost(HostMode mode, ClientSize client, Rgb background)
    : m_mode(mode)
    , m_client(client)
    , m_background(background)
    , m_surface(Surface::create(24, client.width, client.height))
    , m_systemColors(kDefaultSystemColors)
    , m_clock(std::make_unique<core::ManualScheduler>())
{
}

MemoryHost::~MemoryHost() = default;

void MemoryHost::setSystemColor(std::int32_t index, std::int32_t colorRef)
{
    if (index >= 0 && index < static_cast<std::int32_t>(m_systemColors.size()))
        m_systemColors[static_cast<std::size_t>(index)] = colorRef;
}

void MemoryHost::setClientSize(ClientSize size) noexcept
{
    m_client = size;
    m_surface.reset();
    m_surfaceDue = true;
}

void MemoryHost::refresh()
{
    if (m_surfaceDue && m_control) {
        m_surface = Surface::create(24, m_client.width, m_client.height);
        m_surfaceDue = false;
    }
    if (!m_surface || !m_control)
        return;
    FillRect(*m_surface, 0, 0, m_surface->width(), m_surface->height(), m_background);
    ++m_paints;
    m_lastPainted = {0, 0, m_surface->width(), m_surface->height()};
    m_control->Paint(*m_surface);
}

void MemoryHost::refreshArea(const Rect& area)
{
    if (m_wholeRepaints) {
        refresh();
        return;
    }
    if (!m_surface || !m_control)
        return;
    const Rect part = intersection(area, {0, 0, m_surface->width(), m_surface->height()});
    FillRect(*m_surface, part.x, part.y, part.x + part.width, part.y + part.height, m_background);
    ++m_paints;
    m_lastPainted = part;
    m_control->Paint(*m_surface, part);
}

void MemoryHost::resizeClient(ClientSize size)
{
    if (size.width == m_client.width && size.height == m_client.height)
        return;
    m_client = size;
    m_surface = Surface::create(24, size.width, size.height);
    m_surfaceDue = false;
    if (!m_control)
        return;
    m_control->Resize();
    refresh(); // a resized window is painted anew
}

bool MemoryHost::setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc)
{
    if (m_refuseTimers || proc == nullptr)
        return false;
    // Re-arming replaces: the old timer goes, the new one is armed last.
    killTimer(window, key);
    const core::TimerId id = m_clock->start(
        core::Milliseconds{timerWait(intervalMs, m_callTime, now())}, core::TimerRepeat::Once,
        [this, window, key, proc] {
            // The scheduler forgets a one-shot before its call; so does the
            // host, so the call may arm the same timer again.
            m_timers.erase({window, key});
            const std::uint32_t time = now();
            const std::optional<std::uint32_t> outer = std::exchange(m_callTime, time);
            proc(window, kTimerMessage, key, time);
            m_callTime = outer;
        });
    m_timers.emplace(std::pair{window, key}, Timer{id, intervalMs});
    return true;
}

void MemoryHost::killTimer(WindowHandle window, TimerKey key)
{
    const auto it = m_timers.find({window, key});
    if (it == m_timers.end())
        return;
    m_clock->cancel(it->second.id);
    m_timers.erase(it);
}

std::optional<std::uint32_t> MemoryHost::armedInterval(TimerKey key) const
{
    for (const auto& [id, timer] : m_timers)
        if (id.second == key)
            return timer.interval;
    return std::nullopt;
}

void MemoryHost::advance(std::uint32_t ms)
{
    m_clock->advance(core::Milliseconds{ms});
}

void MemoryHost::spend(std::uint32_t ms)
{
    m_clock->sleep(core::Milliseconds{ms});
}

std::uint32_t MemoryHost::now() const noexcept
{
    return static_cast<std::uint32_t>(m_clock->now().count());
}

bool MemoryHost::setMousePointer(std::int16_t pointer)
{
    // Pointer codes run from 0 (default) to 15, and 99 for the custom picture.
    if ((pointer < 0 || pointer > 15) && pointer != 99)
        return false;
    m_mousePointer = pointer;
    return true;
}

bool MemoryHost::setMouseIcon(const std::optional<Picture>& icon)
{
    m_mouseIcon = icon;
    return true;
}

bool MemoryHost::asyncRead(std::string_view target, std::string_view name)
{
    if (m_refuseReads)
        return false;
    m_readsStarted.push_back(std::string(target) + " as " + std::string(name));
    return true;
}

void MemoryHost::showCriticalMessage(std::string_view title, std::string_view text)
{
    m_messages.push_back({std::string(title), std::string(text)});
}

std::int32_t MemoryHost::systemColor(std::int32_t index) const
{
    // An index the system does not have gives black, as GetSysColor does.
    if (index < 0 || index >= static_cast<std::int32_t>(m_systemColors.size()))
        return 0;
    return m_systemColors[static_cast<std::size_t>(index)];
}

} // namespace anigif
