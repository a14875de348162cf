#include "anigif/render/raster_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>
#include <utility>
#include <vector>

namespace anigif {
namespace {

// [first, first + count) intersected with [0, size), as an offset into the
// range and a length; 64-bit so that no coordinate sum can wrap.
struct Span1D {
    std::int64_t skip = 0;
    std::int64_t count = 0;
};

Span1D clipRange(std::int64_t first, std::int64_t count, std::int64_t size)
{
    const std::int64_t lo = std::max<std::int64_t>(first, 0);
    const std::int64_t hi = std::min<std::int64_t>(first + count, size);
    return hi <= lo ? Span1D{} : Span1D{lo - first, hi - lo};
}

Span1D intersect(Span1D a, Span1D b)
{
    const std::int64_t lo = std::max(a.skip, b.skip);
    const std::int64_t hi = std::min(a.skip + a.count, b.skip + b.count);
    return hi <= lo ? Span1D{} : Span1D{lo, hi - lo};
}

// Colours of n pixels of row y starting at column x.
void readColours(const Surface& s, std::int32_t y, std::int64_t x, std::int64_t n, Rgb* out)
{
    const std::uint8_t* row = s.row(y);
    const std::span<const Rgb> table = s.colorTable();
    switch (s.bitsPerPixel()) {
    case 8:
        for (std::int64_t i = 0; i < n; ++i)
            out[i] = table[row[x + i]];
        break;
    case 1:
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t c = x + i;
            out[i] = ((row[c >> 3] >> (7 - (c & 7))) & 1) ? table[1] : table[0];
        }
        break;
    default:
        for (std::int64_t i = 0; i < n; ++i) {
            const std::uint8_t* p = row + 3 * (x + i);
            out[i] = p[0] | (p[1] << 8) | (static_cast<Rgb>(p[2]) << 16);
        }
        break;
    }
}

template <RasterOp Op>
Rgb combine(Rgb dst, Rgb src)
{
    if constexpr (Op == RasterOp::SrcAnd)
        return dst & src;
    else if constexpr (Op == RasterOp::SrcPaint)
        return dst | src;
    else
        return src;
}

// The operation is a template argument so each row loop is free of it.
template <RasterOp Op>
void write24(std::uint8_t* row, std::int64_t x, std::int64_t n, const Rgb* colours)
{
    std::uint8_t* p = row + 3 * x;
    for (std::int64_t i = 0; i < n; ++i, p += 3) {
        Rgb v = colours[i];
        if constexpr (Op != RasterOp::SrcCopy)
            v = combine<Op>(p[0] | (p[1] << 8) | (static_cast<Rgb>(p[2]) << 16), v);
        p[0] = static_cast<std::uint8_t>(v);
        p[1] = static_cast<std::uint8_t>(v >> 8);
        p[2] = static_cast<std::uint8_t>(v >> 16);
    }
}

template <RasterOp Op>
void write1(std::uint8_t* row, std::int64_t x, std::int64_t n, const Rgb* colours)
{
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t c = x + i;
        const std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (c & 7));
        const Rgb old = (row[c >> 3] & bit) ? kWhite : kBlack;
        const Rgb v = combine<Op>(old, colours[i]) & kWhite;
        row[c >> 3] = v == kWhite ? (row[c >> 3] | bit) : (row[c >> 3] & ~bit);
    }
}

template <RasterOp Op>
void writeRow(Surface& s, std::int32_t y, std::int64_t x, std::int64_t n, const Rgb* colours)
{
    if (s.bitsPerPixel() == 24)
        write24<Op>(s.row(y), x, n, colours);
    else if (s.bitsPerPixel() == 1)
        write1<Op>(s.row(y), x, n, colours);
    // 8-bit targets receive colour indices only through the frame decoder.
}

// Writes n colours into row y from column x, combined with what is there.
void writeColours(Surface& s, std::int32_t y, std::int64_t x, std::int64_t n, const Rgb* colours, RasterOp op)
{
    switch (op) {
    case RasterOp::SrcAnd:
        return writeRow<RasterOp::SrcAnd>(s, y, x, n, colours);
    case RasterOp::SrcPaint:
        return writeRow<RasterOp::SrcPaint>(s, y, x, n, colours);
    case RasterOp::SrcCopy:
        return writeRow<RasterOp::SrcCopy>(s, y, x, n, colours);
    }
}

