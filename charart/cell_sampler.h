#pragma once
// Streams a picture down to the samples of its cells (glyph_shape.h), one
// line of cells at a time: each call pulls only the source rows that line
// needs, and keeps one source row and one line of samples, never the
// picture. Averaging is by area in linear light (resample.h); the samples
// come out sRGB-encoded, 0..1, the space a page or terminal blends glyphs in.

#include "charart/glyph_shape.h"
#include "charart/resample.h"

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace charart {

// 0x00BBGGRR, the cell rule's colours; 0xAARRGGBB (alpha ignored), what the
// picture decoders give.
enum class PixelOrder { Bgr, Argb };

// The next row of the picture from the top into row (the picture's width);
// false when no row comes (the picture ended or failed).
using RowReader = std::function<bool(std::span<std::uint32_t> row)>;

// One line of cells: columns x kSampleColumns samples across, kSampleRows
// down; red, green and blue for each, row by row.
struct SampleLine {
    std::int32_t columns = 0;
    std::vector<float> rgb;

    std::int32_t width() const noexcept { return columns * kSampleColumns; }
    const float* at(std::int32_t x, std::int32_t y) const noexcept
    {
        return rgb.data()
               + 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width()) + static_cast<std::size_t>(x));
    }
};

class CellSampler {
public:
    // A width x height picture onto columns x lines cells (all at least 1,
    // else it serves no line).
    CellSampler(std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t lines, PixelOrder order);

    // The samples of the next line of cells, top line first, reading each
    // source row once; false when the reader ran dry before the line was
    // whole, or every line has been given.
    bool nextLine(const RowReader& read, SampleLine& out);

private:
    CellSampler(bool servable, std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t lines,
                PixelOrder order);

    std::int32_t m_columns;
    std::int32_t m_lines;
    PixelOrder m_order;
    AreaTaps m_across;
    AreaTaps m_down;
    std::int32_t m_nextSampleRow = 0;
    std::int32_t m_rowsRead = 0;
    std::vector<std::uint32_t> m_row;
    std::vector<float> m_rowLinear; // the last source row read, resized across
};

} // namespace charart
