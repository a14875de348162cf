#pragma once
// Writes a GIF stream one block a call: the header and screen, colour tables,
// extensions, image descriptors, LZW image data and the trailer, appended to
// a byte vector that stays the caller's. What the blocks say (sizes, flags,
// whether they make a valid stream) is the caller's choice.

#include "anigif/decode/gif_format.h"
#include "anigif/encode/lzw_encoder.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace anigif {

class GifBlockWriter {
public:
    explicit GifBlockWriter(std::vector<std::uint8_t>& out) noexcept
        : m_out(&out)
    {
    }

    void raw(std::initializer_list<std::uint8_t> bytes) { m_out->insert(m_out->end(), bytes); }
    void raw(std::span<const std::uint8_t> bytes) { m_out->insert(m_out->end(), bytes.begin(), bytes.end()); }
    void text(std::string_view chars);
    // 16 bits, least significant byte first.
    void word(unsigned v) { raw({static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }

    // Signature and logical screen descriptor, background index and aspect
    // ratio 0; flags gif::kColorTableFlag | s announces a global table of
    // 2^(s+1) entries, which colorTable() then writes.
    void header(unsigned width, unsigned height, std::uint8_t flags, std::string_view signature = "GIF89a");
    // `entries` colours of 0x00RRGGBB from `colours`, zeros past its end.
    void colorTable(std::span<const std::int32_t> colours, std::size_t entries);
    // The NETSCAPE2.0 loop count (or another application's identifier).
    void loops(unsigned count, std::string_view id = "NETSCAPE2.0");
    // disposal is the 3-bit field as written, reserved methods included.
    void graphicControl(unsigned disposal, unsigned delay, std::optional<std::uint8_t> transparent);
    void comment(std::string_view chars);
    // flags gif::kColorTableFlag | s announces a local table, gif::kInterlaceFlag interlacing.
    void imageDescriptor(unsigned left, unsigned top, unsigned width, unsigned height, std::uint8_t flags);
    // The LZW minimum code size, the rows' indices as data sub-blocks and
    // the terminator. rowAt(y) gives row y's indices, y = 0..rows-1.
    template <class RowAt> void imageData(const LzwEncoderOptions& options, std::int32_t rows, RowAt rowAt)
    {
        m_out->push_back(static_cast<std::uint8_t>(options.minCodeSize));
        LzwEncoder lzw(*m_out, options);
        for (std::int32_t y = 0; y < rows; ++y)
            lzw.encode(rowAt(y));
        lzw.finish();
        m_out->push_back(gif::kBlockTerminator);
    }
    void imageData(std::span<const std::uint8_t> indices, const LzwEncoderOptions& options)
    {
        imageData(options, 1, [indices](std::int32_t) { return indices; });
    }
    void trailer() { m_out->push_back(gif::kTrailer); }

private:
    std::vector<std::uint8_t>* m_out;
};

} // namespace anigif
