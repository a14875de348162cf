/*
 * Carries out the raster transfers (BitBlt, BitBltAndPaint, FillRect and FlipArea) on 1-, 8- and
 * 24-bit surfaces. A transfer is expressed as an AND operand and an OR operand, each a surface
 * with its table or a constant colour. The span is clipped to the destination and to every source
 * surface, then processed row by row. blt picks the kernel. When both operands read one 8-bit
 * surface, or one of them is a constant, and the target is not 8-bit, it uses IndexedKernel with
 * tables prepared once. Otherwise bltRow tries byte-level shortcuts on 24-bit targets and falls
 * back to reading colours and combining them. BitBltAndPaint runs blt for whatever operands
 * andThenPaint supplies.
 */
#include "anigif/render/raster_ops.h"

#include "anigif/render/raster_rows.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace anigif {
namespace {

using namespace raster;

// The operand's colour for each value of an 8-bit source.
std::array<Rgb, 256> indexTable(const Operand& o)
{
    std::array<Rgb, 256> t;
    // A surface operand maps each index through its own 256-entry table, while a constant operand
    // maps every index to the constant.
    if (o.surface)
        std::copy_n(o.table.begin(), 256, t.begin());
    else
        t.fill(o.constant);
    return t;
}

// Rows of an 8-bit source through both operands' tables onto a 24- or
// 1-bit target, the tables prepared once per transfer.
class IndexedKernel {
public:
    // An AND with black clears every bit, so the result is the OR colour alone; m_copy lets the
    // 24-bit path copy table entries instead of combining them.
    IndexedKernel(const Operands& ops, int dstBits)
        : m_and(indexTable(ops.andWith))
        , m_or(indexTable(ops.orWith))
        , m_copy(ops.andWith.is(kBlack))
        , m_dstBits(dstBits)
    {
        // On a 1-bit target each index has one outcome per old bit.
        if (dstBits == 1)
            for (std::size_t v = 0; v < 256; ++v)
                for (const bool old : {false, true})
                    m_after[old][v] = andOrBit(old, m_and[v], m_or[v]);
    }

