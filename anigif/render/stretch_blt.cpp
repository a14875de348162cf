#include "anigif/render/raster_ops.h"

#include "anigif/render/raster_rows.h"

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

using namespace raster;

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

// Footprints of up to this many pixels sum in 16-bit lanes, eight to a
// vector, and divide by a 16-bit multiplication keeping the high half: with
// m = ceil(65536 / n), (x * m) >> 16 is x / n for every x < 256 * n
// (checked for every n up to 16; it fails from 17 on). n = 1 would need
// m = 65536 and keeps x instead. Upscaling and shrinking to a quarter stay here.
constexpr std::int64_t kSmallFootprint = 16;
// Larger ones, up to this many pixels, divide exactly by one float
// multiplication, four lanes at a time: with r the float just above 1 / n,
// x * r never falls below x / n nor, for x < 256 * n, reaches the next
// integer (checked for every sum that can occur). Larger footprints, which
// only a crafted shrink makes, sum in 64 bits and divide the slow way.
constexpr std::int64_t kFastFootprint = 2896;

// The rounded means of one row of footprints, by lane (three per column).
template <class Sum> class Divisors {
public:
    static constexpr bool kSmall = sizeof(Sum) == 2;
    static constexpr bool kFast = sizeof(Sum) == 4;
    using Factor = std::conditional_t<kFast, float, Sum>;

    Divisors(const std::vector<Footprint>& prints, std::int64_t rowCount)
    {
        for (const Footprint& p : prints) {
            const auto n = static_cast<std::uint64_t>((p.last - p.first) * rowCount);
            Factor factor;
            if constexpr (kSmall)
                factor = static_cast<Sum>(n == 1 ? 0 : (65536 + n - 1) / n);
            else if constexpr (kFast)
                factor = std::nextafter(1.0f / static_cast<float>(n), 2.0f);
            else
                factor = n;
            for (int k = 0; k < 3; ++k) {
                m_factor.push_back(factor);
                m_half.push_back(static_cast<Sum>(n / 2));
                m_keep.push_back(static_cast<Sum>(n == 1 ? ~Sum{0} : 0));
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
        const Sum* keep = m_keep.data();
        const std::size_t lanes = m_factor.size();
        for (std::size_t i = 0; i < lanes; ++i) {
            const Sum x = sums[i] + half[i];
            if constexpr (kSmall)
                out[i] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(x) * factor[i] >> 16) + (x & keep[i]));
            else if constexpr (kFast) // x < 2^31: signed conversions, which vectorise
                out[i] = static_cast<std::uint8_t>(
                    static_cast<std::int32_t>(static_cast<float>(static_cast<std::int32_t>(x)) * factor[i]));
            else
                out[i] = static_cast<std::uint8_t>(x / factor[i]);
        }
    }

private:
    std::vector<Factor> m_factor; // m, just above 1 / n, or n itself for 64-bit sums
    std::vector<Sum> m_half;
    std::vector<Sum> m_keep; // all ones where n = 1 (16-bit lanes)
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

// A footprint's pixel after its first: its byte in a row read from
// readFirst, and the first of its column's three lanes.
struct Tap {
    std::size_t lane;
    std::size_t byte;
};

// The columns of a stretch: each target column's footprint clipped to the
// source columns read, the further pixels of the wider ones, and divisors
// for each footprint height met.
template <class Sum> struct StretchColumns {
    StretchColumns(std::int64_t first, std::int64_t count, std::vector<Footprint> footprints)
        : readFirst(first)
        , readCount(count)
        , prints(std::move(footprints))
    {
        for (std::int64_t t = 1;; ++t) {
            const std::size_t before = taps.size();
            for (std::size_t c = 0; c < prints.size(); ++c)
                if (prints[c].last - prints[c].first > t)
                    taps.push_back({3 * c, static_cast<std::size_t>(3 * (prints[c].first + t))});
            if (taps.size() == before)
                break;
        }
    }

    std::int64_t readFirst = 0; // source columns read: [readFirst, readFirst + readCount)
    std::int64_t readCount = 0;
    std::vector<Footprint> prints;                                // relative to readFirst, one per target column drawn
    std::vector<Tap> taps;                                        // second pixels first, then third pixels, ...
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
template <class Sum> class StretchedOperand {
public:
    StretchedOperand(const Operand& o, const StretchColumns<Sum>& cols)
        : m_o(o)
        , m_cols(cols)
        , m_lanes(3 * cols.prints.size())
        , m_acc(m_lanes)
    {
        if (!is24(o))
            m_bytes.resize(3 * static_cast<std::size_t>(cols.readCount));
        if (o.surface->bitsPerPixel() == 1)
            m_line.resize(static_cast<std::size_t>(cols.readCount));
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
        if (m_o.surface->bitsPerPixel() == 8) {
            copyIndexed24(m_bytes.data(), m_o.surface->row(row) + m_cols.readFirst, m_cols.readCount, m_o.table.data());
            return m_bytes.data();
        }
        readColours(m_o, row, m_cols.readFirst, m_cols.readCount, m_line.data());
        for (std::size_t i = 0; i < m_line.size(); ++i)
            fillBytes(m_bytes.data() + 3 * i, 1, m_line[i]);
        return m_bytes.data();
    }

    // Every footprint's first pixel, then the further pixels of the wider
    // ones: no loop per footprint, whose few pixels would not pay for one.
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
            sum[0] = px[0];
            sum[1] = px[1];
            sum[2] = px[2];
            sum += 3;
        }
        sum = slot.sums.data();
        for (const Tap& t : m_cols.taps) {
            sum[t.lane] += line[t.byte];
            sum[t.lane + 1] += line[t.byte + 1];
            sum[t.lane + 2] += line[t.byte + 2];
        }
        slot.y = y;
        return slot.sums.data();
    }

    const Operand& m_o;
    const StretchColumns<Sum>& m_cols;
    std::size_t m_lanes;
    std::vector<Rgb> m_line;           // the colours of a 1-bit row
    std::vector<std::uint8_t> m_bytes; // a row not stored as 24 bits, as 24-bit bytes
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
void stretchRows(Surface& dst, std::int32_t targetY, std::int64_t x, const Operands& ops, StretchColumns<Sum> columns,
                 const StretchRows& rows)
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

void stretch(Surface& dst, const Rect& target, const Operands& ops, const Rect& from, const std::optional<Rect>& clip)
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

    Span1D cols = clipRange(target.x, target.width, dst.width());
    Span1D rowSpan = clipRange(target.y, target.height, dst.height());
    // The footprints stay those of the whole target: a clip only drops columns and rows.
    if (clip) {
        cols = intersect(cols, clipRange(std::int64_t{target.x} - clip->x, target.width, std::max(clip->width, 0)));
        rowSpan =
            intersect(rowSpan, clipRange(std::int64_t{target.y} - clip->y, target.height, std::max(clip->height, 0)));
    }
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
    if (widest * tallest <= kSmallFootprint)
        stretchRows<std::uint16_t>(dst, target.y, target.x + firstDrawn, ops, {readFirst, readCount, prints}, rows);
    else if (widest * tallest <= kFastFootprint)
        stretchRows<std::uint32_t>(dst, target.y, target.x + firstDrawn, ops, {readFirst, readCount, prints}, rows);
    else
        stretchRows<std::uint64_t>(dst, target.y, target.x + firstDrawn, ops, {readFirst, readCount, prints}, rows);
}

} // namespace

void StretchBlt(Surface& dst, const Rect& target, const Surface& source, const Rect& from, RasterOp op,
                const std::optional<Rect>& clip)
{
    stretch(dst, target, operandsOf(source, op), from, clip);
}

void StretchBltAndPaint(Surface& dst, const Rect& target, const Source& andSource, const Source& paintSource,
                        const Rect& from, const std::optional<Rect>& clip)
{
    raster::andThenPaint(andSource, paintSource,
                         [&](const raster::Operands& ops) { stretch(dst, target, ops, from, clip); });
}

} // namespace anigif
