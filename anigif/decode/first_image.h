#pragma once
// The blocks up to a GIF's first image, read without decoding it: the logical
// screen, the colour tables, the graphic control before the image and where
// its data starts. Both readers of a GIF as a still picture (PictureFromBytes,
// the picture loader's GIF rows) find the image this one way. The spans point
// into the caller's bytes; the tables are held by value.

#include "anigif/decode/gif_records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <variant>

namespace anigif {

struct GifScreen {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint8_t flags = 0; // packed field: the global table and its size
    std::uint8_t backgroundIndex = 0;
};

// The logical screen descriptor; nothing when the bytes do not start with a
// GIF signature (any letter case) or end inside the descriptor.
std::optional<GifScreen> readGifScreen(std::span<const std::uint8_t> bytes) noexcept;

struct ImageRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct FirstImage {
    GifScreen screen;
    ImageRect rect;
    std::uint8_t flags = 0; // the image descriptor's packed field
    // From the last graphic control before the image whose block size is at least 4.
    bool hasTransparency = false;
    std::uint8_t transIndex = 0;
    // Table 0 the global one (no entries without one), table 1 the image's own.
    ColorTables tables;
    std::span<const std::uint8_t> block; // from the image separator to the end of the bytes
    int minCodeSize = 0;
    std::span<const std::uint8_t> subBlocks; // from the first sub-block's length byte

    bool interlaced() const noexcept { return (flags & gif::kInterlaceFlag) != 0; }
    bool hasColorTable() const noexcept { return ((screen.flags | flags) & gif::kColorTableFlag) != 0; }
    // 0x00RRGGBB; empty when the screen has no global table.
    std::span<const std::int32_t> globalColors() const noexcept { return colors(0); }
    // The image's own table, else the global one; empty when there is neither.
    std::span<const std::int32_t> imageColors() const noexcept { return colors(flags & gif::kColorTableFlag ? 1 : 0); }

private:
    std::span<const std::int32_t> colors(std::int32_t t) const noexcept
    {
        return tables.table(t).first(static_cast<std::size_t>(tables.entryCount(t)));
    }
};

enum class FirstImageFailure {
    NotAGif,     // no GIF signature
    CutShort,    // the bytes end before the image's minimum code size
    NoImage,     // a byte other than 0x21, 0x2C or 0 between blocks before any image
    OutOfMemory, // the colour tables could not be held
};

// Stray zero bytes between blocks are skipped.
std::variant<FirstImage, FirstImageFailure> findFirstImage(std::span<const std::uint8_t> bytes) noexcept;

} // namespace anigif
