#pragma once
// The records a parse fills and the rest of the control reads: the frame
// table, the block index, the colour tables and the whole-image figures.
// Frames, blocks and stream positions count from 1, as the control's own
// arrays do; the vectors hold frame k at index k - 1. All owned by value.

#include "anigif/decode/gif_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace anigif {

// 1, 2, 4, ..., 256: size code s of a colour-table flag byte stands for
// PowersOfTwo[s + 1] entries. A constant, so it never needs building or freeing.
inline constexpr std::array<std::int32_t, 9> PowersOfTwo = {1, 2, 4, 8, 16, 32, 64, 128, 256};

struct FrameEntry {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t delayMs = 0;    // graphic control delay x 10; 0 without one
    std::int32_t colorTable = 0; // 0 = global table, k = the k-th local table
    std::int32_t offset = 0;     // stream position of the frame's first block (its
                                 // graphic control extension, else its separator)
    std::uint8_t transIndex = 0;
    std::uint8_t hasTransparency = 0;
    Disposal disposal = Disposal::Unspecified;
    std::int32_t stripColumn = -1; // first column of the frame on the frame strip; -1 until the strip is made
    friend bool operator==(const FrameEntry&, const FrameEntry&) = default;
};

struct BlockSpan {
    std::int32_t length = 0; // separator through the data's block terminator
    std::int32_t start = 0;  // stream position of the image separator
    friend bool operator==(const BlockSpan&, const BlockSpan&) = default;
};

inline constexpr std::size_t kColorTableSlots = 257; // colours 0..255, then the count

struct ColorTables {
    // The table now loaded into the frame strip's colour table, so drawing
    // loads a frame's colours only when they change; -1 when none of them is.
    std::int32_t currentTable = -1;
    // Table by table, kColorTableSlots slots each: 0x00RRGGBB colours, slot 256
    // the entry count, slots past the count 0. Table 0 always exists.
    std::vector<std::int32_t> entries = std::vector<std::int32_t>(kColorTableSlots, 0);

    std::int32_t tableCount() const noexcept { return static_cast<std::int32_t>(entries.size() / kColorTableSlots); }
    // Precondition: 0 <= t < tableCount().
    std::span<const std::int32_t, kColorTableSlots> table(std::int32_t t) const noexcept
    {
        return std::span<const std::int32_t, kColorTableSlots>(
            entries.data() + static_cast<std::size_t>(t) * kColorTableSlots, kColorTableSlots);
    }
    std::int32_t entryCount(std::int32_t t) const noexcept { return table(t)[256]; }
};

struct GifMetrics {
    std::int32_t extentWidth = 0;  // largest left + width over the frames
    std::int32_t extentHeight = 0; // largest top + height
    std::int32_t loops = 0;        // NETSCAPE2.0 loop count; 0 = forever
    float scaleFactorX = 0;
    float scaleFactorY = 0;
};

struct ParsedGif {
    std::vector<FrameEntry> frames;
    // At least one entry more than there are frames: starts at 10, grows by 5.
    std::vector<BlockSpan> frameBlocks;
    ColorTables colorTables;
    GifMetrics metrics;
    std::int32_t framesDropped = 0; // images after the frame limit: counted, never read

    std::int32_t frameCount() const noexcept { return static_cast<std::int32_t>(frames.size()); }
    // Precondition for both: 1 <= k <= frameCount().
    FrameEntry& frame(std::int32_t k) noexcept { return frames[static_cast<std::size_t>(k) - 1]; }
    const FrameEntry& frame(std::int32_t k) const noexcept { return frames[static_cast<std::size_t>(k) - 1]; }
    const BlockSpan& block(std::int32_t k) const noexcept { return frameBlocks[static_cast<std::size_t>(k) - 1]; }
};

} // namespace anigif
