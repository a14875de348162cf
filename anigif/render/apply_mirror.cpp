/*
 * Mirrors decoded frames between orientations: the styles' difference picks the axes, each frame
 * in scope has its extent position and strip column flipped, and the composite and mask follow on
 * request.
 */
#include "anigif/render/apply_mirror.h"

#include "anigif/render/raster_ops.h"

namespace anigif {

void ApplyMirror(LoadedGif& loaded, MirrorState& mirror, std::int32_t other, MirrorScope scope,
                 MirrorComposite composite)
{
    // Frame 1 already stands in the style while the flag is set; the flag clears even if nothing
    // flips.
    const std::int32_t first = mirror.firstFrameOnly ? 2 : 1;
    mirror.firstFrameOnly = false;
    // Only bits 1 and 2 count: style 3 against 0 gives 3, so both axes flip.
    const auto flip = static_cast<Flip>((mirror.style ^ other) & 3);
    if (flip == Flip::None)
        return;
    ParsedGif& gif = loaded.gif;
    // With first at 2, the FirstFrame scope runs no frame.
    const std::int32_t last = scope == MirrorScope::FirstFrame ? 1 : gif.frameCount();
    const bool leftRight = (static_cast<int>(flip) & static_cast<int>(Flip::LeftRight)) != 0;
    const bool topBottom = (static_cast<int>(flip) & static_cast<int>(Flip::TopBottom)) != 0;
    for (std::int32_t k = first; k <= last; ++k) {
        FrameEntry& f = gif.frame(k);
        // Left + Width never exceeds the extent, which is their largest sum.
        if (leftRight)
            f.left = gif.metrics.extentWidth - f.left - f.width;
        if (topBottom)
            f.top = gif.metrics.extentHeight - f.top - f.height;
        if (loaded.surfaces.strip)
            FlipArea(*loaded.surfaces.strip, {f.stripColumn, 0, f.width, f.height}, flip);
    }
    if (composite == MirrorComposite::No || !loaded.surfaces.composite)
        return;
    Surface& c = *loaded.surfaces.composite;
    FlipArea(c, {0, 0, c.width(), c.height()}, flip);
    if (loaded.surfaces.mask)
        FlipArea(*loaded.surfaces.mask, {0, 0, c.width(), c.height()}, flip);
}

} // namespace anigif
