#pragma once
// Puts a parsed GIF's frames on its surfaces: phase one plans and creates the
// surfaces and decodes frame 1; phase two decodes frames 2 to FrameCount and
// finishes. What a phase leaves to its caller (arming the deferred decoding,
// releasing the stream, events, playback) is in the outcome.

#include "anigif/render/apply_mirror.h"
#include "anigif/render/draw_scale.h"
#include "anigif/render/frame_surfaces.h"

#include <cstdint>

namespace anigif {

// When a run-time load decodes the frames other than frame 1, and whether
// playback then starts (the DelayAnimation property's numbers).
enum class DelayMode : std::int32_t {
    AllAtOnce = 0,      // every frame during the load, then play
    FirstThenPlay = 1,  // frame 1 during the load, the rest from the timer, then play
    FirstThenStop = 2,  // as FirstThenPlay, but FrameChanged(1) instead of playing
    FirstThenStop3 = 3, // the same as FirstThenStop
};

struct BuildSettings {
    HostMode mode = HostMode::Run;
    DelayMode delay = DelayMode::FirstThenPlay;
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

// mirror is the control's; phase one sets firstFrameOnly when it defers the other frames.
BuildOutcome BuildFrameSurfacesPhaseOne(LoadedGif& loaded, const StreamBuffer& stream, const BuildSettings& settings,
                                        MirrorState& mirror);

// Frames 2 to FrameCount (run time only), then finishing.
BuildOutcome BuildFrameSurfacesPhaseTwo(LoadedGif& loaded, const StreamBuffer& stream, MirrorState& mirror);

} // namespace anigif
