/*
 * Tests the cell rule: ColorToGray's rounding, the exact bytes of the four ramps, and CellToChar's
 * choice of ramp by the upper pixel and position by the lower. TestPixels records each pixel read,
 * so tests can check that CellToChar reads the upper pixel, then the one below, and nothing when
 * step is not 1. Pixels outside a surface read as white here, which is how missing lower pixels
 * and empty surfaces are exercised.
 */
#include "charart/cell_rule.h"
#include "charart/test_pixels.h"

#include <gtest/gtest.h>

namespace charart {
namespace {

// Packs the channels as 0x00BBGGRR, red in the low byte, which is the order ColorToGray reads.
std::int32_t rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

TEST(ColorToGray, RoundsTheMeanOfTheThreeChannels)
{
    struct Case {
        std::int32_t colour;
        int gray;
    };
    // Rounding traced: sum 1 gives (1+1)/3 = 0, sum 2 gives 3/3 = 1, and 10+20+200 = 230 gives
    // 231/3 = 77.
    const Case cases[] = {
        {rgb(0, 0, 0), 0},    {rgb(255, 255, 255), 255}, {rgb(255, 0, 0), 85},   {rgb(0, 255, 0), 85},
        {rgb(0, 0, 255), 85}, {rgb(1, 0, 0), 0},         {rgb(2, 0, 0), 1},      {rgb(128, 128, 128), 128},
        {rgb(1, 1, 0), 1},    {kMissingPixel, 255},      {rgb(10, 20, 200), 77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorToGray(c.colour), c.gray) << std::hex << c.colour;
    // Three equal channels sum to 3v, and (3v+1)/3 = v, so every grey must come back unchanged.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(ColorToGray(TestPixels::grey(v)), v);
}

// The ramps are the program's look: a reordered or "cleaned" ramp changes
// every picture it draws.
TEST(Ramps, AreByteForByteTheFourTables)
{
    const unsigned char expected[4][16] = {
        {0x26, 0x26, 0x24, 0x24, 0x23, 0x23, 0x25, 0x25, 0x40, 0x40, 0x40, 0x2A, 0x2A, 0x50, 0x50, 0x54},
        {0x4D, 0x4E, 0x57, 0x2A, 0x58, 0x42, 0x41, 0x4B, 0x50, 0x46, 0x56, 0x54, 0x2B, 0x7E, 0x22, 0x27},
        {0x7C, 0x51, 0x43, 0x4C, 0x49, 0x6C, 0x62, 0x6A, 0x74, 0x69, 0x3B, 0x3A, 0x5E, 0x27, 0x60, 0x60},
        {0x77, 0x6D, 0x61, 0x65, 0x73, 0x75, 0x6E, 0x6F, 0x63, 0x76, 0x72, 0x5F, 0x2C, 0x2E, 0x2E, 0x20},
    };
    for (int r = 0; r < 4; ++r) {
        // ASSERT, not EXPECT: a ramp shorter than 16 would make the inner loop read past its end.
        ASSERT_EQ(kRamps[r].size(), 16u);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(static_cast<unsigned char>(kRamps[r][i]), expected[r][i])
                << "ramp " << r + 1 << " char " << i + 1;
    }
}

// One cell of a 1-pixel-wide surface: the upper pixel at row 0, the lower one
// at row 1 (or missing when lower is -1).
std::string_view cell(int upper, int lower)
{
    // A negative lower makes the surface one row tall, so the read of row 1 falls outside it and
    // counts as white.
    TestPixels p = TestPixels::filled(1, lower < 0 ? 1 : 2, TestPixels::grey(upper));
    if (lower >= 0)
        p.set(0, 1, TestPixels::grey(lower));
    return CellToChar(0, 0, 1, p);
}

TEST(CellToChar, UpperPicksTheRampAndLowerThePosition)
{
    struct Case {
        const char* name;
        int upper;
        int lower;
        char expected;
    };
    // White over mid grey: upper 255 picks ramp 4, and lower 128 gives (256+17)/34 = 8, the ninth
    // character, 'c'. Names count positions from 1. Lower 8 gives 33/34 = 0 but 9 gives 1, and 246
    // gives 14 but 247 gives 15.
    const Case cases[] = {
        {"black over missing: ramp 1 last", 0, -1, 'T'},
        {"100 over missing: ramp 2 last", 100, -1, '\''},
        {"200 over missing: ramp 3 last", 200, -1, '`'},
        {"49 is still ramp 1", 49, 0, '&'},
        {"50 starts ramp 2", 50, 0, 'M'},
        {"119 is still ramp 2", 119, 0, 'M'},
        {"120 starts ramp 3", 120, 0, '|'},
        {"219 is still ramp 3", 219, 0, '|'},
        {"220 starts ramp 4", 220, 0, 'w'},
        {"lower 8: position 1", 0, 8, '&'},
        {"lower 9: position 2", 50, 9, 'N'},
        {"lower 246: position 15", 50, 246, '"'},
        {"lower 247: position 16", 50, 247, '\''},
        {"both black", 0, 0, '&'},
        {"white over black", 255, 0, 'w'},
        {"white over mid grey: position 9", 255, 128, 'c'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cell(c.upper, c.lower), std::string(1, c.expected)) << c.name;
}

TEST(CellToChar, BothPixelsMissingGiveASpace)
{
    const TestPixels empty;
    // Both reads fall off the empty surface and count as white, which gives ramp 4 and position
    // 15, the space at its end.
    EXPECT_EQ(CellToChar(5, -3, 1, empty), " ");
}

TEST(CellToChar, ReadsUpperThenLowerAndNothingElse)
{
    const TestPixels p = TestPixels::filled(4, 4, 0);
    CellToChar(2, 1, 1, p);
    const std::vector<std::pair<std::int32_t, std::int32_t>> expected = {{2, 1}, {2, 2}};
    EXPECT_EQ(p.reads, expected);
}

// Without the guard a stray step would still produce characters.
TEST(CellToChar, StepOtherThanOneGivesNothingAndReadsNothing)
{
    const TestPixels p = TestPixels::filled(4, 4, 0);
    for (int step : {0, 2, -1}) {
        EXPECT_EQ(CellToChar(0, 0, step, p), "") << step;
    }
    EXPECT_TRUE(p.reads.empty());
}

// The row below the last 32-bit row must read as missing, not wrap to row
// INT32_MIN (undefined behaviour).
TEST(CellToChar, LowestRowOfTheRangeHasNoRowBelow)
{
    const TestPixels p = TestPixels::filled(1, 1, 0);
    // Only the upper pixel is read. The row below INT32_MAX becomes kMissingPixel without a call,
    // so both pixels count as white and give a space.
    EXPECT_EQ(CellToChar(0, INT32_MAX, 1, p), " ");
    EXPECT_EQ(p.reads.size(), 1u);
}

} // namespace
} // namespace charart
