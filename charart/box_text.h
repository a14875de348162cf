#pragma once
// The preview text of one observation box: a line for every fourth pixel row
// and a character for every second pixel column.

#include "charart/cell_grid.h"

#include <cstdint>
#include <string>

namespace charart {

// First and last pixel column and row of a box, inclusive.
struct Box {
    std::int32_t x0 = 0;
    std::int32_t x1 = -1;
    std::int32_t y0 = 0;
    std::int32_t y1 = -1;
    friend bool operator==(const Box&, const Box&) = default;
};

constexpr CellGrid boxGrid(const Box& box, std::int32_t step) noexcept
{
    return {box.x0, box.x1, 2 * std::int64_t{step}, box.y0, box.y1, 4 * std::int64_t{step}};
}

constexpr std::int64_t boxTextLength(const Box& box, std::int32_t step) noexcept
{
    return gridTextLength(boxGrid(box, step), step);
}

template <PixelSource S> std::string convertBoxText(const S& source, const Box& box, std::int32_t step)
{
    return gridText(source, boxGrid(box, step), step);
}

} // namespace charart
