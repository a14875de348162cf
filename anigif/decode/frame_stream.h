#pragma once
// The single-image GIF stream of one frame: the loaded stream's head with an
// identity colour table (index i is red 0, green 0, blue i), the frame's
// graphic control extension with its transparency switched off, the frame's
// image block moved to (0, 0), and the trailer. One WorkStream, owned by the
// caller, serves every frame of a GIF.
// No program builds these streams: the load decodes each frame's block
// straight onto the strip (frameImageBlock is the one piece it uses). They
// are the reference path that direct decoding is checked against, by the
// tests and the export fuzz target.

#include "anigif/decode/gif_records.h"
#include "anigif/decode/stream_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace anigif {

using WorkStream = std::vector<std::uint8_t>;

// Head (13 bytes) and identity table (768) before the first optional block.
inline constexpr std::int32_t kWorkStreamHead = 781;
// Head, the longest graphic control extension (8) and the trailer (1).
inline constexpr std::int32_t kWorkStreamExtra = kWorkStreamHead + 8 + 1;

// largestLength + kWorkStreamExtra bytes holding the head that every frame of
// the stream shares. largestLength is clamped to what a parsed frame of this
// stream can have, so a wrong figure cannot ask for unbounded memory.
WorkStream PrepareWorkStream(const StreamBuffer& stream, std::int32_t largestLength);

std::int32_t largestBlockLength(const ParsedGif& gif) noexcept;

// Completes work as frame k's stream and returns its length; 0 when k, the
// records or the work stream do not fit together. A frame whose Length runs
// past the end of the stream gets the bytes that exist, with its last
// sub-block shortened to them and a block terminator added, so the frame
// stream stays well formed and nothing beyond the stream is read.
std::int32_t BuildFrameStream(WorkStream& work, const StreamBuffer& stream, const ParsedGif& gif,
                              std::int32_t k) noexcept;

// Frame k's image block as far as the stream holds it; empty when k or its
// records do not name a block of the stream.
std::span<const std::uint8_t> frameImageBlock(const StreamBuffer& stream, const ParsedGif& gif,
                                              std::int32_t k) noexcept;

} // namespace anigif
