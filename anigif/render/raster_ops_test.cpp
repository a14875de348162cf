#include "anigif/render/raster_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace anigif {
namespace {

// An 8-bit surface from rows of digits (indices 0..9) and a colour per index.
Surface strip(std::initializer_list<std::string> rows, std::span<const Rgb> table)
{
    const auto h = static_cast<std::int32_t>(rows.size());
    const auto w = static_cast<std::int32_t>(rows.begin()->size());
    Surface s = *Surface::create(8, w, h, table);
    std::int32_t y = 0;
    for (const std::string& r : rows) {
        for (std::int32_t x = 0; x < w; ++x)
            s.row(y)[x] = static_cast<std::uint8_t>(r[static_cast<std::size_t>(x)] - '0');
        ++y;
    }
    return s;
}

Surface filled24(std::int32_t w, std::int32_t h, Rgb colour)
{
    Surface s = *Surface::create(24, w, h);
    FillRect(s, 0, 0, w, h, colour);
    return s;
}

constexpr std::array<Rgb, 4> kTable{0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF};

TEST(BitBlt, AppliesTheOperationBetweenFormats)
{
    const Surface src = strip({"0123"}, kTable);
    struct Case {
        const char* name;
        RasterOp op;
        Rgb before;
        std::array<Rgb, 4> after;
    };
    const Case cases[] = {
        {"copy", RasterOp::SrcCopy, 0x123456, {0x000000, 0xFF0000, 0x00FF00, 0xFFFFFF}},
        {"and", RasterOp::SrcAnd, 0x0F0F0F, {0x000000, 0x0F0000, 0x000F00, 0x0F0F0F}},
        {"or", RasterOp::SrcPaint, 0x0F0F0F, {0x0F0F0F, 0xFF0F0F, 0x0FFF0F, 0xFFFFFF}},
    };
    for (const Case& c : cases) {
        Surface dst = filled24(4, 1, c.before);
        BitBlt(dst, {0, 0, 4, 1}, src, 0, 0, c.op);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(dst.colorAt(x, 0), c.after[static_cast<std::size_t>(x)]) << c.name << " x=" << x;
    }
}

TEST(BitBlt, WhiteBecomesOneInAMaskAndOneBecomesWhiteFromIt)
{
    const Surface src = strip({"0303"}, kTable);
    const std::array<Rgb, 2> maskTable{kBlack, kWhite};
    Surface mask = *Surface::create(1, 4, 1, maskTable);
    FillRect(mask, 0, 0, 4, 1, kWhite);
    BitBlt(mask, {0, 0, 4, 1}, src, 0, 0, RasterOp::SrcAnd);
    EXPECT_EQ(mask.row(0)[0] >> 4, 0b0101);

    Surface dst = filled24(4, 1, 0x808080);
    BitBlt(dst, {0, 0, 4, 1}, mask, 0, 0, RasterOp::SrcAnd);
    EXPECT_EQ(dst.colorAt(0, 0), kBlack);
    EXPECT_EQ(dst.colorAt(1, 0), 0x808080u);
}

// A mask is cut into a colour row by whole runs of bytes where it can: runs
// of one value, mixed bytes and a start inside a byte must all agree with
// the pixel-by-pixel rule.
TEST(BitBlt, MaskRunsAndUnalignedStartsMatchPixelByPixel)
{
    const std::array<Rgb, 2> maskTable{kBlack, kWhite};
    Surface mask = *Surface::create(1, 48, 1, maskTable);
    const std::array<std::uint8_t, 6> bytes{0x00, 0x00, 0xFF, 0xA5, 0xFF, 0x00};
    std::copy(bytes.begin(), bytes.end(), mask.row(0));
    for (const std::int32_t from : {0, 3, 8}) {
        Surface dst = filled24(48, 1, 0x808080);
        BitBlt(dst, {0, 0, 48, 1}, mask, from, 0, RasterOp::SrcAnd);
        for (std::int32_t x = 0; x + from < 48; ++x)
            EXPECT_EQ(dst.colorAt(x, 0), mask.valueAt(x + from, 0) ? 0x808080u : kBlack) << from << ", " << x;
    }
}

// Pixels whose source lies outside the source, or that lie outside the target,
// must be left alone rather than read or written out of bounds.
TEST(BitBlt, ClipsToBothSurfaces)
{
    const Surface src = strip({"11", "22"}, kTable);
    Surface dst = filled24(4, 4, 0x0000AA);
    BitBlt(dst, {1, 1, 4, 4}, src, -1, 0, RasterOp::SrcCopy);
    // Target column 1 maps to source column -1: unchanged; column 2 -> 0, 3 -> 1.
    EXPECT_EQ(dst.colorAt(1, 1), 0x0000AAu);
    EXPECT_EQ(dst.colorAt(2, 1), 0xFF0000u);
    EXPECT_EQ(dst.colorAt(3, 2), 0x00FF00u);
    EXPECT_EQ(dst.colorAt(2, 3), 0x0000AAu);
    BitBlt(dst, {INT32_MAX - 1, INT32_MIN, INT32_MAX, INT32_MAX}, src, INT32_MIN, 0, RasterOp::SrcCopy);
}

TEST(StretchBlt, AveragesWhatEachTargetPixelCovers)
{
    const Surface src = strip({"0303", "0303"}, kTable);
    Surface dst = filled24(2, 1, 0x123456);
    StretchBlt(dst, {0, 0, 2, 1}, src, {0, 0, 4, 2}, RasterOp::SrcCopy);
    EXPECT_EQ(dst.colorAt(0, 0), 0x808080u);
    EXPECT_EQ(dst.colorAt(1, 0), 0x808080u);

    Surface big = filled24(4, 2, 0);
    StretchBlt(big, {0, 0, 4, 2}, src, {0, 0, 2, 1}, RasterOp::SrcCopy);
    EXPECT_EQ(big.colorAt(1, 1), kBlack);
    EXPECT_EQ(big.colorAt(2, 1), kWhite);
}

TEST(StretchBlt, NegativeExtentsMirrorFromTheGivenCorner)
{
    const Surface src = strip({"0123", "3210"}, kTable);
    Surface dst = filled24(4, 2, 0);
    StretchBlt(dst, {0, 0, 4, 2}, src, {3, 1, -4, -2}, RasterOp::SrcCopy);
    // Both axes flipped: top row becomes 0123 again read from the bottom row reversed.
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(dst.colorAt(x, 0), kTable[static_cast<std::size_t>(x)]);
        EXPECT_EQ(dst.colorAt(x, 1), kTable[static_cast<std::size_t>(3 - x)]);
    }
}

