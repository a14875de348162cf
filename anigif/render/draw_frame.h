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
// False, with nothing drawn, when k names no frame. With a clip, only the
// target pixels inside it are drawn, each as the whole drawing draws it; the
// others keep their value. The composite is always kept whole.
bool DrawFrame(LoadedGif& loaded, std::int32_t k, Surface& target, const DrawOptions& options,
               const std::optional<Rect>& clip = std::nullopt);

// The part of a targetWidth x targetHeight client area in which the drawing
// of frame k differs from the drawing of frame previous just before it: the
// previous frame's disposal and frame k's own rectangle, left out where the
// frame is wholly transparent. The whole area where it cannot tell (frame 1
// after the last starts the composite afresh); empty when nothing changes.
Rect ChangedArea(const LoadedGif& loaded, std::int32_t previous, std::int32_t k, std::int32_t targetWidth,
                 std::int32_t targetHeight, const DrawOptions& options);

// What the drawing of frame k does to the composite, without drawing: for a
// frame whose ChangedArea is empty, so the next frame finds the composite
// as a repaint would have left it.
void ComposeUndrawn(LoadedGif& loaded, std::int32_t k);

// Puts the frame the composite was spared (drawn straight to the control)
// onto it now, as its own repaint would have. Runs before anything changes
// what that frame would look like, such as its colour table.
void writeDeferredFrame(LoadedGif& loaded);

// Whether a transfer scales its source to the rectangle or copies 1:1.
enum class Scaling { OneToOne, Stretched };

// One transfer of the pipeline: frame k (1..FrameCount) from the strip onto
// rect of target. The clip applies to the control only.
void BlitFrame(LoadedGif& loaded, std::int32_t k, Surface& target, Scaling scaling, const Rect& rect,
               const DrawOptions& options, const std::optional<Rect>& clip = std::nullopt);
// The other transfer: the whole composite onto rect of target.
void BlitComposite(LoadedGif& loaded, Surface& target, Scaling scaling, const Rect& rect, const DrawOptions& options,
                   const std::optional<Rect>& clip = std::nullopt);

} // namespace anigif
