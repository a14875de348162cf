#pragma once
// Flips the decoded frames, and optionally the composed surfaces, to move
// from one Mirrored style to another: bit 1 of the styles' difference flips
// left to right, bit 2 top to bottom. The frames' positions in the extent
// flip with their pixels.

#include "anigif/render/frame_surfaces.h"

#include <cstdint>

namespace anigif {

// Carried in the stored Mirrored value while frame 1 alone has been mirrored
// and the other frames are still to be decoded.
inline constexpr std::int32_t kFirstFrameMirrored = 32;

enum class MirrorScope { FirstFrame, AllFrames };
enum class MirrorComposite { No, Yes };

// Flips every frame in scope in the axes where mirrored and other differ.
// A set kFirstFrameMirrored is cleared first and frame 1 then left alone.
void ApplyMirror(LoadedGif& loaded, std::int32_t& mirrored, std::int32_t other, MirrorScope scope,
                 MirrorComposite composite);

} // namespace anigif