TEST(FillRect, FillsTheHalfOpenRectangleClipped)
{
    Surface dst = filled24(3, 3, kBlack);
    FillRect(dst, 1, -5, 9, 2, 0xABCDEF);
    EXPECT_EQ(dst.colorAt(0, 0), kBlack);
    EXPECT_EQ(dst.colorAt(1, 0), 0xABCDEFu);
    EXPECT_EQ(dst.colorAt(2, 1), 0xABCDEFu);
    EXPECT_EQ(dst.colorAt(2, 2), kBlack);
}

TEST(FlipArea, MirrorsInPlaceInEveryDepth)
{
    Surface s8 = strip({"90123", "94567"}, kTable);
    FlipArea(s8, {1, 0, 4, 2}, Flip::Both);
    EXPECT_EQ(s8.valueAt(0, 0), 9u) << "outside the area";
    EXPECT_EQ(s8.valueAt(1, 0), 7u);
    EXPECT_EQ(s8.valueAt(4, 1), 0u);

    Surface s24 = filled24(3, 1, kBlack);
    FillRect(s24, 0, 0, 1, 1, 0x112233);
    FlipArea(s24, {0, 0, 3, 1}, Flip::LeftRight);
    EXPECT_EQ(s24.colorAt(2, 0), 0x112233u);
    EXPECT_EQ(s24.colorAt(0, 0), kBlack);

    const std::array<Rgb, 2> maskTable{kBlack, kWhite};
    Surface s1 = *Surface::create(1, 10, 2, maskTable);
    FillRect(s1, 2, 0, 3, 1, kWhite); // bit (2, 0)
    FlipArea(s1, {1, 0, 9, 2}, Flip::Both);
    EXPECT_EQ(s1.valueAt(2, 0), 0u);
    EXPECT_EQ(s1.valueAt(8, 1), 1u);
}

