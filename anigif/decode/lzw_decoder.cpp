#include "anigif/decode/lzw_decoder.h"

#include <algorithm>
#include <cstring>

namespace anigif {
namespace {

inline void store8(std::uint8_t* dst, std::uint64_t v) noexcept
{
    std::memcpy(dst, &v, 8);
}

} // namespace

LzwDecoder::LzwDecoder(std::span<const std::uint8_t> subBlocks, int minCodeSize) noexcept
    : m_input(subBlocks)
    , m_literalWidth(static_cast<unsigned>(minCodeSize))
    , m_clearCode(1u << (minCodeSize & 15))
{
    if (!lzwMinCodeSizeDecodes(minCodeSize)) {
        m_status = LzwStatus::BadMinCodeSize;
        return;
    }
    for (unsigned c = 0; c < m_clearCode; ++c) {
        m_chunk[c] = std::uint64_t{c} << 56;
        m_prefix[c] = 0;
        m_length[c] = 1;
        m_first[c] = static_cast<std::uint8_t>(c);
    }
    reset();
}

void LzwDecoder::reset() noexcept
{
    m_width = m_literalWidth + 1;
    m_nextCode = m_clearCode + 2;
    m_prevCode = -1;
}

// Needs room for max(length, 8) bytes at dst: a short string is stored as one
// word, and the bytes after it are scratch until the next string lands there.
void LzwDecoder::writeString(unsigned code, std::uint8_t* dst) const noexcept
{
    const unsigned length = m_length[code];
    if (length <= 8) {
        store8(dst, m_chunk[code] >> (8 * (8 - length)));
        return;
    }
    // The last chunk first; each earlier chunk overwrites the slack in front of it.
    store8(dst + length - 8, m_chunk[code]);
    unsigned done = length - ((length - 1) % 8 + 1);
    code = m_prefix[code];
    while (done > 0) {
        store8(dst + done - 8, m_chunk[code]);
        done -= 8;
        code = m_prefix[code];
    }
}

bool LzwDecoder::fill(std::span<std::uint8_t> out) noexcept
{
    m_lastFilled = 0;
    if (out.empty())
        return true;
    std::uint8_t* dst = out.data();
    std::uint8_t* const end = dst + out.size();
    if (m_pendingBegin < m_pendingEnd) {
        const std::size_t n = std::min(m_pendingEnd - m_pendingBegin, out.size());
        std::memcpy(dst, m_pending.data() + m_pendingBegin, n);
        dst += n;
        m_pendingBegin += n;
    }

    // The hot state lives in locals: a store through dst may alias any member,
    // which would otherwise force a reload of each after every string.
    LzwBitReader input = m_input;
    unsigned width = m_width;
    unsigned nextCode = m_nextCode;
    int prevCode = m_prevCode;
    LzwStatus status = m_status;
    const unsigned clearCode = m_clearCode;
    std::uint64_t* const chunk = m_chunk.data();
    std::uint16_t* const prefix = m_prefix.data();
    std::uint16_t* const length = m_length.data();
    std::uint8_t* const first = m_first.data();

    while (dst < end && status == LzwStatus::Running) {
        unsigned code;
        if (!input.next(width, code)) {
            status = LzwStatus::DataEnded;
            break;
        }

        // One rarely taken branch for everything but literals and existing
        // entries, which random-looking data mixes unpredictably.
        if (code - clearCode < 2 || code >= nextCode) {
            if (code == clearCode) {
                width = m_literalWidth + 1;
                nextCode = clearCode + 2;
                prevCode = -1;
                continue;
            }
            if (code == clearCode + 1) {
                status = LzwStatus::EndCode;
                break;
            }
            // A code may name at most the entry about to be made ("KwKwK"),
            // and only when there is a previous code to build it from.
            if (code > nextCode || prevCode < 0) {
                status = LzwStatus::BadCode;
                break;
            }
        }

        // The new entry: the previous string plus the first byte of this one.
        // When the previous string's last chunk has room the byte is shifted
        // in; otherwise it starts a chunk of its own after the previous code.
        if (prevCode >= 0 && nextCode < kLzwMaxCodes) {
            const auto prev = static_cast<unsigned>(prevCode);
            const std::uint64_t last = code == nextCode ? first[prev] : first[code];
            const unsigned prevLength = length[prev];
            const bool roomInChunk = prevLength % 8 != 0;
            length[nextCode] = static_cast<std::uint16_t>(prevLength + 1);
            first[nextCode] = first[prev];
            chunk[nextCode] = (roomInChunk ? chunk[prev] >> 8 : 0) | last << 56;
            prefix[nextCode] = roomInChunk ? prefix[prev] : static_cast<std::uint16_t>(prev);
            if (++nextCode >= (1u << width) && width < kLzwMaxWidth)
                ++width;
        } else if (nextCode >= (1u << width) && width < kLzwMaxWidth) {
            // The first code after a clear makes no entry, yet with 1-bit
            // literals (first free code 4, width 2) the width grows after it
            // all the same, as encoders and other decoders count.
            ++width;
        }
        prevCode = static_cast<int>(code);

        const std::size_t n = length[code];
        const auto room = static_cast<std::size_t>(end - dst);
        if (room >= std::max<std::size_t>(n, 8)) {
            writeString(code, dst);
            dst += n;
        } else {
            // Near the end of the output: through the scratch buffer, keeping
            // what does not fit for the next call.
            writeString(code, m_pending.data());
            const std::size_t k = std::min(n, room);
            std::memcpy(dst, m_pending.data(), k);
            dst += k;
            m_pendingBegin = k;
            m_pendingEnd = n;
        }
    }
    m_input = input;
    m_width = width;
    m_nextCode = nextCode;
    m_prevCode = prevCode;
    m_status = status;

    const bool complete = dst == end;
    m_lastFilled = static_cast<std::size_t>(dst - out.data());
    std::memset(dst, 0, static_cast<std::size_t>(end - dst));
    return complete;
}

} // namespace anigif
