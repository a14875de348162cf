#pragma once
// The LZW stage of GIF image data decoded into colour indices one output span
// at a time (a row, usually), for readers that go row by row; a whole frame
// decodes faster with decodeLzwFrame. The decoder reads the caller's
// bytes in place and holds only its fixed code tables (about 60 KiB).

#include "anigif/decode/lzw_bit_reader.h"
#include "anigif/decode/lzw_codes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace anigif {

class LzwDecoder {
public:
    // subBlocks starts at the first sub-block's length byte (right after the
    // minimum code size byte) and may end anywhere.
    LzwDecoder(std::span<const std::uint8_t> subBlocks, int minCodeSize) noexcept;

    // Writes exactly out.size() indices. Once the data has stopped (any status
    // but Running) the indices it did not reach are 0. Returns whether every
    // index came from the data.
    bool fill(std::span<std::uint8_t> out) noexcept;
    // How many indices of the last fill came from the data, from its start.
    std::size_t lastFilledFromData() const noexcept { return m_lastFilled; }

    LzwStatus status() const noexcept { return m_status; }

private:
    void reset() noexcept;
    void writeString(unsigned code, std::uint8_t* dst) const noexcept;

    LzwBitReader m_input;
    unsigned m_literalWidth;
    unsigned m_clearCode;
    unsigned m_width = 0;
    unsigned m_nextCode = 0;
    int m_prevCode = -1;
    LzwStatus m_status = LzwStatus::Running;
    std::size_t m_lastFilled = 0;

    // Every string is kept as its length, its first byte and its last 1..8
    // bytes (right-aligned in a 64-bit chunk) plus the code holding the rest,
    // whose length is a multiple of 8. A new entry costs one shift, and a
    // string is written back to front eight bytes at a time.
    std::array<std::uint64_t, kLzwMaxCodes> m_chunk;
    std::array<std::uint16_t, kLzwMaxCodes> m_prefix;
    std::array<std::uint16_t, kLzwMaxCodes> m_length;
    std::array<std::uint8_t, kLzwMaxCodes> m_first;

    // A string that did not fit the last output span, and how much of it is left.
    std::array<std::uint8_t, kLzwMaxCodes + 8> m_pending;
    std::size_t m_pendingBegin = 0;
    std::size_t m_pendingEnd = 0;
};

} // namespace anigif