// 24-bit onto 24-bit combines byte by byte, as the colours do bit by bit.
void combineBytes(std::uint8_t* dst, const std::uint8_t* src, std::size_t n, RasterOp op)
{
    switch (op) {
    case RasterOp::SrcCopy:
        std::memcpy(dst, src, n);
        break;
    case RasterOp::SrcAnd:
        for (std::size_t i = 0; i < n; ++i)
            dst[i] &= src[i];
        break;
    case RasterOp::SrcPaint:
        for (std::size_t i = 0; i < n; ++i)
            dst[i] |= src[i];
        break;
    }
}

// n pixels of an 8-bit row onto a 24-bit row through the colour table. A
// copy stores each pixel but the last as 4 bytes, the fourth overwritten by
// the next pixel; AND and OR go byte by byte, since a 4-byte read of what
// was just stored 3 bytes earlier stalls.
template <RasterOp Op>
void indexedRow(std::uint8_t* dst, const std::uint8_t* src, std::int64_t n, std::span<const Rgb> table)
{
    if constexpr (Op == RasterOp::SrcCopy) {
        for (std::int64_t i = 0; i + 1 < n; ++i, dst += 3)
            std::memcpy(dst, &table[src[i]], 4);
        if (n > 0)
            write24<Op>(dst, 0, 1, &table[src[n - 1]]);
    } else {
        for (std::int64_t i = 0; i < n; ++i, dst += 3) {
            const Rgb c = table[src[i]];
            for (int b = 0; b < 3; ++b)
                dst[b] = static_cast<std::uint8_t>(combine<Op>(dst[b], (c >> (8 * b)) & 0xFF));
        }
    }
}

void indexedRow(std::uint8_t* dst, const std::uint8_t* src, std::int64_t n, std::span<const Rgb> table, RasterOp op)
{
    switch (op) {
    case RasterOp::SrcAnd:
        return indexedRow<RasterOp::SrcAnd>(dst, src, n, table);
    case RasterOp::SrcPaint:
        return indexedRow<RasterOp::SrcPaint>(dst, src, n, table);
    case RasterOp::SrcCopy:
        return indexedRow<RasterOp::SrcCopy>(dst, src, n, table);
    }
}

// A black-and-white mask ANDed onto a 24-bit row from column x of the mask:
// white keeps the target, black clears it, a whole byte at a time where it can.
void maskAndRow(std::uint8_t* dst, const std::uint8_t* mask, std::int64_t x, std::int64_t n)
{
    std::int64_t i = 0;
    while (i < n) {
        const std::int64_t c = x + i;
        if ((c & 7) == 0 && n - i >= 8 && (mask[c >> 3] == 0xFF || mask[c >> 3] == 0)) {
            // A run of whole bytes of one value: cleared at once, or skipped.
            const std::uint8_t value = mask[c >> 3];
            std::int64_t run = 8;
            while (n - i - run >= 8 && mask[(c + run) >> 3] == value)
                run += 8;
            if (value == 0)
                std::memset(dst + 3 * i, 0, static_cast<std::size_t>(3 * run));
            i += run;
            continue;
        }
        if (!((mask[c >> 3] >> (7 - (c & 7))) & 1))
            std::memset(dst + 3 * i, 0, 3);
        ++i;
    }
}

// Source columns [first, last) that target column j of a stretch covers, in
// source coordinates relative to the block's left (or, mirrored, right) edge.
struct Footprint {
    std::int64_t first;
    std::int64_t last;
};

std::vector<Footprint> footprints(std::int64_t targetCount, std::int64_t sourceCount, bool mirrored,
                                  std::int64_t blockStart)
{
    std::vector<Footprint> result(static_cast<std::size_t>(targetCount));
    for (std::int64_t j = 0; j < targetCount; ++j) {
        std::int64_t a = j * sourceCount / targetCount;
        std::int64_t b = ((j + 1) * sourceCount + targetCount - 1) / targetCount;
        b = std::max(b, a + 1);
        if (mirrored)
            std::tie(a, b) = std::pair{sourceCount - b, sourceCount - a};
        result[static_cast<std::size_t>(j)] = {blockStart + a, blockStart + b};
    }
    return result;
}

} // namespace

