#include "anigif/render/raster_ops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <tuple>
#include <type_traits>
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

// Every transfer is dst = (dst AND a) OR b per pixel: a single operation is
// the pair it stands for, and the AND-then-OR sequences of the draw
// pipeline become one pass. An operand is a surface's colours, or one colour.
struct Operand {
    const Surface* surface = nullptr; // null: every pixel is `constant`
    std::span<const Rgb> table;       // the colours of a 1- or 8-bit surface's values
    Rgb constant = kBlack;

    bool is(Rgb c) const { return !surface && constant == c; }
};

Operand constantOperand(Rgb c) { return {nullptr, {}, c}; }

// Empty when the caller's colours are not as many as the surface's own.
std::optional<Operand> operandOf(const Source& s)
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

Operands operandsOf(const Surface& source, RasterOp op)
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
void readColours(const Operand& o, std::int32_t y, std::int64_t x, std::int64_t n, Rgb* out)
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
bool andOrBit(bool old, Rgb a, Rgb b)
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
void andOrColours(Surface& s, std::int32_t y, std::int64_t x, std::int64_t n, const Rgb* a, const Rgb* b)
{
    if (s.bitsPerPixel() == 24)
        andOr24(s.row(y) + 3 * x, n, [a](std::int64_t i) { return a[i]; }, [b](std::int64_t i) { return b[i]; });
    else if (s.bitsPerPixel() == 1)
        andOr1(s.row(y), x, n, [a, b](std::int64_t i, bool old) { return andOrBit(old, a[i], b[i]); });
    // 8-bit targets receive colour indices only through the frame decoder.
}

// The operand's colour for each value of an 8-bit source.
std::array<Rgb, 256> indexTable(const Operand& o)
{
    std::array<Rgb, 256> t;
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
    IndexedKernel(const Operands& ops, int dstBits)
        : m_and(indexTable(ops.andWith)), m_or(indexTable(ops.orWith)), m_copy(ops.andWith.is(kBlack)),
          m_dstBits(dstBits)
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
            andOr1(dst, x, n, [&](std::int64_t i, bool old) { return m_after[old][src[i]]; });
            return;
        }
        const auto orAt = [&](std::int64_t i) { return m_or[src[i]]; };
        if (m_copy)
            copy24(dst + 3 * x, src, n);
        else
            andOr24(dst + 3 * x, n, [&](std::int64_t i) { return m_and[src[i]]; }, orAt);
    }

private:
    // A plain copy stores each pixel as 4 bytes whose fourth the next pixel
    // overwrites: one table read and one store a pixel. Nothing reads the
    // target, so no load waits on the overlapping stores.
    void copy24(std::uint8_t* dst, const std::uint8_t* src, std::int64_t n) const
    {
        if (n <= 0)
            return;
        for (std::int64_t i = 0; i + 1 < n; ++i, dst += 3)
            std::memcpy(dst, &m_or[src[i]], 4);
        const Rgb last = m_or[src[n - 1]];
        dst[0] = static_cast<std::uint8_t>(last);
        dst[1] = static_cast<std::uint8_t>(last >> 8);
        dst[2] = static_cast<std::uint8_t>(last >> 16);
    }

    std::array<Rgb, 256> m_and;
    std::array<Rgb, 256> m_or;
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
        const std::uint8_t byte = mask[c >> 3];
        if ((c & 7) == 0 && n - i >= 8 && (byte == 0xFF || byte == 0)) {
            std::int64_t run = 8;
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
    return o.surface && o.surface->bitsPerPixel() == 1 && o.table[0] == kBlack && o.table[1] == kWhite;
}

bool is24(const Operand& o) { return o.surface && o.surface->bitsPerPixel() == 24; }

