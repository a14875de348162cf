#pragma once
// The animated-picture control: holds one GIF, loaded from a file or a byte
// array, decoded onto its surfaces and drawn into the client area its host
// provides. The control owns the GIF bytes and everything decoded from them;
// the host and the event listener are the caller's and must outlive it.

#include "anigif/control/control_events.h"
#include "anigif/control/control_host.h"
#include "anigif/control/load_result.h"
#include "anigif/control/property_bag.h"
#include "anigif/decode/byte_sources.h"
#include "anigif/decode/gif_picture.h"
#include "anigif/decode/stream_buffer.h"
#include "anigif/render/apply_mirror.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/draw_frame.h"
#include "anigif/render/draw_scale.h"
#include "anigif/render/frame_surfaces.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>
#include <string_view>

namespace anigif {

// Playback states that Action reads, and the commands it takes.
enum class PlayState : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };
enum class ActionCommand : std::int32_t { Stop = 0, Play = 1, Pause = 2, Step = 3, Restart = 4 };

// The settings a newly placed control starts with; the saved settings leave
// out a value equal to its default and take the default for a missing key.
// The widths are those the values are saved with.
struct ControlDefaults {
    std::int16_t minFrameDelay = 50; // "Delay"
    StretchMode stretch = StretchMode::Proportional;
    std::int16_t loops = 0; // "Loops": written only; a missing key keeps the file's count
    DelayMode delayAnimation = DelayMode::FirstThenPlay;
    std::int32_t mirrored = 0;
    std::int32_t mousePointer = 0;
    bool enabled = true;
    std::int32_t offsetX = 0;
    std::int32_t offsetY = 0;
    std::int32_t solidBkgColor = 0;
    bool solidBkgColorUsed = false;
    std::int32_t steppedDelay = 0;
};
inline constexpr ControlDefaults kControlDefaults{};

class ucAniGIF {
public:
    // Initialize: the settings a newly placed control starts with.
    explicit ucAniGIF(ControlHost& host);
    // Terminate.
    ~ucAniGIF();
    ucAniGIF(const ucAniGIF&) = delete;
    ucAniGIF& operator=(const ucAniGIF&) = delete;

    // Null restores the listener that ignores every event.
    void setEventListener(ControlEvents* listener) noexcept;

    // Loads a GIF; false, with the control left empty, when it does not load.
    bool LoadAnimatedGIF_File(std::string_view utf8FileName) { return static_cast<bool>(loadFile(utf8FileName)); }
    bool LoadAnimatedGIF_Array(const ByteArrayView& bytes) { return static_cast<bool>(loadArray(bytes)); }
    // The same loads, saying why one fails. drawingBytes, when given, counts
    // the caller's drawing in the memory budget. A refused array leaves the
    // control as it was.
    LoadResult loadFile(std::string_view utf8FileName, const DrawingBytes& drawingBytes = {});
    LoadResult loadArray(const ByteArrayView& bytes, const DrawingBytes& drawingBytes = {});
    // A new picture of the frame shown, re-encoded as a one-frame GIF;
    // nothing without a GIF.
    std::optional<GifPicture> AnimatedGIF() const;
    // At design time: loads the GIF file the picture was made from (nothing
    // empties the control), sizes the control to the GIF's extent, repaints
    // and notifies. Ignored at run time.
    void setAnimatedGIF(const std::optional<GifPicture>& picture);

    // The name of the control's background read.
    static constexpr std::string_view kRemoteReadName = "remoteGIF";
    // Starts a background read of an address or a path through the host; the
    // outcome arrives as RemoteLoadComplete or RemoteLoadFailure. The GIF shown
    // plays on meanwhile.
    void LoadAnimatedGIF_Remote(std::string_view remotePath);
    // The host's notices of that read.
    void AsyncReadProgress(const AsyncProperty& property);
    void AsyncReadComplete(const AsyncProperty& property);

    // Host notifications: Paint draws into the cleared client area (only the
    // area given, when one is); Hide pauses and Show resumes a paused
    // animation; Terminate releases everything (the destructor runs it too).
    void Paint(Surface& target, const std::optional<Rect>& area = std::nullopt);
    void Resize();
    void Show();
    void Hide();
    void Terminate() noexcept;

    // Mouse input from the host, in pixels of the control's area.
    void Click();
    void MouseDown(std::int16_t button, std::int16_t shift, float x, float y);
    void MouseUp(std::int16_t button, std::int16_t shift, float x, float y);
    void MouseMove(std::int16_t button, std::int16_t shift, float x, float y);
    // Every point of the rectangle takes the mouse, transparent parts included.
    static constexpr std::int32_t kHit = 3;
    static constexpr std::int32_t HitTest(float /*x*/, float /*y*/) noexcept { return kHit; }

