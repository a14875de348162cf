#include "anigif/render/draw_frame.h"

#include "anigif/render/draw_scale.h"
#include "anigif/render/update_composite.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>

namespace anigif {
namespace {

// Loads frame f's colour table into the strip unless it is there already. A
// transparent frame's own index is loaded black, so that a later opaque
// frame of the same table must load it again.
void applyFrameColours(Surface& strip, ColorTables& tables, const FrameEntry& f)
{
    if (f.colorTable == tables.currentTable && !f.hasTransparency)
        return;
    const auto table = tables.table(f.colorTable);
    const auto n = static_cast<std::size_t>(std::clamp(table[256], 0, 256));
    std::array<Rgb, 256> colours{};
    for (std::size_t i = 0; i < n; ++i)
        colours[i] = static_cast<Rgb>(table[i]);
    if (f.hasTransparency)
        colours[f.transIndex] = kBlack;
    strip.SetDIBColorTable(std::span(colours).first(n));
    tables.currentTable = f.hasTransparency ? -1 : f.colorTable;
}

void transfer(Surface& target, const Rect& rect, const Surface& source, const Rect& from, Scaling scaling, RasterOp op,
              const std::optional<Rect>& clip)
{
    if (scaling == Scaling::Stretched) {
        StretchBlt(target, rect, source, from, op, clip);
        return;
    }
    // Cut to the clip, the source corner moving with the target's.
    const Rect part = clip ? intersection(rect, *clip) : rect;
    if (!part.empty())
        BitBlt(target, part, source, from.x + (part.x - rect.x), from.y + (part.y - rect.y), op);
}

// A SrcAnd transfer of cut followed by a SrcPaint transfer of paint, in one pass.
void cutAndPaint(Surface& target, const Rect& rect, const Source& cut, const Source& paint, const Rect& from,
                 Scaling scaling, const std::optional<Rect>& clip)
{
    if (scaling == Scaling::Stretched) {
        StretchBltAndPaint(target, rect, cut, paint, from, clip);
        return;
    }
    const Rect part = clip ? intersection(rect, *clip) : rect;
    if (!part.empty())
        BitBltAndPaint(target, part, cut, paint, from.x + (part.x - rect.x), from.y + (part.y - rect.y));
}

// Frame k hides everything the composite holds, and its disposal leaves the
// composite as frame k itself, as before it, or cleared; a first frame that
// restores to the previous state (cleared) goes the usual way.
bool hidesComposite(const ParsedGif& gif, std::int32_t k)
{
    const FrameEntry& f = gif.frame(k);
    return !f.hasTransparency && f.left == 0 && f.top == 0 && f.width == gif.metrics.extentWidth
           && f.height == gif.metrics.extentHeight && (f.disposal != Disposal::RestoreToPrevious || k != 1);
}

// The solid background covers the scaled extent at the origin: it does not
// follow the offsets, and never goes onto the composite.
void fillSolidBackground(const LoadedGif& loaded, Surface& target, const DrawOptions& options,
                         const std::optional<Rect>& clip)
{
    const FrameSurfaces& s = loaded.surfaces;
    const GifMetrics& m = loaded.gif.metrics;
    const bool targetIsControl = !s.composite || &target != &*s.composite;
    if (!options.solidBackground || !targetIsControl)
        return;
    Rect fill{0, 0, roundHalfEven(m.extentWidth * static_cast<double>(m.scaleFactorX)),
              roundHalfEven(m.extentHeight * static_cast<double>(m.scaleFactorY))};
    if (clip)
        fill = intersection(fill, *clip);
    if (!fill.empty())
        FillRect(target, fill.x, fill.y, fill.x + fill.width, fill.y + fill.height, *options.solidBackground);
}

// The clip applies to the control only: the composite is always kept whole.
std::optional<Rect> controlOnly(const LoadedGif& loaded, const Surface& target, const std::optional<Rect>& clip)
{
    const FrameSurfaces& s = loaded.surfaces;
    return !s.composite || &target != &*s.composite ? clip : std::nullopt;
}

} // namespace

void BlitComposite(LoadedGif& loaded, Surface& target, Scaling scaling, const Rect& rect, const DrawOptions& options,
                   const std::optional<Rect>& controlClip)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const std::optional<Rect> clip = controlOnly(loaded, target, controlClip);
    fillSolidBackground(loaded, target, options, clip);
    FrameSurfaces& s = loaded.surfaces;
    const GifMetrics& m = loaded.gif.metrics;
    const Rect from{0, 0, m.extentWidth, m.extentHeight};
    // The mask cuts the opaque parts out of the target as black, so the
    // composite can be painted over what the transparent parts show.
    if (s.mask)
        cutAndPaint(target, rect, {*s.mask}, {*s.composite}, from, scaling, clip);
    else
        transfer(target, rect, *s.composite, from, scaling, RasterOp::SrcCopy, clip);
}

