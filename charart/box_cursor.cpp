#include "charart/box_cursor.h"

#include <limits>

namespace charart {
namespace {

constexpr bool fitsInt32(std::int64_t v) noexcept
{
    return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

std::optional<Box> BoxCursor::box(std::int32_t w, std::int32_t h) const noexcept
{
    // The products, and the last column and row just before them, are made in
    // 64 bits and must come back as 32-bit values (w = INT32_MIN would
    // otherwise give a last column of INT32_MAX).
    const std::int64_t x0 = std::int64_t{w} * m_column;
    const std::int64_t xEnd = std::int64_t{w} * (std::int64_t{m_column} + 1);
    const std::int64_t y0 = std::int64_t{h} * m_row;
    const std::int64_t yEnd = std::int64_t{h} * (std::int64_t{m_row} + 1);
    if (!fitsInt32(x0) || !fitsInt32(xEnd) || !fitsInt32(xEnd - 1) || !fitsInt32(y0) || !fitsInt32(yEnd)
        || !fitsInt32(yEnd - 1))
        return std::nullopt;
    return Box{static_cast<std::int32_t>(x0), static_cast<std::int32_t>(xEnd - 1), static_cast<std::int32_t>(y0),
               static_cast<std::int32_t>(yEnd - 1)};
}

bool BoxCursor::advance(std::int32_t w, std::int32_t h, double pictureWidth, double pictureHeight) noexcept
{
    std::int64_t column = std::int64_t{m_column} + 1;
    std::int64_t row = m_row;
    if (static_cast<double>(w) * static_cast<double>(column) >= pictureWidth) {
        column = 0;
        ++row;
        if (static_cast<double>(h) * static_cast<double>(row) >= pictureHeight)
            row = 0;
    }
    if (!fitsInt32(column) || !fitsInt32(row))
        return false;
    m_column = static_cast<std::int32_t>(column);
    m_row = static_cast<std::int32_t>(row);
    return true;
}

} // namespace charart
