#include "anigif/encode/export_frame.h"

#include "anigif/decode/gif_format.h"
#include "anigif/encode/gif_block_writer.h"

#include <algorithm>
#include <new>
#include <vector>

namespace anigif {
namespace {

bool isOnStrip(const FrameEntry& f, const Surface& strip) noexcept
{
    return f.width > 0 && f.height > 0 && f.stripColumn >= 0 && std::int64_t{f.stripColumn} + f.width <= strip.width()
           && f.height <= strip.height();
}

// Every frame goes out with a global table of all 256 entries, indexed by
// the strip's 8-bit indices at minimum code size 8, whatever the frame's own
// table held; entries past its count are zeros.
constexpr std::uint8_t kTableSizeCode = 7;
constexpr std::size_t kTableEntries = 256;
constexpr int kMinCodeSize = 8;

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

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(f.width) * static_cast<std::size_t>(f.height) + 800);
    GifBlockWriter writer(out);
    // A screen of the frame's size; colour resolution 0, not sorted.
    const auto width = static_cast<unsigned>(f.width);
    const auto height = static_cast<unsigned>(f.height);
    writer.header(width, height, gif::kColorTableFlag | kTableSizeCode);
    const auto table = gif.colorTables.table(f.colorTable);
    const auto entries = static_cast<std::size_t>(std::clamp(table[256], 0, 256));
    writer.colorTable(table.first(entries), kTableEntries);
    // The transparent-colour flag alone: disposal 0, no user input, delay 0.
    if (f.hasTransparency)
        writer.graphicControl(static_cast<unsigned>(Disposal::Unspecified), 0, f.transIndex);
    writer.imageDescriptor(0, 0, width, height, 0 /* no local table, not interlaced */);
    writer.imageData({kMinCodeSize}, f.height, [&](std::int32_t y) {
        return std::span<const std::uint8_t>(strip->row(y) + f.stripColumn, static_cast<std::size_t>(f.width));
    });
    writer.trailer();
    return PictureFromBytes(out);
} catch (const std::bad_alloc&) {
    return std::nullopt;
}

} // namespace anigif
