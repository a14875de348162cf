#pragma once
// The off-screen surfaces of a loaded GIF: FrameStrip, every frame's colour
// indices side by side on one 8-bit surface, and, when the GIF needs them,
// CompositeSurface and TransparencyMask, on which frames accumulate by their
// disposal methods. LoadedGif owns the parsed records and the surfaces
// together, from a successful parse until the GIF is released.

#include "anigif/decode/gif_records.h"
#include "anigif/decode/stream_buffer.h"
#include "anigif/render/surface.h"

#include <array>
#include <cstdint>
#include <optional>

namespace anigif {

struct FrameSurfaces {
    std::optional<Surface> strip;     // FrameStrip: 8 bits, IdentityColorTable while frames go on
    std::optional<Surface> composite; // CompositeSurface: 24 bits, the GIF's extent
    std::optional<Surface> mask;      // TransparencyMask: 1 bit, 1 = still transparent
    // A frame that covers the whole extent without transparency hides all
    // the composite holds, so it is drawn straight to the control, and the
    // composite and the mask receive it (this frame number; 0 = none) only
    // when a later frame needs what lies below.
    std::int32_t deferredFrame = 0;
};

struct LoadedGif {
    ParsedGif gif;
    FrameSurfaces surfaces;
};

struct SurfacePlan {
    std::int64_t stripWidth = 0; // 64-bit: the sum of every frame's width
    std::int64_t stripHeight = 0;
    bool composite = false;
    bool mask = false;
};

// Largest memory the surfaces of one loaded GIF may take together: the strip,
// the composite, the mask and the save-under of a frame that restores the
// previous state. Each may fit on its own while together they take gigabytes
// (three frames of 16384 x 10880 in 204 KB); a GIF that needs more than this
// fails to load, as a failed surface allocation makes it fail.
inline constexpr std::int64_t kGifSurfaceBudget = std::int64_t{512} * 1024 * 1024;

// Design mode or one frame: frame 1 alone. Every frame restoring to the
// background: no composite, frames go straight to the control. Otherwise a
// composite, with a mask when a disposal can uncover the background or
// transparent pixels can show through it.
SurfacePlan planSurfaces(const ParsedGif& gif, HostMode mode) noexcept;

// The bytes the plan's surfaces take for gif, counted against kGifSurfaceBudget.
std::int64_t surfaceBytes(const SurfacePlan& plan, const ParsedGif& gif) noexcept;

// Entry i is red 0, green 0, blue i: a strip pixel's colour is its index.
const std::array<Rgb, 256>& IdentityColorTable() noexcept;

// The composite (and mask) of the GIF's extent; false when the machine cannot
// hold them, as a failed bitmap creation. What was made stays recorded.
bool CreateCompositeSurfaces(FrameSurfaces& surfaces, const GifMetrics& metrics, bool withMask);

// The strip of the plan's size with IdentityColorTable; false when it is too large.
bool CreateFrameStrip(FrameSurfaces& surfaces, const SurfacePlan& plan);

// Gives every frame its column on the strip: 0 for frame 1, the previous
// frame's column + width after. A frame not yet decoded is then a blank
// (index 0) area of its own, never a neighbour's pixels.
void assignStripColumns(ParsedGif& gif) noexcept;

// Decodes frame k's indices onto the strip at its column. A frame whose data
// does not decode keeps index 0 wherever the data does not reach.
// Needs the stream and the block index, so it runs before they are released.
void putFrameOnStrip(LoadedGif& loaded, const StreamBuffer& stream, std::int32_t k) noexcept;

// Loads the first n entries of MaskColorTable into the strip: all black, but
// white at transIndex when there is one.
void loadMaskColorTable(Surface& strip, std::int32_t n, std::optional<std::uint8_t> transIndex) noexcept;

} // namespace anigif
