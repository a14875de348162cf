#pragma once
// What both LZW decoders share: how decoding ends, the table's size and the
// minimum code sizes that decode.

namespace anigif {

enum class LzwStatus {
    Running,        // every index asked for so far came from the data
    EndCode,        // the end-of-information code came
    DataEnded,      // the sub-blocks (or the bytes) ran out
    BadCode,        // a code neither in the table nor the one about to be made
    BadMinCodeSize, // the minimum code size is not 1..11
};

inline constexpr unsigned kLzwMaxCodes = 4096;
inline constexpr unsigned kLzwMaxWidth = 12;

// Below 1 the clear and end codes collide with the literals' width; above 11
// the first codes no longer fit 12 bits. Literals of 9 to 11 bits stand for
// their low byte: a colour index has no more.
inline bool lzwMinCodeSizeDecodes(int minCodeSize) noexcept
{
    return minCodeSize >= 1 && minCodeSize <= 11;
}

} // namespace anigif
