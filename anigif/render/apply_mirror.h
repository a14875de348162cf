#pragma once
// Flips the decoded frames, and optionally the composed surfaces, to move
// from one Mirrored style to another: bit 1 of the styles' difference flips
// left to right, bit 2 top to bottom. The frames' positions in the extent
// flip with their pixels.

#include "anigif/render/frame_surfaces.h"

#include <cstdint>

namespace anigif {

// Added to the Mirrored number while frame 1 alone has been mirrored and the
// other frames are still to be decoded.
inline constexpr std::int32_t kFirstFrameMirrored = 32;

// The orientation the decoded frames stand in: the Mirrored style (0..3 as
// set; a restored setting may hold any number, of which only bits 1 and 2
// flip) and whether frame 1 alone has it yet.
struct MirrorState {
    std::int32_t style = 0;
    bool firstFrameOnly = false;

    // The Mirrored number: the style, with kFirstFrameMirrored while firstFrameOnly.
    constexpr std::int32_t composed() const noexcept { return firstFrameOnly ? style | kFirstFrameMirrored : style; }
    static constexpr MirrorState fromComposed(std::int32_t mirrored) noexcept
    {
        return {mirrored & ~kFirstFrameMirrored, (mirrored & kFirstFrameMirrored) != 0};
    }
};

enum class MirrorScope { FirstFrame, AllFrames };
enum class MirrorComposite { No, Yes };

// Flips every frame in scope in the axes where mirror's style and other
// differ. When firstFrameOnly is set it is cleared and frame 1, which already
// stands in the style, is left alone. The caller then records the new style.
void ApplyMirror(LoadedGif& loaded, MirrorState& mirror, std::int32_t other, MirrorScope scope,
                 MirrorComposite composite);

} // namespace anigif
