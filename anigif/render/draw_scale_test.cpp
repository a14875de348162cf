/*
 * Checks ComputeDrawScale on a 60 by 80 extent in each sizing mode, its half-to-even rounding and
 * 32-bit clamping, and the default it returns for an extent without area.
 */
#include "anigif/render/draw_scale.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

TEST(ComputeDrawScale, EachModeOnA60By80Extent)
{
    struct Case {
        const char* name;
        StretchMode mode;
        std::int32_t clientW, clientH;
        std::int32_t w, h;
        float fx, fy;
    };
    // For Proportional on a 120x100 client, the ratios are 2 and 1.25, and the smaller one gives
    // 75x100; on a 30x100 client, 0.5 gives 30x40.
    const Case cases[] = {
        {"clip to a larger client", StretchMode::Clip, 100, 100, 60, 80, 1.0f, 1.0f},
        {"clip to a smaller client", StretchMode::Clip, 50, 70, 50, 70, 1.0f, 1.0f},
        {"proportional enlarges", StretchMode::Proportional, 120, 100, 75, 100, 1.25f, 1.25f},
        {"proportional shrinks", StretchMode::Proportional, 30, 100, 30, 40, 0.5f, 0.5f},
        {"fill keeps the client", StretchMode::Fill, 120, 100, 120, 100, 2.0f, 1.25f},
        {"shrink-only never enlarges", StretchMode::ShrinkOnly, 120, 100, 60, 80, 1.0f, 1.0f},
        {"shrink-only shrinks", StretchMode::ShrinkOnly, 30, 100, 30, 40, 0.5f, 0.5f},
        {"shrink-only at exactly 1 is not above 1", StretchMode::ShrinkOnly, 60, 200, 60, 80, 1.0f, 1.0f},
        {"natural takes the extent", StretchMode::Natural, 10, 10, 60, 80, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        const DrawScale s = ComputeDrawScale(c.mode, c.clientW, c.clientH, 60, 80);
        EXPECT_EQ(s.width, c.w) << c.name;
        EXPECT_EQ(s.height, c.h) << c.name;
        // Exact float comparison holds because every expected factor here (0.5, 1, 1.25, 2) is
        // exactly representable.
        EXPECT_EQ(s.factorX, c.fx) << c.name;
        EXPECT_EQ(s.factorY, c.fy) << c.name;
    }
}

TEST(ComputeDrawScale, HalvesRoundToEven)
{
    // Extent 5 at 0.5 is 2.5: 2, not 3. Extent 7 at 0.5 is 3.5: 4.
    const DrawScale s = ComputeDrawScale(StretchMode::Proportional, 5, 100, 10, 14);
    // The factor is the width ratio 5/10, since 100 over any of these heights is larger.
    EXPECT_EQ(s.factorX, 0.5f);
    EXPECT_EQ(ComputeDrawScale(StretchMode::Proportional, 5, 100, 10, 5).height, 2);
    EXPECT_EQ(ComputeDrawScale(StretchMode::Proportional, 5, 100, 10, 7).height, 4);
    // Negative halves also go to even, and a value past the 32-bit range clamps instead of
    // overflowing the conversion.
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(1e300), INT32_MAX);
}

// A zero extent would divide by zero and carry NaN factors into every repaint.
TEST(ComputeDrawScale, ExtentWithoutAreaDrawsNothing)
{
    const DrawScale s = ComputeDrawScale(StretchMode::Proportional, 100, 100, 0, 50);
    // The zero width and factor 1 are the default DrawScale, returned before any division.
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.factorX, 1.0f);
}

} // namespace
} // namespace anigif
