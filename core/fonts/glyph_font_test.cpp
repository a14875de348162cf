#include "core/fonts/glyph_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <numeric>

namespace {

using charart::GlyphShape;
using charart::kSampleColumns;
using charart::kSampleRows;

std::string dejaVu()
{
    const std::optional<std::string> path = core::GlyphFont::defaultPath();
    return path.value_or("");
}

// Ink of the samples in columns [x0, x1) and rows [y0, y1).
float inkIn(const GlyphShape& shape, int x0, int x1, int y0, int y1)
{
    float sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            sum += shape.coverage[static_cast<std::size_t>(y * kSampleColumns + x)];
    return sum;
}

TEST(GlyphFont, FindsDejaVuSansMonoWithACellAboutTwiceAsTallAsWide)
{
    ASSERT_FALSE(dejaVu().empty()) << "fonts-dejavu-core is part of scripts/setup";
    auto opened = core::GlyphFont::open(dejaVu(), 12);
    ASSERT_TRUE(std::holds_alternative<core::GlyphFont>(opened));
    const auto& font = std::get<core::GlyphFont>(opened);
    EXPECT_EQ(font.cellWidth(), 7);
    EXPECT_GE(font.cellHeight(), 14);
    EXPECT_LE(font.cellHeight(), 15);
    EXPECT_GT(font.baseline(), font.cellHeight() / 2);
}

// A file that is not a font must be refused as one, not crash FreeType or be
// taken for a missing file (the messages differ).
TEST(GlyphFont, TellsAMissingFileFromOneThatIsNoFont)
{
    const std::string notAFont = testing::TempDir() + "not_a_font.ttf";
    std::ofstream(notAFont) << "GIF89a and then some words";
    EXPECT_EQ(std::get<core::FontError>(core::GlyphFont::open(notAFont, 12)), core::FontError::NotAFont);
    EXPECT_EQ(std::get<core::FontError>(core::asciiShapes(notAFont)), core::FontError::NotAFont);
    EXPECT_EQ(std::get<core::FontError>(core::GlyphFont::open(testing::TempDir() + "absent.ttf", 12)),
              core::FontError::NotFound);
}

// The shapes must sit where the glyphs are drawn in the cell: a bar in the
// middle columns, an underscore in the bottom rows, nothing for a space; a
// shifted baseline or a transposed bitmap moves them.
TEST(GlyphFont, AsciiShapesSitWhereTheGlyphsAreDrawn)
{
    auto made = core::asciiShapes(dejaVu());
    ASSERT_TRUE(std::holds_alternative<std::vector<GlyphShape>>(made));
    const auto& shapes = std::get<std::vector<GlyphShape>>(made);
    ASSERT_EQ(shapes.size(), 95u);
    auto shape = [&](char c) { return shapes[static_cast<std::size_t>(c - ' ')]; };
    EXPECT_EQ(inkIn(shape(' '), 0, kSampleColumns, 0, kSampleRows), 0.0f);

    const GlyphShape bar = shape('|');
    const float barInk = inkIn(bar, 0, kSampleColumns, 0, kSampleRows);
    EXPECT_GT(inkIn(bar, 3, 5, 0, kSampleRows), 0.8f * barInk);

    const GlyphShape underscore = shape('_');
    const float underscoreInk = inkIn(underscore, 0, kSampleColumns, 0, kSampleRows);
    EXPECT_GT(inkIn(underscore, 0, kSampleColumns, 12, kSampleRows), 0.9f * underscoreInk);

    // The densest glyph inks under a third of its cell, as drawn fonts do.
    float densest = 0;
    for (const GlyphShape& s : shapes)
        densest = std::max(densest, inkIn(s, 0, kSampleColumns, 0, kSampleRows) / charart::kSamplesPerCell);
    EXPECT_GT(densest, 0.2f);
    EXPECT_LT(densest, 0.35f);
}

// Braille, which DejaVu Sans Mono has not, is drawn by its dots, so art of
// braille drawn as a picture is not blank: each dot inked in its own place
// and nowhere else.
TEST(GlyphFont, DrawsBrailleTheFontLacksByItsDots)
{
    auto opened = core::GlyphFont::open(dejaVu(), 24);
    ASSERT_TRUE(std::holds_alternative<core::GlyphFont>(opened));
    const auto& font = std::get<core::GlyphFont>(opened);
    ASSERT_FALSE(font.hasGlyph(U'\u2800'));
    struct Case {
        const char* name;
        char32_t codePoint;
        unsigned places;
    }; // places: bit (row * 2 + side)
    const Case cases[] = {
        {"blank", U'\u2800', 0x00},        {"left column", U'\u2847', 0x55}, {"right column", U'\u28B8', 0xAA},
        {"checkerboard", U'\u2895', 0x99}, {"every dot", U'\u28FF', 0xFF},
    };
    for (const Case& c : cases) {
        const core::CellBitmap cell = font.drawCell(c.codePoint);
        for (int row = 0; row < 4; ++row)
            for (int side = 0; side < 2; ++side) {
                int ink = 0;
                for (int y = row * cell.height / 4; y < (row + 1) * cell.height / 4; ++y)
                    for (int x = side * cell.width / 2; x < (side + 1) * cell.width / 2; ++x)
                        ink += cell.alpha[static_cast<std::size_t>(y * cell.width + x)];
                const bool expected = (c.places >> (row * 2 + side)) & 1u;
                EXPECT_EQ(ink > 255, expected) << c.name << " at row " << row << ", side " << side;
            }
    }
}

} // namespace
