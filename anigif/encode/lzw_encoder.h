#pragma once
// The LZW stage of GIF image data, encoding side: colour indices in, codes out,
// packed least significant bit first into data sub-blocks that are appended to
// the caller's byte vector. The encoder holds its dictionary (an open-addressing
// hash of 5003 slots, about 40 KiB); the bytes belong to the caller.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace anigif {

// Codes of up to 16 bits each into sub-blocks of blockSize data bytes (the
// last one shorter), each after its size byte. While codes come, `out` may
// hold spare bytes at its end; flush() trims them.
class CodePacker {
public:
    explicit CodePacker(std::vector<std::uint8_t>& out, std::size_t blockSize = 254);

    void PutCode(unsigned code, unsigned width)
    {
        m_bits |= std::uint64_t{code} << m_pending;
        m_pending += width;
        if (m_pending < 8)
            return;
        if (m_blockEnd - m_at >= 8) {
            // The whole bytes at once, as one little-endian word; the bytes
            // after them are overwritten later.
            std::memcpy(m_data + m_at, &m_bits, 8);
            const unsigned bytes = m_pending / 8;
            m_at += bytes;
            m_bits >>= 8 * bytes;
            m_pending %= 8;
            return;
        }
        for (; m_pending >= 8; m_pending -= 8, m_bits >>= 8)
            putByte(static_cast<std::uint8_t>(m_bits));
    }
    // The pending bits as one more byte, then the last, shorter sub-block.
    void flush();

private:
    void putByte(std::uint8_t b)
    {
        if (m_at == m_blockEnd)
            startBlock();
        m_data[m_at++] = b;
    }
    // Sized as full; flush() corrects the last one.
    void startBlock();

    std::vector<std::uint8_t>* m_out;
    std::uint8_t* m_data; // m_out's bytes, valid until it grows
    std::size_t m_at;     // where the next byte goes
    std::size_t m_blockEnd;
    std::size_t m_sizeAt = SIZE_MAX; // the size byte of the last block started
    std::size_t m_blockSize;
    std::uint64_t m_bits = 0;
    unsigned m_pending = 0;
};

// What the encoder does once code 4095 is taken: send a clear code and start
// again (what the export writes), or keep the full table and add nothing, as
// some writers do ("deferred clear"; decoders must accept it).
enum class FullTable { Clear, Keep };

struct LzwEncoderOptions {
    int minCodeSize = 8;         // 1..11; every index must be below 2^minCodeSize
    std::size_t blockSize = 254; // data bytes per sub-block, 1..255
    FullTable fullTable = FullTable::Clear;
};

class LzwEncoder {
public:
    // Puts the clear code.
    explicit LzwEncoder(std::vector<std::uint8_t>& out, const LzwEncoderOptions& options = {});

    // The next indices of the image, in order; rows may come one call each.
    void encode(std::span<const std::uint8_t> indices);
    // The last string, the end code and the last sub-block; not the terminator.
    void finish();

private:
    static constexpr std::int32_t kHashSlots = 5003; // prime, so the probing reaches every slot
    static constexpr unsigned kMaxCodes = 4096;

    struct Slot {
        std::int32_t key; // index x 4096 + prefix code; -1 when empty
        std::int32_t code;
    };

    void restart() noexcept; // an empty table at the first width

    CodePacker m_packer;
    unsigned m_minCodeSize;
    unsigned m_clearCode;
    FullTable m_fullTable;
    unsigned m_width = 0;
    unsigned m_nextCode = 0;
    std::int32_t m_prefix = -1; // -1 until the first index
    std::array<Slot, kHashSlots> m_slots;
};

} // namespace anigif
