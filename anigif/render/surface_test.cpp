/*
 * Tests row-stride rounding, which sizes and depths create refuses, that pixels start zeroed with
 * the top row stored last, and that a colour-table update keeps the entries after it.
 */
#include "anigif/render/surface.h"

#include <gtest/gtest.h>

#include <array>

namespace anigif {
namespace {

TEST(RowStride, RoundsRowsUpToWholeWords)
{
    // 5 × 24 = 120 bits rounds up to 128 bits, which is 16 bytes.
    EXPECT_EQ(RowStride(24, 5), 16);
    // 33 bits round up to 64, which is 8 bytes.
    EXPECT_EQ(RowStride(1, 33), 8);
    EXPECT_EQ(RowStride(8, 10), 12);
    EXPECT_EQ(RowStride(1, 32), 4);
    EXPECT_EQ(RowStride(24, 65535 * 65535LL), 12884508676LL) << "no 32-bit wrap";
}

// A header can ask for any size; only what the machine can hold is made.
TEST(Surface, RefusesSizesAndDepthsItCannotHold)
{
    // 196608 bytes a row times 65535 rows is far over kMaxSurfaceBytes.
    EXPECT_FALSE(Surface::create(24, 65535, 65535));
    EXPECT_FALSE(Surface::create(8, 0, 10));
    EXPECT_FALSE(Surface::create(8, 10, -1));
    EXPECT_FALSE(Surface::create(16, 10, 10));
    // At 1 bit, 65535 pixels round up to 65536 bits, which is 8192 bytes a row. 1000 rows take
    // about 8 MB, well under the limit.
    EXPECT_TRUE(Surface::create(1, 65535, 1000));
}

TEST(Surface, StartsZeroedWithRowsBottomUp)
{
    auto s = Surface::create(8, 3, 2);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->stride(), 4u);
    EXPECT_EQ(s->pixels().size(), 8u);
    for (auto b : s->pixels())
        EXPECT_EQ(b, 0);
    s->row(0)[1] = 7; // top row lives in the last stored row
    // Top row 0 is storage row 1 at offset 4, so column 1 is byte 5.
    EXPECT_EQ(s->pixels()[5], 7);
    EXPECT_EQ(s->valueAt(1, 0), 7u);
}

TEST(Surface, ColorTableReplacesOnlyTheLeadingEntries)
{
    const std::array<Rgb, 3> first{0x010203, 0x040506, 0x070809};
    auto s = Surface::create(8, 1, 1, first);
    ASSERT_TRUE(s);
    const std::array<Rgb, 2> update{0xAAAAAA, 0xBBBBBB};
    s->SetDIBColorTable(update);
    EXPECT_EQ(s->colorTable()[0], 0xAAAAAAu);
    EXPECT_EQ(s->colorTable()[1], 0xBBBBBBu);
    EXPECT_EQ(s->colorTable()[2], 0x070809u);
    EXPECT_EQ(s->colorTable()[3], kBlack);
    EXPECT_EQ(s->colorTable().size(), 256u);
    EXPECT_EQ(Surface::create(1, 1, 1)->colorTable().size(), 2u);
}

} // namespace
} // namespace anigif
