#pragma once
// An off-screen host for ucAniGIF: a 24-bit client area cleared to a
// background colour before every paint, the default system colours of a
// desktop, a design or run mode the caller sets, and timers on a virtual
// clock that moves only when the caller advances it (the manual scheduler's,
// so the host and the widget's tests keep time alike). Serves the tests, the
// command-line tools and programs that play a GIF without a window; it owns
// its surface, not the control.

#include <anigif/anigif_export.h>
#include <anigif/control_host.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anigif {

class MemoryHostPrivate;
class Surface;
class ucAniGIF;

class ANIGIF_EXPORT MemoryHost final : public ControlHost {
public:
    MemoryHost(HostMode mode, ClientSize client, Rgb background);
    ~MemoryHost() override;
    // Its timers' calls hold its address.
    MemoryHost(const MemoryHost&) = delete;
    MemoryHost& operator=(const MemoryHost&) = delete;

    // The control this host paints and notifies; null detaches it.
    void attach(ucAniGIF* control) noexcept;
    void setMode(HostMode mode) noexcept;
    void setSystemColor(std::int32_t index, std::int32_t colorRef);
    // A client size taken without a resize notice or a paint: the surface is
    // made at the next paint. For a caller that learns the size during a load.
    void setClientSize(ClientSize size) noexcept;

    // The client area as last painted; empty while it has no area.
    const std::optional<Surface>& surface() const noexcept;
    int paintCount() const noexcept;
    // The area of the last paint; the whole client after a whole repaint.
    Rect lastPaintedArea() const noexcept;
    // Every repaint whole, as a host that keeps no picture between paints.
    void setWholeRepaints(bool whole) noexcept;

    // Moves the clock on, calling every timer that falls due on the way,
    // earliest first (ties in the order they were armed).
    void advance(std::uint32_t ms);
    // Moves the clock on without calling any timer, as a call that takes
    // that long (drawing a frame, say) does.
    void spend(std::uint32_t ms);
    // Milliseconds since the host was made, as a 32-bit tick count wraps.
    std::uint32_t now() const noexcept;
    std::size_t armedTimers() const noexcept;
    // The interval a timer was last armed with, while it is armed.
    std::optional<std::uint32_t> armedInterval(TimerKey key) const;
    // What containerWindow() gives; nothing = the read fails.
    void setContainerWindow(std::optional<WindowHandle> window) noexcept;
    // From now on setTimer fails (or works again).
    void refuseTimers(bool refuse) noexcept;
    // Host units per pixel, for sizes and positions alike (15: twips at 96 dpi).
    void setUnitsPerPixel(double x, double y) noexcept;

    struct Message {
        std::string title;
        std::string text;
        bool operator==(const Message&) const = default;
    };
    const std::vector<Message>& messages() const noexcept;
    const std::vector<std::string>& propertyChanges() const noexcept;
    // Background reads asked for ("target as name") and cancelled (names); the
    // caller plays the reader's part by calling the control's notices.
    const std::vector<std::string>& readsStarted() const noexcept;
    const std::vector<std::string>& readsCancelled() const noexcept;
    void refuseReads(bool refuse) noexcept;

    bool userMode() const override;
    void propertyChanged(std::string_view name) override;
    void refresh() override;
    // Clears and paints the area only, the rest keeping the last paint, as a
    // window's backing store does.
    void refreshArea(const Rect& area) override;
    ClientSize clientSize() const override;
    // A new size: the control's Resize, then a repaint; the same size: nothing.
    void resizeClient(ClientSize size) override;
    std::int32_t systemColor(std::int32_t index) const override;
    double scaleX(double pixels, HostUnits) const override;
    double scaleY(double pixels, HostUnits) const override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::int16_t mousePointer() const override;
    bool setMousePointer(std::int16_t pointer) override;
    std::optional<Picture> mouseIcon() const override;
    bool setMouseIcon(const std::optional<Picture>& icon) override;
    std::optional<WindowHandle> containerWindow() const override;
    bool setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc) override;
    void killTimer(WindowHandle window, TimerKey key) override;
    void showCriticalMessage(std::string_view title, std::string_view text) override;
    bool asyncRead(std::string_view target, std::string_view name) override;
    void cancelAsyncRead(std::string_view name) override;

private:
    const std::unique_ptr<MemoryHostPrivate> d;
};

} // namespace anigif