// Surfaces of pseudo-random content for comparing a fused transfer with the
// two passes it replaces. Colours come from a few whose bits overlap in part,
// so that a 1-bit target meets white reached only by AND and OR together.
struct Sources {
    static constexpr std::array<Rgb, 5> kColours{0x000000, 0xFF0000, 0x00FFFF, 0xFFFFFF, 0x0F0F0F};

    Sources(std::int32_t w, std::int32_t h)
    {
        std::mt19937 random(7);
        std::vector<Rgb> table(256);
        for (Rgb& c : table)
            c = kColours[random() % kColours.size()];
        strip = *Surface::create(8, w, h, table);
        // The cut table: the first 5 entries loaded, the rest left from before.
        cut = table;
        for (std::size_t i = 0; i < 5; ++i)
            cut[i] = i == 3 ? kWhite : kBlack;
        stripWithCut = *Surface::create(8, w, h, cut);
        const std::array<Rgb, 2> maskTable{kBlack, kWhite};
        mask = *Surface::create(1, w, h, maskTable);
        colours = *Surface::create(24, w, h);
        for (std::int32_t y = 0; y < h; ++y)
            for (std::int32_t x = 0; x < w; ++x) {
                // Indices 0..4 mostly, some beyond the loaded entries.
                const auto index = static_cast<std::uint8_t>(random() % 4 ? random() % 5 : random() % 256);
                strip->row(y)[x] = stripWithCut->row(y)[x] = index;
                if (random() % 3 == 0)
                    mask->row(y)[x >> 3] |= static_cast<std::uint8_t>(0x80 >> (x & 7));
                FillRect(*colours, x, y, x + 1, y + 1, kColours[random() % kColours.size()]);
            }
        // Whole bytes of one value, as real masks mostly are.
        std::fill_n(mask->row(1), mask->stride(), 0x00);
        std::fill_n(mask->row(2), mask->stride(), 0xFF);
    }

    std::optional<Surface> strip;
    std::optional<Surface> stripWithCut; // the strip through the cut table
    std::optional<Surface> mask;
    std::optional<Surface> colours;
    std::vector<Rgb> cut;
};

enum class Pair { MaskThenColours, CutThenStrip, ColoursThenColours, MaskThenStrip };

struct FusedCase {
    const char* name;
    Pair pair;
    int targetBits;
    Rect target;
    Rect from; // x, y: the source position; stretched: the source block
};

// The target before a transfer: pseudo-random as well.
Surface startingTarget(int bits, const Sources& s)
{
    Surface t = *Surface::create(bits, 37, 23, std::array<Rgb, 2>{kBlack, kWhite});
    std::mt19937 random(11);
    for (std::int32_t y = 0; y < t.height(); ++y)
        for (std::int32_t x = 0; x < t.width(); ++x)
            FillRect(t, x, y, x + 1, y + 1, s.kColours[random() % s.kColours.size()]);
    return t;
}

void expectSamePixels(const Surface& a, const Surface& b, const char* name)
{
    for (std::int32_t y = 0; y < a.height(); ++y)
        for (std::int32_t x = 0; x < a.width(); ++x)
            ASSERT_EQ(a.colorAt(x, y), b.colorAt(x, y)) << name << " at " << x << ", " << y;
}

// The fused operands of a pair, and the surfaces its two passes read.
struct PairSources {
    Source andSource;
    Source paintSource;
    const Surface& firstPass;
    const Surface& secondPass;
};

PairSources sourcesOf(Pair pair, const Sources& s)
{
    switch (pair) {
    case Pair::MaskThenColours:
        return {{*s.mask}, {*s.colours}, *s.mask, *s.colours};
    case Pair::CutThenStrip:
        return {{*s.strip, s.cut}, {*s.strip}, *s.stripWithCut, *s.strip};
    case Pair::ColoursThenColours:
        return {{*s.colours}, {*s.colours}, *s.colours, *s.colours};
    case Pair::MaskThenStrip:
        break;
    }
    return {{*s.mask}, {*s.strip}, *s.mask, *s.strip};
}

