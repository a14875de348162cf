#pragma once
// Everything ucAniGIF asks of the window that embeds it. The Qt widget
// implements it; MemoryHost implements it off screen for the tests and the
// command-line tools. Frozen for the 2.x libraries: programs built against
// 2.0 implement it, so no virtual function is added, removed or reordered
// before the next major version.

#include <anigif/anigif_export.h>
#include <anigif/control_types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace anigif {

struct ClientSize {
    std::int32_t width = 0; // pixels
    std::int32_t height = 0;
};

// The container window a control's timer belongs to; 0 = none.
using WindowHandle = std::uintptr_t;
// Identifies one control's timer on its window; never reused by another control.
using TimerKey = std::uintptr_t;
// What a one-shot timer calls when it falls due: the window and key it was
// armed with, the timer message and the host's clock in milliseconds.
using TimerProc = std::int32_t (*)(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time);
inline constexpr std::uint32_t kTimerMessage = 0x0113;

// A picture the host keeps for the control (the custom mouse pointer): the
// encoded file it was loaded from.
struct Picture {
    std::vector<std::uint8_t> encoded;
    bool operator==(const Picture&) const = default;
};

// A background read's notice: its status (kAsyncReadFailed, or
// kAsyncReadComplete with the data read) and its name.
struct AsyncProperty {
    std::int32_t statusCode = 0;
    std::string propertyName;
    std::vector<std::uint8_t> value;
    std::size_t bytesMax() const noexcept { return value.size(); }
};
inline constexpr std::int32_t kAsyncReadFailed = 0;
inline constexpr std::int32_t kAsyncReadComplete = 1;

// What a host waits for a timer armed for intervalMs: from inside a timer's
// call the time since that call's time (callTime, host milliseconds) is
// already spent; the 32-bit tick counts may wrap.
inline std::uint32_t timerWait(std::uint32_t intervalMs, std::optional<std::uint32_t> callTime,
                               std::uint32_t now) noexcept
{
    const std::uint32_t spent = callTime ? now - *callTime : 0;
    return intervalMs > spent ? intervalMs - spent : 0;
}

// The host's units: sizes (the control's width and height, as its container
// sets them) and positions (mouse coordinates, in the container's scale).
enum class HostUnits { Size, Position };

class ANIGIF_EXPORT ControlHost {
public:
    virtual ~ControlHost() = default;

    // True while the host program runs, false while the host is being edited.
    // Asked every time; the answer may change.
    virtual bool userMode() const = 0;
    // A setting that the host saves with the control has changed.
    virtual void propertyChanged(std::string_view name) = 0;
    // Repaints the control now: clears its client area to the background
    // colour and calls the control's Paint before returning.
    virtual void refresh() = 0;
    // Repaints at least the area (pixels of the client) now, clearing what it
    // repaints and calling the control's Paint with the area; the rest of the
    // control on screen stays as last painted. Hosts that keep no picture
    // between paints repaint it all.
    virtual void refreshArea(const Rect& /*area*/) { refresh(); }
    virtual ClientSize clientSize() const = 0;
    // Gives the control a new client size; the host answers with the
    // control's Resize, as a real host does.
    virtual void resizeClient(ClientSize size) = 0;
    // A system colour by its index, as 0x00BBGGRR.
    virtual std::int32_t systemColor(std::int32_t index) const = 0;
    // Pixels of the control's area in the host's units (15 per pixel where
    // the host measures in twips at 96 dots per inch).
    virtual double scaleX(double pixels, HostUnits units) const = 0;
    virtual double scaleY(double pixels, HostUnits units) const = 0;

    // The host's own settings for the control's area: whether it takes user
    // input, the pointer shape shown over it (0 = default) and the custom
    // pointer picture. The setters return false when the host refuses.
    virtual bool enabled() const = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual std::int16_t mousePointer() const = 0;
    virtual bool setMousePointer(std::int16_t pointer) = 0;
    virtual std::optional<Picture> mouseIcon() const = 0;
    virtual bool setMouseIcon(const std::optional<Picture>& icon) = 0;

    // The container's window handle; nothing when it cannot be read.
    virtual std::optional<WindowHandle> containerWindow() const = 0;
    // Arms a one-shot timer that calls proc once after intervalMs, from the
    // host's message loop; an armed timer with the same (window, key) is
    // replaced. Armed from inside a timer's call, the interval counts from
    // the time that call was given (timerWait), so that the time the call
    // spent drawing does not delay the next. False when the host cannot arm it.
    virtual bool setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc) = 0;
    // Disarms the timer; nothing happens when none is armed.
    virtual void killTimer(WindowHandle window, TimerKey key) = 0;
    // Starts reading target (an http(s) address, a file: URL or a path) in
    // the background under name, cancelling a read running under that name;
    // the outcome reaches the control's AsyncReadProgress (a failure) or
    // AsyncReadComplete. False when the host refuses to start it.
    virtual bool asyncRead(std::string_view target, std::string_view name) = 0;
    // Stops the read; nothing more of it reaches the control.
    virtual void cancelAsyncRead(std::string_view name) = 0;
    // A message box with the critical-error icon and an OK button; returns
    // when the user has closed it.
    virtual void showCriticalMessage(std::string_view title, std::string_view text) = 0;
};

} // namespace anigif
