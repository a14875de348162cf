#pragma once
// Where a load's bytes come from: a file, a byte array in memory, or part of
// another byte array. Each fills the caller's StreamBuffer or leaves it as it
// was; none throws.

#include "anigif/decode/stream_buffer.h"

#include <anigif/control_types.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace anigif {

enum class SourceResult {
    Taken,     // the stream holds the source's bytes
    NoneTaken, // the stream holds what it held before
    Released,  // a read went wrong: the stream is empty (file only)
    Refused,   // nothing is loaded and the stream is untouched (array only)
};

// The whole file named by a UTF-8 path (any name the platform can open). A
// missing, unopenable or empty file, a folder, a device or a FIFO takes no
// bytes; a short read, or a file larger than kMaxStreamBytes, releases the stream.
SourceResult TakeFileBytes(std::string_view utf8Name, StreamBuffer& stream);

// One or two dimensions: all their bytes. No dimensions, or three and more:
// no bytes. Refused: no elements, more elements than data, or more than
// kMaxStreamBytes.
SourceResult TakeArrayBytes(const ByteArrayView& array, StreamBuffer& stream);

// Copies source bytes from index first on into the stream, from position 1,
// as many as the stream is long; the caller sized it. Where the source runs
// out first, the rest of the stream keeps its bytes.
void FillStreamBuffer(std::span<const std::uint8_t> source, std::size_t first, StreamBuffer& stream) noexcept;

} // namespace anigif