    // n pixels of src onto row dst from column x.
    void row(std::uint8_t* dst, std::int64_t x, const std::uint8_t* src, std::int64_t n) const
    {
        if (m_dstBits == 1) {
            // On a 1-bit target each pixel is a lookup by old bit and source index, with no colour
            // arithmetic per pixel.
            andOr1(dst, x, n, [&](std::int64_t i, bool old) { return m_after[old][src[i]]; });
            return;
        }
        const auto orAt = [&](std::int64_t i) { return m_or[src[i]]; };
        if (m_copy)
            copyIndexed24(dst + 3 * x, src, n, m_or.data());
        else
            andOr24(
                dst + 3 * x, n, [&](std::int64_t i) { return m_and[src[i]]; }, orAt);
    }

private:
    std::array<Rgb, 256> m_and;
    std::array<Rgb, 256> m_or;
    // Indexed [old bit][source index]. It is filled only for 1-bit targets and otherwise stays
    // false.
    std::array<std::array<bool, 256>, 2> m_after{};
    bool m_copy;
    int m_dstBits;
};

// A black-and-white mask onto a 24-bit row from column x of the mask, then
// the 24-bit paint row (or nothing) ORed in: where the mask is black the
// paint is copied, where white it is ORed, whole runs of bytes at a time.
void maskedRow(std::uint8_t* dst, const std::uint8_t* mask, std::int64_t x, std::int64_t n, const std::uint8_t* paint)
{
    const auto apply = [&](std::int64_t i, std::int64_t count, bool keep) {
        const auto bytes = static_cast<std::size_t>(3 * count);
        // Without paint, black mask pixels zero the destination bytes and white mask pixels leave
        // them untouched.
        if (!keep && paint)
            std::memcpy(dst + 3 * i, paint + 3 * i, bytes);
        else if (!keep)
            std::memset(dst + 3 * i, 0, bytes);
        else if (paint)
            for (std::size_t k = 0; k < bytes; ++k)
                dst[3 * i + k] |= paint[3 * i + k];
    };
    std::int64_t i = 0;
    while (i < n) {
        const std::int64_t c = x + i;
        // Mask bits run from the most significant bit: column c is bit 7 - (c & 7) of byte c >> 3,
        // as the single-pixel step reads it.
        const std::uint8_t byte = mask[c >> 3];
        // The run path needs a byte boundary, at least 8 pixels left and a mask byte that is all
        // one colour. Anything else goes one pixel at a time.
        if ((c & 7) == 0 && n - i >= 8 && (byte == 0xFF || byte == 0)) {
            // Whole runs: eight mask bytes at a time, then byte by byte.
            const std::uint64_t bytes8 = byte ? ~std::uint64_t{0} : 0;
            std::int64_t run = 8;
            // Eight mask bytes (64 pixels) are compared per step while 64 more pixels remain. For
            // 200 white pixels from an aligned column, the run grows 8, 72, 136, 200 and then
            // stops.
            for (std::uint64_t next; n - i - run >= 64; run += 64) {
                std::memcpy(&next, mask + ((c + run) >> 3), 8);
                // The memcpy reads the 8 bytes regardless of alignment. On a mismatch the byte
                // loop below finds where the run ends exactly.
                if (next != bytes8)
                    break;
            }
            // This stops short of a partial last byte; pixels left over that are fewer than 8 take
            // the single-pixel path.
            while (n - i - run >= 8 && mask[(c + run) >> 3] == byte)
                run += 8;
            apply(i, run, byte != 0);
            i += run;
            continue;
        }
        apply(i, 1, (byte >> (7 - (c & 7))) & 1);
        ++i;
    }
}

bool isMask(const Operand& o)
{
    // Only this table layout lets a mask bit be used directly as keep (white) or replace (black).
    return o.surface && o.surface->bitsPerPixel() == 1 && o.table[0] == kBlack && o.table[1] == kWhite;
}

// Both operands read the same 8-bit surface, or one of them is a constant.
const Surface* sharedIndexedSource(const Operands& ops)
{
    const Surface* a = ops.andWith.surface;
    const Surface* b = ops.orWith.surface;
    const Surface* s = a ? a : b;
    // Null when the surfaces differ or are not 8-bit; blt then goes row by row through bltRow.
    return s && s->bitsPerPixel() == 8 && (!a || !b || a == b) ? s : nullptr;
}

// One row of an unstretched transfer from any other sources: n pixels from
// (sx, sy) onto (dx, dy), by the fastest kernel that gives the combined result.
void bltRow(Surface& dst, std::int32_t dy, std::int64_t dx, const Operands& ops, std::int32_t sy, std::int64_t sx,
            std::int64_t n, std::vector<Rgb>& a, std::vector<Rgb>& b)
{
    const Operand& A = ops.andWith;
    const Operand& B = ops.orWith;
    if (dst.bitsPerPixel() == 24) {
        std::uint8_t* to = dst.row(dy) + 3 * dx;
        const auto bytes = static_cast<std::size_t>(3 * n);
        // The shortcuts follow from what each constant does: an AND with black clears, so the
        // source is copied; an AND with white keeps, so the source is ORed in; an OR with black
        // adds nothing, so only the AND is applied.
        if (A.is(kBlack) && is24(B)) {
            std::memcpy(to, bytesAt(B, sy, sx), bytes);
            return;
        }
        if (A.is(kWhite) && is24(B)) {
            const std::uint8_t* from = bytesAt(B, sy, sx);
            for (std::size_t i = 0; i < bytes; ++i)
                to[i] |= from[i];
            return;
        }
        if (is24(A) && B.is(kBlack)) {
            const std::uint8_t* from = bytesAt(A, sy, sx);
            for (std::size_t i = 0; i < bytes; ++i)
                to[i] &= from[i];
            return;
        }
        // The mask path takes black or a 24-bit paint as the OR operand; with black, maskedRow
        // receives no paint.
        if (isMask(A) && (B.is(kBlack) || is24(B))) {
            maskedRow(to, A.surface->row(sy), sx, n, B.surface ? bytesAt(B, sy, sx) : nullptr);
            return;
        }
    }
    // The general path reads both operands as colours into the scratch rows and combines them per
    // pixel. It serves every 8-bit target and any other mix.
    readColours(A, sy, sx, n, a.data());
    readColours(B, sy, sx, n, b.data());
    andOrColours(dst, dy, dx, n, a.data(), b.data());
}

Span1D clipToSources(Span1D span, std::int64_t first, std::int64_t count, const Operands& ops, bool columns)
{
    // Each surface operand narrows the span, so no row or column outside it is read; constants do
    // not narrow it.
    for (const Operand* o : {&ops.andWith, &ops.orWith})
        if (o->surface)
            span = intersect(span, clipRange(first, count, columns ? o->surface->width() : o->surface->height()));
    return span;
}

void blt(Surface& dst, const Rect& target, const Operands& ops, std::int32_t sourceX, std::int32_t sourceY)
{
    // skip is the offset applied alike to the target and the source, so the pixels stay paired
    // after clipping.
    const Span1D cols = clipToSources(clipRange(target.x, target.width, dst.width()), sourceX, target.width, ops, true);
    const Span1D rows =
        clipToSources(clipRange(target.y, target.height, dst.height()), sourceY, target.height, ops, false);
    if (cols.count == 0 || rows.count == 0)
        return;
    // IndexedKernel handles only 1- and 24-bit targets; an 8-bit target falls through to bltRow.
    if (const Surface* indexed = sharedIndexedSource(ops); indexed && dst.bitsPerPixel() != 8) {
        const IndexedKernel kernel(ops, dst.bitsPerPixel());
        for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r) {
            // A frame's rows lie a whole strip apart, too far for the hardware
            // to fetch ahead: ask for the next row while this one is drawn.
            if (r + 1 < rows.skip + rows.count) {
                const std::uint8_t* next =
                    indexed->row(static_cast<std::int32_t>(sourceY + r + 1)) + sourceX + cols.skip;
                // One prefetch for every 64 bytes of the next row's clipped columns.
                for (std::int64_t i = 0; i < cols.count; i += 64)
                    __builtin_prefetch(next + i);
            }
            kernel.row(dst.row(static_cast<std::int32_t>(target.y + r)), target.x + cols.skip,
                       indexed->row(static_cast<std::int32_t>(sourceY + r)) + sourceX + cols.skip, cols.count);
        }
        return;
    }
    // The scratch rows are sized to the clipped width once and reused for every row.
    std::vector<Rgb> a(static_cast<std::size_t>(cols.count));
    std::vector<Rgb> b(static_cast<std::size_t>(cols.count));
    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
        bltRow(dst, static_cast<std::int32_t>(target.y + r), target.x + cols.skip, ops,
               static_cast<std::int32_t>(sourceY + r), sourceX + cols.skip, cols.count, a, b);
}

} // namespace

