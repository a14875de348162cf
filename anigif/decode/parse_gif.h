#pragma once
// The block parser: reads the header, colour tables, extensions and image
// descriptors of a GIF stream into the records, without decoding image data.

#include "anigif/decode/gif_records.h"
#include "anigif/decode/stream_buffer.h"

#include <cstdint>

namespace anigif {

// The frame counter is a signed 16-bit value growing its block index by five,
// so a stream is cut after this many frames.
inline constexpr std::int32_t kMaxFrames = 32764;

// Replaces gif with the records of the stream and returns the frame count;
// 0 means the load fails. Frames completed before a reader error are kept.
std::int32_t ParseGif(const StreamBuffer& stream, ParsedGif& gif) noexcept;

} // namespace anigif
