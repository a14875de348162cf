#pragma once
// The one way the conversion reads a picture: pixel(x, y) gives the colour as
// 0x00BBGGRR, or kMissingPixel for a point the surface does not have.
// Sources are template parameters so the per-pixel read inlines.

#include <concepts>
#include <cstdint>

namespace charart {

inline constexpr std::int32_t kMissingPixel = -1;

template <class S>
concept PixelSource = requires(const S& source, std::int32_t x, std::int32_t y)
{
    {
        source.pixel(x, y)
        } -> std::same_as<std::int32_t>;
};

} // namespace charart
