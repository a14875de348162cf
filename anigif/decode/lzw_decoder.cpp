#include "anigif/decode/lzw_decoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace anigif {
namespace {

static_assert(std::endian::native == std::endian::little,
              "the bit buffer and the string chunks are loaded and stored as little-endian words");

inline void store8(std::uint8_t* dst, std::uint64_t v) noexcept
{
    std::memcpy(dst, &v, 8);
}

} // namespace

LzwDecoder::LzwDecoder(std::span<const std::uint8_t> subBlocks, int minCodeSize) noexcept
    : m_input{subBlocks.data(), subBlocks.data(), subBlocks.data() + subBlocks.size(), false, 0, 0},
      m_literalWidth(static_cast<unsigned>(minCodeSize)), m_clearCode(1u << (minCodeSize & 15))
{
    // Below 1 the clear and end codes collide with the literals' width; above
    // 8 a literal no longer fits a colour index.
    if (minCodeSize < 1 || minCodeSize > 8) {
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

void LzwDecoder::refill(Input& input) noexcept
{
    // Eight bytes at once while the sub-block holds them. Bits above count may
    // hold the next unread bytes already; ORing them in again changes nothing.
    if (input.blockEnd - input.in >= 8) {
        std::uint64_t v;
        std::memcpy(&v, input.in, 8);
        input.bits |= v << input.count;
        input.in += (63 - input.count) >> 3;
        input.count |= 56;
        return;
    }
    while (input.count <= 56) {
        if (input.in == input.blockEnd) {
            if (input.done || input.in == input.end || *input.in == 0) {
                input.done = true; // the block terminator, or the bytes ran out
                return;
            }
            const std::size_t n = *input.in++;
            input.blockEnd = input.in + std::min<std::size_t>(n, static_cast<std::size_t>(input.end - input.in));
            continue;
        }
        input.bits |= std::uint64_t{*input.in++} << input.count;
        input.count += 8;
    }
}

void LzwDecoder::addEntry(unsigned prev, std::uint8_t last) noexcept
{
    const unsigned code = m_nextCode++;
    const unsigned prevLength = m_length[prev];
    m_length[code] = static_cast<std::uint16_t>(prevLength + 1);
    m_first[code] = m_first[prev];
    if (prevLength % 8 != 0) {
        // Room left in the previous string's last chunk: shift and append.
        m_chunk[code] = (m_chunk[prev] >> 8) | (std::uint64_t{last} << 56);
        m_prefix[code] = m_prefix[prev];
    } else {
        m_chunk[code] = std::uint64_t{last} << 56;
        m_prefix[code] = static_cast<std::uint16_t>(prev);
    }
    if (m_nextCode >= (1u << m_width) && m_width < kMaxWidth)
        ++m_width;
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

    // The hot state lives in locals: stores through dst may alias any member.
    Input input = m_input;
    while (dst < end && m_status == LzwStatus::Running) {
        if (input.count < m_width) {
            refill(input);
            if (input.count < m_width) {
                m_status = LzwStatus::DataEnded;
                break;
            }
        }
        const unsigned code = static_cast<unsigned>(input.bits) & ((1u << m_width) - 1);
        input.bits >>= m_width;
        input.count -= m_width;

        if (code < m_clearCode) {
            if (m_prevCode >= 0 && m_nextCode < kMaxCodes)
                addEntry(static_cast<unsigned>(m_prevCode), static_cast<std::uint8_t>(code));
            *dst++ = static_cast<std::uint8_t>(code);
            m_prevCode = static_cast<int>(code);
            continue;
        }
        if (code == m_clearCode) {
            reset();
            continue;
        }
        if (code == m_clearCode + 1) {
            m_status = LzwStatus::EndCode;
            break;
        }
        // A code may name at most the entry about to be made ("KwKwK"), and
        // only when there is a previous code to build it from.
        if (code > m_nextCode || (code == m_nextCode && m_prevCode < 0)) {
            m_status = LzwStatus::BadCode;
            break;
        }
        if (m_prevCode >= 0 && m_nextCode < kMaxCodes) {
            const auto prev = static_cast<unsigned>(m_prevCode);
            addEntry(prev, code == m_nextCode ? m_first[prev] : m_first[code]);
        }
        m_prevCode = static_cast<int>(code);

        const std::size_t length = m_length[code];
        const auto room = static_cast<std::size_t>(end - dst);
        if (room >= std::max<std::size_t>(length, 8)) {
            writeString(code, dst);
            dst += length;
        } else {
            writeString(code, m_pending.data());
            const std::size_t n = std::min(length, room);
            std::memcpy(dst, m_pending.data(), n);
            dst += n;
            m_pendingBegin = n;
            m_pendingEnd = length;
        }
    }
    m_input = input;

    const bool complete = dst == end;
    std::memset(dst, 0, static_cast<std::size_t>(end - dst));
    return complete;
}

} // namespace anigif
