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

inline Operand constantOperand(Rgb c) { return {nullptr, {}, c}; }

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

// Eight 24-bit colours as the 24 bytes that store them, in three words;
// inlined, so that constant colours fold away.
[[gnu::always_inline]] inline std::array<std::uint64_t, 3> pack8(const Rgb* c)
{
    std::uint64_t v[8];
    for (int k = 0; k < 8; ++k)
        v[k] = c[k] & kWhite;
    return {v[0] | v[1] << 24 | v[2] << 48, v[2] >> 16 | v[3] << 8 | v[4] << 32 | v[5] << 56,
            v[5] >> 8 | v[6] << 16 | v[7] << 40};
}

// dst = (dst & andAt(i)) | orAt(i) over n 24-bit pixels. Eight pixels go as
// three whole words, so no load waits on an overlapping store; an AND with
// a constant 0 drops the loads altogether.
template <class AndAt, class OrAt>
void andOr24(std::uint8_t* dst, std::int64_t n, AndAt andAt, OrAt orAt)
{
    std::int64_t i = 0;
    for (; i + 8 <= n; i += 8, dst += 24) {
        Rgb a[8];
        Rgb b[8];
        for (int k = 0; k < 8; ++k) {
            a[k] = andAt(i + k);
            b[k] = orAt(i + k);
        }
        const auto wa = pack8(a);
        const auto wb = pack8(b);
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint64_t w;
            std::memcpy(&w, dst + 8 * k, 8);
            w = (w & wa[k]) | wb[k];
            std::memcpy(dst + 8 * k, &w, 8);
        }
    }
    for (; i < n; ++i, dst += 3) {
        const Rgb a = andAt(i);
        const Rgb b = orAt(i);
        for (int k = 0; k < 3; ++k)
            dst[k] = static_cast<std::uint8_t>((dst[k] & (a >> (8 * k))) | (b >> (8 * k)));
    }
}

// A 1-bit pixel after the two passes: each pass stores white or black.
inline bool andOrBit(bool old, Rgb a, Rgb b)
{
    const bool anded = old && (a & kWhite) == kWhite;
    return anded || (b & kWhite) == kWhite;
}

// Sets n bits of a 1-bit row from column x to newBit(i, old bit).
template <class NewBit>
void andOr1(std::uint8_t* row, std::int64_t x, std::int64_t n, NewBit newBit)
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
        andOr24(s.row(y) + 3 * x, n, [a](std::int64_t i) { return a[i]; }, [b](std::int64_t i) { return b[i]; });
    else if (s.bitsPerPixel() == 1)
        andOr1(s.row(y), x, n, [a, b](std::int64_t i, bool old) { return andOrBit(old, a[i], b[i]); });
    // 8-bit targets receive colour indices only through the frame decoder.
}

inline bool is24(const Operand& o) { return o.surface && o.surface->bitsPerPixel() == 24; }

// Column x of row y of a 24-bit operand's surface.
inline const std::uint8_t* bytesAt(const Operand& o, std::int32_t y, std::int64_t x) { return o.surface->row(y) + 3 * x; }

inline bool sameSize(const Surface& a, const Surface& b) { return a.width() == b.width() && a.height() == b.height(); }

// What a SrcAnd transfer of andSource followed by a SrcPaint transfer of
// paintSource leaves, through transfer(operands): in one pass when both
// sources clip alike, else in the two passes.
template <class Transfer>
void andThenPaint(const Source& andSource, const Source& paintSource, Transfer transfer)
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
