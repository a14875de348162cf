#pragma once
// The row kernels shared by the block and the stretched transfers: clipping
// of ranges, the two operands of dst = (dst AND a) OR b, reading a row's
// colours and combining colours into 24- and 1-bit rows. Internal to the
// raster operations.

#include "anigif/render/raster_ops.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

namespace anigif::raster {

// [first, first + count) intersected with [0, size), as an offset into the
// range and a length; 64-bit so that no coordinate sum can wrap.
struct Span1D {
    std::int64_t skip = 0;
    std::int64_t count = 0;
};

inline Span1D clipRange(std::int64_t first, std::int64_t count, std::int64_t size)
{
    const std::int64_t lo = std::max<std::int64_t>(first, 0);
    const std::int64_t hi = std::min<std::int64_t>(first + count, size);
    return hi <= lo ? Span1D{} : Span1D{lo - first, hi - lo};
}

inline Span1D intersect(Span1D a, Span1D b)
{
    const std::int64_t lo = std::max(a.skip, b.skip);
    const std::int64_t hi = std::min(a.skip + a.count, b.skip + b.count);
    return hi <= lo ? Span1D{} : Span1D{lo, hi - lo};
}

// Every transfer is dst = (dst AND a) OR b per pixel: a single operation is
// the pair it stands for, and the AND-then-OR sequences of the draw
// pipeline become one pass. An operand is a surface's colours, or one colour.
struct Operand {
    const Surface* surface = nullptr; // null: every pixel is `constant`
    std::span<const Rgb> table;       // the colours of a 1- or 8-bit surface's values
    Rgb constant = kBlack;

