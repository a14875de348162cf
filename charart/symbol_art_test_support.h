#pragma once
// Symbol art of a test picture through the whole engine: the picture read
// row by row by the sampler, matched line by line, the cells returned in
// reading order; and the printable glyphs of DejaVu Sans Mono.

#include "charart/cell_matcher.h"
#include "charart/cell_sampler.h"
#include "charart/test_pixels.h"
#include "core/fonts/glyph_font.h"

#include <vector>

namespace charart {

inline const std::vector<GlyphShape>& dejaVuShapes()
{
    static const std::vector<GlyphShape> shapes = [] {
        auto made = core::asciiShapes(core::GlyphFont::defaultPath().value_or(""));
        return std::get<std::vector<GlyphShape>>(made);
    }();
    return shapes;
}

inline RowReader rowsOf(const TestPixels& picture, std::int32_t& rowsRead)
{
    return [&picture, &rowsRead](std::span<std::uint32_t> row) {
        if (rowsRead >= picture.height)
            return false;
        for (std::int32_t x = 0; x < picture.width; ++x)
            row[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>(picture.pixel(x, rowsRead));
        ++rowsRead;
        return true;
    };
}

inline std::vector<MatchedCell> symbolArt(const TestPixels& picture, std::int32_t columns, std::int32_t lines,
                                          const MatchStyle& style)
{
    CellSampler sampler(picture.width, picture.height, columns, lines, PixelOrder::Bgr);
    CellMatcher matcher(style, dejaVuShapes(), columns);
    std::vector<MatchedCell> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(lines));
    std::int32_t rowsRead = 0;
    const RowReader read = rowsOf(picture, rowsRead);
    SampleLine samples;
    for (std::int32_t line = 0; line < lines; ++line) {
        if (!sampler.nextLine(read, samples))
            return {};
        matcher.matchLine(samples, std::span(cells).subspan(static_cast<std::size_t>(line * columns),
                                                            static_cast<std::size_t>(columns)));
    }
    return cells;
}

} // namespace charart
