#pragma once
// Text made of cells sampled on a grid: one line for each row y = y0, y0 + yStride,
// ... up to y1, one character for each column x = x0, x0 + xStride, ... up to x1
// (bounds inclusive), every line ending in CR LF. The preview and the export
// differ only in their grid.

#include "charart/cell_rule.h"

#include <cstdint>
#include <string>

namespace charart {

struct CellGrid {
    std::int64_t x0 = 0;
    std::int64_t x1 = -1;
    std::int64_t xStride = 1;
    std::int64_t y0 = 0;
    std::int64_t y1 = -1;
    std::int64_t yStride = 1;
};

// Number of values first, first + stride, ... that do not pass last.
constexpr std::int64_t stepCount(std::int64_t first, std::int64_t last, std::int64_t stride) noexcept
{
    return stride < 1 || last < first ? 0 : (last - first) / stride + 1;
}

// Length in bytes of the text, so a caller can refuse an absurd one before
// anything is built. Only step 1 gives characters.
constexpr std::int64_t gridTextLength(const CellGrid& grid, std::int32_t step) noexcept
{
    const std::int64_t lines = stepCount(grid.y0, grid.y1, grid.yStride);
    const std::int64_t perLine = (step == 1 ? stepCount(grid.x0, grid.x1, grid.xStride) : 0) + 2;
    return lines * perLine;
}

template <PixelSource S> std::string gridText(const S& source, const CellGrid& grid, std::int32_t step)
{
    std::string text(static_cast<std::size_t>(gridTextLength(grid, step)), '\0');
    char* out = text.data();
    // 64-bit loop variables: a grid ending near the top of the 32-bit range must
    // not wrap around and loop for ever.
    for (std::int64_t y = grid.y0; grid.yStride >= 1 && y <= grid.y1; y += grid.yStride) {
        for (std::int64_t x = grid.x0; step == 1 && grid.xStride >= 1 && x <= grid.x1; x += grid.xStride)
            *out++ = CellToChar(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y), step, source).front();
        *out++ = '\r';
        *out++ = '\n';
    }
    return text;
}

} // namespace charart