    bool is(Rgb c) const { return !surface && constant == c; }
};

inline Operand constantOperand(Rgb c)
{
    return {nullptr, {}, c};
}

// Empty when the caller's colours are not as many as the surface's own.
inline std::optional<Operand> operandOf(const Source& s)
{
    const std::span<const Rgb> own = s.surface.colorTable();
    if (!s.colours.empty() && s.colours.size() != own.size())
        return std::nullopt;
    return Operand{&s.surface, s.colours.empty() ? own : s.colours};
}

struct Operands {
    Operand andWith;
    Operand orWith;
};

inline Operands operandsOf(const Surface& source, RasterOp op)
{
    const Operand s = *operandOf({source});
    switch (op) {
    case RasterOp::SrcAnd:
        return {s, constantOperand(kBlack)};
    case RasterOp::SrcPaint:
        return {constantOperand(kWhite), s};
    case RasterOp::SrcCopy:
        break;
    }
    return {constantOperand(kBlack), s};
}

// Colours of n pixels of row y starting at column x.
inline void readColours(const Operand& o, std::int32_t y, std::int64_t x, std::int64_t n, Rgb* out)
{
    if (!o.surface) {
        std::fill(out, out + n, o.constant);
        return;
    }
    const std::uint8_t* row = o.surface->row(y);
    switch (o.surface->bitsPerPixel()) {
    case 8:
        for (std::int64_t i = 0; i < n; ++i)
            out[i] = o.table[row[x + i]];
        break;
    case 1:
        for (std::int64_t i = 0; i < n; ++i) {
            const std::int64_t c = x + i;
            out[i] = o.table[(row[c >> 3] >> (7 - (c & 7))) & 1];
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

// Four 24-bit colours as the 12 bytes that store them: an 8-byte and a
// 4-byte word. Inlined, so that constant colours fold away.
struct Packed4 {
    std::uint64_t low;
    std::uint32_t high;
};

[[gnu::always_inline]] inline Packed4 pack4(Rgb c0, Rgb c1, Rgb c2, Rgb c3)
{
    const std::uint64_t a = c0 & kWhite;
    const std::uint64_t b = c1 & kWhite;
    const std::uint64_t c = c2 & kWhite;
    const std::uint64_t d = c3 & kWhite;
    return {a | b << 24 | c << 48, static_cast<std::uint32_t>(c >> 16 | d << 8)};
}

// n pixels from column 0 of dst, four at a time and then one by one:
// group(i) for pixels i..i+3, single(i) for the rest.
template <class Group, class Single>
[[gnu::always_inline]] inline void byFours(std::uint8_t* dst, std::int64_t n, Group group, Single single)
{
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4, dst += 12)
        group(dst, i);
    for (; i < n; ++i, dst += 3)
        single(dst, i);
}

// dst = (dst & andAt(i)) | orAt(i) over n 24-bit pixels, whole words at a
// time, so no load waits on an overlapping store; an AND with a constant 0
// drops the loads altogether.
template <class AndAt, class OrAt> void andOr24(std::uint8_t* dst, std::int64_t n, AndAt andAt, OrAt orAt)
{
    byFours(
        dst, n,
        [&](std::uint8_t* p, std::int64_t i) {
            const Packed4 a = pack4(andAt(i), andAt(i + 1), andAt(i + 2), andAt(i + 3));
            const Packed4 b = pack4(orAt(i), orAt(i + 1), orAt(i + 2), orAt(i + 3));
            std::uint64_t low;
            std::uint32_t high;
            std::memcpy(&low, p, 8);
            std::memcpy(&high, p + 8, 4);
            low = (low & a.low) | b.low;
            high = (high & a.high) | b.high;
            std::memcpy(p, &low, 8);
            std::memcpy(p + 8, &high, 4);
        },
        [&](std::uint8_t* p, std::int64_t i) {
            const Rgb a = andAt(i);
            const Rgb b = orAt(i);
            for (int k = 0; k < 3; ++k)
                p[k] = static_cast<std::uint8_t>((p[k] & (a >> (8 * k))) | (b >> (8 * k)));
        });
}

// n 8-bit values as the 24-bit colours table gives them; nothing reads the target.
inline void copyIndexed24(std::uint8_t* dst, const std::uint8_t* src, std::int64_t n, const Rgb* table)
{
    byFours(
        dst, n,
        [&](std::uint8_t* p, std::int64_t i) {
            const Packed4 c = pack4(table[src[i]], table[src[i + 1]], table[src[i + 2]], table[src[i + 3]]);
            std::memcpy(p, &c.low, 8);
            std::memcpy(p + 8, &c.high, 4);
        },
        [&](std::uint8_t* p, std::int64_t i) {
            const Rgb c = table[src[i]];
            p[0] = static_cast<std::uint8_t>(c);
            p[1] = static_cast<std::uint8_t>(c >> 8);
            p[2] = static_cast<std::uint8_t>(c >> 16);
        });
}

// A 1-bit pixel after the two passes: each pass stores white or black.
inline bool andOrBit(bool old, Rgb a, Rgb b)
{
    const bool anded = old && (a & kWhite) == kWhite;
    return anded || (b & kWhite) == kWhite;
}

// Sets n bits of a 1-bit row from column x to newBit(i, old bit).
template <class NewBit> void andOr1(std::uint8_t* row, std::int64_t x, std::int64_t n, NewBit newBit)
{
    std::int64_t i = 0;
    const auto oneBit = [&] {
        const std::int64_t c = x + i;
        const auto bit = static_cast<std::uint8_t>(0x80 >> (c & 7));
        row[c >> 3] = newBit(i, (row[c >> 3] & bit) != 0) ? (row[c >> 3] | bit) : (row[c >> 3] & ~bit);
        ++i;
    };
    while (i < n && ((x + i) & 7) != 0)
        oneBit();
    // Whole bytes are built in a register and stored once.
    for (; i + 8 <= n; i += 8) {
        std::uint8_t& byte = row[(x + i) >> 3];
        std::uint8_t value = 0;
        for (int k = 0; k < 8; ++k)
            value = static_cast<std::uint8_t>(value << 1 | (newBit(i + k, ((byte >> (7 - k)) & 1) != 0) ? 1 : 0));
        byte = value;
    }
    while (i < n)
        oneBit();
}

// The combination of n colours from column x of row y, for any target depth.
inline void andOrColours(Surface& s, std::int32_t y, std::int64_t x, std::int64_t n, const Rgb* a, const Rgb* b)
{
    if (s.bitsPerPixel() == 24)
        andOr24(
            s.row(y) + 3 * x, n, [a](std::int64_t i) { return a[i]; }, [b](std::int64_t i) { return b[i]; });
    else if (s.bitsPerPixel() == 1)
        andOr1(s.row(y), x, n, [a, b](std::int64_t i, bool old) { return andOrBit(old, a[i], b[i]); });
    // 8-bit targets receive colour indices only through the frame decoder.
}

inline bool is24(const Operand& o)
{
    return o.surface && o.surface->bitsPerPixel() == 24;
}

// Column x of row y of a 24-bit operand's surface.
inline const std::uint8_t* bytesAt(const Operand& o, std::int32_t y, std::int64_t x)
{
    return o.surface->row(y) + 3 * x;
}

inline bool sameSize(const Surface& a, const Surface& b)
{
    return a.width() == b.width() && a.height() == b.height();
}

// What a SrcAnd transfer of andSource followed by a SrcPaint transfer of
// paintSource leaves, through transfer(operands): in one pass when both
// sources clip alike, else in the two passes.
template <class Transfer> void andThenPaint(const Source& andSource, const Source& paintSource, Transfer transfer)
{
    const std::optional<Operand> a = operandOf(andSource);
    const std::optional<Operand> b = operandOf(paintSource);
    if (!a || !b)
        return;
    if (!sameSize(andSource.surface, paintSource.surface)) {
        transfer(Operands{*a, constantOperand(kBlack)});
        transfer(Operands{constantOperand(kWhite), *b});
        return;
    }
    transfer(Operands{*a, *b});
}

} // namespace anigif::raster