// Both operands read the same 8-bit surface, or one of them is a constant.
const Surface* sharedIndexedSource(const Operands& ops)
{
    const Surface* a = ops.andWith.surface;
    const Surface* b = ops.orWith.surface;
    const Surface* s = a ? a : b;
    return s && s->bitsPerPixel() == 8 && (!a || !b || a == b) ? s : nullptr;
}

// Column x of row y of a 24-bit operand's surface.
const std::uint8_t* bytesAt(const Operand& o, std::int32_t y, std::int64_t x) { return o.surface->row(y) + 3 * x; }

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
        if (isMask(A) && (B.is(kBlack) || is24(B))) {
            maskedRow(to, A.surface->row(sy), sx, n, B.surface ? bytesAt(B, sy, sx) : nullptr);
            return;
        }
    }
    readColours(A, sy, sx, n, a.data());
    readColours(B, sy, sx, n, b.data());
    andOrColours(dst, dy, dx, n, a.data(), b.data());
}

Span1D clipToSources(Span1D span, std::int64_t first, std::int64_t count, const Operands& ops, bool columns)
{
    for (const Operand* o : {&ops.andWith, &ops.orWith})
        if (o->surface)
            span = intersect(span, clipRange(first, count, columns ? o->surface->width() : o->surface->height()));
    return span;
}

void blt(Surface& dst, const Rect& target, const Operands& ops, std::int32_t sourceX, std::int32_t sourceY)
{
    const Span1D cols = clipToSources(clipRange(target.x, target.width, dst.width()), sourceX, target.width, ops, true);
    const Span1D rows =
        clipToSources(clipRange(target.y, target.height, dst.height()), sourceY, target.height, ops, false);
    if (cols.count == 0 || rows.count == 0)
        return;
    if (const Surface* indexed = sharedIndexedSource(ops); indexed && dst.bitsPerPixel() != 8) {
        const IndexedKernel kernel(ops, dst.bitsPerPixel());
        for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r) {
            // A frame's rows lie a whole strip apart, too far for the hardware
            // to fetch ahead: ask for the next row while this one is drawn.
            if (r + 1 < rows.skip + rows.count) {
                const std::uint8_t* next = indexed->row(static_cast<std::int32_t>(sourceY + r + 1)) + sourceX + cols.skip;
                for (std::int64_t i = 0; i < cols.count; i += 64)
                    __builtin_prefetch(next + i);
            }
            kernel.row(dst.row(static_cast<std::int32_t>(target.y + r)), target.x + cols.skip,
                       indexed->row(static_cast<std::int32_t>(sourceY + r)) + sourceX + cols.skip, cols.count);
        }
        return;
    }
    std::vector<Rgb> a(static_cast<std::size_t>(cols.count));
    std::vector<Rgb> b(static_cast<std::size_t>(cols.count));
    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
        bltRow(dst, static_cast<std::int32_t>(target.y + r), target.x + cols.skip, ops,
               static_cast<std::int32_t>(sourceY + r), sourceX + cols.skip, cols.count, a, b);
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

// Footprints of up to this many pixels divide exactly by one float
// multiplication, four lanes at a time: with r the float just above 1 / n,
// x * r never falls below x / n nor, for x < 256 * n, reaches the next
// integer (checked for every sum that can occur). Larger footprints, which
// only a crafted shrink makes, sum in 64 bits and divide the slow way.
constexpr std::int64_t kFastFootprint = 2896;

// The rounded means of one row of footprints, by lane (three per column).
template <class Sum>
class Divisors {
public:
    static constexpr bool kFast = sizeof(Sum) == 4;
    using Factor = std::conditional_t<kFast, float, Sum>;

    Divisors(const std::vector<Footprint>& prints, std::int64_t rowCount)
    {
        for (const Footprint& p : prints) {
            const auto n = static_cast<std::uint64_t>((p.last - p.first) * rowCount);
            Factor factor;
            if constexpr (kFast)
                factor = std::nextafter(1.0f / static_cast<float>(n), 2.0f);
            else
                factor = n;
            for (int k = 0; k < 3; ++k) {
                m_factor.push_back(factor);
                m_half.push_back(static_cast<Sum>(n / 2));
            }
        }
    }

