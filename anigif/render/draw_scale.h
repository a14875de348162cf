#pragma once
// How large the control draws a GIF of a given extent in a client area, for
// each sizing mode, and the scale factors the paint pipeline uses.

#include <cstdint>

namespace anigif {

enum class StretchMode : std::int32_t {
    Clip = 0,         // 1:1, cut to the client
    Proportional = 1, // one factor for both axes; enlarges or shrinks
    Fill = 2,         // each axis fills the client
    ShrinkOnly = 3,   // as Proportional, but never enlarges
    Natural = 4,      // 1:1, the control takes the extent
};

// The modes in which the control takes the size it draws the picture at:
// a load, or a new client size, refits the control.
constexpr bool sizesControlToPicture(StretchMode mode) noexcept
{
    return mode == StretchMode::Proportional || mode == StretchMode::ShrinkOnly || mode == StretchMode::Natural;
}

struct DrawScale {
    std::int32_t width = 0;
    std::int32_t height = 0;
    float factorX = 1.0f;
    float factorY = 1.0f;
};

// The drawn size and factors for a client of clientWidth x clientHeight pixels.
// An extent without area draws nothing at scale 1.
DrawScale ComputeDrawScale(StretchMode mode, std::int32_t clientWidth, std::int32_t clientHeight,
                           std::int32_t extentWidth, std::int32_t extentHeight) noexcept;

// Rounds to the nearest integer, halves to even, clamped to the 32-bit range.
std::int32_t roundHalfEven(double value) noexcept;

} // namespace anigif
