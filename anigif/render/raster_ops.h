#pragma once
// The raster operations the control draws with, on Surface: block transfer,
// stretched transfer with an averaging filter, rectangle fill and in-place
// mirroring. Colours combine bit by bit; an 8-bit pixel has the colour of its
// table entry, a 1-bit pixel is black (0) or white (0xFFFFFF), and a colour
// written into a 1-bit surface becomes 1 only when it is white. Target pixels
// whose source lies outside the source surface, or that lie outside the
// target, are left unchanged. Every operation works a row at a time.

#include "anigif/render/rect.h"
#include "anigif/render/surface.h"

#include <cstdint>
#include <optional>
#include <span>

namespace anigif {

enum class RasterOp { SrcCopy, SrcAnd, SrcPaint };

// Transfers the target.width x target.height block at (sourceX, sourceY) of source.
void BitBlt(Surface& dst, const Rect& target, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
            RasterOp op);

// Transfers the block from (from.x, from.y) with extent (from.width, from.height)
// onto target, averaging the source pixels each target pixel covers. A negative
// source extent mirrors that axis: the block runs backwards from the given corner.
// With a clip, only the target pixels inside it are written, each exactly as
// the whole transfer writes it (a part of a repaint matches the whole).
void StretchBlt(Surface& dst, const Rect& target, const Surface& source, const Rect& from, RasterOp op,
                const std::optional<Rect>& clip = std::nullopt);

// A source read through colours of the caller's instead of its own colour
// table (1- and 8-bit surfaces; as many entries as its own). Empty: its own.
struct Source {
    const Surface& surface;
    std::span<const Rgb> colours = {};
};

// dst = (dst AND andSource) OR paintSource, both read from the same block:
// in one pass, what a SrcAnd transfer of andSource followed by a SrcPaint
// transfer of paintSource leaves.
void BitBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                    std::int32_t sourceX, std::int32_t sourceY);

// The same for the stretched transfer.
void StretchBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                        const Rect& from, const std::optional<Rect>& clip = std::nullopt);

// Fills left..right-1, top..bottom-1 of a 24- or 1-bit surface with colour.
// Exported for libanigif-qt6, which clears its client area with it.
ANIGIF_EXPORT void FillRect(Surface& dst, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                            Rgb colour);

enum class Flip { None = 0, LeftRight = 1, TopBottom = 2, Both = 3 };

// Mirrors the area in place, in the axes flip names.
void FlipArea(Surface& surface, const Rect& area, Flip flip);

} // namespace anigif
