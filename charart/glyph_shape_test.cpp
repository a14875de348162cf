#include "charart/glyph_shape.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace charart {
namespace {

const GlyphShape& block(const std::vector<GlyphShape>& shapes, char32_t codePoint)
{
    return *std::find_if(shapes.begin(), shapes.end(), [&](const GlyphShape& s) { return s.codePoint == codePoint; });
}

TEST(BlockShapes, EveryBlockElementOnceAndASpace)
{
    const std::vector<GlyphShape> shapes = blockShapes();
    std::set<char32_t> codePoints;
    for (const GlyphShape& s : shapes)
        codePoints.insert(s.codePoint);
    EXPECT_EQ(shapes.size(), 33u);
    EXPECT_EQ(codePoints.size(), 33u);
    EXPECT_EQ(*codePoints.begin(), U' ');
    EXPECT_EQ(*std::next(codePoints.begin()), U'\u2580');
    EXPECT_EQ(*codePoints.rbegin(), U'\u259F');
}

// Each pair of elements fills the cell exactly once between them: a quadrant
// or an eighth drawn in the wrong place overlaps its partner or leaves a gap.
TEST(BlockShapes, ComplementaryPairsTileTheCell)
{
    const std::vector<GlyphShape> shapes = blockShapes();
    const std::pair<char32_t, char32_t> pairs[] = {
        {U'\u2580', U'\u2584'}, {U'\u258C', U'\u2590'}, {U'\u2594', U'\u2587'}, {U'\u2595', U'\u2589'},
        {U'\u2596', U'\u259C'}, {U'\u2597', U'\u259B'}, {U'\u2598', U'\u259F'}, {U'\u259D', U'\u2599'},
        {U'\u259A', U'\u259E'}, {U'\u2591', U'\u2593'},
    };
    for (const auto& [a, b] : pairs) {
        const GlyphShape& first = block(shapes, a);
        const GlyphShape& second = block(shapes, b);
        std::size_t wrong = 0;
        for (std::size_t i = 0; i < first.coverage.size(); ++i)
            wrong += std::abs(first.coverage[i] + second.coverage[i] - 1.0f) > 1e-6f;
        EXPECT_EQ(wrong, 0u) << std::hex << static_cast<unsigned>(a) << " + " << static_cast<unsigned>(b);
    }
}

// The eighths grow one eighth a step, up from the bottom (U+2581..U+2588) and
// right from the left edge (U+258F up to U+2589, then the full block), each
// holding the one before: a step out of order or off its edge breaks it.
TEST(BlockShapes, EighthsGrowFromTheirEdge)
{
    const std::vector<GlyphShape> shapes = blockShapes();
    for (bool upward : {true, false}) {
        const GlyphShape* previous = &block(shapes, U' ');
        for (int eighths = 1; eighths <= 8; ++eighths) {
            const char32_t codePoint = eighths == 8 ? U'\u2588'
                                       : upward     ? static_cast<char32_t>(0x2580 + eighths)
                                                    : static_cast<char32_t>(0x2590 - eighths);
            const GlyphShape& shape = block(shapes, codePoint);
            float sum = 0;
            for (std::size_t i = 0; i < shape.coverage.size(); ++i) {
                sum += shape.coverage[i];
                EXPECT_GE(shape.coverage[i], previous->coverage[i]) << std::hex << static_cast<unsigned>(codePoint);
            }
            EXPECT_EQ(sum, eighths * kSamplesPerCell / 8) << std::hex << static_cast<unsigned>(codePoint);
            const std::size_t edge = upward ? kSamplesPerCell - 1 : (kSampleRows - 1) * kSampleColumns;
            EXPECT_EQ(shape.coverage[edge], 1.0f) << std::hex << static_cast<unsigned>(codePoint);
            previous = &shape;
        }
    }
}

// A drawn glyph's ink is kept when the cell is averaged down, whatever its
// size: a cell of 7 x 15 pixels, its left three columns inked.
TEST(ShapeOfCell, KeepsTheInkWhereItIs)
{
    std::vector<std::uint8_t> alpha(7 * 15, 0);
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 3; ++x)
            alpha[static_cast<std::size_t>(y * 7 + x)] = 255;
    const GlyphShape shape = shapeOfCell(U'[', alpha, 7, 15);
    float total = 0, right = 0;
    for (int y = 0; y < kSampleRows; ++y)
        for (int x = 0; x < kSampleColumns; ++x) {
            const float v = shape.coverage[static_cast<std::size_t>(y * kSampleColumns + x)];
            total += v;
            if (x >= kSampleColumns / 2)
                right += v;
        }
    EXPECT_NEAR(total / kSamplesPerCell, 3.0f / 7.0f, 1e-4f);
    EXPECT_EQ(right, 0.0f);
    EXPECT_FLOAT_EQ(shape.coverage[0], 1.0f);
}

TEST(AppendUtf8, EncodesEachLength)
{
    const std::pair<char32_t, std::string> cases[] = {
        {U'~', "~"},
        {U'\u00E9', "\xC3\xA9"},
        {U'\u2588', "\xE2\x96\x88"},
        {U'\u28FF', "\xE2\xA3\xBF"},
        {U'\U0001F600', "\xF0\x9F\x98\x80"},
    };
    for (const auto& [codePoint, bytes] : cases) {
        std::string out = "x";
        appendUtf8(out, codePoint);
        EXPECT_EQ(out, "x" + bytes) << static_cast<unsigned>(codePoint);
    }
}

} // namespace
} // namespace charart
