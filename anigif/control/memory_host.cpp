/*
 * Implements MemoryHost through MemoryHostPrivate, which holds the client size, an optional 24-bit
 * surface, the attached control, paint counts, a manual scheduler with HostTimers on it, and logs
 * of messages, property changes and reads. A paint fills the surface, or the part asked for, with
 * the background and then calls the control's Paint. A real resize calls the control's Resize and
 * then repaints. The clock moves only by advance, which fires due timers, or spend, which does
 * not. The remaining ControlHost answers come from fields the caller sets, and switches make
 * timers or reads fail.
 */
#include "anigif/control/memory_host.h"

#include "anigif/control/host_timers.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/raster_ops.h"
#include "anigif/render/surface.h"
#include "core/time/manual_scheduler.h"

#include <chrono>
#include <utility>

namespace anigif {
namespace {

// Packs as 0x00BBGGRR: bgr(1, 2, 3) gives 0x030201, the layout systemColor returns.
constexpr std::int32_t bgr(std::int32_t r, std::int32_t g, std::int32_t b)
{
    return b << 16 | g << 8 | r;
}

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

class MemoryHostPrivate {
public:
    // m_clock is declared before m_timers, so the scheduler exists when HostTimers binds to it;
    // swapping those fields would hand HostTimers a null scheduler.
    MemoryHostPrivate(HostMode mode, ClientSize client, Rgb background)
        : m_mode(mode)
        , m_client(client)
        , m_background(background)
        , m_surface(Surface::create(24, client.width, client.height))
        , m_systemColors(kDefaultSystemColors)
        , m_clock(std::make_unique<core::ManualScheduler>())
        , m_timers(*m_clock)
    {
    }

