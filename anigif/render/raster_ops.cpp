#include "anigif/render/raster_ops.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>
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

// Exact floor(x / n) for x < 2^32 by one multiplication: with
// m = ceil(2^63 / n) and n <= 2^31 the error of x * m / 2^63 stays below
// 1 / n. Sums of larger footprints, which only a crafted shrink makes,
// divide the slow way.
class Divider {
public:
    static constexpr std::uint64_t kFastLimit = std::uint64_t{1} << 24; // 255 * n + n / 2 < 2^32

    explicit Divider(std::uint64_t n) : m_n(n), m_magic((std::numeric_limits<std::uint64_t>::max() >> 1) / n + 1) {}

    // The rounded mean of n values summing to sum.
    std::uint64_t mean(std::uint64_t sum) const
    {
        const std::uint64_t x = sum + m_n / 2;
        if (m_n >= kFastLimit)
            return x / m_n;
        __extension__ using Wide = unsigned __int128;
        return static_cast<std::uint64_t>((static_cast<Wide>(x) * m_magic) >> 63);
    }

private:
    std::uint64_t m_n;
    std::uint64_t m_magic;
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

// The columns of a stretch: each target column's footprint clipped to the
// source columns read, and a divider for each footprint size met.
struct StretchColumns {
    std::int64_t readFirst = 0; // source columns read: [readFirst, readFirst + readCount)
    std::int64_t readCount = 0;
    std::vector<Footprint> prints; // relative to readFirst, one per target column drawn
    std::vector<std::pair<std::int64_t, std::vector<Divider>>> dividers; // by row count

    // One divider per column for footprints rowCount rows high.
    const std::vector<Divider>& dividersFor(std::int64_t rowCount)
    {
        for (const auto& [rows, list] : dividers)
            if (rows == rowCount)
                return list;
        std::vector<Divider> list;
        list.reserve(prints.size());
        for (const Footprint& p : prints)
            list.emplace_back(static_cast<std::uint64_t>((p.last - p.first) * rowCount));
        return dividers.emplace_back(rowCount, std::move(list)).second;
    }
};

// The stretched rows of one surface operand. Per target column the source
// row is first summed across the footprint; consecutive target rows share
// their boundary source row, so the last summed row is kept.
class StretchedOperand {
public:
    StretchedOperand(const Operand& o, const StretchColumns& cols)
        : m_o(o), m_cols(cols), m_line(static_cast<std::size_t>(cols.readCount)), m_row(3 * cols.prints.size()),
          m_sums(m_row.size())
    {
    }

    // The means of source rows y0..y1-1, walked in the given direction.
    void meanRow(std::int64_t y0, std::int64_t y1, bool upwards, const std::vector<Divider>& dividers, Rgb* out)
    {
        const std::size_t n = m_cols.prints.size();
        if (const int bit = uniformRows(y0, y1); bit >= 0) {
            std::fill(out, out + n, m_o.table[static_cast<std::size_t>(bit)]);
            return;
        }
        const std::int64_t step = upwards ? -1 : 1;
        std::int64_t y = upwards ? y1 - 1 : y0;
        const std::uint64_t* sums = summedRow(y);
        if (y1 - y0 > 1) {
            std::copy(sums, sums + 3 * n, m_sums.begin());
            for (y += step; y >= y0 && y < y1; y += step) {
                const std::uint64_t* more = summedRow(y);
                for (std::size_t i = 0; i < 3 * n; ++i)
                    m_sums[i] += more[i];
            }
            sums = m_sums.data();
        }
        for (std::size_t c = 0; c < n; ++c) {
            const Divider& d = dividers[c];
            const std::uint64_t* s = sums + 3 * c;
            out[c] = static_cast<Rgb>(d.mean(s[0]) | d.mean(s[1]) << 8 | d.mean(s[2]) << 16);
        }
    }

private:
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

