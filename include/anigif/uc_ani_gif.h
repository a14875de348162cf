#pragma once
// The animated-picture control ucAniGIF, without Qt: holds one GIF, loaded
// from a file or a byte array, decoded onto its surfaces and drawn into the
// client area its host provides (a ControlHost, or MemoryHost off screen).
// The control owns the GIF bytes and everything decoded from them; the host
// and the event listener are the caller's and must outlive it.

#include <anigif/anigif_export.h>
#include <anigif/control_events.h>
#include <anigif/control_host.h>
#include <anigif/control_types.h>
#include <anigif/memory_host.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace anigif {

// Kept inside the library for 2.x, their layout free to change: the methods
// that take them (AnimatedGIF, setAnimatedGIF, Paint, WriteProperties,
// ReadProperties) serve the hosts and tools built with the library itself.
class GifPicture;
class PropertyBag;
class Surface;
struct DrawOptions;

// Playback states that Action reads, and the commands it takes.
enum class PlayState : std::int32_t { Stopped = 0, Playing = 1, Paused = 2 };
enum class ActionCommand : std::int32_t { Stop = 0, Play = 1, Pause = 2, Step = 3, Restart = 4 };

class ucAniGIFPrivate;

class ANIGIF_EXPORT ucAniGIF {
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
    bool LoadAnimatedGIF_File(std::string_view utf8FileName);
    bool LoadAnimatedGIF_Array(const ByteArrayView& bytes);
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

    std::int32_t CurrentFrame() const noexcept;
    std::int32_t FrameCount() const noexcept;
    // Accepted and ignored: the GIF decides.
    void setFrameCount(std::int32_t count) noexcept;
    // The GIF's extent in the host's size units, rounded down.
    std::int32_t ActualWidth() const;
    std::int32_t ActualHeight() const;
    // Passes through all frames; 0 = endless. Every load takes the file's count.
    std::int32_t Loops() const noexcept;
    void setLoops(std::int32_t count);
    // 2147483647 while Loops is 0.
    std::int32_t LoopsRemaining() const noexcept;
    // Milliseconds, 10..32700: no frame is shown for less.
    std::int32_t MinFrameDelay() const noexcept;
    void setMinFrameDelay(std::int32_t ms);
    // Milliseconds every frame is shown for instead of its own delay; 0 = off.
    std::int32_t SteppedDelay() const noexcept;
    void setSteppedDelay(std::int32_t ms) noexcept;

    // A PlayState; assigning takes an ActionCommand (0 stop, 1 play, 2 pause,
    // 3 step, 4 restart), at run time and with a GIF only.
    std::int32_t Action() const noexcept;
    void setAction(std::int32_t command);
    void setAction(ActionCommand command);

    std::int32_t Stretch() const noexcept;
    void setStretch(std::int32_t mode);
    // The style 0..3, plus kFirstFrameMirrored while only frame 1 is decoded.
    std::int32_t Mirrored() const noexcept;
    void setMirrored(std::int32_t style);
    std::int32_t DelayAnimation() const noexcept;
    void setDelayAnimation(std::int32_t mode);
    std::int32_t OffsetX() const noexcept;
    void setOffsetX(std::int32_t pixels);
    std::int32_t OffsetY() const noexcept;
    void setOffsetY(std::int32_t pixels);
    // 0x00BBGGRR, or with the top bit set a system colour by its low byte.
    std::int32_t SolidBkgColor() const noexcept;
    void setSolidBkgColor(std::int32_t color);
    bool SolidBkgColorUsed() const noexcept;
    void setSolidBkgColorUsed(bool used);

    // The host's settings for the control's area.
    bool Enabled() const;
    void setEnabled(bool enabled);
    std::int32_t MousePointer() const;
    void setMousePointer(std::int32_t pointer);
    std::optional<Picture> MouseIcon() const;
    // Nothing also puts the default pointer back.
    void setMouseIcon(const std::optional<Picture>& icon);

    // The timer handlers, reached through TimerRouting with this control's
    // key; each arming fires once.
    std::int32_t AnimationTick(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time);
    std::int32_t DeferredDecodeTick(WindowHandle window, std::uint32_t message, TimerKey key, std::uint32_t time);
    // Routes this control's timer (or owner's) to the handler of the given
    // ordinal and returns what to arm timers with; null, after a critical
    // message, for a slot other than 0 or an unknown ordinal.
    TimerProc cb_Callback(std::int32_t ordinal, std::int32_t nThunkNo, ucAniGIF* owner, bool guarded);
    bool runsInUserMode() const;

private:
    enum class SwitchMode { Stop, Play, DeferredDecode };

