#include "anigif/render/design_outline.h"

#include "anigif/render/raster_ops.h"

namespace anigif {

void drawDottedOutline(Surface& target, Rgb colour)
{
    const std::int32_t w = target.width();
    const std::int32_t h = target.height();
    std::int64_t step = 0;
    const auto dot = [&](std::int32_t x, std::int32_t y) {
        if (step++ % 6 < 3)
            FillRect(target, x, y, x + 1, y + 1, colour);
    };
    // Each corner belongs to the edge that starts there, so no pixel is
    // visited twice; a one-pixel-high or -wide client is a single line.
    for (std::int32_t x = 0; x < w; ++x)
        dot(x, 0);
    for (std::int32_t y = 1; y < h; ++y)
        dot(w - 1, y);
    if (h > 1)
        for (std::int32_t x = w - 2; x >= 0; --x)
            dot(x, h - 1);
    if (w > 1)
        for (std::int32_t y = h - 2; y >= 1; --y)
            dot(0, y);
}

} // namespace anigif
