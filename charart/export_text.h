#pragma once
// The whole-picture text that Save writes: a line for every second pixel row
// y = 0..height and a character for every column x = 0..width, both inclusive,
// so the last column and (for an even height) the last line lie just outside.

#include "charart/cell_grid.h"

#include <cstdint>
#include <string>

namespace charart {

constexpr CellGrid exportGrid(std::int32_t width, std::int32_t height, std::int32_t step) noexcept
{
    return {0, width, std::int64_t{step}, 0, height, 2 * std::int64_t{step}};
}

constexpr std::int64_t exportTextLength(std::int32_t width, std::int32_t height, std::int32_t step) noexcept
{
    return gridTextLength(exportGrid(width, height, step), step);
}

template <PixelSource S>
std::string exportText(const S& source, std::int32_t width, std::int32_t height, std::int32_t step)
{
    return gridText(source, exportGrid(width, height, step), step);
}

} // namespace charart
