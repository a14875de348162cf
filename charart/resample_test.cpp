/*
 * Checks the linear-light encoding and the resizing built on it. Every level must round-trip and
 * land on the right side of each halfway point. Two-colour means and proportional heights must
 * match worked values, and AreaTaps weights must cover every old pixel exactly once. resampleArea
 * must keep, average and enlarge pictures as expected, reading only inside the picture.
 */
#include "charart/resample.h"

#include "charart/test_pixels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace charart {
namespace {

TEST(LinearLight, EveryLevelComesBackUnchanged)
{
    // Without it a resize to the same size, or of a flat area, would shift colours.
    for (int k = 0; k < 256; ++k)
        EXPECT_EQ(srgbLevel(linearLevels()[static_cast<std::size_t>(k)]), k) << k;
    // Values outside 0..1 clamp to the end levels.
    EXPECT_EQ(srgbLevel(-1.0f), 0);
    EXPECT_EQ(srgbLevel(2.0f), 255);
}

TEST(LinearLight, EncodesToTheNearestLevelOnEitherSideOfEveryHalfway)
{
    // The lookup starts from a coarse table: it must still land on the right
    // side of each halfway point, steep near black and flat near white.
    for (int k = 0; k < 255; ++k) {
        const double v = (k + 0.5) / 255.0;
        // Uses the same decoding as the code under test, computed in double. The two checks then
        // sit a hundredth of a percent below and above each boundary.
        const double halfway = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        EXPECT_EQ(srgbLevel(static_cast<float>(halfway * 0.9999)), k) << k;
        EXPECT_EQ(srgbLevel(static_cast<float>(halfway * 1.0001)), k + 1) << k;
    }
}

TEST(AverageColour, MeansInLinearLightAndCountsMissingAsWhite)
{
    struct Case {
        const char* name;
        std::int32_t a;
        std::int32_t b;
        std::int32_t mean;
    };
    const Case cases[] = {
        {"black and white give the grey they look like", 0x000000, 0xFFFFFF, TestPixels::grey(188)},
        {"equal colours stay", 0x336699, 0x336699, 0x336699},
        {"channels apart", 0x0000FF, 0xFF0000, 0xBC00BC},
        {"missing counts as white", 0x000000, kMissingPixel, TestPixels::grey(188)},
        {"both missing: white", kMissingPixel, kMissingPixel, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(averageColour(c.a, c.b), c.mean) << c.name;
        // Swapping the arguments must give the same mean.
        EXPECT_EQ(averageColour(c.b, c.a), c.mean) << c.name;
    }
}

TEST(ProportionalHeight, RoundsHalvesToEvenAndNeverGivesZero)
{
    struct Case {
        const char* name;
        std::int32_t w;
        std::int32_t h;
        std::int32_t n;
        std::optional<std::int64_t> height;
    };
    // Example: 1000 x 501 at width 1 gives 501 / 1000, just over a half, so 1. Example: 1000 x 1
    // at width 10 gives 0, which is lifted to 1.
    const Case cases[] = {
        {"halving", 100, 50, 50, 25},
        {"2.5 goes to 2", 4, 5, 2, 2},
        {"3.5 goes to 4", 4, 7, 2, 4},
        {"just over a half goes up", 1000, 501, 1, 1},
        {"a flat picture keeps one row", 1000, 1, 10, 1},
        {"enlarging", 3, 2, 300, 200},
        {"widest on tallest: no 32-bit overflow", 1, 32767, 32767, std::int64_t{32767} * 32767},
        {"no width", 0, 5, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proportionalHeight(c.w, c.h, c.n), c.height) << c.name;
}

TEST(AreaTaps, SharesOfOldPixelsAddUpToOne)
{
    struct Case {
        const char* name;
        std::int32_t from;
        std::int32_t to;
    };
    const Case cases[] = {{"same", 5, 5},   {"3 to 2", 3, 2}, {"7 to 3", 7, 3},
                          {"2 to 5", 2, 5}, {"1 to 4", 1, 4}, {"1000 to 100", 1000, 100}};
    for (const Case& c : cases) {
        const AreaTaps taps(c.from, c.to);
        std::vector<float> cover(static_cast<std::size_t>(c.from), 0.0f);
        for (std::int32_t d = 0; d < c.to; ++d) {
            const auto w = taps.weights(d);
            EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0f), 1.0f, 1e-5) << c.name << " new " << d;
            EXPECT_GE(taps.first(d), 0) << c.name;
            EXPECT_LE(taps.first(d) + static_cast<std::int32_t>(w.size()), c.from) << c.name;
            for (std::size_t k = 0; k < w.size(); ++k)
                cover[static_cast<std::size_t>(taps.first(d)) + k] +=
                    w[k] * static_cast<float>(c.from) / static_cast<float>(c.to);
        }
        // Every old pixel counts as much as any other: nothing skipped, nothing twice.
        for (std::size_t i = 0; i < cover.size(); ++i)
            EXPECT_NEAR(cover[i], 1.0f, 1e-4) << c.name << " old " << i;
    }
    const AreaTaps threeToTwo(3, 2);
    ASSERT_EQ(threeToTwo.weights(0).size(), 2u);
    // New pixel 0 covers 1.5 old pixels: all of old 0 and half of old 1, which are 2/3 and 1/3 of
    // its span.
    EXPECT_NEAR(threeToTwo.weights(0)[0], 2.0f / 3, 1e-6);
    EXPECT_NEAR(threeToTwo.weights(0)[1], 1.0f / 3, 1e-6);
}

TEST(ResampleArea, KeepsColoursAveragesAreasAndReadsInsideOnly)
{
    TestPixels p = TestPixels::filled(4, 2, 0);
    const std::int32_t colours[] = {0x102030, 0xFFFFFF, 0x000000, 0x80FF00, 0x123456, 0x654321, 0x0000FF, 0xABCDEF};
    for (std::int32_t i = 0; i < 8; ++i)
        p.set(i % 4, i / 4, colours[i]);

    const RgbPicture same = resampleArea(p, 4, 2, 4, 2);
    EXPECT_EQ(same.colours, p.colours) << "the same size changes nothing";
    // p.reads is iterated as x, y pairs, and each must lie inside the 4 x 2 picture.
    for (const auto& [x, y] : p.reads)
        EXPECT_TRUE(x >= 0 && x < 4 && y >= 0 && y < 2) << x << "," << y;

    TestPixels checker = TestPixels::filled(4, 4, 0);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 4; ++x)
            checker.set(x, y, (x + y) % 2 ? 0xFFFFFF : 0);
    // Each new pixel covers a 2 x 2 block holding two black and two white pixels, a linear mean of
    // 0.5.
    const RgbPicture grey = resampleArea(checker, 4, 4, 2, 2);
    EXPECT_EQ(grey.colours, std::vector<std::int32_t>(4, TestPixels::grey(188))) << "linear light, not sRGB 128";

    const RgbPicture flat = resampleArea(TestPixels::filled(7, 5, 0x336699), 7, 5, 3, 2);
    // Weights that sum to one, plus the level round trip, keep a flat colour exact even though 7 x
    // 5 does not divide evenly into 3 x 2.
    EXPECT_EQ(flat.colours, std::vector<std::int32_t>(6, 0x336699));

    TestPixels pair = TestPixels::filled(2, 1, 0);
    pair.set(1, 0, 0xFFFFFF);
    // Widening 2 to 4 places two new pixels wholly inside each old one.
    const RgbPicture wide = resampleArea(pair, 2, 1, 4, 1);
    EXPECT_EQ(wide.colours, (std::vector<std::int32_t>{0, 0, 0xFFFFFF, 0xFFFFFF})) << "enlarging repeats pixels";
    // At 3 wide, new pixel 1 spans [2, 4) on the shared scale where old 0 is [0, 3) and old 1 is
    // [3, 6). It is therefore half black and half white.
    const RgbPicture third = resampleArea(pair, 2, 1, 3, 1);
    EXPECT_EQ(third.colours[1], TestPixels::grey(188)) << "the middle covers half of each";
}

} // namespace
} // namespace charart
