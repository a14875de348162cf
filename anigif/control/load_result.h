#pragma once
// What one load of the control came to: the GIF's frame count, or the one
// reason it did not load. The bool load methods answer only whether it
// loaded; the tools and hosts that say why read this. A plain value.

#include "anigif/decode/gif_records.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace anigif {

enum class LoadFailure {
    NoBytes,      // nothing to read: a missing, unreadable or empty file, or an array refused
    NotAGif,      // no GIF signature, or not one complete image
    NoColorTable, // an image with neither a local nor a global colour table
    OverBudget,   // the surfaces, with the drawing the caller counts, would pass kGifSurfaceBudget
    OutOfMemory,  // the records or a surface could not be made
};

struct LoadResult {
    std::optional<LoadFailure> failure; // none: the GIF loaded
    std::int32_t frames = 0;
    // OverBudget: the GIF's extent and the bytes it would have needed.
    std::int32_t extentWidth = 0;
    std::int32_t extentHeight = 0;
    std::int64_t bytesNeeded = 0;

    explicit operator bool() const noexcept { return !failure; }
};

// Bytes the caller's own drawing of the GIF takes, counted with the surfaces
// against the budget. Called once the GIF is parsed, before any surface is
// made and before the load reads the client size, so it may also size the
// host to the extent it is given.
using DrawingBytes = std::function<std::int64_t(const GifMetrics& extent)>;

} // namespace anigif
