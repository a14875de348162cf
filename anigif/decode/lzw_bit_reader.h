#pragma once
// The code stream of GIF image data: variable-width codes packed least
// significant bit first into data sub-blocks. Both LZW decoders read their
// codes through it; it reads the caller's bytes in place.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace anigif {

static_assert(std::endian::native == std::endian::little, "the bit buffer is loaded as little-endian words");

struct LzwBitReader {
    // subBlocks starts at the first sub-block's length byte and may end anywhere.
    explicit LzwBitReader(std::span<const std::uint8_t> subBlocks) noexcept
        : in(subBlocks.data())
        , blockEnd(subBlocks.data())
        , end(subBlocks.data() + subBlocks.size())
    {
    }

    // The next code of the given width; false when the data ran out first.
    bool next(unsigned width, unsigned& code) noexcept { return next(width, (1u << width) - 1, code); }

    // The same for a caller that keeps the width's mask at hand.
    bool next(unsigned width, unsigned mask, unsigned& code) noexcept
    {
        if (count < width) {
            refill();
            if (count < width)
                return false;
        }
        code = static_cast<unsigned>(bits) & mask;
        bits >>= width;
        count -= width;
        return true;
    }

    void refill() noexcept
    {
        // Eight bytes at once while the sub-block holds them. Bits above count
        // may hold the next unread bytes already; ORing them in again changes nothing.
        if (blockEnd - in >= 8) {
            std::uint64_t v;
            std::memcpy(&v, in, 8);
            bits |= v << count;
            in += (63 - count) >> 3;
            count |= 56;
            return;
        }
        while (count <= 56) {
            if (in == blockEnd) {
                if (done || in == end || *in == 0) {
                    done = true; // the block terminator, or the bytes ran out
                    return;
                }
                const std::size_t n = *in++;
                blockEnd = in + std::min<std::size_t>(n, static_cast<std::size_t>(end - in));
                continue;
            }
            bits |= std::uint64_t{*in++} << count;
            count += 8;
        }
    }

    // The current sub-block ends at blockEnd, the caller's bytes at end.
    const std::uint8_t* in;
    const std::uint8_t* blockEnd;
    const std::uint8_t* end;
    bool done = false;
    std::uint64_t bits = 0;
    unsigned count = 0;
};

} // namespace anigif
