#pragma once
// Brightness of a colour and the character of one cell (an upper and a lower
// pixel). The four ramps are the program's own and are kept byte for byte,
// repeats included.

#include "charart/pixel_source.h"

#include <array>
#include <climits>
#include <cstdint>
#include <string_view>

namespace charart {

inline constexpr std::array<std::string_view, 4> kRamps = {
    "&&$$##%%@@@**PPT",
    "MNW*XBAKPFVT+~\"'",
    "|QCLIlbjti;:^'``",
    "wmaesunocvr_,.. ",
};

// Mean of red, green and blue, rounded to nearest (a third rounds down, two
// thirds up). A missing pixel (-1) counts as white: its three low bytes are
// 255, so it needs no test of its own. The top byte of any other value is
// outside the contract and ignored.
constexpr std::uint8_t ColorToGray(std::int32_t colour) noexcept
{
    const auto c = static_cast<std::uint32_t>(colour);
    const std::uint32_t sum = (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
    return static_cast<std::uint8_t>((sum + 1) / 3);
}

// Ramp chosen by the upper pixel, 0-based: 0..49, 50..119, 120..219, 220..255.
constexpr int rampIndex(std::uint8_t upper) noexcept
{
    return upper >= 220 ? 3 : upper >= 120 ? 2 : upper >= 50 ? 1 : 0;
}

// Position inside the ramp chosen by the lower pixel, 0-based: lower / 17
// rounded to nearest (never a half, since lower is whole).
constexpr int rampPosition(std::uint8_t lower) noexcept
{
    return (lower * 2 + 17) / 34;
}

namespace detail {

// The four ramps end to end, and per brightness the offset of its ramp and its
// position: a cell then costs two table reads instead of a chain of branches
// that random pictures mispredict.
inline constexpr std::array<char, 64> kRampChars = [] {
    std::array<char, 64> chars{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t i = 0; i < 16; ++i)
            chars[r * 16 + i] = kRamps[r][i];
    return chars;
}();

inline constexpr std::array<std::uint8_t, 256> kRampOffset = [] {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(16 * rampIndex(static_cast<std::uint8_t>(v)));
    return table;
}();

inline constexpr std::array<std::uint8_t, 256> kPosition = [] {
    std::array<std::uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(rampPosition(static_cast<std::uint8_t>(v)));
    return table;
}();

} // namespace detail

constexpr const char* cellCharPointer(std::uint8_t upper, std::uint8_t lower) noexcept
{
    return &detail::kRampChars[detail::kRampOffset[upper] + detail::kPosition[lower]];
}

// The character of the cell whose upper pixel is (x, y); empty unless step is 1.
// The upper pixel is read before the lower one.
template <PixelSource S>
std::string_view CellToChar(std::int32_t x, std::int32_t y, std::int32_t step, const S& source) noexcept
{
    if (step != 1)
        return {};
    const std::uint8_t upper = ColorToGray(source.pixel(x, y));
    // No surface has a row past the 32-bit range.
    const std::int32_t below = y == INT32_MAX ? kMissingPixel : source.pixel(x, y + 1);
    return {cellCharPointer(upper, ColorToGray(below)), 1};
}

} // namespace charart
