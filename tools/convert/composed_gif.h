#pragma once
// An animated GIF's frames as the ucAniGIF control composes and draws them
// (disposal, transparency over the picture box's white background), for the
// converter: one frame by number, or playback on the control's own timing
// on a virtual clock that the caller moves. The control draws at about the
// size the caller shows, never much larger, and its surfaces and the
// caller's copies of a frame stay within the control's memory budget. Owns
// the control and its off-screen host; not shared between threads.

#include "anigif/render/surface.h"
#include "charart/rgb_picture.h"
#include <anigif/control_types.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace anigif {
class MemoryHost;
class ucAniGIF;
} // namespace anigif

namespace vexmoro {

struct PictureSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// A picture of extent resized to columns pixels wide, its height in
// proportion (at least 1, at most a picture's largest side).
PictureSize atColumns(PictureSize extent, std::int32_t columns);

// How the caller shows the frames: at what size, in pixels, for the GIF's
// extent, and how many bytes its own copies of a drawn frame take per pixel.
struct FrameShowing {
    std::function<PictureSize(PictureSize extent)> shownSize;
    std::int64_t copyBytesPerPixel = 0;
};

class ComposedGif {
public:
    ComposedGif();
    ~ComposedGif();
    ComposedGif(const ComposedGif&) = delete;
    ComposedGif& operator=(const ComposedGif&) = delete;

    // Whether the bytes begin as a GIF stream does.
    static bool looksLikeGif(std::span<const std::uint8_t> bytes) noexcept;

    // Nothing is loaded when the result says why the control did not load
    // the bytes (a drawing over the budget among the reasons).
    anigif::LoadResult load(std::span<const std::uint8_t> bytes, const FrameShowing& showing);
    // The same for a file the control reads itself (one copy of its bytes
    // held, not the caller's beside the control's); a UTF-8 name.
    anigif::LoadResult loadFile(const std::string& utf8Name, const FrameShowing& showing);
    std::int32_t frameCount() const noexcept;
    // The GIF's extent.
    PictureSize extent() const noexcept;

    // Frame k (1..frameCount) as stepping from frame 1 shows it, every
    // disposal on the way applied; the frames before it are composed
    // without being drawn, so reaching it costs their areas, not the
    // screen's. Null when no memory is left for the drawing.
    const anigif::Surface* frame(std::int32_t k);
    // The frame after the one shown, as the Step command shows and draws it.
    const anigif::Surface* next();
    // Frame k's delay as the GIF gives it, in hundredths of a second, and the
    // GIF's loop count (0: for ever), for writing the GIF again.
    std::uint16_t delay(std::int32_t k) const noexcept;
    std::uint16_t loopCount() const noexcept;

    // Playback from frame 1 at virtual time 0; loops replaces the GIF's own
    // count (0: endless).
    void play(std::optional<std::int32_t> loops);
    // How long until the control moves on by itself; empty once it has stopped.
    std::optional<std::uint32_t> untilNextFrame() const;
    // How long frame k stays when the control shows it, by its timing rules.
    std::uint32_t frameInterval(std::int32_t k) const noexcept;
    // Moves the virtual clock on; the control ticks on the way.
    void advance(std::uint32_t ms);
    // Whether the last pass has ended (the control raised LoopsEnded).
    bool loopsEnded() const noexcept;
    // The frame the control shows, as drawn (about the shown size).
    charart::RgbPicture shown() const;

private:
    class Listener;
    // Sizes the client for the drawing once the extent is known, and counts it.
    anigif::DrawingBytes drawingFor(const FrameShowing& showing);
    std::unique_ptr<anigif::MemoryHost> m_host;
    std::unique_ptr<anigif::ucAniGIF> m_control;
    std::unique_ptr<Listener> m_listener;
};

// A drawn frame read as the cell rule reads a picture (24-bit rows hold
// blue, green, red).
class SurfacePixels {
public:
    explicit SurfacePixels(const anigif::Surface& surface) noexcept
        : m_surface(surface)
    {
    }
    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        if (static_cast<std::uint32_t>(x) >= static_cast<std::uint32_t>(m_surface.width())
            || static_cast<std::uint32_t>(y) >= static_cast<std::uint32_t>(m_surface.height()))
            return -1;
        const std::uint8_t* p = m_surface.row(y) + 3 * static_cast<std::size_t>(x);
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }

private:
    const anigif::Surface& m_surface;
};

} // namespace vexmoro
