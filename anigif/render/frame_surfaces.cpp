/*
 * Plans, prices and creates the off-screen surfaces of a loaded GIF, and decodes frames onto its
 * strip. planSurfaces reads the frame count, disposals and transparency to decide which surfaces
 * are needed. surfaceBytes counts the bytes of that plan, so the budget can be checked before
 * anything is allocated, and CreateFrameStrip and CreateCompositeSurfaces then make the surfaces.
 * assignStripColumns gives each frame its column, which putFrameOnStrip needs before it decodes a
 * frame there. loadMaskColorTable replaces the strip's colour table, so that indices read as mask
 * colours.
 */
#include "anigif/render/frame_surfaces.h"

#include "anigif/decode/frame_stream.h"
#include "anigif/decode/image_decoder.h"

#include <algorithm>
#include <limits>

namespace anigif {

SurfacePlan planSurfaces(const ParsedGif& gif, HostMode mode) noexcept
{
    const std::int32_t count = gif.frameCount();
    // With no frames the plan is empty: strip sides 0 and no composite or mask.
    if (count == 0)
        return {};
    const FrameEntry& first = gif.frame(1);
    // frame() counts from 1. The strip is then just frame 1's size; the test's 10 x 8 frame with a
    // 12 x 9 second frame in design mode plans 10 x 8.
    if (mode == HostMode::Design || count == 1)
        return {first.width, first.height, false, false};

    SurfacePlan plan;
    bool anyTransparent = false;
    bool allRestoreToBackground = true;
    bool anyRestores = false;
    for (const FrameEntry& f : gif.frames) {
        // The strip is the sum of the widths by the tallest height: frames 10 x 8 and 6 x 9 give
        // 16 x 9.
        plan.stripWidth += f.width;
        plan.stripHeight = std::max<std::int64_t>(plan.stripHeight, f.height);
        anyTransparent = anyTransparent || f.hasTransparency;
        allRestoreToBackground = allRestoreToBackground && f.disposal == Disposal::RestoreToBackground;
        anyRestores =
            anyRestores || f.disposal == Disposal::RestoreToBackground || f.disposal == Disposal::RestoreToPrevious;
    }
    // Here composite and mask stay false; only the strip is made.
    if (allRestoreToBackground)
        return plan;
    const bool firstCoversExtent = first.width == gif.metrics.extentWidth && first.height == gif.metrics.extentHeight;
    plan.composite = true;
    // A mask is needed when a disposal can uncover what lies below, when frame 1 itself is
    // transparent, or when a later transparent frame can show through where a smaller frame 1 left
    // the extent unpainted. For example, a 6 x 4 frame 1 followed by a transparent 10 x 8 frame
    // needs one.
    plan.mask = anyRestores || first.hasTransparency || (anyTransparent && !firstCoversExtent);
    return plan;
}

std::int64_t surfaceBytes(const SurfacePlan& plan, const ParsedGif& gif) noexcept
{
    // Sides come from 16-bit fields, so every product below fits in 64 bits.
    const std::int64_t width = gif.metrics.extentWidth;
    const std::int64_t height = gif.metrics.extentHeight;
    // The strip has one byte per pixel; two frames of 1000 x 100 give 2000 * 100.
    std::int64_t bytes = RowStride(8, plan.stripWidth) * plan.stripHeight;
    if (plan.composite) {
        bytes += RowStride(24, width) * height;
        std::int64_t savedUnder = 0;
        for (const FrameEntry& f : gif.frames)
            if (f.disposal == Disposal::RestoreToPrevious)
                savedUnder = std::max(savedUnder, (3 * std::int64_t{f.width} + f.width / 8 + 2) * f.height);
        bytes += savedUnder;
    }
    // One bit per pixel; the test counts 128 bytes per row for an extent 1000 wide.
    if (plan.mask)
        bytes += RowStride(1, width) * height;
    return bytes;
}

void assignStripColumns(ParsedGif& gif) noexcept
{
    // Side by side in frame order; 64-bit sums, as the plan's strip width.
    std::int64_t column = 0;
    for (FrameEntry& f : gif.frames) {
        // The column saturates at the 32-bit maximum instead of wrapping. Any later frame of
        // positive width then fails the fit check in putFrameOnStrip and is skipped.
        f.stripColumn =
            static_cast<std::int32_t>(std::min<std::int64_t>(column, std::numeric_limits<std::int32_t>::max()));
        column += f.width;
    }
}

const std::array<Rgb, 256>& IdentityColorTable() noexcept
{
    // Built once, on first use, by the function-local static.
    static const std::array<Rgb, 256> table = [] {
        std::array<Rgb, 256> t{};
        for (Rgb i = 0; i < 256; ++i)
            t[i] = i;
        return t;
    }();
    return table;
}

bool CreateCompositeSurfaces(FrameSurfaces& surfaces, const GifMetrics& metrics, bool withMask)
{
    // No frame is waiting to reach the composite yet.
    surfaces.deferredFrame = 0;
    surfaces.composite = Surface::create(24, metrics.extentWidth, metrics.extentHeight);
    if (!surfaces.composite)
        return false;
    if (withMask) {
        const std::array<Rgb, 2> maskTable{kBlack, kWhite};
        // Index 0 is black and index 1 is white, the layout that isMask in the raster code looks
        // for.
        surfaces.mask = Surface::create(1, metrics.extentWidth, metrics.extentHeight, maskTable);
    }
    // A failed mask still leaves the composite made and recorded.
    return !withMask || surfaces.mask;
}

bool CreateFrameStrip(FrameSurfaces& surfaces, const SurfacePlan& plan)
{
    constexpr std::int64_t kLargest = std::numeric_limits<std::int32_t>::max();
    // Surface::create takes 32-bit sides, so a strip beyond them fails like a failed allocation
    // instead of being truncated.
    if (plan.stripWidth > kLargest || plan.stripHeight > kLargest)
        return false;
    surfaces.strip = Surface::create(8, static_cast<std::int32_t>(plan.stripWidth),
                                     static_cast<std::int32_t>(plan.stripHeight), IdentityColorTable());
    return surfaces.strip.has_value();
}

void putFrameOnStrip(LoadedGif& loaded, const StreamBuffer& stream, std::int32_t k) noexcept
{
    ParsedGif& gif = loaded.gif;
    Surface& strip = *loaded.surfaces.strip;
    const std::span<const std::uint8_t> block = frameImageBlock(stream, gif, k);
    const FrameEntry& frame = gif.frame(k);

    // The plan sized the strip for every frame; a frame that still does not
    // fit (design mode holds frame 1 only) is not decoded at all.
    if (frame.width <= 0 || frame.height <= 0 || std::int64_t{frame.stripColumn} + frame.width > strip.width()
        || frame.height > strip.height())
        return;
    // Row 0 of the frame is the strip's top row, stored last: bottom-up rows
    // are decoded with a negative stride.
    const IndexTarget target{strip.pixels(),
                             static_cast<std::size_t>(strip.height() - 1) * strip.stride()
                                 + static_cast<std::size_t>(frame.stripColumn),
                             -static_cast<std::ptrdiff_t>(strip.stride()), frame.width, frame.height};
    decodeImageBlock(block, target);
}

void loadMaskColorTable(Surface& strip, std::int32_t n, std::optional<std::uint8_t> transIndex) noexcept
{
    std::array<Rgb, 256> table{};
    if (transIndex)
        table[*transIndex] = kWhite;
    // The clamp keeps the span within the table: n = 300 loads 256 entries, and a negative n loads
    // none.
    strip.SetDIBColorTable(std::span(table).first(static_cast<std::size_t>(std::clamp(n, 0, 256))));
}

} // namespace anigif