    const std::uint64_t* summedRow(std::int64_t y)
    {
        if (y == m_rowY)
            return m_row.data();
        readColours(m_o, static_cast<std::int32_t>(y), m_cols.readFirst, m_cols.readCount, m_line.data());
        std::uint64_t* sum = m_row.data();
        for (const Footprint& p : m_cols.prints) {
            std::uint64_t s0 = 0;
            std::uint64_t s1 = 0;
            std::uint64_t s2 = 0;
            for (std::int64_t x = p.first; x < p.last; ++x) {
                const Rgb v = m_line[static_cast<std::size_t>(x)];
                s0 += v & 0xFF;
                s1 += (v >> 8) & 0xFF;
                s2 += (v >> 16) & 0xFF;
            }
            sum[0] = s0;
            sum[1] = s1;
            sum[2] = s2;
            sum += 3;
        }
        m_rowY = y;
        return m_row.data();
    }

    const Operand& m_o;
    const StretchColumns& m_cols;
    std::vector<Rgb> m_line;
    std::vector<std::uint64_t> m_row; // per column, three channel sums of row m_rowY
    std::int64_t m_rowY = -1;
    std::vector<std::uint64_t> m_sums;
};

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
    const Span1D rows = clipRange(target.y, target.height, dst.height());
    const Surface& source = ops.andWith.surface ? *ops.andWith.surface : *ops.orWith.surface;
    StretchColumns columns;
    columns.readFirst = std::max<std::int64_t>(left, 0);
    columns.readCount = std::min<std::int64_t>(left + sw, source.width()) - columns.readFirst;
    if (cols.count == 0 || rows.count == 0 || columns.readCount <= 0)
        return;
    // Footprints move monotonically, so the columns that read any source
    // pixel are one run; the others keep the target as it is.
    const std::vector<Footprint> colPrints = footprints(target.width, sw, mirrorX, left);
    std::int64_t firstDrawn = 0;
    for (std::int64_t c = cols.skip; c < cols.skip + cols.count; ++c) {
        const Footprint p = colPrints[static_cast<std::size_t>(c)];
        const std::int64_t x0 = std::max(p.first, columns.readFirst) - columns.readFirst;
        const std::int64_t x1 = std::min(p.last, columns.readFirst + columns.readCount) - columns.readFirst;
        if (x1 > x0) {
            firstDrawn = columns.prints.empty() ? c : firstDrawn;
            columns.prints.push_back({x0, x1});
        }
    }
    const auto drawn = static_cast<std::int64_t>(columns.prints.size());
    if (drawn == 0)
        return;
    const std::vector<Footprint> rowPrints = footprints(target.height, sh, mirrorY, top);

    std::vector<Rgb> a(static_cast<std::size_t>(drawn), ops.andWith.constant);
    std::vector<Rgb> b(static_cast<std::size_t>(drawn), ops.orWith.constant);
    std::optional<StretchedOperand> stretchedA;
    std::optional<StretchedOperand> stretchedB;
    if (ops.andWith.surface)
        stretchedA.emplace(ops.andWith, columns);
    if (ops.orWith.surface)
        stretchedB.emplace(ops.orWith, columns);
    for (std::int64_t r = rows.skip; r < rows.skip + rows.count; ++r) {
        const Footprint rp = rowPrints[static_cast<std::size_t>(r)];
        const std::int64_t y0 = std::max<std::int64_t>(rp.first, 0);
        const std::int64_t y1 = std::min<std::int64_t>(rp.last, source.height());
        if (y1 <= y0)
            continue;
        const std::vector<Divider>& dividers = columns.dividersFor(y1 - y0);
        if (stretchedA)
            stretchedA->meanRow(y0, y1, mirrorY, dividers, a.data());
        if (stretchedB)
            stretchedB->meanRow(y0, y1, mirrorY, dividers, b.data());
        andOrColours(dst, static_cast<std::int32_t>(target.y + r), target.x + firstDrawn, drawn, a.data(), b.data());
    }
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
