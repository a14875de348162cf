#include "anigif/render/export_frame.h"

#include "anigif/decode/lzw_encoder.h"

#include <algorithm>
#include <new>
#include <vector>

namespace anigif {
namespace {

using Bytes = std::vector<std::uint8_t>;

void putWord(Bytes& out, std::int32_t v)
{
    out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)});
}

bool isOnStrip(const FrameEntry& f, const Surface& strip) noexcept
{
    return f.width > 0 && f.height > 0 && f.stripColumn >= 0 && std::int64_t{f.stripColumn} + f.width <= strip.width()
        && f.height <= strip.height();
}

// Signature, a logical screen of the frame's size and a global table of 256
// entries (flags 0x87: size code 7, colour resolution 0, not sorted) holding
// the frame's colours, zeros past its entry count.
void putHead(Bytes& out, const FrameEntry& f, std::span<const std::int32_t, kColorTableSlots> table)
{
    out.insert(out.end(), {'G', 'I', 'F', '8', '9', 'a'});
    putWord(out, f.width);
    putWord(out, f.height);
    out.insert(out.end(), {0x87, 0 /* background index */, 0 /* aspect ratio */});
    const std::int32_t entries = std::clamp(table[256], 0, 256);
    for (std::int32_t i = 0; i < 256; ++i) {
        const std::int32_t c = i < entries ? table[static_cast<std::size_t>(i)] : 0;
        out.insert(out.end(), {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                               static_cast<std::uint8_t>(c)});
    }
}

} // namespace

std::optional<GifPicture> ExportFrame(const LoadedGif& loaded, std::int32_t k) noexcept
try {
    const ParsedGif& gif = loaded.gif;
    const std::optional<Surface>& strip = loaded.surfaces.strip;
    if (k < 1 || k > gif.frameCount() || !strip)
        return std::nullopt;
    const FrameEntry& f = gif.frame(k);
    if (!isOnStrip(f, *strip) || f.colorTable < 0 || f.colorTable >= gif.colorTables.tableCount())
        return std::nullopt;

    Bytes out;
    out.reserve(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) + 800);
    putHead(out, f, gif.colorTables.table(f.colorTable));
    // The transparent-colour flag alone: disposal 0, no user input, delay 0.
    if (f.hasTransparency)
        out.insert(out.end(), {0x21, 0xF9, 0x04, 0x01, 0x00, 0x00, f.transIndex, 0x00});
    out.push_back(0x2C);
    putWord(out, 0);
    putWord(out, 0);
    putWord(out, f.width);
    putWord(out, f.height);
    out.insert(out.end(), {0x00 /* no local table, not interlaced */, 8 /* LZW minimum code size */});

    LzwEncoder lzw(out);
    for (std::int32_t y = 0; y < f.height; ++y)
        lzw.encode(std::span(strip->row(y) + f.stripColumn, static_cast<std::size_t>(f.width)));
    lzw.finish();
    out.insert(out.end(), {0x00 /* block terminator */, 0x3B /* trailer */});
    return PictureFromBytes(out);
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

} // namespace anigif