    HostMode m_mode;
    ClientSize m_client;
    Rgb m_background;
    std::optional<Surface> m_surface;
    bool m_surfaceDue = false; // made at the next paint
    std::array<std::int32_t, 31> m_systemColors;
    ucAniGIF* m_control = nullptr;
    int m_paints = 0;
    Rect m_lastPainted;
    bool m_wholeRepaints = false;
    // Fires due timers earliest first, ties in the order they were armed.
    std::unique_ptr<core::ManualScheduler> m_clock;
    HostTimers m_timers;
    // The container window is handle 1 until setContainerWindow changes it; nullopt makes
    // containerWindow empty.
    std::optional<WindowHandle> m_window = 1;
    bool m_refuseTimers = false;
    std::vector<MemoryHost::Message> m_messages;
    std::vector<std::string> m_propertyChanges;
    std::vector<std::string> m_readsStarted;
    std::vector<std::string> m_readsCancelled;
    bool m_refuseReads = false;
    // 15 host units per pixel on both axes by default, so scaleX(10, ...) gives 150.
    std::pair<double, double> m_unitsPerPixel{15, 15};
    bool m_enabled = true;
    std::int16_t m_mousePointer = 0;
    std::optional<Picture> m_mouseIcon;
};

MemoryHost::MemoryHost(HostMode mode, ClientSize client, Rgb background)
    : d(std::make_unique<MemoryHostPrivate>(mode, client, background))
{
}

MemoryHost::~MemoryHost() = default;

void MemoryHost::setSystemColor(std::int32_t index, std::int32_t colorRef)
{
    // Indices outside 0 to 30 are dropped silently; systemColor answers 0 for them.
    if (index >= 0 && index < static_cast<std::int32_t>(d->m_systemColors.size()))
        d->m_systemColors[static_cast<std::size_t>(index)] = colorRef;
}

void MemoryHost::setClientSize(ClientSize size) noexcept
{
    // Drops the surface so nothing is painted at the old size; surface() stays empty until a
    // refresh with a control attached makes a new one.
    d->m_client = size;
    d->m_surface.reset();
    d->m_surfaceDue = true;
}

void MemoryHost::refresh()
{
    // The pending surface is made only once a control is attached; without one the flag stays set
    // for a later refresh.
    if (d->m_surfaceDue && d->m_control) {
        d->m_surface = Surface::create(24, d->m_client.width, d->m_client.height);
        d->m_surfaceDue = false;
    }
    // Without a surface or a control, nothing is cleared, counted or painted.
    if (!d->m_surface || !d->m_control)
        return;
    // The whole client is cleared first, so the control's Paint draws over plain background.
    FillRect(*d->m_surface, 0, 0, d->m_surface->width(), d->m_surface->height(), d->m_background);
    ++d->m_paints;
    d->m_lastPainted = {0, 0, d->m_surface->width(), d->m_surface->height()};
    d->m_control->Paint(*d->m_surface);
}

void MemoryHost::refreshArea(const Rect& area)
{
    // In whole-repaint mode the area is ignored, and lastPaintedArea becomes the whole client.
    if (d->m_wholeRepaints) {
        refresh();
        return;
    }
    if (!d->m_surface || !d->m_control)
        return;
    // Only the part of the area inside the surface is cleared and painted.
    const Rect part = intersection(area, {0, 0, d->m_surface->width(), d->m_surface->height()});
    // FillRect takes two corners here, hence x + width and y + height.
    FillRect(*d->m_surface, part.x, part.y, part.x + part.width, part.y + part.height, d->m_background);
    ++d->m_paints;
    d->m_lastPainted = part;
    d->m_control->Paint(*d->m_surface, part);
}

void MemoryHost::resizeClient(ClientSize size)
{
    // The same size returns before anything is touched: no new surface, no Resize and no paint.
    if (size.width == d->m_client.width && size.height == d->m_client.height)
        return;
    d->m_client = size;
    // The new surface is made at once, even with no control attached, and it replaces any surface
    // still pending.
    d->m_surface = Surface::create(24, size.width, size.height);
    d->m_surfaceDue = false;
    if (!d->m_control)
        return;
    // Resize comes before the repaint, so the control has taken the new size when it paints.
    d->m_control->Resize();
    refresh(); // a resized window is painted anew
}

bool MemoryHost::setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc)
{
    // A refused arming never reaches HostTimers, so a timer already armed for the pair stays
    // armed.
    return !d->m_refuseTimers && d->m_timers.set(window, key, intervalMs, proc);
}

void MemoryHost::killTimer(WindowHandle window, TimerKey key)
{
    d->m_timers.kill(window, key);
}

std::optional<std::uint32_t> MemoryHost::armedInterval(TimerKey key) const
{
    return d->m_timers.armedInterval(key);
}

void MemoryHost::advance(std::uint32_t ms)
{
    // Timers that fall due during the advance are called in order, each at its due time.
    d->m_clock->advance(core::Milliseconds{ms});
}

void MemoryHost::spend(std::uint32_t ms)
{
    // Timers that fall due within this span are not called here; they wait for the next advance.
    d->m_clock->sleep(core::Milliseconds{ms});
}

std::uint32_t MemoryHost::now() const noexcept
{
    // Read through HostTimers, so the host and its timer calls share one 32-bit wrapped clock.
    return d->m_timers.now();
}

bool MemoryHost::setMousePointer(std::int16_t pointer)
{
    // Pointer codes run from 0 (default) to 15, and 99 for the custom picture.
    if ((pointer < 0 || pointer > 15) && pointer != 99)
        return false;
    d->m_mousePointer = pointer;
    return true;
}

bool MemoryHost::setMouseIcon(const std::optional<Picture>& icon)
{
    // Any icon, or none, is taken, and the answer is always true.
    d->m_mouseIcon = icon;
    return true;
}

bool MemoryHost::asyncRead(std::string_view target, std::string_view name)
{
    if (d->m_refuseReads)
        return false;
    // Only logged: asyncRead("a.gif", "src") records "a.gif as src", and no reading happens.
    d->m_readsStarted.push_back(std::string(target) + " as " + std::string(name));
    return true;
}

void MemoryHost::showCriticalMessage(std::string_view title, std::string_view text)
{
    // Recorded for the caller to check; nothing is shown.
    d->m_messages.push_back({std::string(title), std::string(text)});
}

std::int32_t MemoryHost::systemColor(std::int32_t index) const
{
    // An index the system does not have gives black, as GetSysColor does.
    if (index < 0 || index >= static_cast<std::int32_t>(d->m_systemColors.size()))
        return 0;
    return d->m_systemColors[static_cast<std::size_t>(index)];
}

void MemoryHost::attach(ucAniGIF* control) noexcept
{
    // Not owned; null detaches it, after which refresh and refreshArea paint nothing.
    d->m_control = control;
}

void MemoryHost::setMode(HostMode mode) noexcept
{
    d->m_mode = mode;
}

const std::optional<Surface>& MemoryHost::surface() const noexcept
{
    return d->m_surface;
}

int MemoryHost::paintCount() const noexcept
{
    return d->m_paints;
}

Rect MemoryHost::lastPaintedArea() const noexcept
{
    return d->m_lastPainted;
}

void MemoryHost::setWholeRepaints(bool whole) noexcept
{
    d->m_wholeRepaints = whole;
}

std::size_t MemoryHost::armedTimers() const noexcept
{
    return d->m_timers.armed();
}

void MemoryHost::setContainerWindow(std::optional<WindowHandle> window) noexcept
{
    d->m_window = window;
}

void MemoryHost::refuseTimers(bool refuse) noexcept
{
    d->m_refuseTimers = refuse;
}

void MemoryHost::setUnitsPerPixel(double x, double y) noexcept
{
    d->m_unitsPerPixel = {x, y};
}

const std::vector<MemoryHost::Message>& MemoryHost::messages() const noexcept
{
    return d->m_messages;
}

const std::vector<std::string>& MemoryHost::propertyChanges() const noexcept
{
    return d->m_propertyChanges;
}

const std::vector<std::string>& MemoryHost::readsStarted() const noexcept
{
    return d->m_readsStarted;
}

const std::vector<std::string>& MemoryHost::readsCancelled() const noexcept
{
    return d->m_readsCancelled;
}

void MemoryHost::refuseReads(bool refuse) noexcept
{
    d->m_refuseReads = refuse;
}

bool MemoryHost::userMode() const
{
    // Only HostMode::Run counts as user mode.
    return d->m_mode == HostMode::Run;
}

void MemoryHost::propertyChanged(std::string_view name)
{
    d->m_propertyChanges.emplace_back(name);
}

ClientSize MemoryHost::clientSize() const
{
    return d->m_client;
}

double MemoryHost::scaleX(double pixels, HostUnits) const
{
    // The same factor serves every HostUnits value, which is ignored.
    return pixels * d->m_unitsPerPixel.first;
}

double MemoryHost::scaleY(double pixels, HostUnits) const
{
    return pixels * d->m_unitsPerPixel.second;
}

bool MemoryHost::enabled() const
{
    return d->m_enabled;
}

void MemoryHost::setEnabled(bool enabled)
{
    d->m_enabled = enabled;
}

std::int16_t MemoryHost::mousePointer() const
{
    return d->m_mousePointer;
}

std::optional<Picture> MemoryHost::mouseIcon() const
{
    return d->m_mouseIcon;
}

std::optional<WindowHandle> MemoryHost::containerWindow() const
{
    return d->m_window;
}

void MemoryHost::cancelAsyncRead(std::string_view name)
{
    // Only logged: no read is stopped, and a name never started is logged too.
    d->m_readsCancelled.emplace_back(name);
}

} // namespace anigif
