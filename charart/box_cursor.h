#pragma once
// Where the next observation box lies: a column and a row index that walk the
// picture left to right, top to bottom, and then start again at the top left.
// Each caller that converts box by box owns one.

#include "charart/box_text.h"

#include <cstdint>
#include <optional>

namespace charart {

class BoxCursor {
public:
    BoxCursor() = default;
    BoxCursor(std::int32_t column, std::int32_t row) noexcept
        : m_column(column)
        , m_row(row)
    {
    }

    std::int32_t column() const noexcept { return m_column; }
    std::int32_t row() const noexcept { return m_row; }

    // The box of width w and height h at the cursor; empty when one of its
    // bounds leaves the 32-bit range.
    std::optional<Box> box(std::int32_t w, std::int32_t h) const noexcept;

    // Moves to the next box of a picture pictureWidth x pictureHeight pixels.
    // Returns false, and stays, when an index would leave the 32-bit range
    // (a zero width never reaches the edge, so the column grows every run).
    bool advance(std::int32_t w, std::int32_t h, double pictureWidth, double pictureHeight) noexcept;

private:
    std::int32_t m_column = 0;
    std::int32_t m_row = 0;
};

} // namespace charart
