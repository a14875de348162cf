// The LZW stage alone: arbitrary sub-blocks and minimum code sizes, decoded
// once into one span, again in spans of a size the input picks, and as a
// whole frame. The three must agree index for index and end in the same
// status: a string cut at a span's end resumes in the next one, and a frame
// decoded whole gives what rows give.
//   byte 0: minimum code size (any value: 1..11 decode, others are refused)
//   byte 1: the span size of the second decode, 1..256
//   bytes 2-3: how many indices to ask for, at most 65535
//   the rest: the sub-blocks

#include "anigif/decode/lzw_decoder.h"
#include "anigif/decode/lzw_frame_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const int minCodeSize = data[0];
    const std::size_t span = std::size_t{data[1]} + 1;
    const std::size_t count = std::size_t{data[2]} | std::size_t{data[3]} << 8;
    const std::span<const std::uint8_t> subBlocks(data + 4, size - 4);

    std::vector<std::uint8_t> whole(count, 0xEE);
    anigif::LzwDecoder once(subBlocks, minCodeSize);
    const bool onceFull = once.fill(whole);

    std::vector<std::uint8_t> pieces(count, 0xEE);
    anigif::LzwDecoder stepped(subBlocks, minCodeSize);
    bool steppedFull = true;
    for (std::size_t at = 0; at < count; at += span) {
        const std::size_t n = std::min(span, count - at);
        steppedFull = stepped.fill(std::span(pieces).subspan(at, n)) && steppedFull;
    }
    if (whole != pieces || onceFull != steppedFull || once.status() != stepped.status())
        __builtin_trap();

    std::vector<std::uint8_t> frame(count, 0xEE);
    if (anigif::decodeLzwFrame(subBlocks, minCodeSize, frame) != once.status() || frame != whole)
        __builtin_trap();
    // Every index is a literal: a colour index of the code size.
    if (minCodeSize >= 1 && minCodeSize <= 8) {
        const unsigned limit = 1u << minCodeSize;
        if (std::any_of(whole.begin(), whole.end(), [&](std::uint8_t i) { return i >= limit; }))
            __builtin_trap();
    }
    return 0;
}