    // The rounded means of every lane's sum. Plain pointers: the bytes
    // written could alias the vectors' own storage, which would keep the
    // loop from being vectorised.
    void means(const Sum* sums, std::uint8_t* out) const
    {
        const Factor* factor = m_factor.data();
        const Sum* half = m_half.data();
        const std::size_t lanes = m_factor.size();
        for (std::size_t i = 0; i < lanes; ++i) {
            const Sum x = sums[i] + half[i];
            if constexpr (kFast) // x < 2^31: signed conversions, which vectorise
                out[i] = static_cast<std::uint8_t>(
                    static_cast<std::int32_t>(static_cast<float>(static_cast<std::int32_t>(x)) * factor[i]));
            else
                out[i] = static_cast<std::uint8_t>(x / factor[i]);
        }
    }

private:
    std::vector<Factor> m_factor; // just above 1 / n, or n itself for 64-bit sums
    std::vector<Sum> m_half;
};

// 0 or 1 when bits [x0, x1) of row y all have that value, otherwise -1.
int uniformBits(const Surface& s, std::int32_t y, std::int64_t x0, std::int64_t x1)
{
    const std::uint8_t* row = s.row(y);
    const int first = (row[x0 >> 3] >> (7 - (x0 & 7))) & 1;
    const std::uint8_t whole = first ? 0xFF : 0;
    for (std::int64_t c = x0; c < x1;) {
        if ((c & 7) == 0 && x1 - c >= 8) {
            if (row[c >> 3] != whole)
                return -1;
            c += 8;
        } else {
            if (((row[c >> 3] >> (7 - (c & 7))) & 1) != first)
                return -1;
            ++c;
        }
    }
    return first;
}

// n pixels of one colour as 24-bit bytes.
void fillBytes(std::uint8_t* out, std::size_t n, Rgb c)
{
    for (std::size_t i = 0; i < n; ++i, out += 3) {
        out[0] = static_cast<std::uint8_t>(c);
        out[1] = static_cast<std::uint8_t>(c >> 8);
        out[2] = static_cast<std::uint8_t>(c >> 16);
    }
}

// The columns of a stretch: each target column's footprint clipped to the
// source columns read, and divisors for each footprint height met.
template <class Sum>
struct StretchColumns {
    std::int64_t readFirst = 0; // source columns read: [readFirst, readFirst + readCount)
    std::int64_t readCount = 0;
    std::vector<Footprint> prints; // relative to readFirst, one per target column drawn
    std::vector<std::pair<std::int64_t, Divisors<Sum>>> divisors; // by row count

    const Divisors<Sum>& divisorsFor(std::int64_t rowCount)
    {
        for (const auto& [rows, d] : divisors)
            if (rows == rowCount)
                return d;
        return divisors.emplace_back(rowCount, Divisors<Sum>(prints, rowCount)).second;
    }
};

// The stretched rows of one surface operand. Each source row is summed
// across every column's footprint once: consecutive target rows share
// their boundary rows, so the last two summed rows are kept.
template <class Sum>
class StretchedOperand {
public:
    StretchedOperand(const Operand& o, const StretchColumns<Sum>& cols)
        : m_o(o), m_cols(cols), m_lanes(3 * cols.prints.size()), m_acc(m_lanes)
    {
        if (!is24(o)) {
            m_line.resize(static_cast<std::size_t>(cols.readCount));
            m_bytes.resize(3 * m_line.size());
        }
        for (Cached& c : m_cache)
            c.sums.resize(m_lanes);
    }

