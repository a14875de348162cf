#pragma once
// Decodes one GIF image block (separator, descriptor, local colour table,
// LZW data) into colour indices in the caller's memory: a frame strip, a
// picture, any 8-bit surface. The caller allocates; nothing here does beyond
// the decoder's fixed tables.

#include "anigif/decode/lzw_decoder.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace anigif {

// Where width x height indices go: row y (from the top) starts at
// pixels[topLeft + y * stride]. A negative stride serves bottom-up surfaces.
struct IndexTarget {
    std::span<std::uint8_t> pixels;
    std::size_t topLeft = 0;
    std::ptrdiff_t stride = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

enum class DecodeStatus {
    Complete,       // every index came from the data (data left over is ignored)
    DataEnded,      // the data ran out, or ended with the end code, too early
    BadLzwCode,     // decoding stopped at an impossible code
    BadMinCodeSize, // nothing decoded
    BadImageBlock,  // not an image block, cut before its data, or not the target's size
};

// Decodes into target, in normal row order also for interlaced images. Every
// index the data does not reach is 0, so a failed or partial decode leaves a
// defined picture. The target must have the block's size and lie inside its
// span; otherwise nothing is written (BadImageBlock).
DecodeStatus decodeImageBlock(std::span<const std::uint8_t> block, const IndexTarget& target) noexcept;

} // namespace anigif
