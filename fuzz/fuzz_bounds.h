#pragma once
// The work one fuzz input may cause, bounded as OSS-Fuzz targets bound it:
// a GIF whose surfaces are legal but large only costs the sanitizers time,
// and a timeout must mean a hang, not a big picture.

#include "anigif/decode/byte_sources.h"
#include "anigif/decode/parse_gif.h"
#include "anigif/render/frame_surfaces.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace fuzzing {

// Pixels of one frame, of the extent, of a client area.
inline constexpr std::int64_t kFuzzPixels = std::int64_t{1} << 20;
// Of the extent, where every tick of the clock repaints it: a 6 x 23960
// extent shrunk into a small client on every tick took seconds under the
// sanitizers, legitimately.
inline constexpr std::int64_t kFuzzPaintedPixels = std::int64_t{1} << 16;

// Whether a load of these bytes stays within the fuzzing budget: its extent
// (at most extentPixels) and its frame strip at run time (a strip is every
// frame side by side).
inline bool gifWithinFuzzBudget(std::span<const std::uint8_t> bytes, std::int64_t extentPixels = kFuzzPixels)
{
    anigif::StreamBuffer stream;
    const std::size_t counts[] = {bytes.size()};
    if (anigif::TakeArrayBytes({counts, bytes}, stream) != anigif::SourceResult::Taken)
        return true; // refused before any work
    anigif::ParsedGif gif;
    if (anigif::ParseGif(stream, gif) == 0)
        return true;
    const anigif::SurfacePlan plan = anigif::planSurfaces(gif, anigif::HostMode::Run);
    const std::int64_t extent = std::int64_t{gif.metrics.extentWidth} * gif.metrics.extentHeight;
    return extent <= extentPixels && plan.stripWidth * plan.stripHeight <= 4 * kFuzzPixels;
}

} // namespace fuzzing
