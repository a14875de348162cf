#pragma once
// An off-screen host for ucAniGIF: a 24-bit client area cleared to a
// background colour before every paint, the default system colours of a
// desktop, a design or run mode the caller sets, and timers on a virtual clock that
// moves only when the caller advances it (the manual scheduler's, so the host
// and the widget's tests keep time alike). Serves the tests and the
// command-line tools; it owns its surface, not the control.

#include "anigif/control/control_host.h"
#include "anigif/render/frame_surfaces.h"
#include "anigif/render/surface.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace core {
class ManualScheduler;
}

namespace anigif {

class ucAniGIF;

class MemoryHost final : public ControlHost {
public:
    MemoryHost(HostMode mode, ClientSize client, Rgb background);
    ~MemoryHost() override;
    // Its timers' calls hold its address.
    MemoryHost(const MemoryHost&) = delete;
    MemoryHost& operator=(const MemoryHost&) = delete;

    // The control this host paints and notifies; null detaches it.
    void attach(ucAniGIF* control) noexcept { m_control = control; }
    void setMode(HostMode mode) noexcept { m_mode = mode; }
    void setSystemColor(std::int32_t index, std::int32_t colorRef);
    // A client size taken without a resize notice or a paint: the surface is
    // made at the next paint. For a caller that learns the size during a load.
    void setClientSize(ClientSize size) noexcept;

    // The client area as last painted; empty while it has no area.
    const std::optional<Surface>& surface() const noexcept { return m_surface; }
    int paintCount() const noexcept { return m_paints; }
    // The area of the last paint; the whole client after a whole repaint.
    Rect lastPaintedArea() const noexcept { return m_lastPainted; }
    // Every repaint whole, as a host that keeps no picture between paints.
    void setWholeRepaints(bool whole) noexcept { m_wholeRepaints = whole; }

    // Moves the clock on, calling every timer that falls due on the way,
    // earliest first (ties in the order they were armed).
    void advance(std::uint32_t ms);
    // Moves the clock on without calling any timer, as a call that takes
    // that long (drawing a frame, say) does.
    void spend(std::uint32_t ms);
    // Milliseconds since the host was made, as a 32-bit tick count wraps.
    std::uint32_t now() const noexcept;
    std::size_t armedTimers() const noexcept { return m_timers.size(); }
    // The interval a timer was last armed with, while it is armed.
    std::optional<std::uint32_t> armedInterval(TimerKey key) const;
    // What containerWindow() gives; nothing = the read fails.
    void setContainerWindow(std::optional<WindowHandle> window) noexcept { m_window = window; }
    // From now on setTimer fails (or works again).
    void refuseTimers(bool refuse) noexcept { m_refuseTimers = refuse; }
    // Host units per pixel, for sizes and positions alike (15: twips at 96 dpi).
    void setUnitsPerPixel(double x, double y) noexcept { m_unitsPerPixel = {x, y}; }

    struct Message {
        std::string title;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    const std::vector<Message>& messages() const noexcept { return m_messages; }
    const std::vector<std::string>& propertyChanges() const noexcept { return m_propertyChanges; }
    // Background reads asked for ("target as name") and cancelled (names); the
    // caller plays the reader's part by calling the control's notices.
    const std::vector<std::string>& readsStarted() const noexcept { return m_readsStarted; }
    const std::vector<std::string>& readsCancelled() const noexcept { return m_readsCancelled; }
    void refuseReads(bool refuse) noexcept { m_refuseReads = refuse; }

    bool userMode() const override { return m_mode == HostMode::Run; }
    void propertyChanged(std::string_view name) override { m_propertyChanges.emplace_back(name); }
    void refresh() override;
    // Clears and paints the area only, the rest keeping the last paint, as a
    // window's backing store does.
    void refreshArea(const Rect& area) override;
    ClientSize clientSize() const override { return m_client; }
    // A new size: the control's Resize, then a repaint; the same size: nothing.
    void resizeClient(ClientSize size) override;
    std::int32_t systemColor(std::int32_t index) const override;
    double scaleX(double pixels, HostUnits) const override { return pixels * m_unitsPerPixel.first; }
    double scaleY(double pixels, HostUnits) const override { return pixels * m_unitsPerPixel.second; }
    bool enabled() const override { return m_enabled; }
    void setEnabled(bool enabled) override { m_enabled = enabled; }
    std::int16_t mousePointer() const override { return m_mousePointer; }
    bool setMousePointer(std::int16_t pointer) override;
    std::optional<Picture> mouseIcon() const override { return m_mouseIcon; }
    bool setMouseIcon(const std::optional<Picture>& icon) override;
    std::optional<WindowHandle> containerWindow() const override { return m_window; }
    bool setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc) override;
    void killTimer(WindowHandle window, TimerKey key) override;
    void showCriticalMessage(std::string_view title, std::string_view text) override;
    bool asyncRead(std::string_view target, std::string_view name) override;
    void cancelAsyncRead(std::string_view name) override { m_readsCancelled.emplace_back(name); }

private:
    struct Timer {
        std::uint64_t id; // the scheduler's
        std::uint32_t interval;
    };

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
    std::map<std::pair<WindowHandle, TimerKey>, Timer> m_timers;
    // While a timer's call runs, the time it was given.
    std::optional<std::uint32_t> m_callTime;
    std::optional<WindowHandle> m_window = 1;
    bool m_refuseTimers = false;
    std::vector<Message> m_messages;
    std::vector<std::string> m_propertyChanges;
    std::vector<std::string> m_readsStarted;
    std::vector<std::string> m_readsCancelled;
    bool m_refuseReads = false;
    std::pair<double, double> m_unitsPerPixel{15, 15};
    bool m_enabled = true;
    std::int16_t m_mousePointer = 0;
    std::optional<Picture> m_mouseIcon;
};

} // namespace anigif
