#pragma once
// The repaint pipeline: draws a frame of a loaded GIF into the control's
// 24-bit surface, through the composite when the GIF has one, scaled by the
// draw scale, shifted by the offsets, over an optional solid background and
// with GIF transparency. The control's surface is the caller's.

#include "anigif/render/frame_surfaces.h"
#include "anigif/render/raster_ops.h"

#include <cstdint>
#include <optional>

namespace anigif {

struct DrawOptions {
    std::int32_t offsetX = 0; // OffsetX, OffsetY: pixels
    std::int32_t offsetY = 0;
    std::optional<Rgb> solidBackground; // SolidBkgColor, resolved, when SolidBkgColorUsed
};

// Draws frame k (1..FrameCount) into target, the control's client area.
// False, with nothing drawn, when k names no frame.
bool DrawFrame(LoadedGif& loaded, std::int32_t k, Surface& target, const DrawOptions& options);

// Puts the frame the composite was spared (drawn straight to the control)
// onto it now, as its own repaint would have. Runs before anything changes
// what that frame would look like, such as its colour table.
void writeDeferredFrame(LoadedGif& loaded);

// Whether a transfer scales its source to the rectangle or copies 1:1.
enum class Scaling { OneToOne, Stretched };

// One transfer of the pipeline: frame k (1..FrameCount) from the strip onto
// rect of target.
void BlitFrame(LoadedGif& loaded, std::int32_t k, Surface& target, Scaling scaling, const Rect& rect,
               const DrawOptions& options);
// The other transfer: the whole composite onto rect of target.
void BlitComposite(LoadedGif& loaded, Surface& target, Scaling scaling, const Rect& rect, const DrawOptions& options);

} // namespace anigif