TEST(BitBltAndPaint, MatchesAnAndPassThenAPaintPass)
{
    const Sources s(29, 19);
    const FusedCase cases[] = {
        {"mask, colours", Pair::MaskThenColours, 24, {0, 0, 29, 19}, {0, 0, 0, 0}},
        {"mask, colours, unaligned", Pair::MaskThenColours, 24, {2, 1, 25, 17}, {3, 1, 0, 0}},
        {"mask, colours, clipped", Pair::MaskThenColours, 24, {-4, 9, 40, 30}, {-2, -3, 0, 0}},
        {"cut table, strip", Pair::CutThenStrip, 24, {1, 2, 29, 19}, {0, 0, 0, 0}},
        {"cut table, strip, clipped", Pair::CutThenStrip, 24, {30, -1, 20, 20}, {5, 2, 0, 0}},
        {"cut table, strip, onto 1 bit", Pair::CutThenStrip, 1, {0, 0, 29, 19}, {0, 0, 0, 0}},
        {"colours, colours, onto 1 bit", Pair::ColoursThenColours, 1, {3, 0, 29, 19}, {1, 0, 0, 0}},
        {"colours, colours", Pair::ColoursThenColours, 24, {0, 3, 29, 19}, {0, 0, 0, 0}},
        {"mask, strip, onto 1 bit", Pair::MaskThenStrip, 1, {0, 0, 29, 19}, {9, 0, 0, 0}},
    };
    for (const FusedCase& c : cases) {
        const PairSources p = sourcesOf(c.pair, s);
        Surface fused = startingTarget(c.targetBits, s);
        Surface twoPasses = fused;
        BitBltAndPaint(fused, c.target, p.andSource, p.paintSource, c.from.x, c.from.y);
        BitBlt(twoPasses, c.target, p.firstPass, c.from.x, c.from.y, RasterOp::SrcAnd);
        BitBlt(twoPasses, c.target, p.secondPass, c.from.x, c.from.y, RasterOp::SrcPaint);
        expectSamePixels(fused, twoPasses, c.name);
    }
}

TEST(StretchBltAndPaint, MatchesAnAndPassThenAPaintPass)
{
    const Sources s(29, 19);
    const FusedCase cases[] = {
        {"mask, colours, grown by 1.5", Pair::MaskThenColours, 24, {0, 0, 36, 23}, {0, 0, 24, 15}},
        {"mask, colours, shrunk", Pair::MaskThenColours, 24, {1, 1, 11, 7}, {0, 0, 29, 19}},
        {"mask, colours, mirrored", Pair::MaskThenColours, 24, {0, 0, 37, 23}, {28, 18, -29, -19}},
        {"mask, colours, clipped", Pair::MaskThenColours, 24, {-5, 4, 50, 30}, {-3, 2, 35, 19}},
        {"cut table, strip, grown", Pair::CutThenStrip, 24, {0, 0, 37, 23}, {0, 0, 29, 19}},
        {"cut table, strip, mirrored across", Pair::CutThenStrip, 24, {2, 0, 30, 23}, {28, 0, -29, 19}},
        {"cut table, strip, onto 1 bit", Pair::CutThenStrip, 1, {0, 0, 37, 23}, {0, 18, 29, -19}},
        {"colours, colours, onto 1 bit", Pair::ColoursThenColours, 1, {0, 0, 20, 23}, {0, 0, 29, 19}},
    };
    for (const FusedCase& c : cases) {
        const PairSources p = sourcesOf(c.pair, s);
        Surface fused = startingTarget(c.targetBits, s);
        Surface twoPasses = fused;
        StretchBltAndPaint(fused, c.target, p.andSource, p.paintSource, c.from);
        StretchBlt(twoPasses, c.target, p.firstPass, c.from, RasterOp::SrcAnd);
        StretchBlt(twoPasses, c.target, p.secondPass, c.from, RasterOp::SrcPaint);
        expectSamePixels(fused, twoPasses, c.name);
    }
}

