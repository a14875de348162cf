/*
 * Builds the sampled ink grids that the matcher compares cells against, and encodes code points as
 * UTF-8. Block elements are drawn straight from their geometry: each starts from a blank grid and
 * gets one rectangle inked with fill, or up to four for the quadrants. shapeOfCell instead
 * area-averages a rendered glyph's alpha with AreaTaps along both axes, so each sample weighs
 * every source pixel by the share of it that falls inside the sample.
 */
#include "charart/glyph_shape.h"

#include "charart/resample.h"

namespace charart {
namespace {

// Ink over the sample rectangle [x0, x1) x [y0, y1), in samples.
void fill(GlyphShape& shape, int x0, int y0, int x1, int y1, float ink = 1.0f)
{
    // Coverage is row-major, so sample (x, y) sits at y * kSampleColumns + x. The rectangle is
    // given in sample units and must lie inside the 8 x 16 grid.
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            shape.coverage[static_cast<std::size_t>(y * kSampleColumns + x)] = ink;
}

GlyphShape blank(char32_t codePoint)
{
    GlyphShape shape;
    shape.codePoint = codePoint;
    return shape;
}

// Quadrants as bits: 1 upper left, 2 upper right, 4 lower left, 8 lower right.
GlyphShape quadrants(char32_t codePoint, unsigned bits)
{
    // Half a cell each way, 4 columns by 8 rows, so with all four bits set the fills tile the grid
    // without overlap.
    constexpr int w = kSampleColumns / 2;
    constexpr int h = kSampleRows / 2;
    GlyphShape shape = blank(codePoint);
    if (bits & 1u)
        fill(shape, 0, 0, w, h);
    if (bits & 2u)
        fill(shape, w, 0, kSampleColumns, h);
    if (bits & 4u)
        fill(shape, 0, h, w, kSampleRows);
    if (bits & 8u)
        fill(shape, w, h, kSampleColumns, kSampleRows);
    return shape;
}

} // namespace

GlyphShape shapeOfCell(char32_t codePoint, std::span<const std::uint8_t> alpha, int width, int height)
{
    // The weights along each axis add up to one, so the sum stays on the 0..255 alpha scale and
    // dividing by 255 gives ink 0..1. alpha must hold width x height bytes.
    const AreaTaps across(width, kSampleColumns);
    const AreaTaps down(height, kSampleRows);
    GlyphShape shape = blank(codePoint);
    for (int sy = 0; sy < kSampleRows; ++sy) {
        const std::span<const float> wy = down.weights(sy);
        for (int sx = 0; sx < kSampleColumns; ++sx) {
            const std::span<const float> wx = across.weights(sx);
            float sum = 0;
            for (std::size_t j = 0; j < wy.size(); ++j) {
                const std::size_t row = static_cast<std::size_t>(down.first(sy)) + j;
                for (std::size_t i = 0; i < wx.size(); ++i) {
                    const std::size_t column = static_cast<std::size_t>(across.first(sx)) + i;
                    sum += wy[j] * wx[i] * alpha[row * static_cast<std::size_t>(width) + column];
                }
            }
            shape.coverage[static_cast<std::size_t>(sy * kSampleColumns + sx)] = sum / 255.0f;
        }
    }
    return shape;
}

std::vector<GlyphShape> blockShapes()
{
    std::vector<GlyphShape> shapes;
    // Space comes first with no ink, then U+2580 onward in code-point order, 33 shapes in all.
    shapes.push_back(blank(U' '));
    auto add = [&](char32_t codePoint, int x0, int y0, int x1, int y1, float ink = 1.0f) {
        GlyphShape shape = blank(codePoint);
        fill(shape, x0, y0, x1, y1, ink);
        shapes.push_back(shape);
    };
    constexpr int W = kSampleColumns;
    constexpr int H = kSampleRows;
    add(U'\u2580', 0, 0, W, H / 2);
    for (int eighths = 1; eighths <= 8; ++eighths) // U+2581..U+2588: lower eighths up to the full block
        add(static_cast<char32_t>(0x2580 + eighths), 0, H - H * eighths / 8, W, H);
    for (int eighths = 7; eighths >= 1; --eighths) // U+2589..U+258F: left seven eighths down to one
        add(static_cast<char32_t>(0x2589 + 7 - eighths), 0, 0, W * eighths / 8, H);
    add(U'\u2590', W / 2, 0, W, H);
    add(U'\u2591', 0, 0, W, H, 0.25f);
    add(U'\u2592', 0, 0, W, H, 0.5f);
    add(U'\u2593', 0, 0, W, H, 0.75f);
    add(U'\u2594', 0, 0, W, H / 8);
    add(U'\u2595', W - W / 8, 0, W, H);
    // Entry i holds the quadrant bits of U+2596 + i, with the bit meanings given at quadrants.
    static constexpr std::array<unsigned, 10> kQuadrants = {4,         8,         1, 1 | 4 | 8, 1 | 8,
                                                            1 | 2 | 4, 1 | 2 | 8, 2, 2 | 4,     2 | 4 | 8};
    for (std::size_t i = 0; i < kQuadrants.size(); ++i)
        shapes.push_back(quadrants(static_cast<char32_t>(0x2596 + i), kQuadrants[i]));
    return shapes;
}

void appendUtf8(std::string& out, char32_t c)
{
    // Standard UTF-8 uses one byte below 0x80, otherwise two, three or four, with each
    // continuation byte carrying six bits under a 10 prefix. For U+00E9 that is 0xC0 | 3 followed
    // by 0x80 | 0x29, giving C3 A9.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace charart