void BlitFrame(LoadedGif& loaded, std::int32_t k, Surface& target, Scaling scaling, const Rect& rect,
               const DrawOptions& options, const std::optional<Rect>& controlClip)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const std::optional<Rect> clip = controlOnly(loaded, target, controlClip);
    fillSolidBackground(loaded, target, options, clip);
    FrameSurfaces& s = loaded.surfaces;
    ParsedGif& gif = loaded.gif;
    const FrameEntry& f = gif.frame(k);
    Surface& strip = *s.strip;
    const Rect from{f.stripColumn, 0, f.width, f.height};
    if (!f.hasTransparency) {
        applyFrameColours(strip, gif.colorTables, f);
        transfer(target, rect, strip, from, scaling, RasterOp::SrcCopy, clip);
        return;
    }
    // The strip's table goes through both loads as the two passes would leave
    // it; the cut pass reads the table as it stood between them.
    loadMaskColorTable(strip, gif.colorTables.entryCount(f.colorTable), f.transIndex);
    std::array<Rgb, 256> cut{};
    const std::span<const Rgb> table = strip.colorTable();
    std::copy(table.begin(), table.end(), cut.begin());
    applyFrameColours(strip, gif.colorTables, f);
    cutAndPaint(target, rect, {strip, std::span(cut).first(table.size())}, {strip}, from, scaling, clip);
}

void writeDeferredFrame(LoadedGif& loaded)
{
    const std::int32_t k = std::exchange(loaded.surfaces.deferredFrame, 0);
    if (k == 0)
        return;
    const FrameEntry& f = loaded.gif.frame(k);
    SavedUnder unused;
    UpdateComposite(loaded, k, CompositePass::Compose, unused);
    BlitFrame(loaded, k, *loaded.surfaces.composite, Scaling::OneToOne, {f.left, f.top, f.width, f.height}, {});
}

namespace {

// Where frame f is drawn on the control when it goes straight there: the
// offsets scale with the frame.
Rect straightRect(const FrameEntry& f, const GifMetrics& m, const DrawOptions& options)
{
    const double sx = m.scaleFactorX;
    const double sy = m.scaleFactorY;
    return {roundHalfEven((static_cast<double>(f.left) + options.offsetX) * sx),
            roundHalfEven((static_cast<double>(f.top) + options.offsetY) * sy), roundHalfEven(f.width * sx),
            roundHalfEven(f.height * sy)};
}

Scaling scalingOf(const GifMetrics& m)
{
    return m.scaleFactorX != 1.0f || m.scaleFactorY != 1.0f ? Scaling::Stretched : Scaling::OneToOne;
}

// Frame k through the composite: composed onto it, drawn from it to target
// (none: not drawn), then disposed.
void drawThroughComposite(LoadedGif& loaded, std::int32_t k, Surface* target, const DrawOptions& options,
                          const std::optional<Rect>& clip)
{
    const FrameEntry& f = loaded.gif.frame(k);
    writeDeferredFrame(loaded);
    SavedUnder saved;
    UpdateComposite(loaded, k, CompositePass::Compose, saved);
    BlitFrame(loaded, k, *loaded.surfaces.composite, Scaling::OneToOne, {f.left, f.top, f.width, f.height}, {});
    if (target) {
        // Offsets are not scaled here: the whole composite is stretched to the client.
        const Rect client{options.offsetX, options.offsetY, target->width(), target->height()};
        BlitComposite(loaded, *target, scalingOf(loaded.gif.metrics), client, options, clip);
    }
    if (f.disposal == Disposal::RestoreToBackground || f.disposal == Disposal::RestoreToPrevious)
        UpdateComposite(loaded, k, CompositePass::Dispose, saved);
}

// Every pixel of frame k is its transparent index, so drawing it changes
// nothing: the index must be one of its table's, which the cut and paint
// tables then make invisible.
bool whollyTransparent(const LoadedGif& loaded, std::int32_t k)
{
    const FrameEntry& f = loaded.gif.frame(k);
    if (!f.hasTransparency || f.transIndex >= loaded.gif.colorTables.entryCount(f.colorTable))
        return false;
    const Surface& strip = *loaded.surfaces.strip;
    if (f.stripColumn < 0 || std::int64_t{f.stripColumn} + f.width > strip.width() || f.height > strip.height())
        return false;
    for (std::int32_t y = 0; y < f.height; ++y) {
        const std::uint8_t* row = strip.row(y) + f.stripColumn;
        if (std::any_of(row, row + f.width, [t = f.transIndex](std::uint8_t v) { return v != t; }))
            return false;
    }
    return true;
}

// Target columns (or rows) [first, last) whose footprints in a stretch of
// sourceCount onto targetCount can read source [a, b): one more on each side
// than the scale gives, for the rounding of the footprints.
std::pair<std::int64_t, std::int64_t> stretchedReach(std::int64_t a, std::int64_t b, std::int64_t sourceCount,
                                                     std::int64_t targetCount)
{
    return {a * targetCount / sourceCount - 1, (b * targetCount + sourceCount - 1) / sourceCount + 1};
}

// What a frame that hides the composite leaves on it, drawn or not: nothing
// now, itself later (deferred) unless its disposal clears or restores.
void keepHidingFrame(LoadedGif& loaded, std::int32_t k)
{
    const FrameEntry& f = loaded.gif.frame(k);
    SavedUnder unused;
    if (f.disposal == Disposal::RestoreToBackground) {
        loaded.surfaces.deferredFrame = 0;
        UpdateComposite(loaded, k, CompositePass::Dispose, unused);
    } else if (f.disposal != Disposal::RestoreToPrevious) {
        loaded.surfaces.deferredFrame = k;
    }
}

} // namespace