// A clipped stretch is how a repaint of part of the control draws: inside
// the clip every pixel must be the one the whole stretch writes (the
// footprints are the whole target's, not the clip's), outside nothing moves.
TEST(StretchBlt, AClipWritesTheWholeTransfersPixelsThereAndNothingElse)
{
    const Sources s(29, 19);
    struct Case {
        const char* name;
        Rect target;
        Rect from;
        Rect clip;
    };
    const Case cases[] = {
        {"grown by 1.3, clip inside", {1, 0, 36, 23}, {2, 1, 27, 17}, {5, 3, 9, 7}},
        {"grown, clip at a footprint's middle", {0, 0, 37, 23}, {0, 0, 11, 7}, {4, 2, 1, 5}},
        {"shrunk by 2.9, clip across the edge", {3, 2, 10, 6}, {0, 0, 29, 19}, {9, 4, 30, 30}},
        {"mirrored, clip on the right", {0, 0, 17, 23}, {28, 18, -29, -13}, {12, 0, 5, 23}},
        {"clip outside the target", {0, 0, 20, 10}, {0, 0, 29, 19}, {-8, -8, 5, 5}},
        {"empty clip", {0, 0, 37, 23}, {0, 0, 29, 19}, {4, 4, 0, 3}},
    };
    for (const Case& c : cases) {
        for (const bool fused : {false, true}) {
            Surface whole = startingTarget(24, s);
            Surface clipped = startingTarget(24, s);
            const Surface before = startingTarget(24, s);
            if (fused) {
                StretchBltAndPaint(whole, c.target, {*s.mask}, {*s.colours}, c.from);
                StretchBltAndPaint(clipped, c.target, {*s.mask}, {*s.colours}, c.from, c.clip);
            } else {
                StretchBlt(whole, c.target, *s.colours, c.from, RasterOp::SrcCopy);
                StretchBlt(clipped, c.target, *s.colours, c.from, RasterOp::SrcCopy, c.clip);
            }
            for (std::int32_t y = 0; y < whole.height(); ++y)
                for (std::int32_t x = 0; x < whole.width(); ++x) {
                    const bool inside =
                        x >= c.clip.x && x < c.clip.x + c.clip.width && y >= c.clip.y && y < c.clip.y + c.clip.height;
                    ASSERT_EQ(clipped.colorAt(x, y), (inside ? whole : before).colorAt(x, y))
                        << c.name << (fused ? ", fused" : "") << " at " << x << ", " << y;
                }
        }
    }
}

// Footprint of target index j of count, over a block of size from first.
std::pair<std::int64_t, std::int64_t> footprintOf(std::int64_t j, std::int64_t count, std::int64_t size)
{
    const std::int64_t a = j * size / count;
    return std::pair{a, std::max(a + 1, ((j + 1) * size + count - 1) / count)};
}

// Stretches src by SrcCopy and checks every target pixel against the
// rounded mean of the source pixels its footprint touches, clipped to the
// source.
void expectRoundedMeans(const Surface& src, const char* name, Rect target, Rect from)
{
    Surface dst = *Surface::create(24, target.x + target.width, target.y + target.height);
    StretchBlt(dst, target, src, from, RasterOp::SrcCopy);
    const std::int64_t sw = std::abs(from.width);
    const std::int64_t sh = std::abs(from.height);
    for (std::int32_t ty = 0; ty < target.height; ++ty)
        for (std::int32_t tx = 0; tx < target.width; ++tx) {
            auto [x0, x1] = footprintOf(tx, target.width, sw);
            auto [y0, y1] = footprintOf(ty, target.height, sh);
            if (from.width < 0)
                std::tie(x0, x1) = std::pair{from.x - x1 + 1, from.x - x0 + 1};
            else
                std::tie(x0, x1) = std::pair{from.x + x0, from.x + x1};
            if (from.height < 0)
                std::tie(y0, y1) = std::pair{from.y - y1 + 1, from.y - y0 + 1};
            else
                std::tie(y0, y1) = std::pair{from.y + y0, from.y + y1};
            std::array<std::uint64_t, 3> sum{};
            std::uint64_t n = 0;
            for (std::int64_t y = std::max<std::int64_t>(y0, 0); y < std::min<std::int64_t>(y1, src.height()); ++y)
                for (std::int64_t x = std::max<std::int64_t>(x0, 0); x < std::min<std::int64_t>(x1, src.width());
                     ++x, ++n)
                    for (unsigned k = 0; k < 3; ++k)
                        sum[k] +=
                            (src.colorAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) >> (8 * k)) & 0xFF;
            Rgb expected = 0;
            for (unsigned k = 0; k < 3; ++k)
                expected |= static_cast<Rgb>(n ? (sum[k] + n / 2) / n : 0) << (8 * k);
            ASSERT_EQ(dst.colorAt(target.x + tx, target.y + ty), expected) << name << " at " << tx << ", " << ty;
        }
}