    // The frame count, 0 when the GIF does not load.
    std::int32_t LoadGifStream();
    LoadResult loadStream(const DrawingBytes& drawingBytes);
    // loadStream over the bytes just taken, then the refit of a successful load.
    LoadResult loadAndFit(const DrawingBytes& drawingBytes);
    // The end of the last decoding phase; false when a FrameChanged handler
    // destroyed the control.
    bool finishLoad(HostMode mode);
    // The colour table a palette call names, or -1 when there is none.
    std::int32_t paletteTable(std::int32_t frameIndex) const noexcept;
    void ReleaseGif() noexcept;
    HostMode hostMode() const;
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
    void resetLoopsRemaining() noexcept;
    void sendPropertyChanged(std::string_view name);

    // Raises an event; false when its handler destroyed the control: the
    // caller then returns at once, touching nothing of it.
    template <class... Params, class... Args>
    [[nodiscard]] bool raise(void (ControlEvents::*event)(Params...), Args... args);

    friend class ucAniGIFPrivate;
    const std::unique_ptr<ucAniGIFPrivate> d;
};

} // namespace anigif

/**
 * \mainpage The ucAniGIF control
 *
 * Two libraries:
 * - **AniGif::Control** (`<anigif/uc_ani_gif.h>`, pkg-config `anigif`,
 *   libanigif.so.2): the control anigif::ucAniGIF, Qt-free, played off screen
 *   by anigif::MemoryHost on a virtual clock. anigif::ControlHost and
 *   anigif::ControlEvents are the interfaces a host and an event listener
 *   implement, frozen for 2.x.
 * - **AniGif::Widget** (`<anigif/ani_gif_widget.h>`, pkg-config `anigif-qt6`):
 *   anigif::AniGifWidget, the control as a Qt widget with properties, slots
 *   and signals.
 *
 * Sizes and positions inside the control are pixels; times are milliseconds;
 * colours are 0x00BBGGRR, colour-table entries 0x00RRGGBB. Frames count from
 * 1; CurrentFrame 0 means that no GIF is loaded. The control never throws:
 * methods answer true or false, remote loads answer through events.
 */

/**
 * \class anigif::ucAniGIF
 * \brief One animated GIF: loaded, decoded once onto off-screen surfaces,
 * drawn into its host's client area and played on its host's timers.
 *
 * Properties keep their designed names: reading `CurrentFrame()`, assigning
 * `setStretch(2)`. Out-of-range assignments are ignored or clamped, never an
 * error. Playback exists only at run time (ControlHost::userMode() true).
 *
 * \code
 * anigif::MemoryHost host(anigif::HostMode::Run, {120, 80}, anigif::kWhite);
 * anigif::ucAniGIF control(host);
 * host.attach(&control);
 * if (control.LoadAnimatedGIF_File("spinner.gif")) {
 *     host.advance(1000);                 // one second of playback
 *     int frame = control.CurrentFrame(); // the frame shown now
 * }
 * \endcode
 */

/**
 * \fn bool anigif::ucAniGIF::LoadAnimatedGIF_File(std::string_view utf8FileName)
 * \brief Loads a GIF file by its UTF-8 name.
 * \return true when at least one frame loaded; false leaves the control empty.
 * At run time a loaded GIF shows frame 1 at once and plays, unless
 * DelayAnimation is 2 or 3. Every load takes the file's loop count into Loops.
 */

/**
 * \fn bool anigif::ucAniGIF::LoadAnimatedGIF_Array(const ByteArrayView& bytes)
 * \brief Loads a GIF from memory: `bytes.counts` holds one element count per
 * dimension (one or two), `bytes.data` the bytes. \return as LoadAnimatedGIF_File().
 */

/**
 * \fn void anigif::ucAniGIF::LoadAnimatedGIF_Remote(std::string_view remotePath)
 * \brief Starts a background read of an http(s) address, a file: URL or a path
 * through ControlHost::asyncRead(). The outcome arrives as the
 * ControlEvents::RemoteLoadComplete event (whose handler may cancel the load)
 * or ControlEvents::RemoteLoadFailure.
 */