    // The means of source rows y0..y1-1, walked in the given direction, as
    // 24-bit pixels.
    void meanRow(std::int64_t y0, std::int64_t y1, bool upwards, const Divisors<Sum>& divisors, std::uint8_t* out)
    {
        if (const int bit = uniformRows(y0, y1); bit >= 0) {
            fillBytes(out, m_cols.prints.size(), m_o.table[static_cast<std::size_t>(bit)]);
            return;
        }
        const std::int64_t step = upwards ? -1 : 1;
        std::int64_t y = upwards ? y1 - 1 : y0;
        const Sum* sums = summedRow(y);
        if (y1 - y0 > 1) {
            const Sum* next = summedRow(y += step);
            for (std::size_t i = 0; i < m_lanes; ++i)
                m_acc[i] = sums[i] + next[i];
            for (y += step; y >= y0 && y < y1; y += step) {
                const Sum* more = summedRow(y);
                for (std::size_t i = 0; i < m_lanes; ++i)
                    m_acc[i] += more[i];
            }
            sums = m_acc.data();
        }
        divisors.means(sums, out);
    }

private:
    struct Cached {
        std::int64_t y = -1;
        std::vector<Sum> sums; // per column, three channel sums of row y
    };

    // A mask is mostly all opaque or all transparent: a row span of one bit
    // averages to that bit's colour without any sums.
    int uniformRows(std::int64_t y0, std::int64_t y1) const
    {
        if (m_o.surface->bitsPerPixel() != 1)
            return -1;
        const std::int64_t x0 = m_cols.readFirst;
        const std::int64_t x1 = x0 + m_cols.readCount;
        const int bit = uniformBits(*m_o.surface, static_cast<std::int32_t>(y0), x0, x1);
        for (std::int64_t y = y0 + 1; y < y1 && bit >= 0; ++y)
            if (uniformBits(*m_o.surface, static_cast<std::int32_t>(y), x0, x1) != bit)
                return -1;
        return bit;
    }

    // Source row y's colours from column readFirst as 24-bit bytes.
    const std::uint8_t* bytesOf(std::int64_t y)
    {
        const auto row = static_cast<std::int32_t>(y);
        if (is24(m_o))
            return bytesAt(m_o, row, m_cols.readFirst);
        readColours(m_o, row, m_cols.readFirst, m_cols.readCount, m_line.data());
        for (std::size_t i = 0; i < m_line.size(); ++i)
            fillBytes(m_bytes.data() + 3 * i, 1, m_line[i]);
        return m_bytes.data();
    }

    const Sum* summedRow(std::int64_t y)
    {
        for (std::size_t k = 0; k < 2; ++k)
            if (m_cache[k].y == y) {
                m_recent = k;
                return m_cache[k].sums.data();
            }
        m_recent ^= 1;
        Cached& slot = m_cache[m_recent];
        const std::uint8_t* line = bytesOf(y);
        Sum* sum = slot.sums.data();
        for (const Footprint& p : m_cols.prints) {
            const std::uint8_t* px = line + 3 * p.first;
            Sum s0 = px[0];
            Sum s1 = px[1];
            Sum s2 = px[2];
            for (std::int64_t i = 3; i < 3 * (p.last - p.first); i += 3) {
                s0 += px[i];
                s1 += px[i + 1];
                s2 += px[i + 2];
            }
            sum[0] = s0;
            sum[1] = s1;
            sum[2] = s2;
            sum += 3;
        }
        slot.y = y;
        return slot.sums.data();
    }

    const Operand& m_o;
    const StretchColumns<Sum>& m_cols;
    std::size_t m_lanes;
    std::vector<Rgb> m_line;           // the colours of a row not stored as 24 bits
    std::vector<std::uint8_t> m_bytes; // and as 24-bit bytes
    std::array<Cached, 2> m_cache;
    std::size_t m_recent = 0;
    std::vector<Sum> m_acc;
};

