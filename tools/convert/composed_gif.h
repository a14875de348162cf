#pragma once
// An animated GIF's frames as the ucAniGIF control composes and draws them
// (disposal, transparency over the picture box's white background), for the
// converter: one frame by number, or playback on the control's own timing
// on a virtual clock that the caller moves. Owns the control and its
// off-screen host; not shared between threads.

#include "charart/rgb_picture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace anigif {
class MemoryHost;
class ucAniGIF;
} // namespace anigif

namespace vexmoro {

class ComposedGif {
public:
    ComposedGif();
    ~ComposedGif();
    ComposedGif(const ComposedGif&) = delete;
    ComposedGif& operator=(const ComposedGif&) = delete;

    // Whether the bytes begin as a GIF stream does.
    static bool looksLikeGif(std::span<const std::uint8_t> bytes) noexcept;

    // False, with nothing loaded, when the control does not load the bytes.
    bool load(std::span<const std::uint8_t> bytes);
    std::int32_t frameCount() const noexcept;
    std::int32_t width() const noexcept;
    std::int32_t height() const noexcept;

    // Frame k (1..frameCount), reached by stepping from frame 1 as the
    // control's Step command does, so every disposal on the way applies.
    charart::RgbPicture frame(std::int32_t k);
    // The frame after the one shown, as the Step command shows it.
    charart::RgbPicture next();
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
    // The frame the control shows.
    charart::RgbPicture shown() const;

private:
    class Listener;
    std::unique_ptr<anigif::MemoryHost> m_host;
    std::unique_ptr<anigif::ucAniGIF> m_control;
    std::unique_ptr<Listener> m_listener;
};

} // namespace vexmoro
