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
// thirds up). A missing pixel counts as white. The top byte of anything other
// than -1 is outside the contract and ignored.
constexpr std::uint8_t ColorToGray(std::int32_t colour) noexcept
{
    if (colour == kMissingPixel)
        return 255;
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

constexpr char cellChar(std::uint8_t upper, std::uint8_t lower) noexcept
{
    return kRamps[static_cast<std::size_t>(rampIndex(upper))][static_cast<std::size_t>(rampPosition(lower))];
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
    const std::uint8_t lower = ColorToGray(below);
    return kRamps[static_cast<std::size_t>(rampIndex(upper))].substr(static_cast<std::size_t>(rampPosition(lower)), 1);
}

} // namespace charart