// Where clipped row footprints of a stretch fall in the source.
struct StretchRows {
    std::int64_t first = 0; // target rows [first, first + count)
    std::int64_t count = 0;
    std::vector<Footprint> prints; // per target row, in source rows
    std::int64_t sourceHeight = 0;
    bool mirrored = false;
};

// The rows of a stretch onto dst from column x, drawn columns only, with
// sums of the width Sum.
template <class Sum>
void stretchRows(Surface& dst, std::int32_t targetY, std::int64_t x, const Operands& ops,
                 StretchColumns<Sum> columns, const StretchRows& rows)
{
    const std::size_t drawn = columns.prints.size();
    std::vector<std::uint8_t> a(3 * drawn);
    std::vector<std::uint8_t> b(3 * drawn);
    fillBytes(a.data(), drawn, ops.andWith.constant);
    fillBytes(b.data(), drawn, ops.orWith.constant);
    std::optional<StretchedOperand<Sum>> stretchedA;
    std::optional<StretchedOperand<Sum>> stretchedB;
    if (ops.andWith.surface)
        stretchedA.emplace(ops.andWith, columns);
    if (ops.orWith.surface)
        stretchedB.emplace(ops.orWith, columns);
    const bool to24 = dst.bitsPerPixel() == 24;
    // A copy writes its means straight into the target row.
    const bool copy = to24 && ops.andWith.is(kBlack);
    std::vector<Rgb> colA;
    std::vector<Rgb> colB;
    for (std::int64_t r = rows.first; r < rows.first + rows.count; ++r) {
        const Footprint rp = rows.prints[static_cast<std::size_t>(r)];
        const std::int64_t y0 = std::max<std::int64_t>(rp.first, 0);
        const std::int64_t y1 = std::min<std::int64_t>(rp.last, rows.sourceHeight);
        if (y1 <= y0)
            continue;
        const auto dy = static_cast<std::int32_t>(targetY + r);
        std::uint8_t* to = to24 ? dst.row(dy) + 3 * x : nullptr;
        const Divisors<Sum>& divisors = columns.divisorsFor(y1 - y0);
        if (stretchedA)
            stretchedA->meanRow(y0, y1, rows.mirrored, divisors, a.data());
        if (stretchedB)
            stretchedB->meanRow(y0, y1, rows.mirrored, divisors, copy ? to : b.data());
        if (copy) {
            if (!stretchedB)
                std::memcpy(to, b.data(), b.size());
        } else if (to24) {
            for (std::size_t i = 0; i < a.size(); ++i)
                to[i] = static_cast<std::uint8_t>((to[i] & a[i]) | b[i]);
        } else {
            const auto colours = [drawn](const std::vector<std::uint8_t>& bytes, std::vector<Rgb>& out) {
                out.resize(drawn);
                for (std::size_t i = 0; i < drawn; ++i)
                    out[i] = bytes[3 * i] | bytes[3 * i + 1] << 8 | static_cast<Rgb>(bytes[3 * i + 2]) << 16;
            };
            colours(a, colA);
            colours(b, colB);
            andOrColours(dst, dy, x, static_cast<std::int64_t>(drawn), colA.data(), colB.data());
        }
    }
}