void BitBlt(Surface& dst, const Rect& target, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
            RasterOp op)
{
    const Span1D cols = intersect(clipRange(target.x, target.width, dst.width()),
                                  clipRange(sourceX, target.width, source.width()));
    const Span1D rows = intersect(clipRange(target.y, target.height, dst.height()),
                                  clipRange(sourceY, target.height, source.height()));
    if (cols.count == 0 || rows.count == 0)
        return;
    const bool bytewise = dst.bitsPerPixel() == 24 && source.bitsPerPixel() == 24;
    const bool indexedTo24 = dst.bitsPerPixel() == 24 && source.bitsPerPixel() == 8;
    const bool maskTo24 = dst.bitsPerPixel() == 24 && source.bitsPerPixel() == 1 && op == RasterOp::SrcAnd
                          && source.colorTable()[0] == kBlack && source.colorTable()[1] == kWhite;
    std::vector<Rgb> line(bytewise ? 0 : static_cast<std::size_t>(cols.count));
    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r) {
        const auto dy = static_cast<std::int32_t>(target.y + r);
        const auto sy = static_cast<std::int32_t>(sourceY + r);
        if (bytewise) {
            combineBytes(dst.row(dy) + 3 * (target.x + cols.skip), source.row(sy) + 3 * (sourceX + cols.skip),
                         static_cast<std::size_t>(3 * cols.count), op);
            continue;
        }
        std::uint8_t* to = dst.row(dy) + (dst.bitsPerPixel() == 24 ? 3 * (target.x + cols.skip) : 0);
        if (indexedTo24) {
            indexedRow(to, source.row(sy) + sourceX + cols.skip, cols.count, source.colorTable(), op);
        } else if (maskTo24) {
            maskAndRow(to, source.row(sy), sourceX + cols.skip, cols.count);
        } else {
            readColours(source, sy, sourceX + cols.skip, cols.count, line.data());
            writeColours(dst, dy, target.x + cols.skip, cols.count, line.data(), op);
        }
    }
}

void StretchBlt(Surface& dst, const Rect& target, const Surface& source, const Rect& from, RasterOp op)
{
    if (target.width <= 0 || target.height <= 0 || from.width == 0 || from.height == 0)
        return;
    const bool mirrorX = from.width < 0;
    const bool mirrorY = from.height < 0;
    const std::int64_t sw = mirrorX ? -std::int64_t{from.width} : from.width;
    const std::int64_t sh = mirrorY ? -std::int64_t{from.height} : from.height;
    // A mirrored block runs backwards from its given corner.
    const std::int64_t left = mirrorX ? std::int64_t{from.x} - sw + 1 : from.x;
    const std::int64_t top = mirrorY ? std::int64_t{from.y} - sh + 1 : from.y;

    const Span1D cols = clipRange(target.x, target.width, dst.width());
    const Span1D rows = clipRange(target.y, target.height, dst.height());
    if (cols.count == 0 || rows.count == 0)
        return;
    const std::vector<Footprint> colPrints = footprints(target.width, sw, mirrorX, left);
    const std::vector<Footprint> rowPrints = footprints(target.height, sh, mirrorY, top);

    // The source columns any target column reads, clipped to the source.
    const std::int64_t readFirst = std::max<std::int64_t>(left, 0);
    const std::int64_t readLast = std::min<std::int64_t>(left + sw, source.width());
    if (readLast <= readFirst)
        return;
    std::vector<Rgb> sourceLine(static_cast<std::size_t>(readLast - readFirst));
    // 64-bit: a crafted shrink can average more than 2^24 pixels into one.
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(cols.count) * 4);
    std::vector<Rgb> out(static_cast<std::size_t>(cols.count));
    std::vector<std::uint8_t> written(static_cast<std::size_t>(cols.count));

    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r) {
        const Footprint rp = rowPrints[static_cast<std::size_t>(r)];
        const std::int64_t y0 = std::max<std::int64_t>(rp.first, 0);
        const std::int64_t y1 = std::min<std::int64_t>(rp.last, source.height());
        if (y1 <= y0)
            continue;
        std::fill(sums.begin(), sums.end(), 0);
        for (std::int64_t sy = y0; sy < y1; ++sy) {
            readColours(source, static_cast<std::int32_t>(sy), readFirst, readLast - readFirst, sourceLine.data());
            for (std::int64_t c = 0; c < cols.count; ++c) {
                const Footprint cp = colPrints[static_cast<std::size_t>(cols.skip + c)];
                const std::int64_t x0 = std::max(cp.first, readFirst);
                const std::int64_t x1 = std::min(cp.last, readLast);
                std::uint64_t* sum = &sums[static_cast<std::size_t>(4 * c)];
                for (std::int64_t sx = x0; sx < x1; ++sx) {
                    const Rgb v = sourceLine[static_cast<std::size_t>(sx - readFirst)];
                    sum[0] += v & 0xFF;
                    sum[1] += (v >> 8) & 0xFF;
                    sum[2] += (v >> 16) & 0xFF;
                    sum[3] += 1;
                }
            }
        }
        // Columns without any source pixel keep the target as it is.
        std::int64_t c = 0;
        while (c < cols.count) {
            if (sums[static_cast<std::size_t>(4 * c + 3)] == 0) {
                ++c;
                continue;
            }
            const std::int64_t runStart = c;
            for (; c < cols.count && sums[static_cast<std::size_t>(4 * c + 3)] != 0; ++c) {
                const std::uint64_t* sum = &sums[static_cast<std::size_t>(4 * c)];
                // Rounded means; a double division of integers below 2^53 is
                // exact enough to floor, and far cheaper than a 64-bit one.
                const auto n = static_cast<double>(sum[3]);
                const auto mean = [&](int i) { return static_cast<Rgb>((static_cast<double>(sum[i]) + std::floor(n / 2)) / n); };
                out[static_cast<std::size_t>(c - runStart)] = mean(0) | mean(1) << 8 | mean(2) << 16;
            }
            writeColours(dst, static_cast<std::int32_t>(target.y + r), target.x + cols.skip + runStart, c - runStart,
                         out.data(), op);
        }
    }
}

