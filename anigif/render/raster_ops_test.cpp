#include "anigif/render/raster_ops.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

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
    struct Case { const char* name; RasterOp op; Rgb before; std::array<Rgb, 4> after; };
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

} // namespace
} // namespace anigif
