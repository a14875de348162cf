#pragma once
// For the control's tests: a ucAniGIF in a MemoryHost, recording its events
// with the virtual time they came at, and small animations to load into it.

#include "anigif/control/memory_host.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace anigif::test {

using Events = std::vector<std::pair<std::int32_t, bool>>;

inline constexpr Rgb kBackground = 0x123456;

struct Recorder : ControlEvents {
    const MemoryHost* clock = nullptr;
    Events frameChanged;
    std::vector<std::uint32_t> frameChangedAt; // virtual ms of each FrameChanged
    int loopsEnded = 0;
    std::vector<std::string> order; // "F1", "L": every event in turn
    // Run inside the handlers, after the event is recorded.
    std::function<void(std::int32_t, bool)> onFrameChanged;
    std::function<void()> onLoopsEnded;

    void FrameChanged(std::int32_t frameIndex, bool viaTimer) override
    {
        frameChanged.emplace_back(frameIndex, viaTimer);
        frameChangedAt.push_back(clock ? clock->now() : 0);
        order.push_back("F" + std::to_string(frameIndex));
        if (onFrameChanged)
            onFrameChanged(frameIndex, viaTimer);
    }
    void LoopsEnded() override
    {
        ++loopsEnded;
        order.push_back("L");
        if (onLoopsEnded)
            onLoopsEnded();
    }
};

// A control in a host of the given mode and client size, recording events.
struct Hosted {
    MemoryHost host;
    ucAniGIF control{host};
    Recorder events;

    Hosted(HostMode mode, ClientSize client)
        : host(mode, client, kBackground)
    {
        host.attach(&control);
        events.clock = &host;
        control.setEventListener(&events);
    }
    bool load(const Bytes& bytes) { return loadInto(control, bytes); }

    static bool loadInto(ucAniGIF& control, const Bytes& bytes)
    {
        const std::array<std::size_t, 1> counts{bytes.size()};
        return control.LoadAnimatedGIF_Array({counts, bytes});
    }
};

// Frames of 4 x 2, frame k all index k % 4, at (0, 0), each with its delay in
// hundredths of a second (1 when none is given).
inline Bytes animation(unsigned frames, std::optional<std::uint8_t> transparent = std::nullopt,
                       std::initializer_list<unsigned> delays = {}, std::optional<unsigned> loops = std::nullopt)
{
    GifWriter w;
    w.header(4, 2, 0x81).table(4);
    if (loops)
        w.loops(*loops);
    for (unsigned k = 1; k <= frames; ++k) {
        const unsigned delay = k <= delays.size() ? delays.begin()[k - 1] : 1;
        w.graphicControl(1, delay, transparent).image(0, 0, 4, 2, static_cast<std::uint8_t>(k % 4));
    }
    return w.trailer().bytes();
}

// The colour frame k of animation() shows: its table entry k % 4.
inline Rgb frameColour(std::int32_t k)
{
    const auto i = static_cast<Rgb>(k % 4);
    return i << 16 | (255 - i) << 8 | 7;
}

} // namespace anigif::test