void FillRect(Surface& dst, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, Rgb colour)
{
    const Span1D cols = clipRange(left, std::int64_t{right} - left, dst.width());
    const Span1D rows = clipRange(top, std::int64_t{bottom} - top, dst.height());
    if (cols.count == 0 || rows.count == 0)
        return;
    const std::vector<Rgb> line(static_cast<std::size_t>(cols.count), colour);
    if (dst.bitsPerPixel() != 24) {
        for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
            writeColours(dst, static_cast<std::int32_t>(top + r), left + cols.skip, cols.count, line.data(),
                         RasterOp::SrcCopy);
        return;
    }
    // One row of the colour's bytes, copied into every row.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(3 * cols.count));
    write24<RasterOp::SrcCopy>(bytes.data(), 0, cols.count, line.data());
    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
        std::memcpy(dst.row(static_cast<std::int32_t>(top + r)) + 3 * (left + cols.skip), bytes.data(), bytes.size());
}

void FlipArea(Surface& surface, const Rect& area, Flip flip)
{
    const Span1D cols = clipRange(area.x, area.width, surface.width());
    const Span1D rows = clipRange(area.y, area.height, surface.height());
    if (cols.count == 0 || rows.count == 0 || flip == Flip::None)
        return;
    const auto x0 = static_cast<std::int32_t>(area.x + cols.skip);
    const auto y0 = static_cast<std::int32_t>(area.y + rows.skip);
    const auto w = static_cast<std::int32_t>(cols.count);
    const auto h = static_cast<std::int32_t>(rows.count);
    const int bits = surface.bitsPerPixel();

    if (static_cast<int>(flip) & static_cast<int>(Flip::LeftRight)) {
        for (std::int32_t y = y0; y < y0 + h; ++y) {
            std::uint8_t* row = surface.row(y);
            if (bits == 8) {
                std::reverse(row + x0, row + x0 + w);
            } else if (bits == 24) {
                for (std::int32_t i = 0, j = w - 1; i < j; ++i, --j)
                    std::swap_ranges(row + 3 * (x0 + i), row + 3 * (x0 + i) + 3, row + 3 * (x0 + j));
            } else {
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
                std::swap_ranges(a + x0 * bytesPerPixel, a + (x0 + w) * bytesPerPixel, b + x0 * bytesPerPixel);
            }
        }
    }
}

} // namespace anigif
