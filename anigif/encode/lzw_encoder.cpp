#include "anigif/encode/lzw_encoder.h"

#include <algorithm>
#include <bit>

namespace anigif {

static_assert(std::endian::native == std::endian::little, "the packer stores its bit buffer as a little-endian word");

CodePacker::CodePacker(std::vector<std::uint8_t>& out, std::size_t blockSize)
    : m_out(&out)
    , m_data(out.data())
    , m_at(out.size())
    , m_blockEnd(m_at)
    , m_blockSize(blockSize)
{
}

void CodePacker::startBlock()
{
    // Room for the size byte and a whole block; doubling keeps growth rare.
    const std::size_t needed = m_at + 1 + m_blockSize;
    if (m_out->size() < needed)
        m_out->resize(std::max(needed, 2 * m_out->size()));
    m_data = m_out->data();
    m_sizeAt = m_at;
    m_data[m_at++] = static_cast<std::uint8_t>(m_blockSize);
    m_blockEnd = m_at + m_blockSize;
}

void CodePacker::flush()
{
    if (m_pending > 0)
        putByte(static_cast<std::uint8_t>(m_bits));
    m_bits = 0;
    m_pending = 0;
    if (m_sizeAt != SIZE_MAX)
        m_data[m_sizeAt] = static_cast<std::uint8_t>(m_at - m_sizeAt - 1);
    m_out->resize(m_at);
    m_blockEnd = m_at;
    m_sizeAt = SIZE_MAX;
}

LzwEncoder::LzwEncoder(std::vector<std::uint8_t>& out, const LzwEncoderOptions& options)
    : m_packer(out, options.blockSize)
    , m_minCodeSize(static_cast<unsigned>(options.minCodeSize))
    , m_clearCode(1u << options.minCodeSize)
    , m_fullTable(options.fullTable)
{
    restart();
    m_packer.PutCode(m_clearCode, m_width);
}

void LzwEncoder::restart() noexcept
{
    m_width = m_minCodeSize + 1;
    m_nextCode = m_clearCode + 2;
    m_slots.fill({-1, 0});
}

void LzwEncoder::encode(std::span<const std::uint8_t> indices)
{
    const std::uint8_t* in = indices.data();
    const std::uint8_t* const end = in + indices.size();
    if (m_prefix < 0) {
        if (in == end)
            return;
        m_prefix = *in++;
    }

    // The hot state lives in locals: the packer's byte stores may alias any
    // member, which would otherwise force a reload of each after every code.
    CodePacker packer = m_packer;
    Slot* const slots = m_slots.data();
    std::int32_t prefix = m_prefix;
    unsigned width = m_width;
    unsigned nextCode = m_nextCode;

    for (; in != end; ++in) {
        const std::int32_t index = *in;
        const std::int32_t key = (index << 12) + prefix;
        std::int32_t slot = (index << 4) ^ prefix; // below 4096 for 8-bit indices
        if (slots[slot].key == key) {
            prefix = slots[slot].code;
            continue;
        }
        if (slots[slot].key >= 0) {
            // A slot holding key 0 (index 0 after code 0) ends the probing as
            // an empty one does; the codes written depend on it.
            const std::int32_t step = slot == 0 ? 1 : kHashSlots - slot;
            bool found = false;
            do {
                slot -= step;
                if (slot < 0)
                    slot += kHashSlots;
                found = slots[slot].key == key;
            } while (!found && slots[slot].key > 0);
            if (found) {
                prefix = slots[slot].code;
                continue;
            }
        }

        // A new string: its prefix goes out at the current width, and the
        // width grows right after the first code that needs the next one.
        packer.PutCode(static_cast<unsigned>(prefix), width);
        prefix = index;
        if (nextCode < kMaxCodes) {
            slots[slot] = {key, static_cast<std::int32_t>(nextCode)};
            if (nextCode >= (1u << width))
                ++width;
            ++nextCode;
        } else if (m_fullTable == FullTable::Clear) {
            packer.PutCode(m_clearCode, width);
            restart();
            width = m_width;
            nextCode = m_nextCode;
        }
    }
    m_packer = packer;
    m_prefix = prefix;
    m_width = width;
    m_nextCode = nextCode;
}

void LzwEncoder::finish()
{
    if (m_prefix >= 0)
        m_packer.PutCode(static_cast<unsigned>(m_prefix), m_width);
    m_packer.PutCode(m_clearCode + 1, m_width);
    m_packer.flush();
}

} // namespace anigif
