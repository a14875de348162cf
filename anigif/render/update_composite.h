#pragma once
// The compose and dispose passes that accumulate frames on CompositeSurface
// and TransparencyMask by the GIF disposal methods. The compose pass runs
// before a frame's colours are drawn onto the composite, the dispose pass
// after the composite has been drawn to the control.

#include "anigif/render/frame_surfaces.h"

#include <cstdint>
#include <vector>

namespace anigif {

// What a frame with Disposal 3 covers, saved by its compose pass and put
// back by the dispose pass of the same drawing.
struct SavedUnder {
    std::vector<std::uint8_t> savedPixels; // SavedPixels: Height rows of Width x 3 bytes
    std::vector<std::uint8_t> savedMask;   // SavedMask: the mask bytes holding the frame's columns
};

enum class CompositePass { Compose, Dispose };

// Precondition: the composite exists and 1 <= k <= FrameCount.
void UpdateComposite(LoadedGif& loaded, std::int32_t k, CompositePass pass, SavedUnder& saved);

} // namespace anigif