    // Saved settings: written in the order a host expects, restored without
    // the checks of the setters, then the saved GIF is loaded.
    void WriteProperties(PropertyBag& bag) const;
    void ReadProperties(const PropertyBag& bag);

    // Asks the host to repaint the control at once.
    void Refresh();

    // Palette access: frame 0 names the global table, 1..FrameCount a frame's
    // local table; colours as 0x00RRGGBB. A playing animation is paused around
    // each call and resumed afterwards. GetPalette replaces the array's contents;
    // SetPalette takes the first entries of the array, as many as the table has.
    bool GetPalette(std::int32_t frameIndex, std::vector<std::int32_t>& paletteEntries);
    bool SetPalette(std::int32_t frameIndex, std::span<const std::int32_t> paletteEntries);
    // A copy of every table to restore later; false while a copy is held.
    bool CacheColorTables();
    // Puts the copy back; false without one. releaseCache drops the copy.
    bool RestoreColorTables(bool releaseCache);

    std::int32_t CurrentFrame() const noexcept { return m_currentFrame; }
    std::int32_t FrameCount() const noexcept { return m_loaded.gif.frameCount(); }
    // Accepted and ignored: the GIF decides.
    void setFrameCount(std::int32_t) noexcept {}
    // The GIF's extent in the host's size units, rounded down.
    std::int32_t ActualWidth() const;
    std::int32_t ActualHeight() const;
    // Passes through all frames; 0 = endless. Every load takes the file's count.
    std::int32_t Loops() const noexcept { return m_loaded.gif.metrics.loops; }
    void setLoops(std::int32_t count);
    // 2147483647 while Loops is 0.
    std::int32_t LoopsRemaining() const noexcept;
    // Milliseconds, 10..32700: no frame is shown for less.
    std::int32_t MinFrameDelay() const noexcept { return m_minFrameDelay; }
    void setMinFrameDelay(std::int32_t ms);
    // Milliseconds every frame is shown for instead of its own delay; 0 = off.
    std::int32_t SteppedDelay() const noexcept { return m_steppedDelay; }
    void setSteppedDelay(std::int32_t ms) noexcept;

    // A PlayState; assigning takes an ActionCommand (0 stop, 1 play, 2 pause,
    // 3 step, 4 restart), at run time and with a GIF only.
    std::int32_t Action() const noexcept { return static_cast<std::int32_t>(m_action); }
    void setAction(std::int32_t command) { setAction(static_cast<ActionCommand>(command)); }
    void setAction(ActionCommand command);

    std::int32_t Stretch() const noexcept { return static_cast<std::int32_t>(m_stretch); }
    void setStretch(std::int32_t mode);
    // The style 0..3, plus kFirstFrameMirrored while only frame 1 is decoded.
    std::int32_t Mirrored() const noexcept { return m_mirror.composed(); }
    void setMirrored(std::int32_t style);
    std::int32_t DelayAnimation() const noexcept { return static_cast<std::int32_t>(m_delayAnimation); }
    void setDelayAnimation(std::int32_t mode);
    std::int32_t OffsetX() const noexcept { return m_offsetX; }
    void setOffsetX(std::int32_t pixels);
    std::int32_t OffsetY() const noexcept { return m_offsetY; }
    void setOffsetY(std::int32_t pixels);
    // 0x00BBGGRR, or with the top bit set a system colour by its low byte.
    std::int32_t SolidBkgColor() const noexcept { return m_solidBkgColor; }
    void setSolidBkgColor(std::int32_t color);
    bool SolidBkgColorUsed() const noexcept { return m_solidBkgColorUsed; }
    void setSolidBkgColorUsed(bool used);

    // The host's settings for the control's area.
    bool Enabled() const { return m_host.enabled(); }
    void setEnabled(bool enabled);
    std::int32_t MousePointer() const { return m_host.mousePointer(); }
    void setMousePointer(std::int32_t pointer);
    std::optional<Picture> MouseIcon() const { return m_host.mouseIcon(); }
    // Nothing also puts the default pointer back.
    void setMouseIcon(const std::optional<Picture>& icon);

    // What the load built, for the tools and the tests.
    const LoadedGif& loadedGif() const noexcept { return m_loaded; }
    const StreamBuffer& streamBuffer() const noexcept { return m_stream; }

