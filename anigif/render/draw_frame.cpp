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

void transfer(Surface& target, const Rect& rect, const Surface& source, const Rect& from, Scaling scaling, RasterOp op)
{
    if (scaling == Scaling::Stretched)
        StretchBlt(target, rect, source, from, op);
    else
        BitBlt(target, rect, source, from.x, from.y, op);
}

// A SrcAnd transfer of cut followed by a SrcPaint transfer of paint, in one pass.
void cutAndPaint(Surface& target, const Rect& rect, const Source& cut, const Source& paint, const Rect& from,
                 Scaling scaling)
{
    if (scaling == Scaling::Stretched)
        StretchBltAndPaint(target, rect, cut, paint, from);
    else
        BitBltAndPaint(target, rect, cut, paint, from.x, from.y);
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
void fillSolidBackground(const LoadedGif& loaded, Surface& target, const DrawOptions& options)
{
    const FrameSurfaces& s = loaded.surfaces;
    const GifMetrics& m = loaded.gif.metrics;
    const bool targetIsControl = !s.composite || &target != &*s.composite;
    if (options.solidBackground && targetIsControl)
        FillRect(target, 0, 0, roundHalfEven(m.extentWidth * static_cast<double>(m.scaleFactorX)),
                 roundHalfEven(m.extentHeight * static_cast<double>(m.scaleFactorY)), *options.solidBackground);
}

} // namespace

void BlitComposite(LoadedGif& loaded, Surface& target, Scaling scaling, const Rect& rect, const DrawOptions& options)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    fillSolidBackground(loaded, target, options);
    FrameSurfaces& s = loaded.surfaces;
    const GifMetrics& m = loaded.gif.metrics;
    const Rect from{0, 0, m.extentWidth, m.extentHeight};
    // The mask cuts the opaque parts out of the target as black, so the
    // composite can be painted over what the transparent parts show.
    if (s.mask)
        cutAndPaint(target, rect, {*s.mask}, {*s.composite}, from, scaling);
    else
        transfer(target, rect, *s.composite, from, scaling, RasterOp::SrcCopy);
}

void BlitFrame(LoadedGif& loaded, std::int32_t k, Surface& target, Scaling scaling, const Rect& rect,
               const DrawOptions& options)
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    fillSolidBackground(loaded, target, options);
    FrameSurfaces& s = loaded.surfaces;
    ParsedGif& gif = loaded.gif;
    const FrameEntry& f = gif.frame(k);
    Surface& strip = *s.strip;
    const Rect from{f.stripColumn, 0, f.width, f.height};
    if (!f.hasTransparency) {
        applyFrameColours(strip, gif.colorTables, f);
        transfer(target, rect, strip, from, scaling, RasterOp::SrcCopy);
        return;
    }
    // The strip's table goes through both loads as the two passes would leave
    // it; the cut pass reads the table as it stood between them.
    loadMaskColorTable(strip, gif.colorTables.entryCount(f.colorTable), f.transIndex);
    std::array<Rgb, 256> cut{};
    const std::span<const Rgb> table = strip.colorTable();
    std::copy(table.begin(), table.end(), cut.begin());
    applyFrameColours(strip, gif.colorTables, f);
    cutAndPaint(target, rect, {strip, std::span(cut).first(table.size())}, {strip}, from, scaling);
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

bool DrawFrame(LoadedGif& loaded, std::int32_t k, Surface& target, const DrawOptions& options)
{
    if (k < 1 || k > loaded.gif.frameCount() || !loaded.surfaces.strip)
        return false;
    const GifMetrics& m = loaded.gif.metrics;
    const Scaling scaling = m.scaleFactorX != 1.0f || m.scaleFactorY != 1.0f ? Scaling::Stretched : Scaling::OneToOne;
    const FrameEntry& f = loaded.gif.frame(k);
    // Offsets are not scaled here: the whole composite is stretched to the client.
    const Rect client{options.offsetX, options.offsetY, target.width(), target.height()};

    if (loaded.surfaces.composite && hidesComposite(loaded.gif, k)) {
        // One pass, strip to control, with the composite's geometry: unscaled
        // it ends where the composite would, stretched it spans the client.
        const Rect rect = scaling == Scaling::Stretched ? client
                                  : Rect{client.x, client.y, std::min(client.width, f.width),
                                         std::min(client.height, f.height)};
        BlitFrame(loaded, k, target, scaling, rect, options);
        SavedUnder unused;
        if (f.disposal == Disposal::RestoreToBackground) {
            loaded.surfaces.deferredFrame = 0;
            UpdateComposite(loaded, k, CompositePass::Dispose, unused);
        } else if (f.disposal != Disposal::RestoreToPrevious) {
            loaded.surfaces.deferredFrame = k;
        }
        return true;
    }
    if (loaded.surfaces.composite) {
        writeDeferredFrame(loaded);
        SavedUnder saved;
        UpdateComposite(loaded, k, CompositePass::Compose, saved);
        BlitFrame(loaded, k, *loaded.surfaces.composite, Scaling::OneToOne, {f.left, f.top, f.width, f.height},
                  options);
        BlitComposite(loaded, target, scaling, client, options);
        if (f.disposal == Disposal::RestoreToBackground || f.disposal == Disposal::RestoreToPrevious)
            UpdateComposite(loaded, k, CompositePass::Dispose, saved);
        return true;
    }
    const double sx = m.scaleFactorX;
    const double sy = m.scaleFactorY;
    // Drawn straight, the offsets scale with the frame.
    const Rect rect{roundHalfEven((static_cast<double>(f.left) + options.offsetX) * sx),
                    roundHalfEven((static_cast<double>(f.top) + options.offsetY) * sy), roundHalfEven(f.width * sx),
                    roundHalfEven(f.height * sy)};
    BlitFrame(loaded, k, target, scaling, rect, options);
    return true;
}

} // namespace anigif
