#pragma once
// Builds GIF streams for the tests byte by byte: image data from the real
// LZW encoder and the export's block writer, one GIF block a call, so a test
// shows the exact shape of its fixture.

#include "anigif/encode/gif_block_writer.h"
#include "anigif/encode/lzw_encoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

namespace anigif::test {

using Bytes = std::vector<std::uint8_t>;

struct LzwOptions {
    FullTable fullTable = FullTable::Clear;
    std::size_t subBlockSize = 254;
    bool clearAfterEveryCode = false; // every index a literal between clear codes
};

// Packs data into sub-blocks of at most `size` bytes, then the terminator.
inline Bytes subBlocks(std::span<const std::uint8_t> data, std::size_t size = 255)
{
    Bytes out;
    CodePacker packer(out, size);
    for (const std::uint8_t b : data)
        packer.PutCode(b, 8);
    packer.flush();
    out.push_back(0);
    return out;
}

// The LZW minimum code size byte, then the data's sub-blocks and the
// terminator, written by the encoder the frame export uses.
inline Bytes imageData(std::span<const std::uint8_t> indices, int minCodeSize, const LzwOptions& options = {})
{
    Bytes out;
    if (options.clearAfterEveryCode) {
        out.push_back(static_cast<std::uint8_t>(minCodeSize));
        // The table never grows, so every code keeps the first width.
        const unsigned clear = 1u << minCodeSize;
        const auto width = static_cast<unsigned>(minCodeSize) + 1;
        CodePacker packer(out, options.subBlockSize);
        packer.PutCode(clear, width);
        for (const std::uint8_t index : indices) {
            packer.PutCode(index, width);
            packer.PutCode(clear, width);
        }
        packer.PutCode(clear + 1, width);
        packer.flush();
        out.push_back(gif::kBlockTerminator);
    } else {
        GifBlockWriter(out).imageData(indices, {minCodeSize, options.subBlockSize, options.fullTable});
    }
    return out;
}

// n indices below limit, each drawn at random: short strings, a full table.
inline Bytes noiseIndices(std::size_t n, unsigned limit, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes out(n);
    for (auto& b : out)
        b = static_cast<std::uint8_t>(random() % limit);
    return out;
}

// Long runs of few values: long strings, many "KwKwK" codes.
inline Bytes runIndices(std::size_t n, unsigned limit, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes out;
    while (out.size() < n)
        out.insert(out.end(), std::min<std::size_t>(random() % 900 + 1, n - out.size()),
                   static_cast<std::uint8_t>(random() % limit));
    return out;
}

// Rows of a top-down image in the order an interlaced GIF stores them.
inline Bytes interlacedOrder(std::span<const std::uint8_t> indices, int width, int height)
{
    Bytes out;
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass])
            out.insert(out.end(), indices.begin() + y * width, indices.begin() + (y + 1) * width);
    return out;
}

class GifWriter {
public:
    // 1-based stream position of the next byte written.
    std::int32_t position() const { return static_cast<std::int32_t>(m_bytes.size()) + 1; }
    const Bytes& bytes() const { return m_bytes; }

    GifWriter& raw(std::initializer_list<std::uint8_t> bytes)
    {
        blocks().raw(bytes);
        return *this;
    }
    GifWriter& raw(std::span<const std::uint8_t> bytes)
    {
        blocks().raw(bytes);
        return *this;
    }
    GifWriter& word(unsigned v)
    {
        blocks().word(v);
        return *this;
    }

    // Signature and logical screen descriptor; flags 0x80 | s announces a
    // global table of 2^(s+1) entries, which table() then writes.
    GifWriter& header(unsigned width, unsigned height, std::uint8_t flags = 0, std::string_view signature = "GIF89a")
    {
        blocks().header(width, height, flags, signature);
        return *this;
    }
    // n entries of a recognisable pattern: entry i = (i, 255 - i, seed).
    GifWriter& table(unsigned n, std::uint8_t seed = 7)
    {
        for (unsigned i = 0; i < n; ++i)
            raw({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), seed});
        return *this;
    }
    GifWriter& loops(unsigned count, std::string_view id = "NETSCAPE2.0")
    {
        blocks().loops(count, id);
        return *this;
    }
    // disposal as the 3-bit field is written: 4..7 are the reserved methods.
    GifWriter& graphicControl(unsigned disposal, unsigned delay, std::optional<std::uint8_t> transparent = std::nullopt)
    {
        blocks().graphicControl(disposal, delay, transparent);
        return *this;
    }
    GifWriter& comment(std::string_view text)
    {
        blocks().comment(text);
        return *this;
    }
    // Image descriptor; flags 0x80 | s announces a local table (write it with
    // table()), 0x40 interlacing. Follow with imageData() bytes via raw().
    GifWriter& descriptor(unsigned left, unsigned top, unsigned width, unsigned height, std::uint8_t flags = 0)
    {
        blocks().imageDescriptor(left, top, width, height, flags);
        return *this;
    }
    // A whole image of constant index `fill` without a local table.
    GifWriter& image(unsigned left, unsigned top, unsigned width, unsigned height, std::uint8_t fill = 1)
    {
        descriptor(left, top, width, height);
        const Bytes pixels(static_cast<std::size_t>(width) * height, fill);
        return raw(imageData(pixels, 2));
    }
    GifWriter& trailer()
    {
        blocks().trailer();
        return *this;
    }

private:
    GifBlockWriter blocks() { return GifBlockWriter(m_bytes); }

    Bytes m_bytes;
};

} // namespace anigif::test
