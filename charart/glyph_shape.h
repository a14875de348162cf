#pragma once
// What a glyph looks like to the matcher: its ink over one cell at sub-cell
// resolution. Block elements are drawn here by their geometry; the printable
// ASCII glyphs come from a font (core/fonts). Plain values.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace charart {

// A cell is seen as kSampleColumns x kSampleRows samples (a cell is about
// twice as tall as wide, so the samples are near square).
inline constexpr int kSampleColumns = 8;
inline constexpr int kSampleRows = 16;
inline constexpr int kSamplesPerCell = kSampleColumns * kSampleRows;

// The bit each braille dot sets in U+2800 + bits, by its place in the cell
// (row 0..3 from the top, left or right): 1-2-3 and 7 down the left, 4-5-6
// and 8 down the right.
inline constexpr int kBrailleDotBit[4][2] = {{0, 3}, {1, 4}, {2, 5}, {6, 7}};

struct GlyphShape {
    char32_t codePoint = U' ';
    std::array<float, kSamplesPerCell> coverage{}; // ink 0..1, row by row from the top
};

// A glyph drawn into its cell as alpha 0..255 (width x height, row by row,
// both at least 1), area-averaged down to the samples.
GlyphShape shapeOfCell(char32_t codePoint, std::span<const std::uint8_t> alpha, int width, int height);

// Space and the block elements U+2580..U+259F (halves, eighths, quadrants,
// and the three shades as even ink of a quarter, a half, three quarters).
std::vector<GlyphShape> blockShapes();

// The code point as UTF-8 appended to out.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace charart
