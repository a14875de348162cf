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

// Why a parse found no frame.
enum class ParseFailure {
    None,
    NotAGif,      // no GIF signature, or not one complete image before the stream ends
    NoColorTable, // an image with neither a local nor a global colour table
    OutOfMemory,  // the records could not be held
};

// Replaces gif with the records of the stream and returns the frame count;
// 0 means the load fails, and why says why. Frames completed before a reader
// error are kept.
std::int32_t ParseGif(const StreamBuffer& stream, ParsedGif& gif, ParseFailure& why) noexcept;
std::int32_t ParseGif(const StreamBuffer& stream, ParsedGif& gif) noexcept;

} // namespace anigif
