#pragma once
// The plain values ucAniGIF's methods and its hosts pass: rectangles, colours,
// a byte array to load, and what a load came to. Copied freely; nothing here
// owns memory but the caller's.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace anigif {

// A rectangle of pixels: left, top, width and height, empty when either
// extent is not positive.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool empty() const noexcept { return width <= 0 || height <= 0; }
};

// A colour as a colour table holds it: 0x00RRGGBB.
using Rgb = std::uint32_t;
inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

// Whether the control's host is being edited (design) or its program runs.
enum class HostMode { Design, Run };

// What LoadAnimatedGIF_Array sees of its argument: the element count of each
// dimension (none for an array that was never dimensioned) and its bytes in
// memory order.
struct ByteArrayView {
    std::span<const std::size_t> counts;
    std::span<const std::uint8_t> data;
};

enum class LoadFailure {
    NoBytes,      // nothing to read: a missing, unreadable or empty file, or an array refused
    NotAGif,      // no GIF signature, or not one complete image
    NoColorTable, // an image with neither a local nor a global colour table
    OverBudget,   // the surfaces, with the drawing the caller counts, would pass the memory budget
    OutOfMemory,  // the records or a surface could not be made
};

// What one load of the control came to: the GIF's frame count, or the one
// reason it did not load. The bool load methods answer only whether it loaded.
struct LoadResult {
    std::optional<LoadFailure> failure; // none: the GIF loaded
    std::int32_t frames = 0;
    // OverBudget: the GIF's extent and the bytes it would have needed.
    std::int32_t extentWidth = 0;
    std::int32_t extentHeight = 0;
    std::int64_t bytesNeeded = 0;

    explicit operator bool() const noexcept { return !failure; }
};

// The parsed GIF's extent, loop count and scale; the tree's own callers see it whole.
struct GifMetrics;

// Bytes the caller's own drawing of the GIF takes, counted with the surfaces
// against the budget. Called once the GIF is parsed, before any surface is
// made and before the load reads the client size, so it may also size the
// host to the extent it is given.
using DrawingBytes = std::function<std::int64_t(const GifMetrics& extent)>;

} // namespace anigif
