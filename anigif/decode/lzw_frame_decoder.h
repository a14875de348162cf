#pragma once
// Decodes the LZW data of a whole image in one call, into one contiguous span
// of colour indices that the caller owns. Every string then already sits in
// the span, where it was first written, so a long one is copied from there
// instead of being rebuilt from the table. The code tables (56 KiB) live on
// the stack for the call.

#include "anigif/decode/lzw_codes.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace anigif {

// Strings are found by 32-bit offsets: a frame of 65535 x 65535 fits.
inline constexpr std::size_t kMaxLzwFrameIndices = 0xFFFFFFFF;

// Writes exactly out.size() indices, as one LzwDecoder::fill(out) would, and
// returns the status it would then have: Running when every index came from
// the data. Indices the data does not reach, and any past
// kMaxLzwFrameIndices, are 0.
LzwStatus decodeLzwFrame(std::span<const std::uint8_t> subBlocks, int minCodeSize,
                         std::span<std::uint8_t> out) noexcept;

} // namespace anigif
