/*
 * Reads a GIF stream at a 1-based ReadPos with bounds checks. ReadByte, ReadWord and
 * ReadColorTable raise ReaderError on a short stream. ReadBytes zero-fills the buffer instead, and
 * SkipSubBlocks simply stops at the end.
 */
#include "anigif/decode/gif_reader.h"

#include <algorithm>

namespace anigif {

bool equalsIgnoringCase(std::span<const std::uint8_t> bytes, std::string_view word) noexcept
{
    // Only a to z are folded to upper case. The four-iterator std::equal also needs equal lengths,
    // so a 5-byte span never matches a 6-letter word.
    const auto fold = [](unsigned c) { return c >= 'a' && c <= 'z' ? c - 32 : c; };
    return std::equal(bytes.begin(), bytes.end(), word.begin(), word.end(),
                      [&](std::uint8_t b, char w) { return fold(b) == fold(static_cast<unsigned char>(w)); });
}

bool isGifSignature(std::span<const std::uint8_t> bytes) noexcept
{
    return equalsIgnoringCase(bytes, "GIF89a") || equalsIgnoringCase(bytes, "GIF87a");
}

std::int64_t GifReader::remaining() const noexcept
{
    // This counts the bytes from ReadPos to the end; it is negative once ReadPos has passed the
    // end. With size 10 and ReadPos 11 it is 0.
    return static_cast<std::int64_t>(m_stream.size()) - ReadPos + 1;
}

std::uint8_t GifReader::ReadByte()
{
    if (remaining() < 1)
        throw ReaderError{};
    return m_stream[static_cast<std::size_t>(ReadPos++ - 1)];
}

std::uint16_t GifReader::ReadWord()
{
    if (remaining() < 2)
        throw ReaderError{};
    const std::size_t i = static_cast<std::size_t>(ReadPos - 1);
    ReadPos += 2;
    return static_cast<std::uint16_t>(m_stream[i] | (m_stream[i + 1] << 8));
}

std::span<const std::uint8_t> GifReader::ReadBytes(std::size_t n)
{
    if (n == 0)
        throw ReaderError{};
    // The buffer is zeroed before the length check, so a short read returns n zeros.
    m_blockBuffer.assign(n, 0);
    if (remaining() >= static_cast<std::int64_t>(n)) {
        const auto from = m_stream.begin() + (ReadPos - 1);
        std::copy(from, from + static_cast<std::ptrdiff_t>(n), m_blockBuffer.begin());
        ReadPos += static_cast<std::int64_t>(n);
    }
    return m_blockBuffer;
}

void GifReader::SkipSubBlocks() noexcept
{
    // Each sub-block is a length byte and that many bytes. The loop stops at a 0 length or at the
    // end of the stream.
    while (remaining() >= 1 && m_stream[static_cast<std::size_t>(ReadPos - 1)] != 0)
        ReadPos += m_stream[static_cast<std::size_t>(ReadPos - 1)] + 1;
    // This steps over the terminator even when the stream ran out, which is how ReadPos can pass
    // the end.
    ++ReadPos;
}

void GifReader::ReadColorTable(ColorTables& tables, std::int32_t t, int sizeCode)
{
    const std::int32_t count = PowersOfTwo[static_cast<std::size_t>(sizeCode)];
    const std::size_t first = static_cast<std::size_t>(t) * kColorTableSlots;
    // The slots for table t are allocated before the length check, so a failed read still leaves
    // them present and zero.
    if (tables.entries.size() < first + kColorTableSlots)
        tables.entries.resize(first + kColorTableSlots, 0);
    if (remaining() < 3 * std::int64_t{count})
        throw ReaderError{};
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = static_cast<std::size_t>(ReadPos - 1);
        tables.entries[first + static_cast<std::size_t>(i)] =
            m_stream[at] << 16 | m_stream[at + 1] << 8 | m_stream[at + 2];
        ReadPos += 3;
    }
    // Slot 256, just after the largest table's entries, records how many entries are valid.
    tables.entries[first + 256] = count;
}

} // namespace anigif
