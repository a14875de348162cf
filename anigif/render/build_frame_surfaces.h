#pragma once
// Puts a parsed GIF's frames on its surfaces: phase one plans and creates the
// surfaces and decodes frame 1; phase two decodes frames 2 to FrameCount and
// finishes. What a phase leaves to its caller (arming the deferred decoding,
// releasing the stream, events, playback) is in the outcome.

#include "anigif/render/draw_scale.h"
#include "anigif/render/frame_surfaces.h"

#include <cstdint>

namespace anigif {

struct BuildSettings {
    HostMode mode = HostMode::Run;
    std::int32_t delayAnimation = 1; // 0: decode every frame during the load
    StretchMode stretch = StretchMode::Proportional;
    std::int32_t clientWidth = 0; // pixels, for the draw scale
    std::int32_t clientHeight = 0;
    // Memory the caller's drawing of this GIF takes beside the surfaces,
    // counted with them against kGifSurfaceBudget.
    std::int64_t reservedBytes = 0;
};

enum class BuildOutcome {
    Failed,           // a surface could not be made: the load fails
    OverBudget,       // the surfaces and the reserved bytes would pass kGifSurfaceBudget: the load fails
    DecodingDeferred, // frame 1 is shown; phase two is still to run
    Finished,         // every frame the mode keeps is on the strip, mirrored
};

// mirrored is the stored Mirrored value; phase one may set FirstFrameMirrored in it.
BuildOutcome BuildFrameSurfacesPhaseOne(LoadedGif& loaded, const StreamBuffer& stream, const BuildSettings& settings,
                                        std::int32_t& mirrored);

// Frames 2 to FrameCount (run time only), then finishing.
BuildOutcome BuildFrameSurfacesPhaseTwo(LoadedGif& loaded, const StreamBuffer& stream, std::int32_t& mirrored);

} // namespace anigif