bool DrawFrame(LoadedGif& loaded, std::int32_t k, Surface& target, const DrawOptions& options,
               const std::optional<Rect>& clip)
{
    if (k < 1 || k > loaded.gif.frameCount() || !loaded.surfaces.strip)
        return false;
    const GifMetrics& m = loaded.gif.metrics;
    const Scaling scaling = scalingOf(m);
    const FrameEntry& f = loaded.gif.frame(k);

    if (loaded.surfaces.composite && hidesComposite(loaded.gif, k)) {
        // One pass, strip to control, with the composite's geometry: unscaled
        // it ends where the composite would, stretched it spans the client.
        const Rect client{options.offsetX, options.offsetY, target.width(), target.height()};
        const Rect rect = scaling == Scaling::Stretched ? client
                                                        : Rect{client.x, client.y, std::min(client.width, f.width),
                                                               std::min(client.height, f.height)};
        BlitFrame(loaded, k, target, scaling, rect, options, clip);
        keepHidingFrame(loaded, k);
        return true;
    }
    if (loaded.surfaces.composite) {
        drawThroughComposite(loaded, k, &target, options, clip);
        return true;
    }
    BlitFrame(loaded, k, target, scaling, straightRect(f, m, options), options, clip);
    return true;
}

void ComposeUndrawn(LoadedGif& loaded, std::int32_t k)
{
    if (k < 1 || k > loaded.gif.frameCount() || !loaded.surfaces.strip || !loaded.surfaces.composite)
        return;
    // A frame that hides the composite goes undrawn too when the client has
    // no area for it (or the offsets move it all outside): the frames after
    // it must still find it below them.
    if (hidesComposite(loaded.gif, k))
        keepHidingFrame(loaded, k);
    else
        drawThroughComposite(loaded, k, nullptr, {}, std::nullopt);
}

Rect ChangedArea(const LoadedGif& loaded, std::int32_t previous, std::int32_t k, std::int32_t targetWidth,
                 std::int32_t targetHeight, const DrawOptions& options)
{
    const Rect whole{0, 0, targetWidth, targetHeight};
    const ParsedGif& gif = loaded.gif;
    const std::int32_t n = gif.frameCount();
    if (k < 1 || k > n || previous < 1 || previous > n || !loaded.surfaces.strip)
        return whole;
    const FrameEntry& before = gif.frame(previous);
    const FrameEntry& f = gif.frame(k);
    const GifMetrics& m = gif.metrics;
    if (!loaded.surfaces.composite) {
        // Each frame alone over the background: the old one goes, the new one comes.
        Rect changed;
        if (!whollyTransparent(loaded, previous))
            changed = straightRect(before, m, options);
        if (!whollyTransparent(loaded, k))
            changed = boundingUnion(changed, straightRect(f, m, options));
        return intersection(changed, whole);
    }
    // Frame 1 clears the composite, and only the frame before k left the composite as k finds it.
    if (k == 1 || previous != k - 1)
        return whole;
    Rect changed;
    if (before.disposal == Disposal::RestoreToBackground
        || (before.disposal == Disposal::RestoreToPrevious && !whollyTransparent(loaded, previous)))
        changed = {before.left, before.top, before.width, before.height};
    if (!whollyTransparent(loaded, k))
        changed = boundingUnion(changed, {f.left, f.top, f.width, f.height});
    changed = intersection(changed, {0, 0, m.extentWidth, m.extentHeight});
    if (changed.empty())
        return {};
    if (scalingOf(m) == Scaling::OneToOne)
        return intersection({changed.x + options.offsetX, changed.y + options.offsetY, changed.width, changed.height},
                            whole);
    // The composite is stretched over the whole client, from the offsets on.
    const auto [left, right] =
        stretchedReach(changed.x, std::int64_t{changed.x} + changed.width, m.extentWidth, targetWidth);
    const auto [top, bottom] =
        stretchedReach(changed.y, std::int64_t{changed.y} + changed.height, m.extentHeight, targetHeight);
    return intersection(rectFromEdges(std::clamp<std::int64_t>(options.offsetX + left, 0, targetWidth),
                                      std::clamp<std::int64_t>(options.offsetY + top, 0, targetHeight),
                                      std::clamp<std::int64_t>(options.offsetX + right, 0, targetWidth),
                                      std::clamp<std::int64_t>(options.offsetY + bottom, 0, targetHeight)),
                        whole);
}

} // namespace anigif