void BitBlt(Surface& dst, const Rect& target, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
            RasterOp op)
{
    // operandsOf turns the source and the raster operation into the AND and OR operands.
    blt(dst, target, operandsOf(source, op), sourceX, sourceY);
}

void BitBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                    std::int32_t sourceX, std::int32_t sourceY)
{
    raster::andThenPaint(andSource, paintSource,
                         [&](const raster::Operands& ops) { blt(dst, target, ops, sourceX, sourceY); });
}

void FillRect(Surface& dst, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, Rgb colour)
{
    // right and bottom are exclusive, and the widths are taken in 64 bits, so extreme 32-bit
    // coordinates cannot overflow.
    const Span1D cols = clipRange(left, std::int64_t{right} - left, dst.width());
    const Span1D rows = clipRange(top, std::int64_t{bottom} - top, dst.height());
    if (cols.count == 0 || rows.count == 0)
        return;
    if (dst.bitsPerPixel() == 1) {
        // A 1-bit pixel is set only when the colour holds every bit of white.
        const bool white = (colour & kWhite) == kWhite;
        for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
            andOr1(dst.row(static_cast<std::int32_t>(top + r)), left + cols.skip, cols.count,
                   [white](std::int64_t, bool) { return white; });
        return;
    }
    // Other depths, 8 bits among them, are left unchanged.
    if (dst.bitsPerPixel() != 24)
        return;
    // The first row is filled in place and copied into the others.
    const auto x = static_cast<std::size_t>(3 * (left + cols.skip));
    const auto bytes = static_cast<std::size_t>(3 * cols.count);
    const std::uint8_t* first = dst.row(static_cast<std::int32_t>(top + rows.skip)) + x;
    // AND with black and then OR with the colour writes the colour itself; the later rows only
    // copy these bytes.
    andOr24(
        dst.row(static_cast<std::int32_t>(top + rows.skip)) + x, cols.count, [](std::int64_t) { return kBlack; },
        [colour](std::int64_t) { return colour; });
    for (std::int64_t r = rows.skip + 1; r < rows.skip + rows.count; ++r)
        std::memcpy(dst.row(static_cast<std::int32_t>(top + r)) + x, first, bytes);
}