// Each target pixel is the rounded mean of every source pixel its footprint
// touches, channel by channel, clipped to the source, whatever the ratio.
TEST(StretchBlt, EachPixelIsTheRoundedMeanOfItsFootprint)
{
    const Sources s(29, 19);
    struct Case {
        const char* name;
        Rect target;
        Rect from;
    };
    const Case cases[] = {
        {"grown by 1.5", {0, 0, 36, 23}, {2, 1, 24, 15}},
        {"shrunk by 2.9", {0, 0, 10, 6}, {0, 0, 29, 19}},
        {"shrunk to one pixel", {3, 3, 1, 1}, {0, 0, 29, 19}},
        {"mirrored, uneven", {0, 0, 17, 23}, {28, 18, -29, -13}},
        {"partly outside the source", {0, 0, 37, 23}, {-6, -4, 40, 30}},
    };
    for (const Case& c : cases)
        expectRoundedMeans(*s.colours, c.name, c.target, c.from);
}

// Footprints of thousands of pixels, which only a strong shrink makes, are
// exact too.
TEST(StretchBlt, LargeFootprintsAreRoundedMeansToo)
{
    const Sources s(97, 83);
    struct Case {
        const char* name;
        Rect target;
        Rect from;
    };
    const Case cases[] = {
        {"shrunk to one pixel", {0, 0, 1, 1}, {0, 0, 97, 83}},
        {"shrunk to 2 by 1, mirrored", {1, 0, 2, 1}, {96, 0, -97, 83}},
        {"shrunk to 2 by 1, partly outside", {0, 0, 2, 1}, {-20, -10, 120, 100}},
    };
    for (const Case& c : cases)
        expectRoundedMeans(*s.colours, c.name, c.target, c.from);
}

// Every sum a footprint of n pixels can have, n = 1 to 17, rounds to its
// mean: the 16-bit division serves up to 16 pixels, the float one from 17.
TEST(StretchBlt, EverySumOfSmallFootprintsRoundsExactly)
{
    for (std::int32_t n = 1; n <= 17; ++n) {
        // Target column s averages source pixels [n s, n s + n), whose blue
        // values sum to s and whose red values sum to 255 n - s.
        const std::int32_t columns = 255 * n + 1;
        Surface src = *Surface::create(24, n * columns, 1);
        for (std::int32_t s = 0; s < columns; ++s)
            for (std::int32_t i = 0; i < n; ++i) {
                std::uint8_t* p = src.row(0) + 3 * (n * s + i);
                p[0] = static_cast<std::uint8_t>(s / n + (i < s % n ? 1 : 0));
                p[2] = static_cast<std::uint8_t>(255 - p[0]);
            }
        Surface dst = *Surface::create(24, columns, 1);
        StretchBlt(dst, {0, 0, columns, 1}, src, {0, 0, n * columns, 1}, RasterOp::SrcCopy);
        for (std::int32_t s = 0; s < columns; ++s) {
            const auto mean = [n](std::int32_t sum) { return static_cast<Rgb>((sum + n / 2) / n); };
            ASSERT_EQ(dst.colorAt(s, 0), mean(255 * n - s) << 16 | mean(s)) << n << " pixels summing to " << s;
        }
    }
}

} // namespace
} // namespace anigif
