#pragma once
// The control as the tree's own code sees it: the public class with the
// types its methods take, its defaults, and what the tools and the tests read
// of a load.

#include <anigif/uc_ani_gif.h>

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
#include <string_view>
#include <vector>

namespace anigif {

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

// What the load built and the key of the control's timers, for the tools and
// the tests (loadedGif for libanigif-qt6 too, which exports no more of it).
ANIGIF_EXPORT const LoadedGif& loadedGif(const ucAniGIF& control) noexcept;
const StreamBuffer& streamBuffer(const ucAniGIF& control) noexcept;
TimerKey timerKey(const ucAniGIF& control) noexcept;

} // namespace anigif