void stretch(Surface& dst, const Rect& target, const Operands& ops, const Rect& from)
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
    const Span1D rowSpan = clipRange(target.y, target.height, dst.height());
    const Surface& source = ops.andWith.surface ? *ops.andWith.surface : *ops.orWith.surface;
    const std::int64_t readFirst = std::max<std::int64_t>(left, 0);
    const std::int64_t readCount = std::min<std::int64_t>(left + sw, source.width()) - readFirst;
    if (cols.count == 0 || rowSpan.count == 0 || readCount <= 0)
        return;
    // Footprints move monotonically, so the columns that read any source
    // pixel are one run; the others keep the target as it is.
    const std::vector<Footprint> colPrints = footprints(target.width, sw, mirrorX, left);
    std::vector<Footprint> prints;
    std::int64_t firstDrawn = 0;
    std::int64_t widest = 0;
    for (std::int64_t c = cols.skip; c < cols.skip + cols.count; ++c) {
        const Footprint p = colPrints[static_cast<std::size_t>(c)];
        const std::int64_t x0 = std::max(p.first, readFirst) - readFirst;
        const std::int64_t x1 = std::min(p.last, readFirst + readCount) - readFirst;
        if (x1 > x0) {
            firstDrawn = prints.empty() ? c : firstDrawn;
            prints.push_back({x0, x1});
            widest = std::max(widest, x1 - x0);
        }
    }
    if (prints.empty())
        return;
    StretchRows rows{rowSpan.skip, rowSpan.count, footprints(target.height, sh, mirrorY, top), source.height(),
                     mirrorY};
    std::int64_t tallest = 0;
    for (const Footprint& p : rows.prints)
        tallest = std::max(tallest, std::min(p.last, rows.sourceHeight) - std::max<std::int64_t>(p.first, 0));
    if (widest * tallest <= kFastFootprint)
        stretchRows<std::uint32_t>(dst, target.y, target.x + firstDrawn, ops, {readFirst, readCount, prints, {}}, rows);
    else
        stretchRows<std::uint64_t>(dst, target.y, target.x + firstDrawn, ops, {readFirst, readCount, prints, {}}, rows);
}

bool sameSize(const Surface& a, const Surface& b) { return a.width() == b.width() && a.height() == b.height(); }

} // namespace

void BitBlt(Surface& dst, const Rect& target, const Surface& source, std::int32_t sourceX, std::int32_t sourceY,
            RasterOp op)
{
    blt(dst, target, operandsOf(source, op), sourceX, sourceY);
}

void StretchBlt(Surface& dst, const Rect& target, const Surface& source, const Rect& from, RasterOp op)
{
    stretch(dst, target, operandsOf(source, op), from);
}

void BitBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                    std::int32_t sourceX, std::int32_t sourceY)
{
    const std::optional<Operand> a = operandOf(andSource);
    const std::optional<Operand> b = operandOf(paintSource);
    if (!a || !b)
        return;
    // Sources of different sizes clip differently: two passes then.
    if (!sameSize(andSource.surface, paintSource.surface)) {
        blt(dst, target, {*a, constantOperand(kBlack)}, sourceX, sourceY);
        blt(dst, target, {constantOperand(kWhite), *b}, sourceX, sourceY);
        return;
    }
    blt(dst, target, {*a, *b}, sourceX, sourceY);
}

void StretchBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                        const Rect& from)
{
    const std::optional<Operand> a = operandOf(andSource);
    const std::optional<Operand> b = operandOf(paintSource);
    if (!a || !b)
        return;
    if (!sameSize(andSource.surface, paintSource.surface)) {
        stretch(dst, target, {*a, constantOperand(kBlack)}, from);
        stretch(dst, target, {constantOperand(kWhite), *b}, from);
        return;
    }
    stretch(dst, target, {*a, *b}, from);
}

void FillRect(Surface& dst, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, Rgb colour)
{
    const Span1D cols = clipRange(left, std::int64_t{right} - left, dst.width());
    const Span1D rows = clipRange(top, std::int64_t{bottom} - top, dst.height());
    if (cols.count == 0 || rows.count == 0)
        return;
    if (dst.bitsPerPixel() == 1) {
        const bool white = (colour & kWhite) == kWhite;
        for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r)
            andOr1(dst.row(static_cast<std::int32_t>(top + r)), left + cols.skip, cols.count,
                   [white](std::int64_t, bool) { return white; });
        return;
    }
    if (dst.bitsPerPixel() != 24)
        return;
    // One row of the colour's bytes, copied into every row.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(3 * cols.count));
    andOr24(bytes.data(), cols.count, [](std::int64_t) { return kBlack; }, [colour](std::int64_t) { return colour; });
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
