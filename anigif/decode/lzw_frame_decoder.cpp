#include "anigif/decode/lzw_frame_decoder.h"

#include "anigif/decode/lzw_bit_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace anigif {
namespace {

// The longest string written as one block; anything longer is copied with memcpy.
constexpr std::size_t kBlockBytes = 32;

inline std::uint64_t placeOf(std::ptrdiff_t offset, std::size_t length) noexcept
{
    return static_cast<std::uint64_t>(offset) | std::uint64_t{length} << 32;
}

inline void store8(std::uint8_t* dst, std::uint64_t v) noexcept
{
    std::memcpy(dst, &v, 8);
}

// Loads the whole block before storing it: source and destination may be
// closer than a block apart.
inline void copyBlock(std::uint8_t* dst, const std::uint8_t* from) noexcept
{
    std::array<std::uint8_t, kBlockBytes> block;
    std::memcpy(block.data(), from, kBlockBytes);
    std::memcpy(dst, block.data(), kBlockBytes);
}

// Near the end of the output: exactly the bytes of the string that fit in room.
std::size_t writeTail(std::uint8_t* dst, std::size_t room, std::size_t length, std::uint64_t word,
                      const std::uint8_t* from) noexcept
{
    const std::size_t n = std::min(length, room);
    if (length <= 8) {
        std::memcpy(dst, &word, n);
        return n;
    }
    std::memcpy(dst, from, std::min(n, length - 1));
    if (n == length)
        dst[length - 1] = from[length - 1];
    return n;
}

} // namespace

LzwStatus decodeLzwFrame(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::span<std::uint8_t> out) noexcept
{
    if (out.size() > kMaxLzwFrameIndices) {
        std::memset(out.data() + kMaxLzwFrameIndices, 0, out.size() - kMaxLzwFrameIndices);
        out = out.first(kMaxLzwFrameIndices);
    }
    if (!lzwMinCodeSizeDecodes(minCodeSize)) {
        std::fill(out.begin(), out.end(), 0);
        return LzwStatus::BadMinCodeSize;
    }
    if (out.empty())
        return LzwStatus::Running;

    // Every string is its first 8 bytes in a word (the whole string up to 8
    // bytes, literals included) and its place: the offset in out where it was
    // written, with its length in the high half (one load for both). A new entry's string starts where the previous
    // code's did and runs one byte into the current one, so it is there in out already: a copy from its offset never
    // overlaps the destination but for the last byte of the entry being made ("KwKwK"), which is set after it. The slot
    // past the table takes what a full table would add, so making an entry needs no test.
    std::array<std::uint64_t, kLzwMaxCodes + 1> word;
    std::array<std::uint64_t, kLzwMaxCodes + 1> place;
    const auto literalWidth = static_cast<unsigned>(minCodeSize);
    const unsigned clearCode = 1u << literalWidth;
    for (unsigned c = 0; c < clearCode; ++c) {
        word[c] = c & 0xFF;
        place[c] = placeOf(0, 1);
    }

    std::uint8_t* const base = out.data();
    std::uint8_t* const end = base + out.size();
    std::uint8_t* dst = base;
    LzwBitReader input(subBlocks);
    unsigned width = literalWidth + 1;
    unsigned mask = (1u << width) - 1;
    // The next entry's code, and 0 until the first code after a clear, which
    // makes no entry: every code is then a rare one.
    unsigned nextCode = 0;
    // The previous code's string. Its start, its length + 1 and its first
    // bytes are stored ahead in the slot of the entry the next code makes
    // (the spare slot once the table is full); that code adds its first byte.
    std::uint64_t prevWord = 0;
    unsigned prevLength = 0;
    LzwStatus status = LzwStatus::Running;
    while (dst < end) {
        unsigned code;
        if (!input.next(width, mask, code)) {
            status = LzwStatus::DataEnded;
            break;
        }
        if (code - clearCode < 2 || code >= nextCode) {
            if (code == clearCode) {
                width = literalWidth + 1;
                mask = (1u << width) - 1;
                nextCode = 0;
                continue;
            }
            if (code == clearCode + 1) {
                status = LzwStatus::EndCode;
                break;
            }
            if (nextCode == 0 && code < clearCode) {
                nextCode = clearCode + 2;
                word[nextCode] = prevWord = code & 0xFF;
                place[nextCode] = placeOf(dst - base, 2);
                *dst++ = static_cast<std::uint8_t>(code);
                prevLength = 1;
                // With 1-bit literals the first free code, 4, is already past width 2.
                if (nextCode > mask) {
                    ++width;
                    mask = mask << 1 | 1;
                }
                continue;
            }
            // A code may name at most the entry about to be made ("KwKwK"),
            // and only when there is a previous code to build it from.
            if (code > nextCode || nextCode == 0) {
                status = LzwStatus::BadCode;
                break;
            }
        }

        // For "KwKwK" the entry's slot holds the previous string's first
        // bytes already, and with them the first byte it ends with.
        const unsigned made = nextCode;
        const std::uint64_t firstByte = word[code] & 0xFF;
        if (prevLength < 8)
            word[made] = prevWord | firstByte << (8 * prevLength);
        nextCode += made < kLzwMaxCodes;
        if (nextCode > mask && width < kLzwMaxWidth) {
            ++width;
            mask = mask << 1 | 1;
        }

        const std::uint64_t w = word[code];
        const std::uint64_t at = place[code];
        const std::size_t n = at >> 32;
        const std::uint8_t* const from = base + static_cast<std::uint32_t>(at);
        word[nextCode] = prevWord = w;
        place[nextCode] = placeOf(dst - base, n + 1);
        prevLength = static_cast<unsigned>(n);
        // Short of the end, with room for the slack its store takes.
        const auto room = static_cast<std::size_t>(end - dst);
        if (room >= n + kBlockBytes) {
            if (n <= 8) {
                store8(dst, w);
            } else if (n <= kBlockBytes) {
                copyBlock(dst, from);
                dst[n - 1] = from[n - 1];
            } else {
                std::memcpy(dst, from, n - 1);
                dst[n - 1] = from[n - 1];
            }
            dst += n;
        } else {
            dst += writeTail(dst, room, n, w, from);
        }
    }
    std::memset(dst, 0, static_cast<std::size_t>(end - dst));
    return status;
}

} // namespace anigif