void FlipArea(Surface& surface, const Rect& area, Flip flip)
{
    const Span1D cols = clipRange(area.x, area.width, surface.width());
    const Span1D rows = clipRange(area.y, area.height, surface.height());
    // An empty clipped area or Flip::None changes nothing.
    if (cols.count == 0 || rows.count == 0 || flip == Flip::None)
        return;
    const auto x0 = static_cast<std::int32_t>(area.x + cols.skip);
    const auto y0 = static_cast<std::int32_t>(area.y + rows.skip);
    const auto w = static_cast<std::int32_t>(cols.count);
    const auto h = static_cast<std::int32_t>(rows.count);
    const int bits = surface.bitsPerPixel();

    // The two flags combine: with both set the area is mirrored left-right and then top-bottom,
    // which turns it by half a turn.
    if (static_cast<int>(flip) & static_cast<int>(Flip::LeftRight)) {
        for (std::int32_t y = y0; y < y0 + h; ++y) {
            std::uint8_t* row = surface.row(y);
            if (bits == 8) {
                std::reverse(row + x0, row + x0 + w);
            } else if (bits == 24) {
                // Three-byte pixels are swapped in pairs from both ends toward the middle.
                for (std::int32_t i = 0, j = w - 1; i < j; ++i, --j)
                    std::swap_ranges(row + 3 * (x0 + i), row + 3 * (x0 + i) + 3, row + 3 * (x0 + j));
            } else {
                // A 1-bit row is swapped bit by bit, most significant bit first; the bytes around
                // the area keep their other bits.
                auto bitAt = [row](std::int32_t c) { return (row[c >> 3] >> (7 - (c & 7))) & 1; };
                auto setBit = [row](std::int32_t c, int v) {
                    const auto mask = static_cast<std::uint8_t>(0x80 >> (c & 7));
                    row[c >> 3] = v ? (row[c >> 3] | mask) : (row[c >> 3] & ~mask);
                };
                for (std::int32_t i = x0, j = x0 + w - 1; i < j; ++i, --j) {
                    const int a = bitAt(i);
                    setBit(i, bitAt(j));
                    setBit(j, a);
                }
            }
        }
    }
    if (static_cast<int>(flip) & static_cast<int>(Flip::TopBottom)) {
        // Whole bytes that hold the area's columns; for 1 bit the partial bytes
        // at the edges are merged bit by bit.
        for (std::int32_t i = y0, j = y0 + h - 1; i < j; ++i, --j) {
            std::uint8_t* a = surface.row(i);
            std::uint8_t* b = surface.row(j);
            if (bits == 1) {
                for (std::int32_t c = x0; c < x0 + w; ++c) {
                    const auto mask = static_cast<std::uint8_t>(0x80 >> (c & 7));
                    const std::uint8_t va = a[c >> 3] & mask;
                    const std::uint8_t vb = b[c >> 3] & mask;
                    a[c >> 3] = static_cast<std::uint8_t>((a[c >> 3] & ~mask) | vb);
                    b[c >> 3] = static_cast<std::uint8_t>((b[c >> 3] & ~mask) | va);
                }
            } else {
                const std::size_t bytesPerPixel = static_cast<std::size_t>(bits / 8);
                // For 8 and 24 bits, whole pixels of one or three bytes are swapped between the
                // two rows.
                std::swap_ranges(a + x0 * bytesPerPixel, a + (x0 + w) * bytesPerPixel, b + x0 * bytesPerPixel);
            }
        }
    }
}

} // namespace anigif
