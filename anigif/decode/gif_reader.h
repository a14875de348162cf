#pragma once
// The parser's reader: reads at ReadPos (1-based) in a stream it does not own.
// Running past the end raises the reader's error 53 as a ReaderError
// exception; only the parse catches it, so it never leaves the core.

#include "anigif/decode/gif_records.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace anigif {

struct ReaderError {
    int number = 53;
    const char* source = "ReadGifFile";
    const char* description = "End of File";
};

// Compares ASCII letters without regard to case (the signature, application identifiers).
bool equalsIgnoringCase(std::span<const std::uint8_t> bytes, std::string_view word) noexcept;
// GIF87a or GIF89a in any letter case.
bool isGifSignature(std::span<const std::uint8_t> bytes) noexcept;

class GifReader {
public:
    explicit GifReader(std::span<const std::uint8_t> stream) noexcept
        : m_stream(stream)
    {
    }

    // May stand up to 257 past the last position after SkipSubBlocks.
    std::int64_t ReadPos = 1;

    std::uint8_t ReadByte();
    std::uint16_t ReadWord(); // little-endian
    // n bytes into BlockBuffer (n = 0 raises). Short stream: BlockBuffer all
    // zero, ReadPos unchanged, nothing raised.
    std::span<const std::uint8_t> ReadBytes(std::size_t n);
    // Steps over data sub-blocks and their terminator; never raises.
    void SkipSubBlocks() noexcept;
    // Table t of sizeCode (1..8) entries as 0x00RRGGBB, its count in slot 256.
    // The table dimension grows to hold t before the bytes are checked.
    void ReadColorTable(ColorTables& tables, std::int32_t t, int sizeCode);

private:
    std::int64_t remaining() const noexcept;

    std::span<const std::uint8_t> m_stream;
    std::vector<std::uint8_t> m_blockBuffer;
};

} // namespace anigif
