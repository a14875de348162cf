/*
 * Keeps the composite and its optional mask in step with the frames, in two passes per frame. The
 * draw pass clears both for frame 1 and saves the area of a restore-to-previous frame into
 * SavedUnder. It then ANDs or copies the frame's transparency from a strip column into the mask.
 * The dispose pass fills a restore-to-background frame's area with black and opaque-cleared mask
 * bits set, or copies the saved bytes back. A restore needs the draw pass of the same frame to
 * have saved first.
 */
#include "anigif/render/update_composite.h"

#include "anigif/render/raster_ops.h"

#include <algorithm>
#include <cstring>

namespace anigif {
namespace {

// The frame's rectangle cut to the surface: a frame always lies inside the
// extent, but nothing here relies on it.
Rect frameArea(const FrameEntry& f, const Surface& s)
{
    const std::int64_t left = std::max<std::int64_t>(f.left, 0);
    const std::int64_t top = std::max<std::int64_t>(f.top, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{f.left} + f.width, s.width());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{f.top} + f.height, s.height());
    if (right <= left || bottom <= top)
        return {};
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top), static_cast<std::int32_t>(right - left),
            static_cast<std::int32_t>(bottom - top)};
}

// Bytes [first, first + count) of every row of the area, saved or put back.
struct RowBytes {
    std::size_t first = 0;
    std::size_t count = 0;
};

RowBytes pixelBytes(const Rect& a)
{
    // Three bytes per 24-bit pixel.
    return {3 * static_cast<std::size_t>(a.x), 3 * static_cast<std::size_t>(a.width)};
}

RowBytes maskBytes(const Rect& a)
{
    const auto first = static_cast<std::size_t>(a.x) / 8;
    // These are the whole bytes holding bits x..x+width-1. With x = 5 and width = 10, bits 5..14
    // give first 0 and count 2, so neighbouring bits in those bytes are saved and restored too.
    return {first, static_cast<std::size_t>(a.x + a.width - 1) / 8 - first + 1};
}

void save(const Surface& s, const Rect& a, RowBytes bytes, std::vector<std::uint8_t>& into)
{
    into.resize(bytes.count * static_cast<std::size_t>(a.height));
    for (std::int32_t r = 0; r < a.height; ++r)
        std::memcpy(into.data() + bytes.count * static_cast<std::size_t>(r), s.row(a.y + r) + bytes.first, bytes.count);
}

void restore(Surface& s, const Rect& a, RowBytes bytes, const std::vector<std::uint8_t>& from)
{
    // If nothing was saved, or it was saved for another area size, the surface is left as it is.
    if (from.size() != bytes.count * static_cast<std::size_t>(a.height))
        return;
    for (std::int32_t r = 0; r < a.height; ++r)
        std::memcpy(s.row(a.y + r) + bytes.first, from.data() + bytes.count * static_cast<std::size_t>(r), bytes.count);
}

} // namespace

void UpdateComposite(LoadedGif& loaded, std::int32_t k, CompositePass pass, SavedUnder& saved)
{
    Surface& composite = *loaded.surfaces.composite;
    std::optional<Surface>& mask = loaded.surfaces.mask;
    ParsedGif& gif = loaded.gif;
    const FrameEntry& f = gif.frame(k);
    const Rect area = frameArea(f, composite);

    if (pass == CompositePass::Dispose) {
        if (f.disposal == Disposal::RestoreToBackground) {
            // The background a frame restores to is transparency, not the GIF's background colour.
            FillRect(composite, area.x, area.y, area.x + area.width, area.y + area.height, kBlack);
            if (mask)
                FillRect(*mask, area.x, area.y, area.x + area.width, area.y + area.height, kWhite);
        } else if (f.disposal == Disposal::RestoreToPrevious && area.width > 0) {
            restore(composite, area, pixelBytes(area), saved.savedPixels);
            if (mask)
                restore(*mask, area, maskBytes(area), saved.savedMask);
        }
        return;
    }

    if (k == 1) {
        // Zero pixels are black, and 0xFF sets every mask bit to 1, transparent everywhere before
        // frame 1 is applied.
        std::ranges::fill(composite.pixels(), 0);
        if (mask)
            std::ranges::fill(mask->pixels(), 0xFF);
    }
    // This is saved before the mask is changed below, so the dispose pass can return the area to
    // how it was.
    if (f.disposal == Disposal::RestoreToPrevious && area.width > 0) {
        save(composite, area, pixelBytes(area), saved.savedPixels);
        if (mask)
            save(*mask, area, maskBytes(area), saved.savedMask);
    }
    if (!mask)
        return;
    Surface& strip = *loaded.surfaces.strip;
    const std::int32_t entries = gif.colorTables.entryCount(f.colorTable);
    // A mask bit stays 1 only where it was 1 and the frame shows its
    // transparent index; an opaque frame makes its whole rectangle opaque.
    if (f.hasTransparency) {
        loadMaskColorTable(strip, entries, f.transIndex);
        // The unclipped frame rectangle is used, read from the frame's strip column at row 0.
        BitBlt(*mask, {f.left, f.top, f.width, f.height}, strip, f.stripColumn, 0, RasterOp::SrcAnd);
    } else {
        loadMaskColorTable(strip, entries, std::nullopt);
        BitBlt(*mask, {f.left, f.top, f.width, f.height}, strip, f.stripColumn, 0, RasterOp::SrcCopy);
    }
    // This is set to -1 after the strip's colour table was replaced by a mask table.
    gif.colorTables.currentTable = -1;
}

} // namespace anigif