/**
 * \fn void anigif::ucAniGIF::setAction(ActionCommand command)
 * \brief Runs a playback command: Stop (rewind to frame 1), Play, Pause,
 * Step (next frame, paused) or Restart (Stop, then Play). Nothing without a
 * GIF or at design time. Action() then reads a PlayState.
 */

/**
 * \fn void anigif::ucAniGIF::setStretch(std::int32_t mode)
 * \brief Sizing mode 0..4: 0 clip at 1:1, 1 proportional, 2 fill, 3 shrink
 * only, 4 natural size (the control takes the GIF's extent). Other values are
 * ignored.
 */

/**
 * \fn void anigif::ucAniGIF::setMirrored(std::int32_t style)
 * \brief Mirror style 0..3: bit 1 flips left-right, bit 2 top-bottom.
 * Mirrored() reads 32 more than the style while frames are still being decoded.
 */

/**
 * \fn void anigif::ucAniGIF::setMinFrameDelay(std::int32_t ms)
 * \brief No frame is shown for less than this, clamped to 10..32700 ms.
 */

/**
 * \fn void anigif::ucAniGIF::setSteppedDelay(std::int32_t ms)
 * \brief Every frame is shown this long instead of its own delay; 0 (or less) is off,
 * 1..9 is raised to 10. Saved settings restore both delays into these ranges.
 */

/**
 * \fn void anigif::ucAniGIF::setLoops(std::int32_t count)
 * \brief Passes through all frames before playback stops (its absolute value);
 * 0 loops forever. Counted from the next Stop or Restart.
 */

/**
 * \fn void anigif::ucAniGIF::setDelayAnimation(std::int32_t mode)
 * \brief How the next load decodes: 0 all frames first, then play; 1 frame 1
 * at once and the others 20 ms later, playing; 2 and 3 as 1 without playing.
 */

/**
 * \fn void anigif::ucAniGIF::setSolidBkgColor(std::int32_t color)
 * \brief The colour (0x00BBGGRR, or a system colour by its low byte with the top
 * bit set) that transparent parts are drawn over while SolidBkgColorUsed() is true.
 */

/**
 * \fn bool anigif::ucAniGIF::GetPalette(std::int32_t frameIndex, std::vector<std::int32_t>& paletteEntries)
 * \brief Copies a colour table (0x00RRGGBB entries): frameIndex 0 the global
 * table, 1..FrameCount() the frame's local table. \return false when there is none.
 */

/**
 * \fn bool anigif::ucAniGIF::SetPalette(std::int32_t frameIndex, std::span<const std::int32_t> paletteEntries)
 * \brief Replaces a colour table's entries by the first entries of the array
 * (shown from the next drawing). \return false when the table does not exist or
 * the array holds fewer entries than the table.
 */

/**
 * \fn bool anigif::ucAniGIF::CacheColorTables()
 * \brief Keeps a copy of every colour table for RestoreColorTables();
 * \return false while a copy is held already.
 */

/**
 * \fn std::optional<GifPicture> anigif::ucAniGIF::AnimatedGIF() const
 * \brief The frame shown, re-encoded as a one-frame GIF (GifPicture::encoded());
 * nothing without a GIF.
 */

/**
 * \fn void anigif::ucAniGIF::WriteProperties(PropertyBag& bag) const
 * \brief Saves the settings and the GIF's bytes (kept at design time) under
 * their keys; ReadProperties() restores them and loads the GIF.
 */

/**
 * \fn void anigif::ucAniGIF::Paint(Surface& target)
 * \brief The host's paint notice: draws the current frame into the cleared
 * 24-bit client area.
 */

/**
 * \class anigif::MemoryHost
 * \brief A ControlHost off screen: a 24-bit client area cleared to a background
 * colour before each paint, and timers on a virtual clock that moves only by
 * advance().
 */

/**
 * \class anigif::ControlHost
 * \brief Everything ucAniGIF asks of the window that embeds it; implement it to
 * put the control into another toolkit.
 */

/**
 * \class anigif::ControlEvents
 * \brief The control's eight events, one virtual each; override those you need
 * and pass the listener to ucAniGIF::setEventListener().
 */