    // The timer handlers, reached through TimerRouting with this control's
    // key; each arming fires once.
    std::int32_t AnimationTick(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time);
    std::int32_t DeferredDecodeTick(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time);
    // Routes this control's timer (or owner's) to the handler of the given
    // ordinal and returns what to arm timers with; null, after a critical
    // message, for a slot other than 0 or an unknown ordinal.
    TimerProc cb_Callback(std::int32_t ordinal, std::int32_t nThunkNo, ucAniGIF* owner, bool guarded);
    bool runsInUserMode() const { return m_host.userMode(); }
    TimerKey timerKey() const noexcept { return m_timerKey; }

private:
    enum class SwitchMode { Stop, Play, DeferredDecode };

    // The frame count, 0 when the GIF does not load.
    std::int32_t LoadGifStream() { return loadStream({}).frames; }
    LoadResult loadStream(const DrawingBytes& drawingBytes);
    // loadStream over the bytes just taken, then the refit of a successful load.
    LoadResult loadAndFit(const DrawingBytes& drawingBytes);
    // The end of the last decoding phase; false when a FrameChanged handler
    // destroyed the control.
    bool finishLoad(HostMode mode);
    // The colour table a palette call names, or -1 when there is none.
    std::int32_t paletteTable(std::int32_t frameIndex) const noexcept;
    void ReleaseGif() noexcept;
    HostMode hostMode() const { return m_host.userMode() ? HostMode::Run : HostMode::Design; }
    template <void (ControlEvents::*Event)(std::int16_t, std::int16_t, float, float)>
    void raiseMouse(std::int16_t button, std::int16_t shift, float x, float y);

    // Returns true when a timer was armed.
    bool SwitchAnimation(SwitchMode mode);
    void FreeCallbackStub() noexcept;
    // The stop command's steps; false when a FrameChanged handler destroyed the control.
    bool rewind();
    std::uint32_t frameInterval(std::int32_t frame) const noexcept;
    // Schedules the frame after the current one, shown at time but due at
    // due (host milliseconds); returns how long to wait for it from time.
    std::uint32_t nextFrameWait(std::uint32_t due, std::uint32_t time) noexcept;
    // Repaints what moving on from frame previous to the current frame
    // changes, nothing when nothing does.
    void refreshChanged(std::int32_t previous);
    DrawOptions drawOptions() const;
    void resetLoopsRemaining() noexcept { m_loopsRemaining = Loops(); }
    void sendPropertyChanged(std::string_view name) { m_host.propertyChanged(name); }

    // Raises an event; false when its handler destroyed the control: the
    // caller then returns at once, touching nothing of it.
    template <class... Params, class... Args>
    [[nodiscard]] bool raise(void (ControlEvents::*event)(Params...), Args... args)
    {
        const std::weak_ptr<const bool> life = m_life;
        (m_events->*event)(args...);
        return !life.expired();
    }

    ControlHost& m_host;
    ControlEvents* m_events;
    StreamBuffer m_stream;
    LoadedGif m_loaded;
    std::optional<ColorTables> m_colorTableCache;
    std::int32_t m_currentFrame = 0;
    PlayState m_action = PlayState::Stopped;
    // Wider than the 16 bits it was designed with, so that every Loops value
    // counts exactly; it never wraps.
    std::int32_t m_loopsRemaining = 0;
    std::int16_t m_minFrameDelay = kControlDefaults.minFrameDelay;
    std::int32_t m_steppedDelay = kControlDefaults.steppedDelay;
    StretchMode m_stretch = kControlDefaults.stretch;
    MirrorState m_mirror = MirrorState::fromComposed(kControlDefaults.mirrored);
    DelayMode m_delayAnimation = kControlDefaults.delayAnimation;
    std::int32_t m_offsetX = kControlDefaults.offsetX;
    std::int32_t m_offsetY = kControlDefaults.offsetY;
    std::int32_t m_solidBkgColor = kControlDefaults.solidBkgColor;
    bool m_solidBkgColorUsed = kControlDefaults.solidBkgColorUsed;
    bool m_resizing = false; // the host answers our own resize with Resize

    const TimerKey m_timerKey;
    WindowHandle m_timerWindow = 0;
    TimerProc m_callbackEntry = nullptr;
    // When the frame on screen was due, in the host's milliseconds: the next
    // is due an interval later, however late this one came. Nothing until the
    // first tick after playback starts.
    std::optional<std::uint32_t> m_frameDue;
    // Counts releases, so a tick can tell that its handler loaded or released a GIF.
    std::uint64_t m_releases = 0;
    // Expires with the control, so code that raised an event can tell
    // whether the handler destroyed it.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

} // namespace anigif
